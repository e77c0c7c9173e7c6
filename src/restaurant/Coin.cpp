/*
 * Shows, collects and hides the payment coin: ActiveCoin brings it up, a press during play goes to
 * Market's AddCoinMarket, and Recive marks it collected.
 */
#include "restaurant/Coin.h"

#include "engine/Animator.h"
#include "engine/SpriteRenderer.h"
#include "restaurant/Market.h"

void Coin::Awake() {
  gameObject()->AddMessageHandler("DeActiveCoin", [this] { DeActiveCoin(); });
}

void Coin::Start() {
  sr = gameObject()->GetComponent<eng::SpriteRenderer>();
  // A coin shown before its first frame (handed over in the very first frame) stays up.
  if (!IsShown()) gameObject()->SetActive(false);
}

void Coin::ActiveCoin() {
  shown_ = true;
  gameObject()->SetActive(true);
  if (an) an->SetTrigger("Payment");
}

void Coin::DeActiveCoin() {
  shown_ = false;
  gameObject()->SetActive(false);
}

bool Coin::IsShown() const { return shown_ && gameObject()->activeSelf(); }

void Coin::Recive() {
  shown_ = false;
  // The clip's end event is what hides the coin, so without a running animator it has to be hidden
  // directly.
  if (an && an->isActiveAndEnabled() && an->controller())
    an->SetTrigger("Recive");
  else
    DeActiveCoin();
}

void Coin::onClickDown() {
  if (Market::instance && Market::instance->isPlaying) Market::instance->AddCoinMarket();
}
