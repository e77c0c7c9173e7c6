/*
 * Repeats the placement and walking steps of Story_NPC_Move over its own Positions list, which
 * hides the base's, and adds an arrival facing and an end event. The base still supplies the
 * timer, the subscription and Update, which reaches these versions through the virtual calls.
 */
#include "story/Story_NPC_Move2.h"

#include <cmath>

#include "narrative/EventManager.h"

using GameEvents::EventManager;

void Story_NPC_Move2::OnEnable() {
  Listen();
  if (isInited) return;
  isInited = true;
  ScheduleInit();
}

// Clearing the flag makes the next OnEnable schedule Init again.
void Story_NPC_Move2::OnDisable() { isInited = false; }

void Story_NPC_Move2::Init() {
  Listen();
  currentPosition = -1;
  for (int i = 0; i < int(Positions.size()); ++i) {
    const Position& p = Positions[size_t(i)];
    if (!Recorded(p.Event)) continue;
    m_transform->SetPosition({p.X, m_transform->position().y});
    Face(p.FrontIsRight);
    currentPosition = i;
  }
}

void Story_NPC_Move2::OnNewEvent(const std::string&) {
  int next = currentPosition + 1;
  if (next >= int(Positions.size())) return;
  if (!Recorded(Positions[size_t(next)].Event)) return;
  WalkTo(next);
  currentPosition = next;
}

void Story_NPC_Move2::WalkTo(int index) {
  const Position& p = Positions[size_t(index)];
  startX = m_transform->position().x;
  endX = p.X;
  lerpT = 0;
  lerpF = 0;
  lerpD = std::abs(startX - endX) * m_speed;
  lerpFrontIsRight = p.FrontIsRight;
  isLerp = true;
  if (endX != startX) Face(endX > startX);
  SetWalk(true);
}

void Story_NPC_Move2::WalkFrame() {
  if (m_animator && !m_animator->GetBool("Walk")) m_animator->SetBool("Walk", true);
}

void Story_NPC_Move2::Arrive() {
  m_transform->SetPosition({endX, m_transform->position().y});
  Face(lerpFrontIsRight);
  // Cleared before the end event is added, so a further walk started from inside AddEvent would
  // not be cancelled here.
  isLerp = false;
  SetWalk(false);
  if (currentPosition < 0 || currentPosition >= int(Positions.size())) return;
  const std::string& end = Positions[size_t(currentPosition)].EndEvent;
  EventManager* em = EventManager::Instance();
  // The check keeps a repeated arrival from adding the same event twice.
  if (!end.empty() && em && !em->IsExistEvent(end)) em->AddEvent(end, false);
}
