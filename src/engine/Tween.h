#pragma once
// Tweens: a value moved from where it is to a target over a duration, with easing.
//
//   Tween::Move(card, {3, 1}, 1.0f).SetEase(Ease::OutBack).OnComplete([this] { Land(); });
//   Tween::Fade(panel, 0, 0.3f).SetUnscaled();            // runs while the game is paused
//   Tween t = Tween::Float(bar, 0, 1, 2, [img](float v) { img->fillAmount = v; });
//   t.Kill();                                             // stays where it is; OnEnd(Killed)
//
// Every tween belongs to an owner object (the one it moves, or the one passed to Float): while the
// owner is inactive in the hierarchy the tween pauses; when the owner is destroyed (or its scene
// unloads) the tween ends without touching anything, OnEnd(OwnerDestroyed), no OnComplete.
// Start values are read when the tween starts (after its delay). Tweens run in the animators
// phase of the frame, after the animators, in the order they were made.
//
// A Tween is a small handle, copied freely; a handle whose tween has ended does nothing.
#include <cstdint>
#include <functional>

#include "engine/Math.h"

namespace eng {

class GameObject;
class Scene;

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};
// Eased progress for t in 0..1 (Back and Elastic overshoot; the ends are exact).
float EaseValue(Ease e, float t);

// Why a tween ended.
enum class TweenEnd { Completed, Killed, OwnerDestroyed };

enum class LoopType { Restart, Yoyo };

class Tween {
 public:
  Tween() = default;  // a handle to nothing

  // ---- Starting (the object is the owner) ----
  static Tween Move(GameObject* obj, Vec2 worldTo, float duration);
  static Tween MoveLocal(GameObject* obj, Vec2 localTo, float duration);
  static Tween Scale(GameObject* obj, Vec2 to, float duration);
  static Tween Rotate(GameObject* obj, float degreesTo, float duration);  // local rotation
  // Colour and alpha of the object's ColorTarget (Animatable.h). Without one: an error line, and
  // the tween still runs its time so callbacks come as expected.
  static Tween Color(GameObject* obj, eng::Color to, float duration);
  static Tween Fade(GameObject* obj, float alphaTo, float duration);
  // Anything else: setter(value) every frame from `from` to `to`.
  static Tween Float(GameObject* owner, float from, float to, float duration, std::function<void(float)> setter);

  // Ends every tween of this owner (not of its children). complete: jump to the end values and
  // report Completed (OnComplete runs); otherwise stop where they are, Killed.
  static void KillAll(GameObject* owner, bool complete = false);
  static int ActiveCount(const GameObject* owner = nullptr);  // nullptr = all

  // ---- Options (chainable; set them right after starting) ----
  Tween& SetEase(eng::Ease e);
  Tween& SetDelay(float seconds);                                 // before the first pass only
  Tween& SetUnscaled(bool on = true);                             // real time: ignores Time::timeScale
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);  // passes in all; -1 = forever
  Tween& OnComplete(std::function<void()> fn);                    // only when it completes
  Tween& OnEnd(std::function<void(TweenEnd)> fn);                 // whatever the reason, after OnComplete

  // ---- Handle ----
  // complete: apply the end values and end as Completed; otherwise end as Killed where it is.
  void Kill(bool complete = false);
  bool IsActive() const;  // running, waiting for its delay or paused with its owner

 private:
  friend class TweenRunner;
  Tween(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}
  uint32_t index_ = 0;
  uint32_t generation_ = 0;  // 0: no tween
};

// The engine's driver of tweens (AnimationSystem calls it); game code uses Tween.
class TweenRunner {
 public:
  static void Update(float dt, float unscaledDt);
  static void EndTweensOf(Scene& scene);  // scene unloading: its tweens end as OwnerDestroyed
};

}  // namespace eng
