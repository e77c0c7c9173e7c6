/*
 * Lends a limited set of markers to the street's points and fades the screen guides when they
 * would be in the way. The manager pairs a point with a marker or queues it, and a marker freed by
 * OnDisableIP goes to the queue through Released. While paired, marker and point hold pointers to
 * each other, and the marker places itself after the camera has moved, borrowing an edge arrow
 * when out of view. Story_ScreenGuides works apart from this, by polling the conversation, arrow
 * and sky states.
 */
#include "story/Story_IPManager.h"

#include <algorithm>

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "narrative/ConversationSystem.h"
#include "story/Story_Camera.h"
#include "story/Story_GamePlay.h"
#include "story/Story_ItemArrows.h"

// ---------------------------------------------------------------- Story_IPVisual

void Story_IPVisual::Place(eng::Vec2 world) {
  eng::Camera* cam = eng::Camera::Main();
  if (!cam || !MyRect) return;
  eng::Vec2 s = cam->WorldToScreen(world);
  // Both anchors go to the parent's zero corner, so the screen position can be used as the local
  // position.
  MyRect->anchorMin = MyRect->anchorMax = {0, 0};
  MyRect->gameObject()->transform.localPosition = {s.x, s.y};
}

void Story_IPVisual::Active(eng::Vec2 pos, InteractivePoint* point) {
  const bool gamePlay = point && !point->Jobs.empty() &&
                        point->Jobs[0].Type == InteractivePoint::JobType::GoMarketGamePlay;
  for (eng::Image* img : Images)
    if (img) img->color = gamePlay ? GamePlayColor : NormalColor;
  timer = 0;
  IsActive = true;
  // Off and on again: the animator starts over with its pop.
  gameObject()->SetActive(false);
  gameObject()->SetActive(true);
  MyPoint = point;
  if (point) point->Visual = this;
  Place(pos);
  // Comes last because it also makes the button tappable again after a release and, without an
  // animator, resets the images' alpha.
  SetOpen(false);
}

void Story_IPVisual::GiveBackArrow() {
  // Both the arrow and its pool may already be gone; the reference is cleared either way, so a
  // second call does nothing.
  if (Story_ItemArrow* a = _arrow.get())
    if (auto* pool = Story_ItemArrows::Instance()) pool->ReleaseArrow(a);
  _arrow = {};
}

void Story_IPVisual::Deactive() {
  timer = 0;
  IsActive = false;
  GiveBackArrow();
  // The point's link is cleared only while it still names this marker, so a newer marker's link
  // survives.
  if (MyPoint && MyPoint->Visual == this) MyPoint->Visual = nullptr;
  MyPoint = nullptr;
  if (Button) Button->interactable = false;
  if (MyAnimator && gameObject()->activeInHierarchy()) MyAnimator->SetTrigger("Deactive");
  else if (!MyAnimator) DeactivatingAnimationEnd();
}

void Story_IPVisual::SetOpen(bool open) {
  isOpen = open;
  if (Button) Button->interactable = !open;
  if (MyAnimator) {
    MyAnimator->SetBool("Open", open);
    return;
  }
  // Without its animator an open marker simply fades while its point's jobs run.
  for (eng::Image* img : Images)
    if (img) img->color.a = open ? 0.35f : 1.0f;
}

void Story_IPVisual::OnClick() {
  Story_IPManager* m = Story_IPManager::Instance();
  // An open marker ignores taps, so a point whose jobs are running is not started again.
  if (!m || !m->CanClick() || isOpen || !IsActive || !MyPoint) return;
  MyPoint->OnClick();
}

void Story_IPVisual::DeactivatingAnimationEnd() {
  // A marker given out again before its old release ended keeps going.
  if (!IsActive) gameObject()->SetActive(false);
}

void Story_IPVisual::Update() {
  if (IsActive) return;
  timer += eng::Time::deltaTime;
  // The timer starts from zero in Deactive, so this takes over only when the release animation has
  // not reported its end.
  if (timer > kReleaseFallback) DeactivatingAnimationEnd();
}

void Story_IPVisual::LateUpdate() {
  if (!IsActive || !MyPoint) return;
  // The view test uses the marker's place, not the point's: a point at (3, -2) is tested at (3,
  // 0.3).
  const eng::Vec2 world = MyPoint->GetPos() + kOverPoint;
  Place(world);
  Story_GamePlay* game = Story_GamePlay::Instance();
  Story_Camera* cam = game ? game->MyCamera.get() : nullptr;
  if (!cam) return;
  if (cam->IsInCamera(world)) {
    GiveBackArrow();
    return;
  }
  // An arrow already held is kept, so one marker never takes two from the pool.
  if (_arrow) return;
  auto* pool = Story_ItemArrows::Instance();
  Story_ItemArrow* a = pool ? pool->GetArrow() : nullptr;
  if (!a) return;  // all in use: asked again next frame
  _arrow = eng::Weak<Story_ItemArrow>(a);
  const bool gamePlay = !MyPoint->Jobs.empty() && MyPoint->Jobs[0].Type == InteractivePoint::JobType::GoMarketGamePlay;
  a->Active(MyPoint->gameObject(), gamePlay, kOverPoint);
}

