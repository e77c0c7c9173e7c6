#pragma once
// World cameras: orthographic, centred on their object's position (kept inside `bounds` when set).
// World units have y up; screen (logical) pixels have y down, origin top-left.
//
// Several cameras may draw in one frame (a side scene, a viewfinder): by `depth`, lowest first,
// ties in enabling order, each over its `viewport` (a part of the frame, 0..1, origin top-left),
// drawing only the sprites whose object's layer is in its `cullingMask`. The first one clears the
// frame with its background colour; a later one with `clearBackground` fills its viewport first.
// Camera::Main() is the first in that order. An "orthographicSize" animator curve zooms a camera.
//
// Bounds: with `useBounds`, the view never shows past `bounds` (x, y = bottom-left, world units),
// whatever the size: ViewCentre() is the object's position pulled in by half the view. On an axis
// where the bounds are narrower than the view, `narrowAlign` places the view (0.5 centres it,
// 0 lines its left or bottom edge up with the bounds'). An axis whose bounds have no size is free.
// Every mapping below uses ViewCentre().
#include <cstdint>
#include <vector>

#include "engine/Animatable.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace eng {

class Camera : public Component, public FloatPropertyTarget {
 public:
  float orthographicSize = 5;  // half the view height, in world units
  Color backgroundColor{0.08f, 0.08f, 0.1f, 1};
  int depth = 0;
  uint32_t cullingMask = 0xFFFFFFFFu;  // bit n: sprites on objects of layer n
  Rect viewport{0, 0, 1, 1};           // fraction of the frame, origin top-left
  bool clearBackground = true;         // cameras after the first: fill the viewport first
  bool useBounds = false;
  Rect bounds;
  Vec2 narrowAlign{0.5f, 0.5f};

  static Camera* Main();
  // Enabled cameras in drawing order.
  static const std::vector<Camera*>& All();

  float PixelsPerUnit() const;  // logical pixels per world unit
  float Aspect() const;         // width / height of the viewport
  Vec2 ViewSize() const;        // world units
  Vec2 ViewCentre() const;      // the object's position, kept inside the bounds
  Rect PixelRect() const;       // the viewport in logical pixels
  bool Draws(const GameObject* g) const { return (cullingMask >> (g->layer & 31)) & 1u; }
  Vec2 WorldToScreen(Vec2 world) const;
  Vec2 ScreenToWorld(Vec2 screen) const;
  // The world rectangle in view: x, y = bottom-left corner.
  Rect WorldView() const;
  // Where the object would have to stand for the view to be centred on `wanted`, within the bounds.
  Vec2 Clamp(Vec2 wanted) const;

  bool SetAnimatedFloat(const std::string& property, float value) override {
    if (property != "orthographicSize") return false;
    orthographicSize = value;
    return true;
  }

  void OnEnable() override;
  void OnDisable() override;
};

// Follows a target in the late phase (before other LateUpdates, so what follows the camera sees
// where it is this frame), at `followSpeed` (per second; 0 = snap), and eases the camera's size to
// `size` at `sizeSpeed`. Profiles are named sets of size, offset and follow speed; SetProfile blends
// to one over `blendTime` seconds. The camera's bounds keep the view inside them throughout.
class CameraFollow : public Component {
 public:
  struct Profile {
    std::string name;
    float size = 5;
    Vec2 offset;
    float followSpeed = 5;
  };

  Weak<GameObject> target;
  Vec2 offset;
  float followSpeed = 5;  // lerp rate per second; 0 or less snaps
  float size = 5;         // wanted orthographic size
  float sizeSpeed = 3;    // lerp rate per second; 0 or less snaps
  std::vector<Profile> profiles;

  // Switches to the named profile (false when there is none), easing offset, size and speed over
  // blendTime seconds (0: at once).
  bool SetProfile(const std::string& name, float blendTime = 0.5f);
  const std::string& CurrentProfile() const { return current_; }
  // Jumps to the wanted place and size now (after a teleport or a scene change).
  void Snap();

  int ExecutionOrder() const override { return -1000; }
  void Start() override;
  void LateUpdate() override;

 private:
  Vec2 Wanted() const;
  std::string current_;
  Profile from_, to_;
  float blend_ = 1, blendTime_ = 0;
};

}  // namespace eng
