// Cost of the animators phase: many animators playing a looping clip with curves and events,
// and many tweens, stepped by whole headless frames.
#include <benchmark/benchmark.h>

#include "engine/Animatable.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Tween.h"

using namespace eng;

namespace {
// Builds a scene of animated and tweened objects, then times whole engine frames over it. One
// controller from Bob is shared by all the Animators, while each animated object has its own Tint
// as colour target and its own handler for the clip's event. The benchmark shuts the engine down
// and clears the scene registry after its loop, so the next argument pair can run Setup from the
// start.
class Tint : public Component, public ColorTarget {
 public:
  Color GetColor() const override { return c; }
  void SetColor(Color v) override { c = v; }
  Color c;
};

std::shared_ptr<AnimatorController> Bob() {
  auto c = std::make_shared<AnimatorController>();
  c->AddBool("Fast");
  auto& clip = c->AddClip("Bob", 1, true);
  clip.AddCurve("", "position.y", {{0, 0}, {0.5f, 1}, {1, 0}});
  // This curve ends at 5 but starts at -5, so each new loop jumps back, while the other two end on
  // their starting value.
  clip.AddCurve("", "rotation", {{0, -5}, {1, 5}});
  clip.AddCurve("", "alpha", {{0, 1}, {0.5f, 0.5f}, {1, 1}});
  clip.AddEvent(0.5f, "Half");
  c->AddState("Bob", "Bob");
  c->AddState("Other", "Bob");
  // Nothing here sets Fast after AddBool, so the condition keeps its initial value for the whole
  // run.
  c->AddTransition("Bob", "Other").If("Fast");
  return c;
}

void Setup(int animators, int tweens) {
  Log::SetQuiet(true);
  Engine::Init({.headless = true});
  SceneManager::Register("B", [](Scene&) {});
  SceneManager::LoadSceneNow("B");
  auto c = Bob();
  for (int i = 0; i < animators; ++i) {
    auto* g = GameObject::Create(std::string("A").append(std::to_string(i)));
    g->AddComponent<Tint>();
    g->AddMessageHandler("Half", [] {});
    g->AddComponent<Animator>(c);
  }
  for (int i = 0; i < tweens; ++i) {
    auto* g = GameObject::Create(std::string("T").append(std::to_string(i)));
    Tween::Move(g, {float(i), 1}, 2).SetLoops(-1, LoopType::Yoyo);
  }
}

void BM_AnimateFrame(benchmark::State& state) {
  Setup(int(state.range(0)), int(state.range(1)));
  for (auto _ : state) Engine::Frame(Engine::kHeadlessStep);
  Engine::Shutdown();
  SceneManager::ClearRegistry();
}
}  // namespace

// The pairs are animators, then tweens: {1000, 0} costs animators alone, {0, 1000} tweens alone.
BENCHMARK(BM_AnimateFrame)
    ->Args({100, 0})
    ->Args({1000, 0})
    ->Args({0, 1000})
    ->Args({1000, 1000})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
