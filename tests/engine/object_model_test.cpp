/*
 * Checks how the engine wakes, updates, stops and destroys objects by building small scenes in
 * code and stepping frames by hand. A typical test registers a builder under a scene name, loads
 * it with LoadSceneNow, advances with Step or StepSeconds, then compares results. Probe components
 * write their callbacks to the shared g_log or count them, so an expected vector pins both the
 * calls and their order. LoadScene, UnloadScene and Destroy take effect only during a following
 * Step, so checks placed before and after that Step mean different things.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {
std::vector<std::string> g_log;

// Logs each lifecycle callback as tag plus name, but only counts Update. If Update logged too, the
// exact comparisons would depend on how many frames a test steps.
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

// Logs from Update alone, so one Step yields one entry per component and the log is the update
// order itself.
class Ordered : public Component {
 public:
  Ordered(int order, std::string tag) : order_(order), tag_(std::move(tag)) {}
  int ExecutionOrder() const override { return order_; }
  void Update() override { g_log.push_back(tag_); }
  int order_;
  std::string tag_;
};

// Counts before it waits, so the first step falls at the moment the routine starts and n full
// waits give n + 1 steps.
class Blinker : public Component {
 public:
  int steps = 0;
  // The loop has no exit: the routine ends only when the engine drops it, which is what makes a
  // frozen count proof that it was stopped.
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
  // Becomes true only if the routine is resumed after it has stopped itself.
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
  // The log is a global that outlives each test, so it is emptied after the base set-up and before
  // the test body.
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
  // Reactivating gives OnEnable again but no second Awake, and the log after the later Step shows
  // no second Start either.
  a->SetActive(true);
  GameObject::Destroy(a);
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.OnEnable", "b.OnEnable"}));  // destroy only queues
  g_log.clear();
  Step();
  // The whole subtree is disabled before anything in it is destroyed, and both passes go child
  // first.
  EXPECT_EQ(g_log, (std::vector<std::string>{"b.OnDisable", "a.OnDisable", "b.OnDestroy", "a.OnDestroy"}));
  EXPECT_EQ(s->FindRoot("A"), nullptr);
}

// The component is added while the object is still active, yet nothing is logged: waking waits
// until the builder has returned, so switching the object off inside the builder is early enough.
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
  // Start and the first Update fall in the same frame, hence one update after one Step.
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
  // -10 runs first although it was added second; the two components with order 0 keep the order in
  // which they were added.
  EXPECT_EQ(g_log, (std::vector<std::string>{"early", "late1", "late2"}));
}

TEST_F(ObjectModelTest, SingleLoadReplacesScenesButKeepsSurvivors) {
  SceneManager::Register("Core", [](Scene&) {
    auto* root = GameObject::Create("CoreRoot");
    root->AddComponent<Recorder>("core");
    // Moves the root to the persistent scene, where the later check finds it after two single
    // loads have replaced the scene that built it.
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
  // A refused load must leave nothing queued, or the next Step would try to apply it.
  EXPECT_FALSE(SceneManager::HasPendingLoads());
}

TEST_F(ObjectModelTest, RoutinesFollowScaledTimeAndStopWithTheirObject) {
  Blinker* b = nullptr;
  SceneManager::Register("S", [&](Scene&) { b = GameObject::Create("B")->AddComponent<Blinker>(); });
  SceneManager::LoadSceneNow("S");
  StepSeconds(1.05f);
  EXPECT_EQ(b->steps, 3);  // t = 0, 0.5, 1.0
  // Wait counts scaled time, so at scale 0 the step due at 1.5 never comes, however many frames
  // pass.
  Time::timeScale = 0;
  StepSeconds(2);
  EXPECT_EQ(b->steps, 3);
  Time::timeScale = 1;
  b->gameObject()->SetActive(false);
  StepSeconds(2);
  EXPECT_EQ(b->steps, 3);
  // Start does not run a second time on reactivation, so nothing starts a new routine in place of
  // the dropped one.
  b->gameObject()->SetActive(true);  // a deactivated object's routines are gone for good
  StepSeconds(2);
  EXPECT_EQ(b->steps, 3);
}

// The routine resumes once, cancels itself and then suspends at its second NextFrame. Five frames
// are more than enough to resume it again if it were still scheduled, which would set the flag.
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
  // The object goes during the stepping below, before the 0.5 s delay is over, so its pending call
  // must go with it.
  GameObject::Destroy(s->FindRoot("Doomed"));
  StepSeconds(1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(orphan, 0);
  EXPECT_FALSE(r->IsInvoking("Ping"));
  // The name can be used again once the first call has run; cancelling by that name before the
  // delay ends keeps calls at 1.
  r->Invoke("Ping", 0.5f, [&] { ++calls; });
  r->CancelInvoke("Ping");
  StepSeconds(1);
  EXPECT_EQ(calls, 1);
}

// A delayed call follows its owner as a routine does: it ends when the owner stops, and coming
// back does not bring it back; an owner that is not running refuses new ones.
TEST_F(ObjectModelTest, DelayedCallsStopWithADeactivatedObjectOrDisabledComponent) {
  struct Case {
    const char* name;
    void (*stop)(Recorder*);
    void (*resume)(Recorder*);
  };
  // The lambdas capture nothing, which lets them convert to the plain function pointers in Case.
  const Case cases[] = {
      {"object deactivated", [](Recorder* r) { r->gameObject()->SetActive(false); },
       [](Recorder* r) { r->gameObject()->SetActive(true); }},
      {"component disabled", [](Recorder* r) { r->SetEnabled(false); }, [](Recorder* r) { r->SetEnabled(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Recorder* r = nullptr;
    SceneManager::Register("S", [&](Scene&) { r = GameObject::Create("R")->AddComponent<Recorder>("r"); });
    SceneManager::LoadSceneNow("S");
    Step();
    int once = 0, repeating = 0, refused = 0;
    r->Invoke("Once", 0.5f, [&] { ++once; });
    r->InvokeRepeating("Tick", 0.2f, 0.2f, [&] { ++repeating; });
    // At 0.3 s the repeating call has fired once, at 0.2, and is next due at 0.4, while the single
    // call is due at 0.5. Both are therefore still pending when the owner stops.
    StepSeconds(0.3f);
    EXPECT_EQ(repeating, 1);
    c.stop(r);
    // Clears the count so that the 1 expected below comes from the refused Invoke alone, in each
    // pass of the loop.
    Log::ResetErrorCount();
    r->Invoke("Refused", 0.1f, [&] { ++refused; });
    EXPECT_EQ(Log::ErrorCount(), 1) << "scheduling on a stopped owner says so";
    StepSeconds(1);
    c.resume(r);
    StepSeconds(1);
    EXPECT_EQ(once, 0);
    EXPECT_EQ(repeating, 1);
    EXPECT_EQ(refused, 0);
    // Called without a name, this asks about any pending call, so it covers all three.
    EXPECT_FALSE(r->IsInvoking());
    SceneManager::UnloadAll();
  }
}

namespace {
int g_animated = 0;
// Registration follows lifetime: the constructor adds the system and the destructor removes it, so
// the engine is told before the memory goes.
struct CountingSystem : FrameSystem {
  CountingSystem() { Engine::AddSystem(this); }
  ~CountingSystem() override { Engine::RemoveSystem(this); }
  void Animate(float, float) override { ++g_animated; }
};
// Owns a frame system and drops it in the middle of a frame's Update.
class SystemOwner : public Component {
 public:
  std::unique_ptr<CountingSystem> system = std::make_unique<CountingSystem>();
  bool dropNow = false;
  void Update() override {
    // The reset runs the destructor, and so RemoveSystem, while the engine is in the middle of a
    // frame. On later frames the pointer is already null and the reset does nothing.
    if (dropNow) system.reset();
  }
};
}  // namespace

TEST_F(ObjectModelTest, FrameSystemFreedDuringUpdateIsSkippedForTheRestOfTheFrame) {
  g_animated = 0;
  SystemOwner* owner = nullptr;
  SceneManager::Register("S", [&](Scene&) { owner = GameObject::Create("O")->AddComponent<SystemOwner>(); });
  SceneManager::LoadSceneNow("S");
  Step();
  EXPECT_EQ(g_animated, 1);
  owner->dropNow = true;
  Step(2);  // the sanitizer build catches a call on the freed system
  // Animate comes after Update within a frame, so the system dropped in the second frame's Update
  // misses that frame's Animate and the count stays at 1.
  EXPECT_EQ(g_animated, 1);
}

TEST_F(ObjectModelTest, SceneUnloadingNoticeComesBeforeTheObjectsGo) {
  std::vector<std::string> heard;
  Connection watch = Engine::SceneUnloading().Connect(
      [&](Scene& s) { heard.push_back(s.name() + (s.FindRoot("X") ? " with X" : " empty")); });
  SceneManager::Register("S", [](Scene&) { GameObject::Create("X"); });
  SceneManager::Register("T", [](Scene&) {});
  SceneManager::LoadSceneNow("S");
  SceneManager::LoadSceneNow("T");
  // The load below unloads T; without disconnecting first, that would add a second entry to heard.
  watch.Disconnect();
  SceneManager::LoadSceneNow("S");
  EXPECT_EQ(heard, (std::vector<std::string>{"S with X"}));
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
    auto* twin = GameObject::Create("B", a);  // duplicate name, inactive and first: lookups skip it
    twin->SetActive(false);
    auto* b = GameObject::Create("B", a);
    b->transform.localPosition = {1, 1};
  });
  Scene* s = SceneManager::LoadSceneNow("S");
  GameObject* a = s->FindRoot("A");
  GameObject* b = s->FindPath("A/B");
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->activeSelf());
  EXPECT_EQ(a->Find("B"), b) << "both lookups pass over the inactive twin";
  EXPECT_EQ(a->Find("B", true), a->children()[0]) << "unless asked to include inactive objects";
  EXPECT_EQ(b->Path(), "A/B");
  // Parent position plus scale times local position: 10 + 2 * 1 = 12 and 0 + 2 * 1 = 2.
  EXPECT_EQ(b->position(), (Vec2{12, 2}));
  b->SetPosition({0, 0});
  // SetPosition takes a world position and stores the local one, undoing the parent: (0 - 10) / 2
  // = -5 and (0 - 0) / 2 = 0.
  EXPECT_EQ(b->transform.localPosition, (Vec2{-5, 0}));
  // Now both children named B are inactive, so neither lookup has anything left to return.
  b->SetActive(false);
  EXPECT_EQ(s->FindPath("A/B"), nullptr);
  EXPECT_EQ(a->Find("B"), nullptr);
}

// Marking the root moves it out of the scene being built before waking has happened. The exact log
// shows it is neither missed nor woken twice.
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
