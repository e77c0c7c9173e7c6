#pragma once
// The missing-dish hint on the tray: a red flash and bounce, then it hides itself.
#include "engine/Object.h"
#include "restaurant/ShiftTypes.h"

class Ghost : public eng::Component {
 public:
  ItemAnimation* _animator = nullptr;
  bool isShowing = false;
  void Start() override;
  void Show();
};
