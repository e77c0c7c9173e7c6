#pragma once
// A UI picture: a Sprite, or a plain colour when the sprite is empty, stretched over the rect.
// Filled images show `fillAmount` (0..1) of themselves: horizontally, vertically, or as a
// clockwise (or counter-clockwise) sweep around the centre (Radial360, a timer dial).
// preserveAspect fits the picture inside the rect without stretching it.
// Animators: "sprite" curves swap the texture, a "fillAmount" curve drives the fill.
#include <string>

#include "engine/Graphic.h"
#include "engine/Sprite.h"

namespace eng {

struct Texture;

class Image : public Graphic, public SpriteTarget, public FloatPropertyTarget {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // Horizontal: Left/Right; Vertical: Bottom/Top; Radial360: where the sweep starts.
  enum class Origin { Left, Right, Bottom, Top };

  Image() = default;
  explicit Image(Sprite s) : sprite(std::move(s)) {}

  Sprite sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  Origin fillOrigin = Origin::Left;
  float fillAmount = 1;
  bool fillClockwise = true;
  bool preserveAspect = false;

  void SetSprite(const std::string& key);
  void SetSpriteName(const std::string& key) override { SetSprite(key); }
  bool SetAnimatedFloat(const std::string& property, float value) override;
  void Draw(const UISpace& space, float groupAlpha) override;

 private:
  const Texture* Resolve();
  const Texture* tex_ = nullptr;
  std::string texKey_;
  unsigned texEpoch_ = 0;
};

}  // namespace eng
