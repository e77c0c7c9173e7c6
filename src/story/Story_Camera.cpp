/*
 * Each late update eases the camera rig toward a wanted point and the zoom toward the current
 * profile's value, while the parallax layers shift against their target's x. The wanted point is
 * the target's position plus the profile's offset, then clamped to the environment's camera
 * limits. FixPos makes the same move in one jump, for when a lag would show. The layers run later
 * in the frame than the camera, so they react to where it has just moved.
 */
#include "story/Story_Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/Time.h"
#include "story/Story_EnvManager.h"

// ---------------------------------------------------------------- Story_Camera

void Story_Camera::Measure() {
  // Without a camera the flag stays unset, so a later call can still measure. The callers measure
  // before they touch the zoom: a size of 5 gives height 10, and at 16:9 a width of about 17.8.
  if (measured_ || !MyCamera) return;
  measured_ = true;
  height = 2 * MyCamera->orthographicSize;
  width = height * MyCamera->Aspect();
}

void Story_Camera::Start() { Measure(); }

eng::GameObject* Story_Camera::GetTarget() const {
  switch (_currentTarget) {
    case Target::Sky: return SkyPos.get();
    case Target::Character: return CharacterPos.get();
  }
  return Camera;
}

const Story_Camera::Profile& Story_Camera::GetCurrentProfile() const {
  static const Profile kNone;
  if (Profiles.empty()) return kNone;
  // An index outside the list is pulled to its nearest end, so index 7 of two profiles reads the
  // second.
  return Profiles[std::clamp(CurrentProfile, 0, int(Profiles.size()) - 1)];
}

void Story_Camera::ChangePorfile() {
  CurrentProfile = Profiles.empty() ? 0 : (CurrentProfile + 1) % int(Profiles.size());
}

void Story_Camera::Switch() { _currentTarget = _currentTarget == Target::Character ? Target::Sky : Target::Character; }

eng::Vec2 Story_Camera::CheckPos(eng::Vec2 p) const {
  Story_EnvManager* m = Story_EnvManager::Instance();
  Story_Env* env = m ? m->GetEnv() : nullptr;
  if (!env) return p;
  // The view measured on the first frame, or the one shown now when a profile zooms out past it:
  // the clamp never lets the camera show beyond the limits.
  const float shown = MyCamera ? 2 * MyCamera->orthographicSize * MyCamera->Aspect() : 0;
  const float half = std::max(width, shown) / 2;
  // With limits -10..10 and half 8, x = 5 would show up to 13 and is pulled back to 2. With limits
  // -5..5 the same view first goes to -3, then the left rule moves it to 3.
  if (p.x + half > env->RightLimit) p.x = env->RightLimit - half;
  // Then the left: in a place narrower than the view the left edge wins.
  if (p.x - half < env->LeftLimit) p.x = env->LeftLimit + half;
  return p;
}

bool Story_Camera::IsInCamera(eng::Vec2 p) const {
  if (!Camera) return false;
  eng::Vec2 c = Camera->position();
  return p.x >= c.x - width / 2 && p.x <= c.x + width / 2 && p.y >= c.y - height / 2 && p.y <= c.y + height / 2;
}

eng::Vec2 Story_Camera::Wanted() const {
  eng::GameObject* t = GetTarget();
  eng::Vec2 p = t ? t->position() : (Camera ? Camera->position() : eng::Vec2{});
  // The offset goes in before the clamp, so it cannot push the view past the limits.
  p = p + GetCurrentProfile().Offset;
  return CheckPos(p);
}

void Story_Camera::Init() {
  // Must be read before FixPos, which overwrites the size with the profile's zoom.
  if (MyCamera) currentFOV = MyCamera->orthographicSize;
  FixPos();
}

void Story_Camera::FixPos() {
  Measure();
  if (!Camera) return;
  // The zoom first: the clamp of the position depends on what the view shows.
  if (MyCamera) MyCamera->orthographicSize = GetCurrentProfile().Zoom;
  Camera->SetPosition(Wanted());
}

void Story_Camera::LateUpdate() {
  if (!Camera) return;
  Measure();
  const float dt = eng::Time::deltaTime;
  eng::Vec2 from = Camera->position(), to = Wanted();
  // A fraction of the remaining distance: at speed 4 a 1/60 s frame covers about 7%, and a frame
  // of 0.25 s or more lands on the point without overshooting.
  float t = std::clamp(FollowSpeed * dt, 0.0f, 1.0f);
  Camera->SetPosition(from + (to - from) * t);
  if (MyCamera) {
    float z = std::clamp(dt * ZoomSpeed, 0.0f, 1.0f);
    MyCamera->orthographicSize += (GetCurrentProfile().Zoom - MyCamera->orthographicSize) * z;
  }
}

// ---------------------------------------------------------------- parallax

namespace {
constexpr float kParallaxStep = 0.005f;
}

void PerspectiveObj::Start() {
  if (!MyTransform) MyTransform = gameObject();
  if (auto* t = Target.get()) lastX = t->position().x;
}

void PerspectiveObj::LateUpdate() {
  eng::GameObject* t = Target.get();
  if (!t || !MyTransform) return;
  float delta = lastX - t->position().x;
  if (std::fabs(delta) <= kParallaxStep) return;
  MyTransform->transform.localPosition.x += Ratio * delta;
  // Updated only after a shift, which is what lets small motions add up.
  lastX = t->position().x;
}

float PerspectiveObj_Fix::OwnX() const { return MyTransform->position().x; }
void PerspectiveObj_Fix::SetOwnX(float x) { MyTransform->SetPosition({x, MyTransform->position().y}); }
float PerspectiveObj_FixLocal::OwnX() const { return MyTransform->transform.localPosition.x; }
void PerspectiveObj_FixLocal::SetOwnX(float x) { MyTransform->transform.localPosition.x = x; }

void PerspectiveObj_Fix::Place() {
  eng::GameObject* t = Target.get();
  if (!t || !MyTransform) return;
  lastX = t->position().x;
  // Worked out from startX each time, so rounding does not build up: start 10, target at 4 and
  // Ratio 0.3 give 11.8. The min and max keep the clamp valid if the two limits are swapped.
  SetOwnX(std::clamp(startX + (startX - lastX) * Ratio, std::min(MinX, MaxX), std::max(MinX, MaxX)));
}

void PerspectiveObj_Fix::Start() {
  if (!MyTransform) MyTransform = gameObject();
  // Must come before Place, which measures from startX.
  startX = OwnX();
  Place();
}

void PerspectiveObj_Fix::LateUpdate() {
  eng::GameObject* t = Target.get();
  if (t && std::fabs(t->position().x - lastX) > kParallaxStep) Place();
}

void PerspectiveObj_Fix::SetPosFromEditor() {
  if (!MyTransform) MyTransform = gameObject();
  float x = MyTransform->position().x;
  MaxX = x + 10;
  MinX = x - 10;
}
