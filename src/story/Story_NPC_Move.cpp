/*
 * Places a person from the recorded story events, then walks it along x one position at a time.
 * OnEnable subscribes and schedules Init; afterwards each new event may start WalkTo, Update
 * interpolates from startX to endX, and Arrive ends the walk. currentPosition is the index last
 * placed at or walked to, -1 before the first.
 */
#include "story/Story_NPC_Move.h"

#include <cmath>

#include "engine/Time.h"
#include "narrative/EventManager.h"

using GameEvents::EventManager;

void Story_NPC_Move::Awake() {
  if (!m_transform) m_transform = gameObject();
}

void Story_NPC_Move::OnEnable() {
  Listen();
  // Hidden within the first 0.1 s, the person loses the timer with placed_ still false, so the
  // next enabling schedules the placement again.
  if (isInited && (placed_ || IsInvoking("Init"))) return;
  isInited = true;
  ScheduleInit();
}

void Story_NPC_Move::ScheduleInit() {
  Invoke("Init", 0.1f, [this] {
    placed_ = true;
    Init();
  });
}

void Story_NPC_Move::Listen() {
  if (listening_) return;
  EventManager* em = EventManager::Instance();
  if (!em) return;
  listening_ = true;
  newEvents_ = em->AddOnAddNewTriggerEvent([this](const std::string& name, bool) { OnNewEvent(name); });
}

bool Story_NPC_Move::Recorded(const std::string& event) const {
  EventManager* em = EventManager::Instance();
  return em && em->IsExistEvent(event);
}

void Story_NPC_Move::Init() {
  Listen();  // the registry may have woken after this person
  currentPosition = -1;
  for (int i = 0; i < int(Positions.size()); ++i) {
    // No break on a match: with events 0 and 2 recorded but not 1, the person ends at position 2.
    if (!Recorded(Positions[size_t(i)].Event)) continue;
    eng::Vec2 p = m_transform->position();
    m_transform->SetPosition({Positions[size_t(i)].X, p.y});
    currentPosition = i;
  }
}

void Story_NPC_Move::OnNewEvent(const std::string&) {
  int next = currentPosition + 1;
  if (next >= int(Positions.size())) return;
  if (!Recorded(Positions[size_t(next)].Event)) return;
  WalkTo(next);
  currentPosition = next;
}

void Story_NPC_Move::WalkTo(int index) {
  startX = m_transform->position().x;
  endX = Positions[size_t(index)].X;
  lerpT = 0;
  lerpF = 0;
  // m_speed is time per unit, so 4 units at 0.5 take 2 s, and a larger value walks slower.
  lerpD = std::abs(startX - endX) * m_speed;
  isLerp = true;
  if (endX != startX) Face(endX > startX);
  SetWalk(true);
}

void Story_NPC_Move::Update() {
  if (!isLerp) return;
  WalkFrame();
  lerpT += eng::Time::deltaTime;
  // A walk of no distance has lerpD 0; taking 1 avoids the division and arrives on this frame.
  lerpF = lerpD > 0 ? lerpT / lerpD : 1;
  if (lerpF < 1) {
    PlaceX(startX + (endX - startX) * lerpF);
    return;
  }
  Arrive();
}

void Story_NPC_Move::Arrive() {
  PlaceX(endX);
  isLerp = false;
  SetWalk(false);
}

void Story_NPC_Move::PlaceX(float x) {
  eng::Vec2 p = m_transform->position();
  // Standing still keeps the facing: a last step onto the same x must not turn the person round.
  if (x != p.x) Face(x > p.x);
  m_transform->SetPosition({x, p.y});
}

void Story_NPC_Move::Face(bool right) {
  float& sx = m_transform->transform.localScale.x;
  sx = right ? std::abs(sx) : -std::abs(sx);
}

void Story_NPC_Move::SetWalk(bool on) {
  if (m_animator) m_animator->SetBool("Walk", on);
}
