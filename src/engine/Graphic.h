#pragma once
// Base of the drawn UI elements (Image, Text). A graphic fills its object's UI rectangle.
// `color` is the author's colour; `stateTint` is multiplied in by selectables (a pressed or
// disabled button) so it never fights tweens and animators that set `color`.
// raycastTarget: the graphic catches pointer presses (and with them, hides the world below).
// Animators and tweens reach `color` through ColorTarget.
#include "engine/Animatable.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/UILayout.h"

namespace eng {

class Graphic : public Component, public ColorTarget {
 public:
  Color color;
  bool raycastTarget = true;
  Color stateTint;

  // The colour it draws with, before CanvasGroup alpha.
  Color DrawColor() const {
    return {color.r * stateTint.r, color.g * stateTint.g, color.b * stateTint.b, color.a * stateTint.a};
  }
  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }
  bool ScreenRect(Rect& out) const override;
  // Renderer's pass: draw into `space` with the groups' alpha.
  virtual void Draw(const UISpace& space, float groupAlpha) = 0;
};

}  // namespace eng
