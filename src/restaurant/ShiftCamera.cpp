/*
 * Sends presses and releases over the world to the Clickable under the pointer, and moves the
 * view. Update does the dispatch; LateUpdate advances a running glide and zoom, then follows the
 * tutorial's cook or the shift's. Goals for following go through FollowGoal and CheckPos, which
 * rely on the limits and on the halfWidth worked out by SetAreaCamera.
 */
#include "restaurant/ShiftCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Physics2D.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "restaurant/Clickable.h"
#include "restaurant/Market.h"
#include "restaurant/Player.h"
#include "restaurant/TutorialLink.h"

namespace {
// Null when there is no camera, no collider at the point, or a collider whose object has no
// Clickable.
Clickable* ClickableUnder(eng::Camera* cam, eng::Vec2 screen) {
  if (!cam) return nullptr;
  eng::Collider2D* hit = eng::Physics2D::OverlapPoint(cam->ScreenToWorld(screen));
  return hit ? hit->gameObject()->GetComponent<Clickable>() : nullptr;
}
}  // namespace

void CameraController::Update() {
  // The shift's touch dispatch: a press or release over the world (not over a control) goes to
  // the Clickable under it. Runs before the stations' own release check.
  bool down = eng::Input::GetPointerDown();
  bool up = eng::Input::GetPointerUp();
  if (!down && !up) return;
  if (eng::Input::IsPointerOverUI()) return;
  eng::Camera* cam = eng::Camera::Main();
  if (!cam) cam = MyCamera;
  eng::Vec2 p = eng::Input::PointerPosition();
  if (down) {
    Clickable* c = ClickableUnder(cam, p);
    // Stored even when null, so a press on empty ground forgets the previous Clickable.
    click = c;
    if (c) c->onClickDown();
  }
  // The release goes to what is under the pointer now, which may differ from what was pressed. If
  // both fall in one frame, the press is handled first.
  if (up) {
    if (Clickable* c = ClickableUnder(cam, p)) c->onClickUp();
  }
}

void CameraController::LateUpdate() {
  float dt = eng::Time::deltaTime;
  eng::GameObject* g = gameObject();
  if (autoMove) {
    tAutoMove += dt;
    // A duration of zero or less counts as finished, which avoids dividing by it.
    fAutoMove = timeAutoMove > 0 ? tAutoMove / timeAutoMove : 1;
    float fa = std::min(fAutoMove, 1.0f);
    g->SetPosition(startAutoMove + (endAutoMove - startAutoMove) * fa);
    tSizeCamera += dt;
    fSizeCamera = timeSizeCamera > 0 ? tSizeCamera / timeSizeCamera : 1;
    float fs = std::min(fSizeCamera, 1.0f);
    if (MyCamera) MyCamera->orthographicSize = startSizeCamera + (endSizeCamera - startSizeCamera) * fs;
    // Move and zoom have separate durations; the glide ends only when the slower one is done.
    if (fAutoMove >= 1 && fSizeCamera >= 1) {
      autoMove = false;
      tAutoMove = tSizeCamera = 0;
    }
  }
  Market* m = Market::instance;
  // While the restaurant tutorial runs, the camera follows the tutorial's cook.
  eng::GameObject* tutorialCook = TutorialLink::Get().cook ? TutorialLink::Get().cook() : nullptr;
  if (m && !m->IsTutorialPlayed() && tutorialCook) {
    eng::Vec2 goal = FollowGoal(tutorialCook->position());
    eng::Vec2 cur = g->position();
    g->SetPosition(cur + (goal - cur) * std::clamp(MoveSpeed * dt, 0.0f, 1.0f));
    return;
  }
  if (!m || m->IsEndGame() || !m->player) return;
  eng::Vec2 goal = FollowGoal(m->player->gameObject()->position());
  eng::Vec2 cur = g->position();
  // Covers a share of the remaining way: at MoveSpeed 4 and a 0.02 s frame, 8 percent. The cap at
  // 1 keeps a long frame from overshooting.
  float k = std::clamp(MoveSpeed * dt, 0.0f, 1.0f);
  g->SetPosition(cur + (goal - cur) * k);
}

void CameraController::SetAreaCamera() {
  if (!MyCamera) return;
  // The orthographic size is half the view's height: 5 gives 10, and at 16:9 a width of 17.78.
  // Call this again after a zoom, or CheckPos works with the old width.
  height = 2 * MyCamera->orthographicSize;
  width = height * MyCamera->Aspect();
  halfWidth = width / 2;
}

void CameraController::SetLimit(float left, float right) {
  limitLeft = left;
  limitRight = right;
}

eng::Vec2 CameraController::CheckPos(eng::Vec2 position) const {
  eng::Vec2 goal = position + offset;
  // Keeps the view's edges inside the limits: with -14 to 14 and a half-width of 8.89, x stays
  // within -5.11 to 5.11. The left test comes last, so it wins if the view is wider than the
  // kitchen.
  if (limitRight < goal.x + halfWidth) goal.x = limitRight - halfWidth;
  if (goal.x - halfWidth < limitLeft) goal.x = limitLeft + halfWidth;
  return goal;
}

eng::Vec2 CameraController::FollowGoal(eng::Vec2 position) const {
  eng::Vec2 cur = gameObject()->position();
  float x = position.x + offset.x;
  // With a dead zone of 2, no x offset and the view at 0, a cook at 1 leaves the view alone and a
  // cook at 5 gives a goal of 3, before the limits apply.
  if (x > cur.x + deadZone)
    x -= deadZone;
  else if (x < cur.x - deadZone)
    x += deadZone;
  else
    x = cur.x;
  // The x offset is taken off because CheckPos adds it again.
  return CheckPos({x - offset.x, position.y});
}

void CameraController::StartPos(eng::Vec2 position) {
  StartPoint = CheckPos(position);
  gameObject()->SetPosition(StartPoint);
}

void CameraController::StartAutoMove(eng::Vec2 end, float minSaizecamera, float maxSizeCamera) {
  // A glide cut short (the shop closed mid zoom) turns round from where it is, at the zoom it has.
  startSizeCamera = (autoMove && MyCamera) ? MyCamera->orthographicSize : minSaizecamera;
  tAutoMove = tSizeCamera = 0;
  startAutoMove = gameObject()->position();
  endAutoMove = end;
  endSizeCamera = maxSizeCamera;
  autoMove = true;
}
