#include "engine/AnimationSystem.h"

#include <algorithm>

#include "engine/Animator.h"
#include "engine/Tween.h"

namespace eng {

AnimationSystem& AnimationSystem::Get() {
  static AnimationSystem system;
  Engine::AddSystem(&system);  // idempotent
  return system;
}

namespace {
// Registered before the first frame, so the first animator or tween made during a frame is not
// left out of that frame's snapshot of systems.
[[maybe_unused]] const bool g_registered = (AnimationSystem::Get(), true);
}  // namespace

void AnimationSystem::AddAnimator(Animator* a) {
  RemoveAnimator(a);
  animators_.emplace_back(a);
}

void AnimationSystem::RemoveAnimator(Animator* a) {
  std::erase_if(animators_, [a](const Weak<Animator>& w) { return !w || w.get() == a; });
}

void AnimationSystem::Animate(float dt, float unscaledDt) {
  // Walk a snapshot: event handlers may enable, disable or destroy animators.
  auto snapshot = animators_;
  for (auto& w : snapshot) {
    Animator* a = w.get();
    if (!a || !a->isActiveAndEnabled()) continue;
    a->Step(a->updateMode == Animator::UpdateMode::UnscaledTime ? unscaledDt : dt);
  }
  TweenRunner::Update(dt, unscaledDt);
}

void AnimationSystem::OnSceneUnloading(Scene& s) { TweenRunner::EndTweensOf(s); }

}  // namespace eng
