/*
 * Runs small animation controllers on live objects, frame by frame, and checks which state is
 * current, which events were heard and what the curves wrote. Tests build a controller in code or
 * load one from JSON, give it to an Animator, set parameters and then advance time, either with
 * steps of 1/30 s or with one long Engine::Frame. Events reach the fixture through message
 * handlers and errors through a log sink, so both can be compared as plain lists. Parameters take
 * effect on the next frame, which is why a step stands between a change and its check.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "support/AnimatableDoubles.h"
#include "support/EngineFixture.h"

using namespace eng;
using testsupport::Filler;
using testsupport::SpriteShow;
using testsupport::Tint;

namespace {

// Collects what the animators do: messages in `heard`, their frames in `frames` and error lines in
// `errors`. The lists last for one test, so a test with several rounds clears `heard` itself.
class AnimatorTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Loaded controllers are shared by path, so a copy left by an earlier test could be handed out
    // again.
    AnimatorController::ClearCache();
    SceneManager::Register("T", [](Scene&) {});
    SceneManager::LoadSceneNow("T");
    // The sink captures this fixture, so TearDown has to remove it before the fixture is gone.
    Log::SetSink([this](LogLevel level, const std::string& line) {
      if (level == LogLevel::Error) errors.push_back(line);
    });
  }
  void TearDown() override {
    Log::SetSink({});
    EngineTest::TearDown();
  }
  // Every named message sent to g lands in `heard`, with its frame number in `frames`.
  void Listen(GameObject* g, std::initializer_list<const char*> names) {
    // Handlers write into this fixture, and objects that share it share one `heard` list in the
    // order of arrival. The name is copied into the handler, which runs long after this loop.
    for (const char* n : names)
      g->AddMessageHandler(n, [this, name = std::string(n)] {
        heard.push_back(name);
        // While a frame runs, frameCount is still one behind: in the ninth frame it reads 8.
        // Adding one counts frames from 1.
        frames.push_back(Time::frameCount + 1);
      });
  }
  // Counts lines, not occurrences: a line that has the word twice adds one.
  int ErrorsMentioning(const std::string& word) const {
    int n = 0;
    for (auto& e : errors) n += e.find(word) != std::string::npos;
    return n;
  }
  std::vector<std::string> errors, heard;
  std::vector<long> frames;
};

// One state playing one clip.
std::shared_ptr<AnimatorController> OneClip(float length, bool loop,
                                            std::vector<std::pair<float, const char*>> events) {
  // With a single state, that state is also the default, so an Animator given this controller
  // plays the clip at once.
  auto c = std::make_shared<AnimatorController>();
  auto& clip = c->AddClip("Clip", length, loop);
  for (auto& [t, n] : events) clip.AddEvent(t, n);
  c->AddState("Play", "Clip");
  return c;
}

}  // namespace

// ---- Events ----

TEST_F(AnimatorTest, LoopEventsFireOncePerPassWhateverTheFrameLength) {
  // 2 s of a 0.5 s loop: four whole passes, and the fifth begins exactly at the end.
  std::vector<std::string> expected;
  // Thirteen names in all: four passes of three, then one more Start. At 0.5 s the End of one pass
  // and the Start of the next fall together, and End has to come first.
  for (int pass = 0; pass < 4; ++pass)
    for (const char* n : {"Start", "Mid", "End"}) expected.push_back(n);
  expected.push_back("Start");
  // The same 2 s are cut into 60, 8, 5 and 1 frames. Steps of 0.4 s cross the 0.5 s loop end in
  // the middle of a frame, and the single 2 s frame has to deliver all four passes by itself.
  for (float step : {1 / 30.f, 0.25f, 0.4f, 2.0f}) {
    SCOPED_TRACE(step);
    heard.clear();
    auto* g = GameObject::Create("Spinner");
    Listen(g, {"Start", "Mid", "End"});
    g->AddComponent<Animator>(OneClip(0.5f, true, {{0, "Start"}, {0.2f, "Mid"}, {0.5f, "End"}}));
    // Rounding, not truncating, keeps the count at 60 if the float division comes out just under
    // it.
    for (int i = 0, n = int(std::lround(2.0f / step)); i < n; ++i) Engine::Frame(step);
    EXPECT_EQ(heard, expected);
    // Stops this spinner, which would otherwise go on adding its events to `heard` in the next
    // round.
    g->SetActive(false);
  }
}

// The same clip is played twice, first in even steps and then in one leap past its end; both must
// give each event once and in order.
TEST_F(AnimatorTest, ClipEventsFireOnTheirFrameAndOnceEvenWhenAFrameSkipsPastTheEnd) {
  auto c = OneClip(1.0f, false, {{0.3f, "A"}, {0.6f, "B"}, {1.0f, "C"}});
  auto* g = GameObject::Create("Steady");
  Listen(g, {"A", "B", "C"});
  g->AddComponent<Animator>(c);
  // 45 frames are 1.5 s. At 30 frames a second the events at 0.3, 0.6 and 1.0 s fall on frames 9,
  // 18 and 30, and the last 15 frames must not repeat C.
  Step(45);
  EXPECT_EQ(heard, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(frames, (std::vector<long>{9, 18, 30}));
  EXPECT_GT(g->GetComponent<Animator>()->NormalizedTime(), 1.0f);  // holds its last frame

  heard.clear();
  auto* jumpy = GameObject::Create("Jumpy");
  Listen(jumpy, {"A", "B", "C"});
  jumpy->AddComponent<Animator>(c);
  // One 5 s frame passes all three events at once; the ten frames after it would reveal a repeat.
  Engine::Frame(5.0f);
  Step(10);
  EXPECT_EQ(heard, (std::vector<std::string>{"A", "B", "C"}));
}

// Each handler acts in the middle of a pass: the 1 s frame covers Act at 0.2 s and Late at 0.4 s,
// so Late is already due when Act changes things.
TEST_F(AnimatorTest, HandlerThatSwitchesStateOrKillsTheObjectStopsTheRestOfThePass) {
  auto c = std::make_shared<AnimatorController>();
  c->AddClip("Run", 1, false).AddEvent(0.2f, "Act").AddEvent(0.4f, "Late");
  // The event at time 0 marks the start of the new state. It is heard on the frame after the
  // switch, not within the frame that made it.
  c->AddClip("Other", 1, false).AddEvent(0, "OtherStart");
  c->AddState("Run", "Run");
  c->AddState("Other", "Other");

  // Play from a handler: the rest of the old clip's events are skipped; the new state starts.
  auto* g = GameObject::Create("Switcher");
  auto* a = g->AddComponent<Animator>(c);
  Listen(g, {"Late", "OtherStart"});
  g->AddMessageHandler("Act", [a] { a->Play("Other"); });
  Engine::Frame(1.0f);
  EXPECT_TRUE(a->IsInState("Other"));
  EXPECT_TRUE(heard.empty());
  Step();
  EXPECT_EQ(heard, (std::vector<std::string>{"OtherStart"}));

  // Deactivating or destroying the object from a handler: nothing more fires, nothing breaks.
  for (bool destroy : {false, true}) {
    heard.clear();
    auto* d = GameObject::Create("Doomed");
    d->AddComponent<Animator>(c);
    Listen(d, {"Late", "OtherStart"});
    d->AddMessageHandler("Act", [d, destroy] { destroy ? GameObject::Destroy(d) : d->SetActive(false); });
    Engine::Frame(1.0f);
    // Destroy takes effect at the end of the frame, so more frames are run to see that nothing
    // arrives afterwards either.
    Step(3);
    EXPECT_TRUE(heard.empty()) << destroy;
  }
}

// Both objects share one controller and pass the event five times each. Two errors in total mean
// the report is remembered per object, neither once per controller (1) nor on each pass (10).
TEST_F(AnimatorTest, EventWithoutHandlerLogsOncePerObjectAndEvent) {
  auto c = OneClip(0.2f, true, {{0.1f, "Nobody"}});
  auto* first = GameObject::Create("First");
  first->AddComponent<Animator>(c);
  auto* second = GameObject::Create("Second");
  second->AddComponent<Animator>(c);
  StepSeconds(1);  // five loops each
  EXPECT_EQ(ErrorsMentioning("Nobody"), 2);
  EXPECT_EQ(ErrorsMentioning("'First'"), 1);
}

// ---- Transitions ----

TEST_F(AnimatorTest, TransitionsOnBoolTriggerAndExitTime) {
  // Idle is added first and no default is named, so it is where the Animator starts.
  auto c = std::make_shared<AnimatorController>();
  c->AddBool("Walk");
  c->AddTrigger("Jump");
  c->AddClip("Jump", 0.5f);
  c->AddState("Idle");
  c->AddState("Walk");
  c->AddState("Jump", "Jump");
  c->AddTransition("Idle", "Walk").If("Walk");
  c->AddTransition("Walk", "Idle").IfNot("Walk");
  // "*" matches whichever state is current, so only using up the trigger keeps Jump from being
  // entered again and again.
  c->AddTransition("*", "Jump").OnTrigger("Jump");
  // Exit time is a share of the clip, not seconds: 1 means the end of the 0.5 s Jump clip. The 0.4
  // s below stay short of it and the further 0.2 s go past it.
  c->AddTransition("Jump", "Idle").ExitTime(1);
  auto* a = GameObject::Create("Hero")->AddComponent<Animator>(c);

  EXPECT_TRUE(a->IsInState("Idle"));  // the default state, from the moment it is enabled
  a->SetBool("Walk", true);
  Step();
  EXPECT_TRUE(a->IsInState("Walk"));
  a->SetBool("Walk", false);
  Step();
  EXPECT_TRUE(a->IsInState("Idle"));

  a->SetTrigger("Jump");
  a->ResetTrigger("Jump");
  Step();
  EXPECT_TRUE(a->IsInState("Idle"));  // reset before anyone saw it

  a->SetTrigger("Jump");
  Step();
  EXPECT_TRUE(a->IsInState("Jump"));
  StepSeconds(0.4f);
  EXPECT_TRUE(a->IsInState("Jump"));  // the trigger was used up: no restart every frame
  StepSeconds(0.2f);
  EXPECT_TRUE(a->IsInState("Idle"));  // exit time reached
  Step(5);
  EXPECT_TRUE(a->IsInState("Idle"));
}

TEST_F(AnimatorTest, NumericConditions) {
  struct Case {
    ParameterType type;
    ConditionMode mode;
    float threshold, value;
    bool fires;
  };
  // The rows with equal value and threshold pin down that Greater and Less are strict: 0.5 is
  // neither greater nor less than 0.5.
  const Case cases[] = {
      {ParameterType::Float, ConditionMode::Greater, 0.5f, 0.6f, true},
      {ParameterType::Float, ConditionMode::Greater, 0.5f, 0.5f, false},
      {ParameterType::Float, ConditionMode::Less, 0.5f, 0.4f, true},
      {ParameterType::Float, ConditionMode::Less, 0.5f, 0.5f, false},
      {ParameterType::Int, ConditionMode::Equals, 3, 3, true},
      {ParameterType::Int, ConditionMode::Equals, 3, 4, false},
      {ParameterType::Int, ConditionMode::NotEqual, 3, 4, true},
      {ParameterType::Int, ConditionMode::NotEqual, 3, 3, false},
      {ParameterType::Int, ConditionMode::Greater, 1, 2, true},
  };
  for (const Case& k : cases) {
    auto c = std::make_shared<AnimatorController>();
    if (k.type == ParameterType::Float)
      c->AddFloat("P");
    else
      c->AddInt("P");
    c->AddState("A");
    c->AddState("B");
    // This is the only way into B, so being there after one frame means the condition held.
    c->AddTransition("A", "B").When("P", k.mode, k.threshold);
    auto* g = GameObject::Create("N");
    auto* a = g->AddComponent<Animator>(c);
    if (k.type == ParameterType::Float)
      a->SetFloat("P", k.value);
    else
      a->SetInteger("P", int(k.value));
    Step();
    EXPECT_EQ(a->IsInState("B"), k.fires) << int(k.mode) << " " << k.threshold << " " << k.value;
    GameObject::Destroy(g);
  }
  // Each case used the setter that fits its parameter's type; a mismatch would have logged an
  // error.
  EXPECT_TRUE(errors.empty());
}

TEST_F(AnimatorTest, LoopingStateWithEarlyExitTimeWaitsForTheNextLoop) {
  auto c = std::make_shared<AnimatorController>();
  c->AddBool("Go");
  c->AddClip("Loop", 1, true);
  c->AddState("Loop", "Loop");
  c->AddState("Done");
  // Both parts must hold together: Go alone is not enough, and the exit point counts only as
  // playback passes it.
  c->AddTransition("Loop", "Done").If("Go").ExitTime(0.5f);
  auto* a = GameObject::Create("L")->AddComponent<Animator>(c);
  StepSeconds(0.7f);
  a->SetBool("Go", true);  // 0.5 has gone by in this loop
  // 1.4 s in total, which is 0.4 into the second loop and so still before its exit point.
  StepSeconds(0.7f);
  EXPECT_TRUE(a->IsInState("Loop"));
  StepSeconds(0.2f);  // 1.6 s: the second loop passed 0.5
  EXPECT_TRUE(a->IsInState("Done"));
}

TEST_F(AnimatorTest, ParameterMistakesAreReportedOnceAndIgnored) {
  auto c = std::make_shared<AnimatorController>();
  c->AddBool("Show");
  c->AddState("Only");
  auto* a = GameObject::Create("P")->AddComponent<Animator>(c);
  // The same misspelt name twice must give one error, or a call made each frame would flood the
  // log.
  a->SetBool("Shwo", true);
  a->SetBool("Shwo", true);
  // This parameter exists but is a bool, so the call is reported and the value stays false.
  a->SetFloat("Show", 1);
  EXPECT_FALSE(a->GetBool("Show"));
  EXPECT_EQ(ErrorsMentioning("'Shwo'"), 1);
  EXPECT_EQ(ErrorsMentioning("SetFloat"), 1);
  // An unknown state leaves the current one playing.
  a->Play("Missing");
  EXPECT_TRUE(a->IsInState("Only"));
  EXPECT_EQ(ErrorsMentioning("'Missing'"), 1);
}

// Without keepStateOnDisable the parameters are reset along with the state. If On stayed true, the
// next frame would lead straight back to the On state.
TEST_F(AnimatorTest, DisablingResetsToTheDefaultStateUnlessAskedToKeepIt) {
  auto c = std::make_shared<AnimatorController>();
  c->AddBool("On");
  c->AddState("Off");
  c->AddState("On");
  c->AddTransition("Off", "On").If("On");
  for (bool keep : {false, true}) {
    auto* g = GameObject::Create("K");
    auto* a = g->AddComponent<Animator>(c);
    a->keepStateOnDisable = keep;
    a->SetBool("On", true);
    Step();
    g->SetActive(false);
    // No frame runs between off and on, so the reset has to come from the disabling and enabling
    // themselves.
    g->SetActive(true);
    EXPECT_EQ(a->IsInState("On"), keep);
    EXPECT_EQ(a->GetBool("On"), keep);
  }
}

// ---- Curves ----

TEST_F(AnimatorTest, CurvesDriveTheObjectAndItsDescendants) {
  // Curve paths start below the object that has the Animator: "" is Root itself and "Arm/Hand" its
  // grandchild.
  auto* root = GameObject::Create("Root");
  auto* arm = GameObject::Create("Arm", root);
  auto* hand = GameObject::Create("Hand", arm);
  auto* tint = hand->AddComponent<Tint>();
  auto* face = arm->AddComponent<SpriteShow>();
  auto* bar = root->AddComponent<Filler>();
  auto* flag = GameObject::Create("Flag", root);

  auto c = std::make_shared<AnimatorController>();
  auto& clip = c->AddClip("Wave", 1);
  clip.AddCurve("", "position.x", {{0, 0}, {1, 10}});
  // Constant holds a key until the next one: y is 0 up to 0.5 s and then jumps to 4, where a
  // linear curve would give 2 at 0.25 s.
  clip.AddCurve("", "position.y", {{0, 0}, {0.5f, 4}}, Interpolation::Constant);
  clip.AddCurve("Arm", "rotation", {{0, 0}, {1, 90}});
  clip.AddCurve("Arm", "scale.x", {{0, 1}, {1, 2}});
  clip.AddCurve("Arm/Hand", "alpha", {{0, 1}, {1, 0}});
  clip.AddCurve("Arm/Hand", "color.r", {{0, 1}, {1, 0.5f}});
  // On a straight line this would be 0.625 at 0.75 s, yet the flag is expected to be off there:
  // each key holds until the next.
  clip.AddCurve("Flag", "active", {{0, 1}, {0.5f, 0}, {0.9f, 1}});
  clip.AddSpriteCurve("Arm", {{0, "Sprites/Wave_0"}, {0.5f, "Sprites/Wave_1"}});
  clip.AddCurve("", "fillAmount", {{0, 0}, {1, 1}});
  c->AddState("Wave", "Wave");
  root->AddComponent<Animator>(c);

  // A quarter of the way: rotation 90 * 0.25 = 22.5, scale 1 + 0.25 = 1.25, red 1 - 0.5 * 0.25 =
  // 0.875.
  Engine::Frame(0.25f);
  EXPECT_FLOAT_EQ(root->transform.localPosition.x, 2.5f);
  EXPECT_FLOAT_EQ(root->transform.localPosition.y, 0);  // step: still the first key
  EXPECT_FLOAT_EQ(arm->transform.localRotation, 22.5f);
  EXPECT_FLOAT_EQ(arm->transform.localScale.x, 1.25f);
  EXPECT_FLOAT_EQ(tint->color.a, 0.75f);
  EXPECT_FLOAT_EQ(tint->color.r, 0.875f);
  EXPECT_FLOAT_EQ(tint->color.g, 1);  // untouched channel
  EXPECT_FLOAT_EQ(bar->fill, 0.25f);
  EXPECT_EQ(face->sprite, "Sprites/Wave_0");
  EXPECT_TRUE(flag->activeSelf());

  Engine::Frame(0.5f);  // 0.75 s
  EXPECT_FLOAT_EQ(root->transform.localPosition.y, 4);
  EXPECT_EQ(face->sprite, "Sprites/Wave_1");
  EXPECT_FALSE(flag->activeSelf());  // found again although inactive

  // 1.75 s in total on a 1 s clip that does not loop.
  Engine::Frame(1.0f);  // past the end: holds the last keys
  EXPECT_FLOAT_EQ(root->transform.localPosition.x, 10);
  EXPECT_FLOAT_EQ(tint->color.a, 0);
  EXPECT_TRUE(flag->activeSelf());
  EXPECT_TRUE(errors.empty());
}

// The looping clip looks for its targets over 2 s of frames, and each missing one may be reported
// only once.
TEST_F(AnimatorTest, CurveWithoutATargetIsReportedOnce) {
  auto c = std::make_shared<AnimatorController>();
  auto& clip = c->AddClip("C", 1, true);
  clip.AddCurve("Ghost", "position.x", {{0, 0}, {1, 1}});
  clip.AddCurve("", "alpha", {{0, 0}, {1, 1}});  // no ColorTarget on the object
  c->AddState("C", "C");
  GameObject::Create("Lonely")->AddComponent<Animator>(c);
  StepSeconds(2);
  EXPECT_EQ(ErrorsMentioning("'Ghost'"), 1);
  EXPECT_EQ(ErrorsMentioning("no colour"), 1);
}

TEST_F(AnimatorTest, UnscaledAnimatorIgnoresAStoppedClock) {
  auto c = OneClip(0.5f, false, {{0.5f, "End"}});
  // The curve ends together with the event at 0.5 s, so position and event tell the same story.
  c->clips["Clip"].AddCurve("", "position.x", {{0, 0}, {0.5f, 1}});
  auto* scaled = GameObject::Create("Scaled");
  Listen(scaled, {"End"});
  scaled->AddComponent<Animator>(c);
  auto* real = GameObject::Create("Real");
  Listen(real, {"End"});
  real->AddComponent<Animator>(c)->updateMode = Animator::UpdateMode::UnscaledTime;

  // Frames go on running with game time stopped. Both objects write to the same `heard`, so its
  // single entry together with the moved position shows that only the unscaled one played.
  Time::timeScale = 0;
  StepSeconds(1);
  EXPECT_FLOAT_EQ(scaled->transform.localPosition.x, 0);
  EXPECT_FLOAT_EQ(real->transform.localPosition.x, 1);
  EXPECT_EQ(heard.size(), 1u);
  // The time scale is global. The EXPECT checks above do not leave the test when they fail, so
  // this line is still reached.
  Time::timeScale = 1;
}

TEST_F(AnimatorTest, SpeedParameterScalesPlayback) {
  auto c = std::make_shared<AnimatorController>();
  c->AddFloat("Speed", 1);
  c->AddClip("Shake", 1, true);
  c->AddState("Shake", "Shake").speedParameter = "Speed";
  auto* a = GameObject::Create("S")->AddComponent<Animator>(c);
  // The two speeds multiply: 2 * 0.5 = 1, so one second plays the 1 s clip exactly once.
  // NormalizedTime counts passes and does not wrap to 0 on a loop.
  a->speed = 2;
  a->SetFloat("Speed", 0.5f);
  StepSeconds(1);
  EXPECT_NEAR(a->NormalizedTime(), 1.0f, 1e-4f);
  // A factor of 0 freezes playback where it is, without leaving the state.
  a->SetFloat("Speed", 0);
  StepSeconds(1);
  EXPECT_NEAR(a->NormalizedTime(), 1.0f, 1e-4f);
}

// ---- Controllers from JSON ----

namespace {
// Points the resource root at a folder of its own, so tests can write controller files and load
// them by the usual path. The process id in the name keeps test processes running side by side
// apart.
class ControllerFileTest : public AnimatorTest {
 protected:
  void SetUp() override {
    AnimatorTest::SetUp();
    // Has to be read before SetRoot replaces it, since TearDown puts it back.
    oldRoot_ = Resources::Root();
    dir_ = std::filesystem::temp_directory_path() / ("saffron_anim_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "Animations");
    Resources::SetRoot(dir_.string());
  }
  void TearDown() override {
    Resources::SetRoot(oldRoot_);
    // Controllers loaded from the temporary folder must not stay cached under paths that later
    // tests may ask for.
    AnimatorController::ClearCache();
    std::filesystem::remove_all(dir_);
    AnimatorTest::TearDown();
  }
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before anything loads it. Only the Animations folder exists below dir_.
  void Write(const std::string& path, const std::string& text) { std::ofstream(dir_ / path) << text; }
  std::filesystem::path dir_;
  std::string oldRoot_;
};
}  // namespace

TEST_F(ControllerFileTest, LoadsStatesTransitionsCurvesAndEventsAndSharesTheCopy) {
  // Opening plays a 1 s clip at speed 2, so it takes 0.5 s. Rattle needs both the Knock trigger
  // and Tries above 0, which its default of 2 meets. Attic is not among the states, so the last
  // transition has nowhere to go.
  Write("Animations/Door.json", R"({
    "parameters": [{"name": "Open", "type": "bool"}, {"name": "Knock", "type": "trigger"},
                   {"name": "Tries", "type": "int", "default": 2}],
    "defaultState": "Closed",
    "states": [{"name": "Closed", "clip": "Closed"}, {"name": "Opening", "clip": "Opening", "speed": 2},
               {"name": "Open"}, {"name": "Rattle", "clip": "Rattle"}],
    "transitions": [
      {"from": "Closed", "to": "Opening", "conditions": [{"parameter": "Open", "mode": "true"}]},
      {"from": "Opening", "to": "Open", "hasExitTime": true, "exitTime": 1},
      {"from": "any", "to": "Rattle", "conditions": [{"parameter": "Knock", "mode": "trigger"},
                                                    {"parameter": "Tries", "mode": "greater", "value": 0}]},
      {"from": "Closed", "to": "Attic", "conditions": [{"parameter": "Open", "mode": "true"}]}
    ],
    "clips": {
      "Closed": {"length": 0, "curves": [{"path": "Panel/Knob", "property": "position.x", "keys": [[0, 0]]}]},
      "Opening": {"length": 1, "curves": [{"path": "Panel/Knob", "property": "position.x", "keys": [[0, 0], [1, 5]]}],
                  "events": [{"time": 1, "function": "OnOpened"}]},
      "Rattle": {"length": 0.2, "loop": true}
    }
  })");
  auto* door = GameObject::Create("Door");
  auto* knob = GameObject::Create("Knob", GameObject::Create("Panel", door));
  Listen(door, {"OnOpened"});
  auto* a = door->AddComponent<Animator>();
  ASSERT_TRUE(a->LoadController("Animations/Door"));
  EXPECT_EQ(ErrorsMentioning("'Attic'"), 1);  // the broken transition is dropped, the rest loads
  EXPECT_EQ(a->GetInteger("Tries"), 2);

  a->SetBool("Open", true);
  Step();
  EXPECT_TRUE(a->IsInState("Opening"));
  StepSeconds(0.25f);  // speed 2: half way
  // 0.25 s at speed 2 is half the clip, and half of 5 is 2.5. The tolerance is there because 0.25
  // s is 7.5 frames, not a whole number.
  EXPECT_NEAR(knob->transform.localPosition.x, 2.5f, 0.2f);
  // 0.55 s in total, past the 0.5 s that Opening takes. The event and the exit both lie at the
  // clip's end, and leaving the state must not swallow the event.
  StepSeconds(0.3f);
  EXPECT_TRUE(a->IsInState("Open"));
  EXPECT_EQ(heard, (std::vector<std::string>{"OnOpened"}));
  a->SetTrigger("Knock");
  Step();
  EXPECT_TRUE(a->IsInState("Rattle"));

  // The same pointer, not just equal content: loading a path again hands out the copy already in
  // use.
  auto again = AnimatorController::Load("Animations/Door");
  EXPECT_EQ(again.get(), a->controller());
}

// Three ways to fail: no file, JSON that breaks off, and valid JSON with a string where a number
// belongs.
TEST_F(ControllerFileTest, MissingOrMalformedControllerFailsWithAnErrorAndNoCrash) {
  Write("Animations/Broken.json", "{ \"states\": [ ");
  Write("Animations/Typo.json", R"({"states": [{"name": "A", "speed": "fast"}]})");
  auto* a = GameObject::Create("X")->AddComponent<Animator>();
  EXPECT_FALSE(a->LoadController("Animations/Nowhere"));
  EXPECT_FALSE(a->LoadController("Animations/Broken"));
  EXPECT_FALSE(a->LoadController("Animations/Typo"));  // its only state is unreadable
  EXPECT_EQ(ErrorsMentioning("Nowhere"), 1);
  EXPECT_EQ(ErrorsMentioning("Broken"), 1);
  // Only a lower bound, as this file may log more than one line.
  EXPECT_GE(ErrorsMentioning("Typo"), 1);
  // After the failed loads the Animator has no controller; setting a parameter and running frames
  // must still work, and the state name stays empty.
  a->SetBool("Show", true);
  Step(3);
  EXPECT_EQ(a->CurrentStateName(), "");
}

// ---- The game's fade page ----

TEST_F(AnimatorTest, BlackPageFadesInStaysBlackAndFadesOut) {
  // Uses the plain fixture, whose resource root is not redirected, so this loads the game's own
  // BlackPage controller. The colour target sits on the child named Page, not on the animated
  // root.
  auto* page = GameObject::Create("BlackPage");
  auto* tint = GameObject::Create("Page", page)->AddComponent<Tint>();
  Listen(page, {"OnShowAnimationEnd", "OnHideAnimationEnd"});
  auto* a = page->AddComponent<Animator>();
  ASSERT_TRUE(a->LoadController("Animations/BlackPage"));
  Step();
  EXPECT_TRUE(a->IsInState("Hidden"));
  EXPECT_FLOAT_EQ(tint->color.a, 0);

  a->SetBool("Show", true);
  // Checks a range around half, so the test does not depend on the exact frame or curve value in
  // the middle of the fade.
  StepSeconds(0.2f);
  EXPECT_TRUE(a->IsInState("FadeIn"));
  EXPECT_GT(tint->color.a, 0.3f);
  EXPECT_LT(tint->color.a, 0.7f);
  StepSeconds(0.3f);
  EXPECT_TRUE(a->IsInState("Black"));
  EXPECT_FLOAT_EQ(tint->color.a, 1);
  EXPECT_EQ(heard, (std::vector<std::string>{"OnShowAnimationEnd"}));

  a->SetBool("Show", false);
  StepSeconds(0.5f);
  EXPECT_TRUE(a->IsInState("Hidden"));
  EXPECT_FLOAT_EQ(tint->color.a, 0);
  EXPECT_EQ(heard, (std::vector<std::string>{"OnShowAnimationEnd", "OnHideAnimationEnd"}));

  // Changing its mind half way: straight to the other fade, and only that fade's event.
  heard.clear();
  a->SetBool("Show", true);
  // Too short for the fade-in to finish, so OnShowAnimationEnd must not be heard this time.
  StepSeconds(0.1f);
  a->SetBool("Show", false);
  StepSeconds(0.5f);
  EXPECT_TRUE(a->IsInState("Hidden"));
  EXPECT_EQ(heard, (std::vector<std::string>{"OnHideAnimationEnd"}));
  // No errors means that the events fired here had a handler and the curves played found their
  // targets.
  EXPECT_TRUE(errors.empty());
}
