// The street's controller on the real scene: the freeze stack, the point protocol's pairs, the
// real pause, the loading page, the environment's volume, the weather.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "engine/AudioMixer.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "narrative/DelayCalls.h"
#include "narrative/StoryHost.h"
#include "narrative/StoryOperations.h"
#include "story/city_fixture.h"

namespace citytest {
namespace {

using State = Story_GamePlay::CharacterState;

bool ControlsShown(Story_GamePlay* g) { return !g->_input->IsHide; }

// Where everything in the street's places stands (people, cars, clouds, leaves...).
std::vector<std::pair<float, float>> Poses() {
  std::vector<std::pair<float, float>> out;
  std::function<void(eng::GameObject*)> walk = [&](eng::GameObject* g) {
    out.emplace_back(g->transform.localPosition.x, g->transform.localPosition.y);
    for (auto* ch : g->children()) walk(ch);
  };
  if (auto* city = eng::Automation::FindPath("City")) walk(city);
  return out;
}

TEST_F(CityTest, TheFreezeStackRestoresTheStateOnlyAfterTheLastUnfreeze) {
  OpenCity();
  Story_GamePlay* g = Game();
  ASSERT_EQ(g->CurrentChracterState, State::Free);
  ASSERT_TRUE(ControlsShown(g));
  g->FreezeCharacter();
  g->FreezeCharacter();
  g->UnFreeze();
  EXPECT_EQ(g->CurrentChracterState, State::Freeze);
  EXPECT_FALSE(ControlsShown(g));
  HoldKey("right", 0.5f);  // frozen: the keys do nothing
  EXPECT_FALSE(Walker()->goRight);
  g->UnFreeze();
  EXPECT_EQ(g->CurrentChracterState, State::Free);
  EXPECT_TRUE(ControlsShown(g));
  // An unfreeze with nothing frozen keeps the state and shows the controls.
  g->_input->Hide();
  g->UnFreeze();
  EXPECT_EQ(g->CurrentChracterState, State::Free);
  EXPECT_TRUE(ControlsShown(g));
  // The narrative engine reaches the same stack through the host the controller filled.
  ASSERT_TRUE(StoryHost::Get().InCity());
  StoryHost::Get().Freeze();
  EXPECT_EQ(g->CurrentChracterState, State::Freeze);
  StoryHost::Get().Unfreeze();
  EXPECT_EQ(g->CurrentChracterState, State::Free);
}

// A point that counts its jobs and reports the end after its last.
class CountingPoint : public InteractivePoint {
 public:
  int jobs = 0;
  void DoYourJob(int) override { ++jobs; }
};

TEST_F(CityTest, APointThatNeverFrozeDoesNotUnfreeze) {
  OpenCity();
  Story_GamePlay* g = Game();
  auto* point = eng::GameObject::Create("TestPoint")->AddComponent<CountingPoint>();
  point->gameObject()->transform.localPosition = {X() + 1, 0};
  // Entered through its trigger: the job runs without a freeze, so its end gives nothing back.
  g->FreezeCharacter();  // someone else's freeze (a conversation, say)
  g->SetCurrentZone(point, true);
  EXPECT_EQ(point->jobs, 1);
  g->ActiveZoneJobIsDone(point, 0);
  EXPECT_EQ(g->CurrentChracterState, State::Freeze) << "the other freeze stays";
  EXPECT_EQ(g->CurrentPoint, nullptr);
  g->UnFreeze();
  // Tapped: the point freezes, its end unfreezes once.
  g->SetCurrentZone(point, false);
  EXPECT_EQ(point->jobs, 2);
  EXPECT_TRUE(point->IsSelected);
  EXPECT_EQ(g->CurrentChracterState, State::Freeze);
  g->ActiveZoneJobIsDone(point, 0);
  EXPECT_EQ(g->CurrentChracterState, State::Free);
  EXPECT_TRUE(g->lastCharacterState.empty());
  g->ActiveZoneJobIsDone(point, 0);  // a second report does not pop someone else's freeze
  EXPECT_TRUE(g->lastCharacterState.empty());
  // A point whose object is off is dropped.
  point->gameObject()->SetActive(false);
  g->SetCurrentZone(point, false);
  EXPECT_EQ(point->jobs, 2);
  EXPECT_EQ(g->CurrentPoint, nullptr);
}

TEST_F(CityTest, ATappedPointFarAwayIsWalkedToFirst) {
  OpenCity();
  Story_GamePlay* g = Game();
  struct Case {
    float dx;
    bool walks;
  } cases[] = {{0.1f, false}, {3, true}, {-3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx);
    auto* point = eng::GameObject::Create("Near")->AddComponent<CountingPoint>();
    point->ForceToWalkNear = true;
    point->gameObject()->transform.localPosition = {X() + c.dx, 0};
    g->SetCurrentZone(point, false);
    EXPECT_EQ(point->jobs, c.walks ? 0 : 1);
    EXPECT_EQ(g->PlayerGoingToPos, c.walks);
    ASSERT_TRUE(StepUntil([&] { return point->jobs == 1; }, 5));
    EXPECT_EQ(g->CurrentChracterState, State::Freeze);
    g->ActiveZoneJobIsDone(point, 0);
    EXPECT_EQ(g->CurrentChracterState, State::Free);
  }
}

// The sky change never brings the controls back while the character is frozen or the game paused,
// and they return when the last of those ends.
TEST_F(CityTest, TheSkyChangeLeavesTheControlsToTheFreezeAndThePause) {
  OpenCity();
  Story_GamePlay* g = Game();
  g->FreezeCharacter();
  Press("c");
  ASSERT_TRUE(StepUntil([&] { return !g->IsSkyCycling(); }, 8));
  EXPECT_FALSE(ControlsShown(g));
  EXPECT_EQ(Cam()->GetTargetKind(), Story_Camera::Target::Character);
  g->UnFreeze();
  EXPECT_TRUE(ControlsShown(g));
}

// C turns the camera to the sky for the change and back after 4.5 s; a second C during the change
// neither restarts nor shortens it.
TEST_F(CityTest, TheSkyChangeRunsOnceAtATime) {
  OpenCity();
  Story_GamePlay* g = Game();
  Press("c");
  EXPECT_TRUE(g->IsSkyCycling());
  EXPECT_EQ(Cam()->GetTargetKind(), Story_Camera::Target::Sky);
  EXPECT_FALSE(ControlsShown(g));
  EXPECT_TRUE(g->CanMove()) << "the character is not frozen";
  StepSeconds(2);
  Press("c");
  EXPECT_EQ(Cam()->GetTargetKind(), Story_Camera::Target::Sky);
  StepSeconds(2);
  EXPECT_TRUE(g->IsSkyCycling()) << "not ended early";
  ASSERT_TRUE(StepUntil([&] { return !g->IsSkyCycling(); }, 1.5f)) << "nor made longer";
  EXPECT_EQ(Cam()->GetTargetKind(), Story_Camera::Target::Character);
  EXPECT_TRUE(ControlsShown(g));
  // Paused during the change: the controls wait for the resume.
  Press("c");
  Press("escape");
  StepSeconds(6);
  EXPECT_FALSE(ControlsShown(g));
  Press("escape");
  ASSERT_TRUE(StepUntil([&] { return !g->IsSkyCycling(); }, 5));
  EXPECT_TRUE(ControlsShown(g));
}

TEST_F(CityTest, TheEnvironmentVolumeRunsFromSilenceToItsMaximum) {
  OpenCity();
  struct Case {
    float f, db;
  } cases[] = {{0, -80}, {1, -8}, {0.5f, -44}, {-3, -80}, {7, -8}};
  for (const Case& c : cases) {
    Game()->SetEnvironmentVolume(c.f);
    float db = 99;
    eng::AudioMixer::GetFloat("Environment", &db);
    EXPECT_FLOAT_EQ(db, c.db) << c.f;
  }
}

// Esc, the pause button and the window losing focus stop the street for real: walking, delayed
// calls, timers and sounds hold, and all go on together when it resumes.
TEST_F(CityTest, ThePauseStopsTheStreetAndTheResumeStartsItAgain) {
  OpenCity();
  Story_GamePlay* g = Game();
  auto* source = eng::GameObject::Create("Hum")->AddComponent<eng::AudioSource>();
  source->clip = eng::AudioClip::Load("Sounds/Character/FootStep1");
  source->loop = true;
  source->Play();
  Step();
  enum class How { Esc, Button, Focus };
  for (How how : {How::Esc, How::Button, How::Focus}) {
    SCOPED_TRACE(int(how));
    int delayed = 0, invoked = 0;
    GameEvents::EventMAnager::Instance()->DelayCall(0.5f, [&] { ++delayed; });
    g->Invoke("test", 0.5f, [&] { ++invoked; });
    eng::Input::InjectKey("right", true);
    Step();
    if (how == How::Esc)
      Press("escape");
    else if (how == How::Button)
      ASSERT_TRUE(Tap("CityCanvas/PauseButton"));
    else {
      eng::Input::InjectFocus(false);
      Step();
      eng::Input::InjectFocus(true);
      Step();
    }
    ASSERT_TRUE(g->IsPaused());
    EXPECT_TRUE(Find("CityCanvas/Pause/Card/Inner/Continue"));
    const float x = X();
    const auto street = Poses();
    StepSeconds(2);
    EXPECT_FALSE(ControlsOnScreen()) << "the walk buttons slid away, clock stopped or not";
    EXPECT_EQ(X(), x);
    EXPECT_TRUE(Poses() == street) << "people, cars and scenery stand still";
    EXPECT_EQ(delayed, 0);
    EXPECT_EQ(invoked, 0);
    EXPECT_TRUE(source->isPaused());
    if (how == How::Esc)
      Press("escape");
    else
      ASSERT_TRUE(Tap("CityCanvas/Pause/Card/Inner/Continue"));
    EXPECT_FALSE(g->IsPaused());
    EXPECT_FALSE(Find("CityCanvas/Pause"));
    EXPECT_TRUE(source->isPlaying());
    StepSeconds(1);
    EXPECT_TRUE(ControlsOnScreen());
    EXPECT_EQ(delayed, 1);
    EXPECT_EQ(invoked, 1);
    EXPECT_GT(X(), x);
    EXPECT_FALSE(Poses() == street) << "the street moves again";
    eng::Input::InjectKey("right", false);
    Step();
  }
}

TEST_F(CityTest, ThePausePanelLeadsToTheMenu) {
  OpenCity();
  Press("escape");
  ASSERT_TRUE(Tap("CityCanvas/Pause/Card/Inner/Menu"));
  ASSERT_TRUE(StepUntil([] { return Scenes::CurrentScene() == SceneEnum::Menu; }, 5));
  EXPECT_EQ(eng::Time::timeScale, 1) << "the menu runs";
  EXPECT_FALSE(StoryHost::Get().InCity());
}

// The loading page: its default text, its ends, and a show that comes while it closes keeps it up.
TEST_F(CityTest, TheLoadingPageShowsAndHidesAndSurvivesReentry) {
  OpenCity();
  Story_BlackLoading* page = Game()->BlackLoading.get();
  int shown = 0, hidden = 0;
  page->Show("", [&] { ++shown; });
  EXPECT_EQ(page->LoadingText->text, page->DefaultTextLoading);
  ASSERT_TRUE(StepUntil([&] { return shown == 1; }, 2));
  page->Hide([&] { ++hidden; });
  Step(3);  // fading out
  ASSERT_EQ(hidden, 0);
  page->Show("x", [&] { ++shown; });
  EXPECT_EQ(page->LoadingText->text, "x");
  ASSERT_TRUE(StepUntil([&] { return shown == 2; }, 2));
  StepSeconds(1);
  EXPECT_EQ(hidden, 0);
  EXPECT_TRUE(page->IsShowing()) << "the page stays up for the second show";
  // A show on a page that is already black reports at once.
  page->Show("", [&] { ++shown; });
  ASSERT_TRUE(StepUntil([&] { return shown == 3; }, 1));
  page->Hide([&] { ++hidden; });
  ASSERT_TRUE(StepUntil([&] { return hidden == 1; }, 2));
  Step();
  EXPECT_FALSE(page->IsShowing());
}

TEST_F(CityTest, TheWeatherIsRolledAtStartAndAnnounced) {
  OpenCity();
  EXPECT_GE(int(Game()->CurrentTypeWind), 0);
  EXPECT_LE(int(Game()->CurrentTypeWind), 2);
  EXPECT_EQ(Walker()->isWind, Game()->CurrentTypeWind != Story_GamePlay::WindType::None);
}

}  // namespace
}  // namespace citytest

