// Side scenes over the real street: the way in and out through the loading page, one at a time,
// and control always handed back (an unknown name, a scene whose root never reports, a second
// end, leaving the street).
#include <gtest/gtest.h>

#include "core/MainManager.h"
#include "core/MessageBox.h"
#include "core/Story_Database.h"
#include "menu/Menu.h"
#include "narrative/Episodes.h"
#include "platform/Preferences.h"
#include "engine/Canvas.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "narrative/ConversationSystem.h"
#include "narrative/EventManager.h"
#include "narrative/StoryData.h"
#include "story/AdditiveBase.h"
#include "story/AdditiveSystem.h"
#include "story/Story_CustomScene.h"
#include "engine/Renderer.h"
#include "narrative/PersianChar.h"
#include "story/Story_IPManager.h"
#include "story/city_fixture.h"

using StoryAdditive::AdditiveBase;
using StoryAdditive::AdditiveSystem;

namespace {

struct TestSide : AdditiveBase {
  static inline TestSide* last = nullptr;
  void Init() override {
    AdditiveBase::Init();
    last = this;
  }
  void OnDestroy() override {
    if (last == this) last = nullptr;
  }
};

// A custom side scene made in code, with the jobs a test gives it.
std::vector<Story_CustomScene::Job> g_customJobs;
Story_CustomScene* g_custom = nullptr;

class AdditiveTest : public citytest::CityTest {
 protected:
  void SetUp() override {
    CityTest::SetUp();
    TestSide::last = nullptr;
  }
  void OpenWithSideScenes(int episode = 0, int checkpoint = 0) {
    OpenCity(episode, checkpoint);
    eng::SceneManager::Register("T_Side", [](eng::Scene&) {
      eng::GameObject::Create("T_Side")->AddComponent<TestSide>();
    });
    // Loads, but its root has no side-scene component to report.
    eng::SceneManager::Register("T_Mute", [](eng::Scene&) { eng::GameObject::Create("T_Mute"); });
    eng::SceneManager::Register("T_Custom", [](eng::Scene&) {
      eng::GameObject* root = eng::GameObject::Create("T_Custom");
      g_custom = root->AddComponent<Story_CustomScene>();
      g_custom->Root = root;
      g_custom->Jobs = g_customJobs;
    });
  }
  GameEvents::EventManager* Events() { return GameEvents::EventManager::Instance(); }
  Conversation::ConversationSystem* Talk() { return Conversation::ConversationSystem::Instance(); }
  // The index of a checkpoint of episode 1 by its name.
  int CheckPointNamed(const std::string& name) {
    const auto& cps = StoryData::Instance()->Episodes.at(0).CheckPoints;
    for (size_t i = 0; i < cps.size(); ++i)
      if (cps[i].Name == name) return int(i);
    return -1;
  }
  AdditiveSystem* System() { return AdditiveSystem::Instance(); }
  Story_BlackLoading* Page() { return Game()->BlackLoading.get(); }
  bool PageUp() { return Page()->IsShowing(); }
  bool Loaded(const std::string& name) { return eng::SceneManager::GetSceneByName(name) != nullptr; }
  // Plays a side scene from the street, counting how often its end ran.
  void Play(const std::string& name, int* ends) {
    Game()->PlayAdditive(name, "in", "out", [ends] { ++*ends; });
  }
  bool Settled() { return !PageUp() && Game()->CanMove() && !System()->IsShowing; }
};

TEST_F(AdditiveTest, ASideSceneOpensBehindThePageAndHandsTheStreetBack) {
  OpenWithSideScenes();
  int ends = 0;
  Play("T_Side", &ends);
  EXPECT_FALSE(Game()->CanMove());
  ASSERT_TRUE(PageUp());
  EXPECT_EQ(Page()->LoadingText->text, "in");
  auto* markers = Find("CityCanvas/Markers")->GetComponent<eng::CanvasGroup>();
  ASSERT_NE(markers, nullptr);
  EXPECT_EQ(markers->alpha, 0) << "the street's markers are not drawn over a side scene";

  ASSERT_TRUE(StepUntil([] { return TestSide::last != nullptr; }, 5));
  EXPECT_EQ(System()->CurrentObject.get(), TestSide::last);
  ASSERT_TRUE(StepUntil([&] { return !PageUp(); }, 5)) << "the page lifts over the loaded side scene";
  EXPECT_FALSE(Game()->CanMove()) << "still frozen inside";

  TestSide::last->EndAdditive(true);
  Step();
  ASSERT_TRUE(PageUp());
  EXPECT_EQ(Page()->LoadingText->text, "out");
  ASSERT_TRUE(StepUntil([&] { return Settled(); }, 5));
  EXPECT_FALSE(Loaded("T_Side"));
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(markers->alpha, 1);
  EXPECT_TRUE(ControlsOnScreen() || StepUntil([&] { return ControlsOnScreen(); }, 2));
}

TEST_F(AdditiveTest, ASecondShowIsDroppedAndItsCallbackNeverRuns) {
  OpenWithSideScenes();
  int first = 0, second = 0;
  System()->Show("T_Side", "", [&](bool) { ++first; });
  System()->Show("T_Side", "", [&](bool) { ++second; });
  ASSERT_TRUE(StepUntil([] { return TestSide::last != nullptr; }, 5));
  TestSide::last->EndAdditive();
  ASSERT_TRUE(StepUntil([&] { return !System()->IsShowing; }, 5));
  StepSeconds(1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(eng::SceneManager::LoadedScenes().size(), 2u) << "the street and the persistent scene only";
}

// Every way a side scene can fail to play still unfreezes the street and lifts the page, once,
// and tells the player.
class AdditiveFailTest : public AdditiveTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(AdditiveFailTest, ControlComesBackWithAMessage) {
  OpenWithSideScenes();
  int ends = 0;
  Play(GetParam(), &ends);
  ASSERT_TRUE(StepUntil([&] { return Settled() && ends > 0; }, 8));
  StepSeconds(1);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(Loaded(GetParam()));
  EXPECT_TRUE(MessageBox::Instance()->IsShowing());
  EXPECT_FALSE(errors_.empty()) << "and the log says why";
}

// An unknown name, and a scene whose root never reports.
INSTANTIATE_TEST_SUITE_P(Broken, AdditiveFailTest, ::testing::Values("Story_Add_Nowhere", "T_Mute"));

TEST_F(AdditiveTest, ASecondEndLeavesNoCoverBehind) {
  OpenWithSideScenes();
  int ends = 0;
  Play("T_Side", &ends);
  ASSERT_TRUE(StepUntil([&] { return TestSide::last && !PageUp(); }, 5));
  AdditiveBase* side = TestSide::last;
  side->EndAdditive();
  side->EndAdditive(true);
  Step();
  System()->Hide(nullptr, false);  // and once more after it has started closing
  ASSERT_TRUE(StepUntil([&] { return Settled(); }, 5));
  System()->Hide(nullptr, false);  // and after it has gone
  StepSeconds(1.5f);
  EXPECT_TRUE(Settled()) << "no page left up";
  EXPECT_EQ(ends, 1);
}

TEST_F(AdditiveTest, LeavingTheStreetTakesTheSideSceneAwayWithoutItsEnd) {
  OpenWithSideScenes();
  int ends = 0;
  Play("T_Side", &ends);
  ASSERT_TRUE(StepUntil([&] { return TestSide::last && !PageUp(); }, 5));
  Game()->_pause->OnMenuClick();
  EXPECT_FALSE(System()->IsShowing);
  ASSERT_TRUE(StepUntil([] { return Scenes::CurrentScene() == SceneEnum::Menu; }, 5));
  EXPECT_FALSE(Loaded("T_Side"));
  EXPECT_EQ(ends, 0);
}

// The first job, in order, whose start event stands and whose end event does not.
TEST_F(AdditiveTest, AVisitPlaysTheFirstJobWhoseStartStandsAndWhoseEndDoesNot) {
  OpenWithSideScenes();
  eng::GameObject* holder = eng::GameObject::Create("Probe");
  holder->SetActive(false);
  auto* scene = holder->AddComponent<Story_CustomScene>();
  scene->Jobs = {{"T_X", "T_Y", {}, false, false}, {"T_X", "T_Z", {}, false, false}, {"", "T_W", {}, false, false}};
  struct Case {
    std::vector<const char*> raised;
    int job;
  } cases[] = {{{}, -1}, {{"T_X"}, 0}, {{"T_Y"}, 1}, {{"T_Z"}, -1}};
  for (const Case& c : cases) {
    for (const char* e : c.raised) Events()->AddEvent(e, false);
    EXPECT_EQ(scene->ChooseJob(), c.job) << "after " << (c.raised.empty() ? "nothing" : c.raised.back());
  }
}

// Three conversations in order, each 0.1 s after the last one reported; the end event once,
// after the third; the checkpoint reached first, then the street switched to the new
// checkpoint's place while the side scene still covers it.
TEST_F(AdditiveTest, AJobPlaysItsConversationsThenReachesTheCheckpointThenSwitchesTheStreet) {
  OpenWithSideScenes();
  const int from = CheckPointNamed("Dampokhtak");
  ASSERT_GE(from, 0);
  OpenWithSideScenes(0, from);
  const int nextEnv = StoryData::Instance()->Episodes[0].CheckPoints.at(size_t(from) + 1).EnvironmentIndex;
  ASSERT_NE(Places()->CurrentEnv, nextEnv) << "the test needs a checkpoint that changes the place";
  const std::string c = "DataBases/Conversations/";
  g_customJobs = {{"T_Start", "T_End", {c + "Grandma_Thanks", c + "Grandma_Memories", c + "Grandma_Recipe"}, true, true}};
  Events()->AddEvent("T_Start", false);

  std::vector<std::pair<float, int>> starts;  // time, conversation index
  std::vector<float> ends;
  std::vector<std::string> order;
  int endEvents = 0;
  auto s1 = Talk()->OnStartConversationEvent.Connect([&](const auto&) {
    starts.push_back({eng::Time::time, g_custom ? g_custom->currentData : -1});
  });
  auto s2 = Talk()->OnEndConversationEvent.Connect([&] { ends.push_back(eng::Time::time); });
  auto s3 = Events()->AddOnAddNewTriggerEvent([&](const std::string& e, bool) { endEvents += GameEvents::EventManager::Normalize(e) == GameEvents::EventManager::Normalize("T_End"); });
  auto s4 = Events()->AddOnUpdateTriggerEvent([&](const std::string& e, bool) { endEvents += GameEvents::EventManager::Normalize(e) == GameEvents::EventManager::Normalize("T_End"); });
  auto s5 = StoryData::Instance()->AddOnReachCheckPoint([&](int, int) { order.push_back("checkpoint"); });
  auto s6 = Places()->AddOnChangeEnv([&](int env) {
    order.push_back("env " + std::to_string(env) + (eng::SceneManager::GetSceneByName("T_Custom") ? " covered" : ""));
  });

  int done = 0;
  Play("T_Custom", &done);
  ASSERT_TRUE(StepUntil([&] {
    if (Talk()->IsPlaying && endEvents == 0) Talk()->Skip();
    return done > 0;
  }, 20));
  ASSERT_EQ(starts.size(), 3u);
  ASSERT_EQ(ends.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(starts[size_t(i)].second, i);
  for (int i = 1; i < 3; ++i) EXPECT_NEAR(starts[size_t(i)].first - ends[size_t(i) - 1], 0.1f, 0.04f) << i;
  EXPECT_EQ(endEvents, 1);
  EXPECT_GE(StoryData::Instance()->CurrentCheckPoint(), from + 1);
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0], "checkpoint");
  EXPECT_EQ(order[1], "env " + std::to_string(nextEnv) + " covered");
  EXPECT_EQ(Places()->CurrentEnv, nextEnv);
  EXPECT_TRUE(Settled());
}

// A visit with nothing to play closes again by itself and gives the street back.
TEST_F(AdditiveTest, AVisitWithNoJobToPlayClosesByItself) {
  OpenWithSideScenes();
  g_customJobs = {{"T_Never", "T_End", {"DataBases/Conversations/Grandma_Thanks"}, false, false}};
  int done = 0, talks = 0;
  auto s = Talk()->OnStartConversationEvent.Connect([&](const auto&) { ++talks; });
  Play("T_Custom", &done);
  ASSERT_TRUE(StepUntil([&] { return done > 0 && Settled(); }, 8));
  EXPECT_EQ(talks, 0);
  EXPECT_FALSE(Loaded("T_Custom"));
  EXPECT_FALSE(MessageBox::Instance()->IsShowing()) << "nothing went wrong";
}

// A door in the street, once its moment has come: the room behind its own loading text, its
// talks, the end text, and the street again at the next checkpoint's place. Grandma's room after
// the gift is bought, the photographer's studio after he has been found.
// SAFFRON_SIDE_SHOT=DIR saves <scene>_inside.png and <scene>_after.png there.
struct Visit {
  const char* scene;
  const char* door;
  int episode;
  const char* checkpoint;
  const char* startEvent;
  const char* endEvent;
  const char* startText;
  const char* endText;
};

class SideSceneVisitTest : public AdditiveTest, public ::testing::WithParamInterface<Visit> {};

TEST_P(SideSceneVisitTest, TheDoorOpensTheRoomAndTheStoryGoesOn) {
  const Visit& v = GetParam();
  OpenWithSideScenes();
  // The visit's checkpoint: the one its end event is recorded under, else the one named.
  const auto& episode = StoryData::Instance()->Episodes.at(size_t(v.episode));
  const auto& cps = episode.CheckPoints;
  int from = -1;
  if (episode.Data)
    for (const auto& entry : episode.Data->Datas)
      for (const auto& e : entry.Events)
        if (e == v.endEvent) from = entry.CheckPointIndex;
  for (size_t i = 0; from < 0 && i < cps.size(); ++i)
    if (cps[i].Name == v.checkpoint) from = int(i);
  ASSERT_GE(from, 0);
  ASSERT_LT(size_t(from) + 1, cps.size());
  const int nextEnv = cps[size_t(from) + 1].EnvironmentIndex;
  OpenWithSideScenes(v.episode, from);
  if (!Events()->IsExistEvent(v.startEvent)) Events()->AddEvent(v.startEvent, false);  // its moment
  if (Places()->CurrentEnv != 0) Places()->SetEnv(0);  // the doors are in the street
  Step();
  const std::string doorPath = std::string("City/Env0/Points/") + v.door;
  eng::GameObject* door = Find(doorPath);
  ASSERT_NE(door, nullptr) << "the door opens with " << v.startEvent;
  Walker()->Active({door->position().x + 2.5f, Walker()->Position().y});
  StepSeconds(1.5f);
  Story_IPVisual* marker = door->GetComponent<InteractivePoint>()->Visual;
  ASSERT_NE(marker, nullptr);
  auto at = eng::Automation::ScreenPointOf(marker->gameObject());
  ASSERT_TRUE(at.has_value());
  TapAt(*at);
  ASSERT_TRUE(StepUntil([&] { return PageUp(); }, 5));
  EXPECT_EQ(Page()->LoadingText->text, saffron::PersianText(v.startText));
  ASSERT_TRUE(StepUntil([&] { return Loaded(v.scene) && !PageUp() && Talk()->IsPlaying; }, 5));
  const char* shots = std::getenv("SAFFRON_SIDE_SHOT");
  StepSeconds(2.5f);
  if (shots) eng::Renderer::SaveScreenshot(std::string(shots) + "/" + v.scene + "_inside.png");

  std::string endText;
  int frames = 0, talks = 0;
  auto counted = Talk()->OnStartConversationEvent.Connect([&](const auto&) { ++talks; });
  ASSERT_TRUE(StepUntil([&] {
    if (System()->IsClosing() && PageUp()) endText = Page()->LoadingText->text;
    if (Talk()->IsPlaying && ++frames % 6 == 0) TapAt({640, 360});
    return !System()->IsShowing && Settled();
  }, 240));
  EXPECT_EQ(talks, 2) << "the first talk had begun; two more follow";
  EXPECT_EQ(endText, saffron::PersianText(v.endText));
  EXPECT_TRUE(Events()->IsExistEvent(v.endEvent));
  EXPECT_EQ(StoryData::Instance()->CurrentCheckPoint(), from + 1);
  EXPECT_EQ(Places()->CurrentEnv, nextEnv);
  EXPECT_FALSE(Find(doorPath)) << "the visit is over";
  StepSeconds(1);
  if (shots) eng::Renderer::SaveScreenshot(std::string(shots) + "/" + v.scene + "_after.png");
}

INSTANTIATE_TEST_SUITE_P(
    Street, SideSceneVisitTest,
    ::testing::Values(Visit{"Story_Add_Grandma", "GrandmaDoor", 0, "Dampokhtak", "Buy_Sweets", "E01_Grandma_Recipe_End",
                            "خانه‌ی مادربزرگ", "چند ساعت بعد..."},
                      Visit{"Story_Add_Studio", "StudioDoor", 1, "Photographer", "E02_Photographer_Talk_End",
                            "E02_Studio_End", "عکاسی یادگار", "کمی بعد..."}),
    [](const ::testing::TestParamInfo<Visit>& info) { return std::string(info.param.door); });

// "This episode is done" is one mark: set once, the menu's list, the story database and the
// first episode's flag all say so in the same run; a save whose marks drifted apart is mended on
// the next start.
class EpisodeDoneTest : public testsupport::GameTest {
 protected:
  void BootMenu() {
    Boot("Core");
    ASSERT_TRUE(StepUntil([] { return Menu::Instance() && Scenes::CurrentScene() == SceneEnum::Menu; }));
    StepSeconds(1.5f);
  }
  void OpenEpisodeList() {
    Tap("MenuCanvas/Rooms/FirstRoom/Enter");
    StepSeconds(1);
    Tap("MenuCanvas/Rooms/SecondRoom/Play");
  }
  bool Shown(const std::string& path) { return Find(path) != nullptr; }
};

TEST_F(EpisodeDoneTest, MarkingAnEpisodeDoneShowsEverywhereWithoutARestart) {
  BootMenu();
  OpenEpisodeList();
  const std::string rows = "MenuCanvas/SelectEpisode/Card/Episode";
  ASSERT_TRUE(Shown(rows + "1/Lock"));
  ASSERT_FALSE(Shown(rows + "0/Tick"));

  Episodes::Instance()->SetEpisodeDone(0);
  EXPECT_TRUE(Episodes::Instance()->IsEpisodeDone(0));
  EXPECT_TRUE(Story_Database::Instance()->Episodes.at(0).Done());
  EXPECT_TRUE(MainManager::Instance()->Episode1_Done());
  Menu::Instance()->_selectEpisode->Active();  // the list drawn again, same run
  Step();
  EXPECT_TRUE(Shown(rows + "0/Tick"));
  EXPECT_FALSE(Shown(rows + "1/Lock")) << "the second episode opens";
  EXPECT_FALSE(Story_Database::Instance()->Episodes.at(1).Done());

  // A follower written on its own does not make an episode done: the next start puts it back.
  platform::PlayerPrefs::SetInt("Episode2_story_episode_done", 1);
  Restart();
  BootMenu();
  EXPECT_FALSE(Story_Database::Instance()->Episodes.at(1).Done());
  EXPECT_TRUE(Story_Database::Instance()->Episodes.at(0).Done());
  EXPECT_TRUE(MainManager::Instance()->Episode1_Done());
}

}  // namespace
