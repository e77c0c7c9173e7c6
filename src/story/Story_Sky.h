#pragma once
// The sky over the street and its change effect: StartCycle scatters the clouds over their band,
// races them across it for 4.5 s while the sky's animator plays "Change" (day to evening, or back),
// then runs the caller's end. A start while a cycle runs restarts the 4.5 s instead of letting the
// earlier start's timer cut the new cycle short (the change under way goes on, not a second one);
// the latest caller's end is the one kept.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/Object.h"

class Story_Sky : public eng::Component {
 public:
  static constexpr float kCycleSeconds = 4.5f;

  std::vector<eng::GameObject*> Clouds;
  std::vector<float> CloudSpeeds;  // one per cloud during a cycle; empty otherwise
  std::pair<float, float> LimitX{-10, 10}, LimitY{2, 4}, Speeds{3, 6};
  eng::Animator* SkyAnimator = nullptr;  // trigger "Change"
  std::function<void()> _end;
  bool isCycling = false;

  void StartCycle(std::function<void()> end);
  void EndCycle();
  void Update() override;

  // The sky's change animation: each "Change" eases the given sprites from one palette to the other
  // over the cycle (first press: day to evening). `paths` are child paths, `day` and `evening` their
  // colours; `fades` are child paths with their alpha by day (x) and by evening (y): the sun, the moon.
  struct Fade {
    std::string path;
    eng::Vec2 alpha;
  };
  static std::shared_ptr<eng::AnimatorController> ChangeController(const std::vector<std::string>& paths,
                                                                   const std::vector<eng::Color>& day,
                                                                   const std::vector<eng::Color>& evening,
                                                                   const std::vector<Fade>& fades = {});

 private:
  void Scatter(eng::GameObject* cloud, bool anywhere);
};
