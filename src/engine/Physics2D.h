#pragma once
// 2D colliders for point tests ("what did the player tap in the world?") and trigger contacts.
// No dynamics. Shapes follow their object's position, scale (a negative scale mirrors the offset)
// and rotation. Point queries order hits like drawing: the SpriteRenderer on the collider's object
// (or its nearest ancestor) gives the sorting layer and order; without one, layer 0 order 0; ties go
// to the later object in tree order.
//
// Triggers: once a frame, in the triggers phase (after animators and tweens, before LateUpdate, so
// every move of the frame's main passes counts), every pair of enabled colliders on active objects
// of which at least one is a trigger is tested. Each live component on each side's object gets
// OnTriggerEnter2D(other) when the pair begins to touch and OnTriggerExit2D(other) when it stops
// (also by being disabled, deactivated or destroyed). Exits go before enters, pairs in the order
// their colliders were enabled. A side hears an exit only after it heard the enter, and a side that
// is not live when its event comes hears nothing, so listeners may deactivate or destroy objects
// (themselves included) during a callback.
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace eng {

class Collider2D : public Component {
 public:
  Vec2 offset;  // local units from the object's position
  bool isTrigger = false;
  virtual bool OverlapPoint(Vec2 world) const = 0;
  void OnEnable() override;
  void OnDisable() override;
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
  // Whether two colliders' shapes touch now (edges included), whatever their enabled state.
  static bool Overlap(const Collider2D& a, const Collider2D& b);
  // Whether the two are in contact as of the last triggers phase.
  static bool IsTouching(const Collider2D& a, const Collider2D& b);

  // The frame's triggers phase (Engine::Frame).
  static void UpdateTriggers();
  static void Reset();  // forget every contact (engine shutdown)
};

}  // namespace eng
