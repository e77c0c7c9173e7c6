/*
 * Maps between world units and frame pixels for the enabled cameras, and moves a camera after its
 * target. The mappings start from ViewCentre, the object's position after Clamp, and scale by
 * PixelsPerUnit. Clamp depends on the view size, so CameraFollow sets the camera's size before it
 * works out a position. SetProfile only records the two ends of a timed blend; LateUpdate advances
 * it, and Snap finishes it at once.
 */
#include "engine/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Engine.h"
#include "engine/Time.h"

namespace eng {
namespace {
std::vector<Camera*> g_cameras;  // enabled ones, in drawing order

float FrameW() { return float(Engine::Config().width); }
float FrameH() { return float(Engine::Config().height); }

// The centre on one axis: inside [lo, lo + span] by half the view, or placed by `align` when narrower.
float ClampAxis(float c, float half, float lo, float span, float align) {
  if (!(span > 0)) return c;  // no bounds on this axis
  // With lo 0, span 6 and half 5, align 0.5 gives 0 + 5 + 0.5 * (6 - 10) = 3, the middle of the
  // bounds; align 0 gives 5, which puts the view's low edge at 0. Past this test the span exceeds
  // the view, so the clamp below has its limits in order.
  if (span <= 2 * half) return lo + half + align * (span - 2 * half);
  return std::clamp(c, lo + half, lo + span - half);
}
}  // namespace

Camera* Camera::Main() {
  const auto& all = All();
  return all.empty() ? nullptr : all.front();
}
// Returns the live list, so enabling or disabling a camera while looping over it would invalidate
// the loop.
const std::vector<Camera*>& Camera::All() {
  // Depth may change while enabled: keep the order true when asked.
  std::stable_sort(g_cameras.begin(), g_cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return g_cameras;
}

void Camera::OnEnable() {
  g_cameras.push_back(this);
  All();
}
void Camera::OnDisable() { std::erase(g_cameras, this); }

Rect Camera::PixelRect() const {
  // At least a pixel each way, so the mappings never divide by zero.
  return {viewport.x * FrameW(), viewport.y * FrameH(), std::max(1.f, viewport.w * FrameW()),
          std::max(1.f, viewport.h * FrameH())};
}

float Camera::PixelsPerUnit() const {
  // The floor keeps the division finite when the size is zero or negative, as an animation curve
  // might make it. A 720 pixel high viewport at size 5 gives 360 / 5 = 72 pixels per unit.
  float size = orthographicSize > 1e-4f ? orthographicSize : 1e-4f;
  return PixelRect().h * 0.5f / size;
}

float Camera::Aspect() const {
  Rect r = PixelRect();
  return r.h > 0 ? r.w / r.h : FrameW() / FrameH();
}

Vec2 Camera::ViewSize() const {
  float h = orthographicSize * 2;
  return {h * Aspect(), h};
}

Vec2 Camera::Clamp(Vec2 p) const {
  if (!useBounds) return p;
  Vec2 v = ViewSize();
  return {ClampAxis(p.x, v.x / 2, bounds.x, bounds.w, narrowAlign.x),
          ClampAxis(p.y, v.y / 2, bounds.y, bounds.h, narrowAlign.y)};
}

Vec2 Camera::ViewCentre() const { return Clamp(gameObject()->position()); }

Vec2 Camera::WorldToScreen(Vec2 world) const {
  Vec2 c = ViewCentre();
  Rect r = PixelRect();
  float ppu = PixelsPerUnit();
  // World y is subtracted because it points up while screen y points down. In a full 1280x720
  // frame at 72 pixels per unit, centred on the origin, world (1, 1) lands on (712, 288).
  // ScreenToWorld is the exact inverse and must change with it.
  return {r.x + r.w * 0.5f + (world.x - c.x) * ppu, r.y + r.h * 0.5f - (world.y - c.y) * ppu};
}

Vec2 Camera::ScreenToWorld(Vec2 screen) const {
  Vec2 c = ViewCentre();
  Rect r = PixelRect();
  float ppu = PixelsPerUnit();
  return {c.x + (screen.x - r.x - r.w * 0.5f) / ppu, c.y - (screen.y - r.y - r.h * 0.5f) / ppu};
}

Rect Camera::WorldView() const {
  Vec2 c = ViewCentre();
  Vec2 v = ViewSize();
  return {c.x - v.x / 2, c.y - v.y / 2, v.x, v.y};
}

// ---- CameraFollow ----

Vec2 CameraFollow::Wanted() const {
  GameObject* t = target.get();
  // Without a target the offset cancels out below, so the camera stays where it is apart from its
  // bounds.
  Vec2 at = t ? t->position() : gameObject()->position() - offset;
  Vec2 p = at + offset;
  Camera* cam = gameObject()->GetComponent<Camera>();
  return cam ? cam->Clamp(p) : p;
}

void CameraFollow::Start() { Snap(); }

void CameraFollow::Snap() {
  // A blend in progress jumps to its end; otherwise the next LateUpdate would pull the values back
  // into it.
  if (blend_ < 1) {
    blend_ = 1;
    offset = to_.offset;
    size = to_.size;
    followSpeed = to_.followSpeed;
  }
  if (Camera* cam = gameObject()->GetComponent<Camera>()) cam->orthographicSize = size;
  gameObject()->SetPosition(Wanted());
}

bool CameraFollow::SetProfile(const std::string& name, float blendTime) {
  auto it = std::find_if(profiles.begin(), profiles.end(), [&](const Profile& p) { return p.name == name; });
  if (it == profiles.end()) return false;
  current_ = name;
  // Starts from the present values rather than the old profile's, so a switch in the middle of a
  // blend does not jump.
  from_ = {name, size, offset, followSpeed};
  to_ = *it;
  blendTime_ = blendTime;
  blend_ = 0;
  // Must finish here: LateUpdate divides by blendTime_ whenever blend_ is below 1.
  if (blendTime <= 0) {
    blend_ = 1;
    size = to_.size;
    offset = to_.offset;
    followSpeed = to_.followSpeed;
  }
  return true;
}

void CameraFollow::LateUpdate() {
  float dt = Time::deltaTime;
  if (blend_ < 1) {
    blend_ = std::min(1.f, blend_ + dt / blendTime_);
    // A quarter of the way gives 0.0625 * 2.5 = 0.156, and halfway gives exactly 0.5.
    float k = blend_ * blend_ * (3 - 2 * blend_);  // smooth in and out
    offset = Vec2::Lerp(from_.offset, to_.offset, k);
    followSpeed = from_.followSpeed + (to_.followSpeed - from_.followSpeed) * k;
    size = from_.size + (to_.size - from_.size) * k;
  }
  Camera* cam = gameObject()->GetComponent<Camera>();
  if (cam) {
    // Capped at 1 so a long frame lands on the wanted size instead of overshooting: 0.5 s at speed
    // 3 would give 1.5.
    float k = sizeSpeed > 0 ? std::clamp(dt * sizeSpeed, 0.f, 1.f) : 1.f;
    cam->orthographicSize += (size - cam->orthographicSize) * k;
  }
  Vec2 wanted = Wanted();  // with the size of this frame, so the bounds hold as it changes
  float k = followSpeed > 0 ? std::clamp(dt * followSpeed, 0.f, 1.f) : 1.f;
  Vec2 p = gameObject()->position();
  Vec2 next = p + (wanted - p) * k;
  // Clamped again because the step starts from the old position, which may lie outside the bounds
  // after a size change even though the wanted one is inside.
  gameObject()->SetPosition(cam ? cam->Clamp(next) : next);
}

}  // namespace eng
