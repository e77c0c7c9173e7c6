#pragma once
// The street's pavement and its rain: on its first frame it shows _rainDrops exactly when the story
// controller exists and this visit is rainy; while active it follows the controller's OnChangeRain.
// A sidewalk switched on later (a place shown after the weather was rolled) still starts wet.
#include "engine/Object.h"
#include "engine/Signal.h"

class Story_SideWalk : public eng::Component {
 public:
  eng::GameObject* _rainDrops = nullptr;

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  void Listen();
  void Show(bool rain);
  eng::Connection rain_;
};
