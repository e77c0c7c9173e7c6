#pragma once
// 2D colliders for point tests ("what did the player tap in the world?"). No dynamics.
// Shapes follow their object's position, scale and rotation. Point queries order hits like
// drawing: the SpriteRenderer on the collider's object (or its nearest ancestor) gives the
// sorting layer and order; without one, layer 0 order 0; ties go to the later object in tree order.
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace eng {

class Collider2D : public Component {
 public:
  Vec2 offset;  // local units from the object's position
  bool isTrigger = false;
  virtual bool OverlapPoint(Vec2 world) const = 0;
};

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size{0, 0};  // local units; zero = the size of the SpriteRenderer on this object (1x1 without one)
  bool OverlapPoint(Vec2 world) const override;
  Vec2 EffectiveSize() const;
};

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;  // local units, scaled by the larger of the object's scale axes
  bool OverlapPoint(Vec2 world) const override;
};

class Physics2D {
 public:
  // The topmost enabled collider containing the point, or nullptr.
  static Collider2D* OverlapPoint(Vec2 world);
  // Every enabled collider containing the point, topmost first.
  static std::vector<Collider2D*> OverlapPointAll(Vec2 world);
};

}  // namespace eng
