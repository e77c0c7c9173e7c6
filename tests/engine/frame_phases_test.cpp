// Start order by execution order, and the fixed-step phase.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {
std::vector<std::string> g_log;

class Starter : public Component {
 public:
  Starter(int order, std::string tag) : order_(order), tag_(std::move(tag)) {}
  int ExecutionOrder() const override { return order_; }
  void Start() override { g_log.push_back(tag_ + ".Start"); }
  void Update() override { g_log.push_back(tag_ + ".Update"); }
  int order_;
  std::string tag_;
};

class Stepper : public Component {
 public:
  int steps = 0;
  float seenDt = 0;
  double lastFixedTime = 0;
  void FixedUpdate() override {
    ++steps;
    seenDt = Time::deltaTime;
    lastFixedTime = Time::fixedTime;
  }
};

class FramePhasesTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_log.clear();
  }
};

TEST_F(FramePhasesTest, NewcomersStartByExecutionOrderWhateverTheBuildOrder) {
  SceneManager::Register("S", [](Scene&) {
    GameObject::Create("Trigger")->AddComponent<Starter>(0, "trigger");
    GameObject::Create("Late")->AddComponent<Starter>(50, "late");
    GameObject::Create("Restore")->AddComponent<Starter>(-100, "restore");
  });
  SceneManager::LoadSceneNow("S");
  Step();
  std::vector<std::string> want{"restore.Start",  "trigger.Start",  "late.Start",
                                "restore.Update", "trigger.Update", "late.Update"};
  EXPECT_EQ(g_log, want);
  // A newcomer of a later frame starts on its own, before anyone's Update of that frame.
  g_log.clear();
  GameObject::Create("Extra")->AddComponent<Starter>(10, "extra");
  Step();
  EXPECT_EQ(g_log.front(), "extra.Start");
}

TEST_F(FramePhasesTest, FixedStepsFollowScaledTimeWithACap) {
  SceneManager::Register("S", [](Scene&) { GameObject::Create("F")->AddComponent<Stepper>(); });
  SceneManager::LoadSceneNow("S");
  auto* f = SceneManager::GetActiveScene()->FindPath("F")->GetComponent<Stepper>();
  Time::fixedDeltaTime = 0.02f;
  Step(30);  // one second at 1/30: fifty steps, give or take the one still gathering
  EXPECT_GE(f->steps, 49);
  EXPECT_LE(f->steps, 50);
  EXPECT_FLOAT_EQ(f->seenDt, 0.02f);  // deltaTime reads the step inside FixedUpdate
  EXPECT_NEAR(f->lastFixedTime, f->steps * 0.02, 1e-6);

  struct Case {
    float frame, timeScale;
    int want;
  } cases[] = {
      {0.5f, 1, 8},  // a hitch runs at most maximumFixedSteps; the rest is dropped
      {0.1f, 0, 0},  // paused time takes no steps
      {0.1f, 0.5f, 2},
  };
  for (const Case& c : cases) {
    Time::timeScale = c.timeScale;
    int before = f->steps;
    Engine::Frame(c.frame);
    EXPECT_EQ(f->steps - before, c.want) << c.frame << " s at scale " << c.timeScale;
  }
  Time::timeScale = 1;
  // After the hitch no debt is left to catch up on.
  int before = f->steps;
  Engine::Frame(0.02f);
  EXPECT_EQ(f->steps - before, 1);
}

}  // namespace
