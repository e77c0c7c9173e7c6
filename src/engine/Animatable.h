#pragma once
// What animators and tweens can drive besides the transform and the active flag.
//
// A component opts in by also deriving from one of these interfaces; the animator and the tween
// runner find it with GetComponent<ColorTarget>() (a dynamic_cast over the object's components,
// first match wins).
// Position, scale, rotation and active need nothing: they live on the GameObject itself.
//
//   class Image : public Component, public ColorTarget, public SpriteTarget { ... };
#include <string>

#include "engine/Math.h"

namespace eng {

// Tint of something drawn (sprite, image, text). Alpha curves and fades change only `a`.
class ColorTarget {
 public:
  virtual ~ColorTarget() = default;
  virtual Color GetColor() const = 0;
  virtual void SetColor(Color c) = 0;
};

// Something that shows one sprite picked by resource path ("Sprites/Coin_1"); frame-by-frame clips.
class SpriteTarget {
 public:
  virtual ~SpriteTarget() = default;
  virtual void SetSpriteName(const std::string& resourcePath) = 0;
};

// Any other animatable number by name ("fillAmount"). Return false for a name you do not have,
// so the animator can say which curve found no taker.
class FloatPropertyTarget {
 public:
  virtual ~FloatPropertyTarget() = default;
  virtual bool SetAnimatedFloat(const std::string& property, float value) = 0;
};

}  // namespace eng
