#pragma once
// Development aid (SAFFRON_DEV builds only): M flies 25 coins ("test") from a point at the bottom
// of the screen to the wallet and then adds 25 coins; Z shows and X hides the wallet.
#ifdef SAFFRON_DEV
#include "engine/Math.h"
#include "engine/Object.h"

class TestCoin : public eng::Component {
 public:
  eng::Vec2 TestPoint{640, 620};  // screen point the coins start from
  void Update() override;
};
#endif
