/*
 * Points pooled arrows at targets and keeps them on the screen edge nearer each one. A user takes
 * an arrow with GetArrow, starts it with Active and returns it through ReleaseArrow, which also
 * switches it off. In between, LateUpdate works out side, angle and size afresh from the player
 * character's position.
 */
#include "story/Story_ItemArrows.h"

#include <algorithm>
#include <cmath>

#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "story/Story_CharacterMove.h"
#include "story/Story_GamePlay.h"

// ---------------------------------------------------------------- Story_ItemArrow

float Story_ItemArrow::ScaleFor(float dx, float maxDistance) {
  // With maxDistance 30, dx of -15 gives t 0.5 and scale 3. A maxDistance of zero or less skips
  // the division and gives the smallest size.
  const float t = maxDistance > 0 ? std::clamp(std::fabs(dx) / maxDistance, 0.f, 1.f) : 1.f;
  return 4 + (2 - 4) * t;
}

void Story_ItemArrow::Active(eng::GameObject* target, bool isGamePlay, eng::Vec2 offset) {
  gameObject()->SetActive(true);
  _target = eng::Weak<eng::GameObject>(target);
  _targetOffset = offset;
  for (eng::Image* img : _images)
    if (img) img->color = isGamePlay ? GamePlayColor : NormalColor;
}

void Story_ItemArrow::Deactive() {
  _target = {};
  gameObject()->SetActive(false);
}

void Story_ItemArrow::LateUpdate() {
  eng::GameObject* target = _target.get();
  Story_GamePlay* game = Story_GamePlay::Instance();
  Story_CharacterMove* character = game ? game->MyCharacter.get() : nullptr;
  if (!target || !character) return;
  const eng::Vec2 from = character->Position();
  const eng::Vec2 to = target->position() + _targetOffset;
  const eng::Vec2 d = from - to;
  // Signed angle from (-1, 0) to d, counter-clockwise: 0 when the target is straight to the right.
  angle = std::atan2(-d.y, -d.x) * 180.f / 3.14159265f;
  transform().localRotation = angle;
  if (_myRect) {
    const bool right = from.x < to.x;
    _myRect->anchorMin = _myRect->anchorMax = {right ? 1.f : 0.f, 0.5f};
    eng::Vec2 p = _myRect->anchoredPosition();
    // The offset counts from the anchored edge, so the right side needs a negative inset to stay
    // on screen.
    p.x = right ? -kEdgeInset : kEdgeInset;
    _myRect->SetAnchoredPosition(p);
  }
  scale = ScaleFor(d.x, maxDistance);
  if (_visualRect) _visualRect->transform.localScale = {scale, scale};
}

// ---------------------------------------------------------------- Story_ItemArrows

void Story_ItemArrows::Awake() {
  _refrence = this;
  _activeArrow.clear();
}

void Story_ItemArrows::OnDestroy() {
  // An older pool destroyed late must not clear the pointer a newer one set in Awake.
  if (_refrence == this) _refrence = nullptr;
}

Story_ItemArrow* Story_ItemArrows::GetArrow() {
  for (Story_ItemArrow* a : _arrows)
    if (a && !_activeArrow.contains(a)) {
      // Marked as taken here, not in Active, so a second request before Active gets another arrow.
      _activeArrow.insert(a);
      return a;
    }
  return nullptr;
}

void Story_ItemArrows::ReleaseArrow(Story_ItemArrow* arrow) {
  if (!arrow) return;
  arrow->Deactive();
  _activeArrow.erase(arrow);
}

void Story_ItemArrows::SetVisibily(bool active) {
  visible_ = active;
  Apply();
}

void Story_ItemArrows::SetGuideAlpha(float a) {
  guideAlpha_ = std::clamp(a, 0.f, 1.f);
  Apply();
}

void Story_ItemArrows::Apply() {
  // Hiding wins over the guide alpha, which is kept and returns when the arrows are shown again.
  if (_canvasGroup) _canvasGroup->alpha = visible_ ? guideAlpha_ : 0.f;
}
