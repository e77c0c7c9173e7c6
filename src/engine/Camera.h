#pragma once
// The world camera: orthographic, 16:9 like the logical frame, centred on its object's position.
// World units have y up; screen (logical) pixels have y down, origin top-left.
// Camera::Main() is the first enabled camera on an active object, in the order they were enabled.
// An "orthographicSize" animator curve zooms it.
#include "engine/Animatable.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace eng {

class Camera : public Component, public FloatPropertyTarget {
 public:
  float orthographicSize = 5;  // half the view height, in world units
  Color backgroundColor{0.08f, 0.08f, 0.1f, 1};

  static Camera* Main();

  float PixelsPerUnit() const;  // logical pixels per world unit
  float Aspect() const;         // width / height of the frame
  Vec2 WorldToScreen(Vec2 world) const;
  Vec2 ScreenToWorld(Vec2 screen) const;
  // The world rectangle in view: x, y = bottom-left corner.
  Rect WorldView() const;

  bool SetAnimatedFloat(const std::string& property, float value) override {
    if (property != "orthographicSize") return false;
    orthographicSize = value;
    return true;
  }

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace eng
