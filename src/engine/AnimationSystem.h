#pragma once
// The frame system behind the animators phase: steps every enabled animator (in enabling order),
// then the tween runner. Engine-internal; Animator and Tween reach it themselves.
#include <vector>

#include "engine/Engine.h"
#include "engine/Object.h"

namespace eng {

class Animator;

class AnimationSystem : public FrameSystem {
 public:
  // The one instance, registered with the engine (again, if the engine's list was cleared).
  static AnimationSystem& Get();

  void AddAnimator(Animator* a);
  void RemoveAnimator(Animator* a);

  void Animate(float dt, float unscaledDt) override;
  void OnSceneUnloading(Scene& s) override;

 private:
  std::vector<Weak<Animator>> animators_;
};

}  // namespace eng
