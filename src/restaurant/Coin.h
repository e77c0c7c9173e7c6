#pragma once
// The coin that pops up on the counter after a correct delivery, and the holder of the shift's tally.
#include "restaurant/Clickable.h"
#include "restaurant/ShiftTypes.h"

class Coin : public Clickable {
 public:
  float waitTime = 0;
  eng::Animator* an = nullptr;
  eng::SpriteRenderer* sr = nullptr;
  void Awake() override;  // registers the "Recive" clip's end event (it hides the coin)
  void Start() override;
  void ActiveCoin();
  void DeActiveCoin();
  void onClickDown() override;
  bool IsShown() const;
};

class CoinManager : public eng::Component {
 public:
  CoinMarket* coinMarket = nullptr;
};
