/*
 * Turns a person towards the character inside `near` and restores the saved scale beyond `far`; in
 * between, the current state holds.
 */
#include "story/NpcNotice.h"

#include <cmath>

#include "story/Story_NPC.h"

void NpcNotice::Update() {
  float x = 0;
  if (!npc || !npc->MyTransform || !CharacterX || !CharacterX(x)) return;
  eng::Transform& t = npc->MyTransform->transform;
  float d = std::abs(x - npc->MyTransform->position().x);
  if (!noticing_ && d < near) {
    noticing_ = true;
    // Read before the turn, so own_ holds the earlier facing.
    own_ = t.localScale;
    npc->LookAtPlayer(x);
  } else if (noticing_ && d > far) {
    noticing_ = false;
    t.localScale = own_;
  } else if (noticing_) {
    eng::Vec2 remembered = npc->normalLook;
    npc->LookAtPlayer(x);  // follows the character round, keeping what a conversation remembered
    npc->normalLook = remembered;
  }
}
