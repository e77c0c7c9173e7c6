#pragma once
// An icon at the screen's side edge showing which way a car of the street is while it is out of
// view (the uncle's old Paykan parked in the street). It hides (animator bool "Hide",
// assets/Animations/StoryCarLocator.json) while the car is in view or its place is not shown, and
// otherwise sticks to the nearer side edge at the fixed height `y`. Nothing happens without a car.
#include "engine/Math.h"
#include "engine/Object.h"

namespace eng {
class Animator;
class Camera;
class RectTransform;
}  // namespace eng

class Story_CarLocator : public eng::Component {
 public:
  eng::RectTransform* Arrow = nullptr;  // anchored at the canvas's centre
  eng::Weak<eng::GameObject> Car;
  eng::RectTransform* _canvasRect = nullptr;
  eng::Camera* _cam = nullptr;
  eng::Animator* _animator = nullptr;
  float y = 100;  // the icon's anchored y (px below the canvas's middle)

  void LateUpdate() override;
  int ExecutionOrder() const override { return 60; }  // after the camera has moved
};
