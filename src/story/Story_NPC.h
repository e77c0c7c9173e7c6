#pragma once
// A person of the street who turns to face the character while they talk, and back afterwards.
#include "engine/Math.h"
#include "engine/Object.h"

class Story_NPC : public eng::Component {
 public:
  eng::GameObject* MyTransform = nullptr;  // the person; its own object when not set
  float Normal = 1;                        // scale magnitude when turned
  eng::Vec2 normalLook{1, 1};              // the scale before turning (run time)

  void Awake() override;
  // Turns right when x is to the person's right, else left; remembers the scale it had.
  void LookAtPlayer(float x);
  // Back to the remembered scale, sign included.
  void LookNormal();
};
