#pragma once
// Draws a Sprite at its object's world position, scale and rotation, through the main camera.
// Size: `size` in world units when set (one side 0 keeps the picture's aspect), else the
// picture's pixels / pixelsPerUnit. A negative object scale mirrors it, like flipX/flipY.
// Drawing order: sortingLayer, then sortingOrder, then tree order (later objects on top).
// Animators and tweens reach `color` (ColorTarget) and swap frames through SpriteTarget.
#include <cstdint>
#include <string>

#include "engine/Animatable.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Sprite.h"

namespace eng {

class Camera;
struct Texture;

// Where a sprite lands on screen in whole pixels, as SDL's software renderer places a float quad
// (each of x, y, w, h cut towards zero), with everything else that decides its pixels. Two equal
// quads draw the same pixels; the static layer compares them to know when its picture is stale.
struct SpriteQuad {
  const Texture* tex = nullptr;
  int sx = 0, sy = 0, sw = 0, sh = 0;  // source in texture pixels; sw == 0: the whole texture
  int x = 0, y = 0, w = 0, h = 0;      // logical pixels
  float cx = 0, cy = 0, angle = 0;     // rotation centre inside the quad, degrees clockwise
  bool flipX = false, flipY = false;
  uint8_t r = 255, g = 255, b = 255, a = 255;
  bool operator==(const SpriteQuad&) const = default;
};

class SpriteRenderer : public Component, public ColorTarget, public SpriteTarget {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(Sprite s) : sprite(std::move(s)) {}

  Sprite sprite;
  Color color;
  bool flipX = false;
  bool flipY = false;
  int sortingLayer = 0;  // layer value, see SortingLayers
  int sortingOrder = 0;
  Vec2 size{0, 0};
  // Scenery that never changes: may be drawn from the renderer's cached layer (see StaticBatch.h).
  bool isStatic = false;

  // Shows another texture, keeping pivot and pixels per unit (animators swap frames this way).
  void SetSprite(const std::string& key);
  void SetSortingLayer(const std::string& name);

  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }
  void SetSpriteName(const std::string& key) override { SetSprite(key); }

  // Unscaled size in world units.
  Vec2 LocalSize() const;
  // Axis-aligned bounds on screen (logical px) through the main camera.
  bool ScreenRect(Rect& out) const override;

  // Renderer's pass.
  virtual void Draw(const Camera& cam);
  // False for what changes by itself every frame (particles): never drawn from the static picture.
  virtual bool CanBeStatic() const { return true; }
  // The whole-pixel quad Draw would fill through `cam`, on screen or not; false when it draws nothing.
  bool Quad(const Camera& cam, SpriteQuad& out);

 private:
  const Texture* Resolve();
  const Texture* tex_ = nullptr;
  std::string texKey_;
  unsigned texEpoch_ = 0;
};

}  // namespace eng
