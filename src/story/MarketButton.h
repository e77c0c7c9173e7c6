#pragma once
// The street's on-screen door to the restaurant: shown only in the street (environment 0).
#include "engine/Button.h"
#include "engine/Object.h"

class MarketButton : public eng::Component {
 public:
  eng::Button* Button = nullptr;  // the control; its object is what shows and hides

  static MarketButton* Instance() { return _refrence; }
  void Awake() override { _refrence = this; }
  void OnDestroy() override {
    if (_refrence == this) _refrence = nullptr;
  }
  // Called whenever the city switches environment.
  void Instance_OnChangeEnv(int obj) {
    if (Button) Button->gameObject()->SetActive(obj == 0);
  }

 private:
  static inline MarketButton* _refrence = nullptr;
};
