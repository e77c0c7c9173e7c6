#pragma once
// A shopkeeper or neighbour who notices the character: while it stands within `near` of them they
// turn to it (Story_NPC::LookAtPlayer, following it if it walks round them), and when it has walked
// off past `far` they turn back to the facing they had. Their own facing is kept here, so a
// conversation turning them meanwhile does not leave them looking at an empty pavement.
#include <functional>

#include "engine/Math.h"
#include "engine/Object.h"

class Story_NPC;

class NpcNotice : public eng::Component {
 public:
  Story_NPC* npc = nullptr;
  float near = 2.5f, far = 3.5f;  // world units along x
  // Where the character stands (world x); false when there is none.
  std::function<bool(float&)> CharacterX;

  void Update() override;
  bool Noticing() const { return noticing_; }

 private:
  bool noticing_ = false;
  eng::Vec2 own_;
};
