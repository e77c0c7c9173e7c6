#pragma once
// The coin that pops up on the counter after a correct delivery, and the holder of the shift's tally.
#include "restaurant/Clickable.h"
#include "restaurant/ShiftTypes.h"

// Animator events it answers (on its own object): "DeActiveCoin" at the end of the "Recive" clip.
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
  // Shown and not yet collected: a coin pays once, even while its "Recive" clip still plays.
  bool IsShown() const;
  // Marks the coin collected and plays "Recive" (hides it at once without an animator).
  void Recive();

 private:
  bool shown_ = false;  // ActiveCoin ran since the coin was last collected
};

class CoinManager : public eng::Component {
 public:
  CoinMarket* coinMarket = nullptr;
};
