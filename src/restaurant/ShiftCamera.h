#pragma once
// The shift's camera: it follows the cook within the kitchen's limits and glides to a station on
// offer, and its per-frame step is also the shift's touch dispatch (a press over a 2D collider
// reaches that Clickable) — so it runs before the stations' own release check.
#include "engine/Math.h"
#include "engine/Object.h"
#include "restaurant/ShiftTypes.h"

namespace eng {
class Camera;
}

class CameraController : public eng::Component {
 public:
  Clickable* click = nullptr;
  eng::Camera* MyCamera = nullptr;
  eng::Vec2 offset{0, 1.5f};
  eng::Vec2 StartPoint;
  eng::Vec2 startAutoMove, endAutoMove;
  float startSizeCamera = 5, endSizeCamera = 5;
  float height = 10, width = 17.78f, halfWidth = 8.89f;
  float MoveSpeed = 4;
  // Half-width (world units) of the band around the view's centre in which the cook walks without
  // the view following: the stations stay where the player saw them between two taps.
  float deadZone = 0;
  float fAutoMove = 0, tAutoMove = 0, fSizeCamera = 0, tSizeCamera = 0;
  float limitLeft = -14, limitRight = 14;
  float timeAutoMove = 0.8f, timeSizeCamera = 0.8f;
  bool autoMove = false;

  // The touch dispatch runs before the stations' own release check (their Update).
  int ExecutionOrder() const override { return -100; }
  void Update() override;      // touch dispatch
  void LateUpdate() override;  // glide and follow
  void SetAreaCamera();
  void SetLimit(float left, float right);
  void StartPos(eng::Vec2 position);
  void StartAutoMove(eng::Vec2 end, float minSaizecamera, float maxSizeCamera);
  eng::Vec2 CheckPos(eng::Vec2 position) const;
  // Where the view heads while following `position`: it moves only once the point leaves the
  // dead zone around the current view, and then by just enough to keep it at the zone's edge.
  eng::Vec2 FollowGoal(eng::Vec2 position) const;
};
