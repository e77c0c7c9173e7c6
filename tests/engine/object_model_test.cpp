#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {
std::vector<std::string> g_log;

class Recorder : public Component {
 public:
  explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
  void Awake() override { g_log.push_back(tag_ + ".Awake"); }
  void OnEnable() override { g_log.push_back(tag_ + ".OnEnable"); }
  void Start() override { g_log.push_back(tag_ + ".Start"); }
  void Update() override { ++updates; }
  void OnDisable() override { g_log.push_back(tag_ + ".OnDisable"); }
  void OnDestroy() override { g_log.push_back(tag_ + ".OnDestroy"); }
  int updates = 0;
  std::string tag_;
};

class Ordered : public Component {
 public:
  Ordered(int order, std::string tag) : order_(order), tag_(std::move(tag)) {}
  int ExecutionOrder() const override { return order_; }
  void Update() override { g_log.push_back(tag_); }
  int order_;
  std::string tag_;
};

class Blinker : public Component {
 public:
  int steps = 0;
  Routine Run() {
    for (;;) {
      ++steps;
      co_await Wait(0.5f);
    }
  }
  void Start() override { StartCoroutine(Run()); }
};

class SelfStopper : public Component {
 public:
  bool after = false;
  Routine Run() {
    co_await NextFrame();
    StopAllCoroutines();  // stopping the running routine from inside must be safe
    co_await NextFrame();
    after = true;
  }
  void Start() override { StartCoroutine(Run()); }
};

class ObjectModelTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_log.clear();
  }
};
}  // namespace

TEST_F(ObjectModelTest, LifecycleOrderParentFirstEnableChildrenFirstDisable) {
  SceneManager::Register("S", [](Scene&) {
    auto* a = GameObject::Create("A");
    a->AddComponent<Recorder>("a");
    auto* b = GameObject::Create("B", a);
    b->AddComponent<Recorder>("b");
  });
  Scene* s = SceneManager::LoadSceneNow("S");
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
  g_log.clear();
  Step();
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.Start", "b.Start"}));
  g_log.clear();
  GameObject* a = s->FindRoot("A");
  a->SetActive(false);
  EXPECT_EQ(g_log, (std::vector<std::string>{"b.OnDisable", "a.OnDisable"}));
  g_log.clear();
  a->SetActive(true);
  GameObject::Destroy(a);
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.OnEnable", "b.OnEnable"}));  // destroy only queues
  g_log.clear();
  Step();
  EXPECT_EQ(g_log, (std::vector<std::string>{"b.OnDisable", "a.OnDisable", "b.OnDestroy", "a.OnDestroy"}));
  EXPECT_EQ(s->FindRoot("A"), nullptr);
}

TEST_F(ObjectModelTest, InactiveObjectWakesOnlyWhenActivated) {
  GameObject* hidden = nullptr;
  SceneManager::Register("S", [&](Scene&) {
    hidden = GameObject::Create("Hidden");
    hidden->AddComponent<Recorder>("h");
    hidden->SetActive(false);
  });
  SceneManager::LoadSceneNow("S");
  Step(3);
  EXPECT_TRUE(g_log.empty());
  hidden->SetActive(true);
  Step();
  EXPECT_EQ(g_log, (std::vector<std::string>{"h.Awake", "h.OnEnable", "h.Start"}));
  EXPECT_EQ(hidden->GetComponent<Recorder>()->updates, 1);
}

TEST_F(ObjectModelTest, UpdateRunsByExecutionOrderThenEnablingOrder) {
  SceneManager::Register("S", [](Scene&) {
    auto* g = GameObject::Create("G");
    g->AddComponent<Ordered>(0, "late1");
    g->AddComponent<Ordered>(-10, "early");
    g->AddComponent<Ordered>(0, "late2");
  });
  SceneManager::LoadSceneNow("S");
  Step();
  EXPECT_EQ(g_log, (std::vector<std::string>{"early", "late1", "late2"}));
}