// ---------------------------------------------------------------- Story_IPManager

void Story_IPManager::Awake() { _refrence = this; }
void Story_IPManager::OnDestroy() {
  if (_refrence == this) _refrence = nullptr;
}

bool Story_IPManager::CanClick() const {
  Story_GamePlay* g = Story_GamePlay::Instance();
  return g && g->CurrentChracterState == Story_GamePlay::CharacterState::Free;
}

Story_IPVisual* Story_IPManager::GetFreeVisual() const {
  // Free means not listed in ActiveVisuals. A marker still shrinking away counts as free and may
  // be given out at once.
  for (Story_IPVisual* v : Visuals)
    if (std::find(ActiveVisuals.begin(), ActiveVisuals.end(), v) == ActiveVisuals.end()) return v;
  return nullptr;
}

void Story_IPManager::OnEnableIP(InteractivePoint* ip) {
  if (!ip) return;
  for (Story_IPVisual* v : ActiveVisuals)
    if (v->MyPoint == ip) return;
  Story_IPVisual* v = GetFreeVisual();
  if (!v) {
    // Held weakly, because the point may be destroyed before its turn comes.
    waiting_.emplace_back(ip);
    return;
  }
  v->Active(ip->GetPos() + Story_IPVisual::kOverPoint, ip);
  ActiveVisuals.push_back(v);
}

void Story_IPManager::OnDisableIP(InteractivePoint* ip) {
  // The point leaves the queue first; otherwise Released below could hand a marker to the point
  // being disabled. Entries of destroyed points go too.
  std::erase_if(waiting_, [ip](const eng::Weak<InteractivePoint>& w) { return !w || w.get() == ip; });
  bool freed = false;
  for (auto it = ActiveVisuals.begin(); it != ActiveVisuals.end();) {
    if ((*it)->MyPoint == ip) {
      (*it)->Deactive();
      // Deactive has just cleared MyPoint, so the entry must be removed in this same step; a later
      // search by point would miss it.
      it = ActiveVisuals.erase(it);
      freed = true;
    } else {
      ++it;
    }
  }
  if (freed) Released();
}

void Story_IPManager::Released() {
  // Each pass removes one entry, and OnEnableIP queues again only when no marker is free, so the
  // loop ends. With two markers and three points, disabling the first point gives its marker to
  // the third.
  while (!waiting_.empty() && GetFreeVisual()) {
    eng::Weak<InteractivePoint> w = waiting_.front();
    waiting_.erase(waiting_.begin());
    if (w && w->gameObject()->activeInHierarchy()) OnEnableIP(w.get());
  }
}

// ---------------------------------------------------------------- Story_ScreenGuides

void Story_ScreenGuides::Update() {
  auto* talk = Conversation::ConversationSystem::Instance();
  Story_ItemArrows* arrows = Story_ItemArrows::Instance();
  Story_GamePlay* game = Story_GamePlay::Instance();
  // A side scene hides the arrows; the rest of the guides go with them. While the camera looks
  // at the sky every marker is out of view, and arrows pointing down would only confuse.
  hidden_ = (talk && talk->IsPlaying) || (arrows && !arrows->IsVisible()) || (game && game->IsSkyCycling());
  const float target = hidden_ ? 0.f : 1.f;
  if (alpha_ == target) return;
  // Unscaled time keeps the fade going when the game clock is stopped. At speed 5, a 0.02 second
  // frame moves alpha by 0.1, so a full fade takes about ten frames.
  const float step = FadeSpeed * eng::Time::unscaledDeltaTime;
  // Clamping lands exactly on the target, which lets the equality test above end the work.
  alpha_ = hidden_ ? std::max(target, alpha_ - step) : std::min(target, alpha_ + step);
  Apply();
}

void Story_ScreenGuides::Apply() {
  for (eng::CanvasGroup* g : Groups)
    if (g) {
      g->alpha = alpha_;
      // Follows the hidden state rather than alpha, so taps pass through from the first frame of a
      // fade-out.
      g->blocksRaycasts = !hidden_;  // a faded marker over a speech box must not take its taps
    }
  if (auto* arrows = Story_ItemArrows::Instance()) arrows->SetGuideAlpha(alpha_);
}
