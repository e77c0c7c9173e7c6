/*
 * Runs tweens on simulated frames and checks the values they write, the callbacks they fire and
 * when their handles go inactive. The fixture loads an empty scene, a test starts tweens on
 * objects in it, steps the clock and then reads the objects. Tweens passed through Watch log their
 * ending in the shared list ends, which keeps growing within a test, so it is cleared before a new
 * phase is checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "support/AnimatableDoubles.h"
#include "support/EngineFixture.h"

using namespace eng;
using testsupport::Tint;

namespace {

class TweenTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SceneManager::Register("T", [](Scene&) {});
    SceneManager::LoadSceneNow("T");
  }
  // Records how each tween ended; OnComplete adds "done".
  Tween Watch(Tween t) {
    // Completion logs "done" and then "Completed", in that order; a plain kill or a destroyed
    // owner logs its reason alone. A stray "done" therefore shows that OnComplete ran when it
    // should not have.
    return t.OnComplete([this] { ends.push_back("done"); }).OnEnd([this](TweenEnd why) {
      ends.push_back(why == TweenEnd::Completed ? "Completed" : why == TweenEnd::Killed ? "Killed" : "OwnerDestroyed");
    });
  }
  std::vector<std::string> ends;
};

using Ends = std::vector<std::string>;

}  // namespace

TEST_F(TweenTest, MoveReachesItsTargetAndReportsCompletion) {
  auto* g = GameObject::Create("Card");
  g->SetPosition({1, 1});
  Tween t = Watch(Tween::Move(g, {5, -3}, 1).SetEase(Ease::Linear));
  StepSeconds(0.5f);
  // Halfway through a linear second, x is 1 + 4 * 0.5 = 3 and y is 1 - 4 * 0.5 = -1. The tolerance
  // leaves room for about one frame of movement.
  EXPECT_NEAR(g->position().x, 3, 0.15f);
  EXPECT_NEAR(g->position().y, -1, 0.15f);
  EXPECT_TRUE(ends.empty());
  StepSeconds(0.5f);
  EXPECT_EQ(g->position(), Vec2(5, -3));
  EXPECT_EQ(ends, (Ends{"done", "Completed"}));
  EXPECT_FALSE(t.IsActive());
  // Further frames must not fire the callbacks a second time.
  Step(5);
  EXPECT_EQ(ends.size(), 2u);
}

TEST_F(TweenTest, KillStopsWhereItIsAndKillCompleteJumpsToTheEnd) {
  auto* g = GameObject::Create("G");
  Tween a = Watch(Tween::MoveLocal(g, {10, 0}, 1).SetEase(Ease::Linear));
  StepSeconds(0.5f);
  float x = g->transform.localPosition.x;
  a.Kill();
  EXPECT_EQ(ends, (Ends{"Killed"}));
  Step(10);
  EXPECT_EQ(g->transform.localPosition.x, x);

  ends.clear();
  Tween b = Watch(Tween::Scale(g, {3, 3}, 1));
  // Killed before a single frame has run, so the scale of 3 can only come from the jump to the
  // end.
  b.Kill(true);
  EXPECT_EQ(g->transform.localScale, Vec2(3, 3));
  EXPECT_EQ(ends, (Ends{"done", "Completed"}));

  // A stale handle does nothing, even when its slot serves a new tween.
  ends.clear();
  Tween c = Watch(Tween::Rotate(g, 90, 1));
  a.Kill();
  b.Kill(true);
  // If this reached c through a reused slot, c would wait 5 s and miss the check after 1.05 s, or
  // fail in the callback.
  a.SetDelay(5).OnComplete([] { FAIL(); });
  EXPECT_TRUE(c.IsActive());
  EXPECT_TRUE(ends.empty());
  StepSeconds(1.05f);
  EXPECT_FLOAT_EQ(g->transform.localRotation, 90);
  EXPECT_EQ(ends, (Ends{"done", "Completed"}));
}

TEST_F(TweenTest, DestroyedOwnerEndsItsTweensSilently) {
  struct Probe : Component {
    float last = -1;
  };
  auto* g = GameObject::Create("Doomed");
  auto* probe = g->AddComponent<Probe>();
  int setterCalls = 0;
  Watch(Tween::Float(g, 0, 1, 1, [probe, &setterCalls](float v) {
    probe->last = v;  // would touch freed memory if it ran after the owner died
    ++setterCalls;
  }));
  Watch(Tween::Move(g, {9, 9}, 1)).SetDelay(0.2f);
  // 0.3 s is past the 0.2 s delay, so both tweens are under way when the owner goes.
  StepSeconds(0.3f);
  int before = setterCalls;
  GameObject::Destroy(g);
  StepSeconds(1);
  EXPECT_EQ(setterCalls, before);
  EXPECT_EQ(ends, (Ends{"OwnerDestroyed", "OwnerDestroyed"}));
  EXPECT_EQ(Tween::ActiveCount(), 0);

  // Unloading the owner's scene ends them too, before the objects go.
  ends.clear();
  auto* h = GameObject::Create("Leaving");
  Watch(Tween::Scale(h, {2, 2}, 1));
  SceneManager::Register("Next", [](Scene&) {});
  SceneManager::LoadScene("Next");
  Step();
  EXPECT_EQ(ends, (Ends{"OwnerDestroyed"}));
}

TEST_F(TweenTest, InactiveOwnerPausesItsTweens) {
  auto* g = GameObject::Create("Parent");
  auto* child = GameObject::Create("Child", g);
  Tween t = Watch(Tween::MoveLocal(child, {1, 0}, 1).SetEase(Ease::Linear));
  StepSeconds(0.5f);
  g->SetActive(false);
  // Longer than the 0.5 s still to run, so the tween would have finished if it were not paused.
  // Only the parent is inactive, which shows that the child's state in the hierarchy counts.
  StepSeconds(2);
  EXPECT_TRUE(t.IsActive());
  EXPECT_NEAR(child->transform.localPosition.x, 0.5f, 0.05f);
  g->SetActive(true);
  StepSeconds(0.55f);
  EXPECT_EQ(ends, (Ends{"done", "Completed"}));
}

TEST_F(TweenTest, ScaledTimeByDefaultRealTimeWhenAsked) {
  auto* g = GameObject::Create("G");
  bool scaledDone = false, realDone = false;
  Tween::Float(g, 0, 1, 1, [](float) {}).OnComplete([&] { scaledDone = true; });
  Tween::Float(g, 0, 1, 1, [](float) {}).SetUnscaled().OnComplete([&] { realDone = true; });
  Time::timeScale = 0.5f;
  // At half speed 1.1 s of real time is 0.55 s of scaled time: enough for the real-time tween, not
  // for the other. The next second brings the scaled one to 1.05 s.
  StepSeconds(1.1f);
  EXPECT_TRUE(realDone);
  EXPECT_FALSE(scaledDone);
  StepSeconds(1);
  EXPECT_TRUE(scaledDone);

  realDone = false;
  Time::timeScale = 0;  // paused game: only real-time tweens move
  Tween frozen = Tween::Float(g, 0, 1, 0.5f, [](float) {});
  Tween::Fade(g, 0, 0.5f).SetUnscaled().OnComplete([&] { realDone = true; });  // no colour: still times
  StepSeconds(1);
  EXPECT_TRUE(realDone);
  EXPECT_TRUE(frozen.IsActive());
  Time::timeScale = 1;
}

TEST_F(TweenTest, DelayLoopsAndYoyo) {
  auto* g = GameObject::Create("G");
  std::vector<float> seen;
  // Timeline: wait until 0.5 s, rise to 10 by 1.0 s, fall back to 0 by 1.5 s. The steps add up to
  // 1.55 s, so the delay is counted once and not before each pass.
  Tween yoyo = Tween::Float(g, 0, 10, 0.5f, [&](float v) { seen.push_back(v); })
                   .SetEase(Ease::Linear)
                   .SetLoops(2, LoopType::Yoyo)
                   .SetDelay(0.5f);
  StepSeconds(0.5f);
  EXPECT_TRUE(seen.empty() || seen.back() < 1);  // still waiting
  StepSeconds(0.5f);
  EXPECT_NEAR(seen.back(), 10, 0.7f);  // end of the forward pass
  StepSeconds(0.55f);
  EXPECT_FALSE(yoyo.IsActive());
  EXPECT_FLOAT_EQ(seen.back(), 0);  // an even number of yoyo passes ends at the start

  int passes = 0;
  Tween forever = Tween::Float(g, 0, 1, 0.1f, [](float) {}).SetLoops(-1, LoopType::Yoyo);
  Tween::Float(g, 0, 1, 0.1f, [](float) {}).SetLoops(3).OnComplete([&] { passes = 3; });
  // Three passes of 0.1 s end at 0.3 s: not complete at 0.25 s, complete at 0.35 s.
  StepSeconds(0.25f);
  EXPECT_EQ(passes, 0);
  StepSeconds(0.1f);
  EXPECT_EQ(passes, 3);
  StepSeconds(10);
  EXPECT_TRUE(forever.IsActive());
  Tween::KillAll(g);
  EXPECT_FALSE(forever.IsActive());
  EXPECT_EQ(Tween::ActiveCount(g), 0);
}

TEST_F(TweenTest, ColorAndFadeWorkOnAColorTarget) {
  auto* g = GameObject::Create("Sprite");
  auto* tint = g->AddComponent<Tint>();
  tint->color = {1, 1, 1, 1};
  Tween::Color(g, {1, 0, 0, 1}, 0.5f);
  StepSeconds(0.6f);
  EXPECT_EQ(tint->color, Color(1, 0, 0, 1));
  // Fade changes alpha only; the red left by the first tween must survive.
  Tween::Fade(g, 0.25f, 0.5f);
  StepSeconds(0.6f);
  EXPECT_EQ(tint->color, Color(1, 0, 0, 0.25f));
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweensDuringThePass) {
  auto* g = GameObject::Create("G");
  Tween second;
  Tween::MoveLocal(g, {1, 0}, 0.2f).OnComplete([&] {
    second = Tween::MoveLocal(g, {1, 1}, 0.2f);  // chained: starts from where the first ended
  });
  Tween self;
  // The setter captures self by reference, so it sees the handle assigned here. A linear ease
  // would reach only 0.25 by the check at 0.25 s; passing 0.3 by then depends on the default ease
  // running ahead of linear.
  self = Tween::Float(g, 0, 1, 1, [&](float v) {
    if (v > 0.3f) self.Kill();  // a setter ending its own tween
  });
  StepSeconds(0.25f);
  EXPECT_TRUE(second.IsActive());
  EXPECT_FALSE(self.IsActive());
  StepSeconds(0.3f);
  EXPECT_EQ(g->transform.localPosition, Vec2(1, 1));
}

TEST_F(TweenTest, EasingsStartAtZeroAndEndAtOne) {
  // Covers the enum from Linear to InOutBounce; an easing declared after InOutBounce needs the
  // upper bound moved.
  for (int e = int(Ease::Linear); e <= int(Ease::InOutBounce); ++e) {
    EXPECT_FLOAT_EQ(EaseValue(Ease(e), 0), 0) << e;
    EXPECT_NEAR(EaseValue(Ease(e), 1), 1, 1e-6) << e;
    // Just before the end the curve must already be close to 1, which catches one that jumps there
    // on the last frame.
    EXPECT_NEAR(EaseValue(Ease(e), 0.999f), 1, 0.05f) << e;
  }
  EXPECT_GT(EaseValue(Ease::OutBack, 0.7f), 1);  // overshoots
  EXPECT_FLOAT_EQ(EaseValue(Ease::InOutQuad, 0.5f), 0.5f);
}

TEST_F(TweenTest, TweenWithoutAnOwnerIsRefused) {
  // The count is cumulative, so it starts from zero here to make the single error below exact.
  Log::ResetErrorCount();
  Tween t = Tween::Move(nullptr, {1, 1}, 1).OnComplete([] { FAIL(); });
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(Log::ErrorCount(), 1);
  // Runs past the tween's 1 s length, so a callback kept by the refused tween would have had time
  // to fire.
  Step(40);
}