TEST_F(ObjectModelTest, SingleLoadReplacesScenesButKeepsSurvivors) {
  SceneManager::Register("Core", [](Scene&) {
    auto* root = GameObject::Create("CoreRoot");
    root->AddComponent<Recorder>("core");
    root->DontDestroyOnLoad();
  });
  SceneManager::Register("Menu", [](Scene&) { GameObject::Create("MenuRoot")->AddComponent<Recorder>("menu"); });
  SceneManager::Register("Market", [](Scene&) { GameObject::Create("MarketRoot"); });
  SceneManager::LoadSceneNow("Core");
  SceneManager::LoadSceneNow("Menu");
  ASSERT_TRUE(SceneManager::LoadScene("Market"));
  EXPECT_NE(SceneManager::GetSceneByName("Menu"), nullptr);  // applied at the end of the frame
  Step();
  EXPECT_EQ(SceneManager::GetSceneByName("Menu"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Market");
  EXPECT_NE(SceneManager::PersistentScene()->FindRoot("CoreRoot"), nullptr);
  EXPECT_NE(std::find(g_log.begin(), g_log.end(), "menu.OnDestroy"), g_log.end());
  EXPECT_EQ(std::find(g_log.begin(), g_log.end(), "core.OnDestroy"), g_log.end());
}

TEST_F(ObjectModelTest, AdditiveLoadKeepsActiveScene) {
  SceneManager::Register("City", [](Scene&) { GameObject::Create("CityRoot"); });
  SceneManager::Register("Side", [](Scene&) { GameObject::Create("SideRoot"); });
  SceneManager::LoadSceneNow("City");
  SceneManager::LoadScene("Side", LoadSceneMode::Additive);
  Step();
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "City");
  EXPECT_NE(SceneManager::GetSceneByName("Side"), nullptr);
  SceneManager::UnloadScene("Side");
  Step();
  EXPECT_EQ(SceneManager::GetSceneByName("Side"), nullptr);
}

TEST_F(ObjectModelTest, UnknownSceneIsRefusedWithAnErrorLine) {
  EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
  EXPECT_EQ(Log::ErrorCount(), 1);
  EXPECT_FALSE(SceneManager::HasPendingLoads());
}

TEST_F(ObjectModelTest, RoutinesFollowScaledTimeAndStopWithTheirObject) {
  Blinker* b = nullptr;
  SceneManager::Register("S", [&](Scene&) { b = GameObject::Create("B")->AddComponent<Blinker>(); });
  SceneManager::LoadSceneNow("S");
  StepSeconds(1.05f);
  EXPECT_EQ(b->steps, 3);  // t = 0, 0.5, 1.0
  Time::timeScale = 0;
  StepSeconds(2);
  EXPECT_EQ(b->steps, 3);
  Time::timeScale = 1;
  b->gameObject()->SetActive(false);
  StepSeconds(2);
  EXPECT_EQ(b->steps, 3);
  b->gameObject()->SetActive(true);  // a deactivated object's routines are gone for good
  StepSeconds(2);
  EXPECT_EQ(b->steps, 3);
}

TEST_F(ObjectModelTest, RoutineStoppingItselfIsSafe) {
  SelfStopper* s = nullptr;
  SceneManager::Register("S", [&](Scene&) { s = GameObject::Create("S")->AddComponent<SelfStopper>(); });
  SceneManager::LoadSceneNow("S");
  Step(5);
  EXPECT_FALSE(s->after);
}

TEST_F(ObjectModelTest, DelayedCallsRunOnceAndDieWithTheirOwner) {
  Recorder* r = nullptr;
  int calls = 0, orphan = 0;
  SceneManager::Register("S", [&](Scene&) {
    r = GameObject::Create("R")->AddComponent<Recorder>("r");
    GameObject::Create("Doomed")->AddComponent<Recorder>("d");
  });
  Scene* s = SceneManager::LoadSceneNow("S");
  r->Invoke("Ping", 0.5f, [&] { ++calls; });
  s->FindRoot("Doomed")->GetComponent<Recorder>()->Invoke("Late", 0.5f, [&] { ++orphan; });
  EXPECT_TRUE(r->IsInvoking("Ping"));
  GameObject::Destroy(s->FindRoot("Doomed"));
  StepSeconds(1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(orphan, 0);
  EXPECT_FALSE(r->IsInvoking("Ping"));
  r->Invoke("Ping", 0.5f, [&] { ++calls; });
  r->CancelInvoke("Ping");
  StepSeconds(1);
  EXPECT_EQ(calls, 1);
}

TEST_F(ObjectModelTest, WeakReferenceClearsAfterDestroy) {
  SceneManager::Register("S", [](Scene&) { GameObject::Create("X"); });
  Scene* s = SceneManager::LoadSceneNow("S");
  Weak<GameObject> w(s->FindRoot("X"));
  ASSERT_TRUE(w);
  GameObject::Destroy(w.get());
  Step();
  EXPECT_FALSE(w);
}

TEST_F(ObjectModelTest, PathsAndTransforms) {
  SceneManager::Register("S", [](Scene&) {
    auto* a = GameObject::Create("A");
    a->transform.localPosition = {10, 0};
    a->transform.localScale = {2, 2};
    auto* b = GameObject::Create("B", a);
    b->transform.localPosition = {1, 1};
    auto* c = GameObject::Create("B", a);  // duplicate name, inactive: path lookup skips it
    c->SetActive(false);
  });
  Scene* s = SceneManager::LoadSceneNow("S");
  GameObject* b = s->FindPath("A/B");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Path(), "A/B");
  EXPECT_EQ(b->position(), (Vec2{12, 2}));
  b->SetPosition({0, 0});
  EXPECT_EQ(b->transform.localPosition, (Vec2{-5, 0}));
}

TEST_F(ObjectModelTest, RootMarkedToSurviveDuringItsBuildStillWakes) {
  SceneManager::Register("S", [](Scene&) {
    auto* root = GameObject::Create("Keeper");
    root->AddComponent<Recorder>("k");
    root->DontDestroyOnLoad();
  });
  SceneManager::LoadSceneNow("S");
  Step();
  EXPECT_EQ(g_log, (std::vector<std::string>{"k.Awake", "k.OnEnable", "k.Start"}));
}
