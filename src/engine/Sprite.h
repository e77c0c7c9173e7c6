#pragma once
// A picture for the world: a texture (by resource key, see Textures.h), the part of it to show,
// how many of its pixels make one world unit, and the pivot the object's position sits on.
#include <string>

#include "engine/Math.h"

namespace eng {

struct Sprite {
  std::string texture;  // "Art/Food/Kebab", "emoji:🍢", "shape:circle"
  Rect source;          // texture pixels, top-left origin; empty = the whole texture
  float pixelsPerUnit = 100;
  Vec2 pivot{0.5f, 0.5f};  // 0..1 across the picture, from its bottom-left (y up like the world)

  Sprite() = default;
  Sprite(std::string key) : texture(std::move(key)) {}
  Sprite(const char* key) : texture(key) {}
  bool empty() const { return texture.empty(); }
};

}  // namespace eng