namespace citytest {
namespace {

// A key or button let go while the controls are away (paused, frozen) still stops the walk.
TEST_F(CityTest, AReleaseWhileTheControlsAreAwayStopsTheWalk) {
  OpenCity();
  Story_GamePlay* g = Game();
  for (int frozen = 0; frozen < 2; ++frozen) {
    SCOPED_TRACE(frozen ? "frozen" : "paused");
    eng::Input::InjectKey("right", true);
    StepSeconds(0.3f);
    ASSERT_TRUE(Walker()->goRight);
    if (frozen)
      g->FreezeCharacter();
    else
      Press("escape");
    Key("right", false);
    if (frozen)
      g->UnFreeze();
    else
      Press("escape");
    const float x = X();
    StepSeconds(1);
    EXPECT_FALSE(Walker()->goRight);
    EXPECT_FLOAT_EQ(X(), x);
  }
  // The same with the on-screen button held as the pause comes.
  PressDown("CityCanvas/Controls/Right");
  StepSeconds(0.3f);
  ASSERT_TRUE(Walker()->goRight);
  Press("escape");
  eng::Input::InjectPointer(eng::PointerPhase::Up, 0, 0);
  Step();
  Press("escape");
  const float x = X();
  StepSeconds(1);
  EXPECT_FLOAT_EQ(X(), x);
}

}  // namespace
}  // namespace citytest

namespace citytest {
namespace {

// A conversation asked of the street goes to whoever serves the story operation "Conversation".
TEST_F(CityTest, AConversationGoesToTheConversationOperation) {
  OpenCity();
  std::vector<std::string> played;
  {
    eng::Connection served = GameEvents::StoryOperations::Register(
        "Conversation", [&](const GameEvents::StoryCallContext& c) { played.push_back(c.Target); });
    Game()->PlayConversation("Conversations/E01_Uncle_Welcome");
  }
  EXPECT_EQ(played, std::vector<std::string>{"Conversations/E01_Uncle_Welcome"});
  errors_.clear();
  Game()->PlayConversation("Conversations/Nobody");  // no player yet: one error line, nothing else
  EXPECT_EQ(played.size(), 1u);
  EXPECT_EQ(errors_.size(), 1u);
}

}  // namespace
}  // namespace citytest
