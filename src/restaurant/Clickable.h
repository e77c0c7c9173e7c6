#pragma once
// Base of every pressable scene object of the shift. The shift camera's per-frame touch dispatch is
// the only caller: a press over a 2D collider calls onClickDown, a release over one calls onClickUp.
#include "engine/Object.h"

class Clickable : public eng::Component {
 public:
  virtual void onClickDown() {}
  virtual void onClickUp() {}
};
