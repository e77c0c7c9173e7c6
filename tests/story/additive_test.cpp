// Side scenes over the real street: the way in and out through the loading page, one at a time,
// and control always handed back (an unknown name, a scene whose root never reports, a second
// end, leaving the street).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/MainManager.h"
#include "core/MessageBox.h"
#include "core/Story_Database.h"
#include "menu/Menu.h"
#include "narrative/Episodes.h"
#include "platform/Preferences.h"
#include "core/UserData.h"
#include "engine/Resources.h"
#include "engine/Canvas.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "narrative/ConversationSystem.h"
#include "narrative/EventManager.h"
#include "narrative/StoryData.h"
#include "story/AdditiveBase.h"
#include "story/AdditiveSystem.h"
#include "story/Story_CustomScene.h"
#include "story/SideScenes.h"
#include "engine/Camera.h"
#include "engine/SpriteRenderer.h"
#include "support/EngineFixture.h"
#include "story/Story_ItemArrows.h"
#include "story/Story_TaskBoard.h"
#include "engine/Renderer.h"
#include "narrative/PersianChar.h"
#include "story/Story_IPManager.h"
#include "story/city_fixture.h"

namespace fs = std::filesystem;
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
  ASSERT_NE(Story_ItemArrows::Instance(), nullptr);
  EXPECT_FALSE(Story_ItemArrows::Instance()->IsVisible()) << "nor its edge arrows";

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
  EXPECT_TRUE(Story_ItemArrows::Instance()->IsVisible());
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
  const std::string nextTask = cps[size_t(from) + 1].InGameTask;
  OpenWithSideScenes(v.episode, from);  // the story data above goes with the first street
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
    if (System()->IsClosing() && PageUp() && endText.empty()) {
      endText = Page()->LoadingText->text;
      StepSeconds(0.5f);
      if (shots) eng::Renderer::SaveScreenshot(std::string(shots) + "/" + v.scene + "_closing.png");
    }
    if (Talk()->IsPlaying && ++frames % 6 == 0) TapAt({640, 360});
    return !System()->IsShowing && Settled();
  }, 240));
  EXPECT_EQ(talks, 2) << "the first talk had begun; two more follow";
  EXPECT_EQ(endText, saffron::PersianText(v.endText));
  EXPECT_TRUE(Events()->IsExistEvent(v.endEvent));
  EXPECT_EQ(StoryData::Instance()->CurrentCheckPoint(), from + 1);
  EXPECT_EQ(Places()->CurrentEnv, nextEnv);
  EXPECT_FALSE(Find(doorPath)) << "the visit is over";
  StepSeconds(1.5f);  // the task board folds and springs back with the next task
  auto* board = Find("CityCanvas")->GetComponentInChildren<Story_TaskBoard>();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->_taskText->text, nextTask);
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

// ---------------------------------------------------------------- side scenes as data

class SideSceneBuilderTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    saved_ = eng::Resources::Root();
    char tmpl[] = "/tmp/saffron-sidescenes-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    // The real assets (the cast, the conversations), with scenes of the test's own beside them.
    ASSERT_EQ(std::system(("cp -rs " + saved_ + "/. " + root_).c_str()), 0);
    eng::Resources::SetRoot(root_);
  }
  void TearDown() override {
    eng::Resources::SetRoot(saved_);
    fs::remove_all(root_);
    EngineTest::TearDown();
  }
  void WriteScene(const std::string& name, const std::string& text) {
    std::ofstream(root_ + "/scenes/" + name + ".json") << text;
  }
  std::string saved_, root_;
};

// Only plain side-scene names whose file asks for the builder become scenes: a name from the
// story's data never reaches outside the scenes folder.
TEST_F(SideSceneBuilderTest, OnlyPlainNamesWithTheBuildersFileBecomeScenes) {
  WriteScene("Story_Add_Plain", R"({"Jobs": []})");
  fs::create_directories(root_ + "/x");
  std::ofstream(root_ + "/x/y.json") << R"({"Builder": "CustomScene"})";
  struct Case {
    const char* name;
    bool scene;
  } cases[] = {{"Story_Add_Grandma", true}, {"Story_Add_Studio", true}, {"Story_Add_Plain", false},
               {"Story_Add_Nowhere", false}, {"Story_Add_../x/y", false}, {"Story_Add_", false},
               {"Story_City/../x/y", false}};
  for (const Case& c : cases) EXPECT_EQ(story::RegisterSideScene(c.name), c.scene) << c.name;
}

// A scene from the file: one root with the custom scene, its own camera over the street's drawing
// only the side scenes' layer, the backdrop and the cast on that layer; a bad entry is an error
// line and is left out, the rest is built.
TEST_F(SideSceneBuilderTest, TheFileBuildsTheRoomItsPeopleAndItsJobs) {
  WriteScene("Story_Add_Test", R"({"Builder": "CustomScene", "AmbientType": "Cellar",
    "Backdrop": [{"k": "rect", "p": [0, 0], "s": [4, 2], "c": "#AA8866", "o": -5},
                 {"k": "text", "src": "سلام", "p": [0, 1], "s": [0, 0.5]}, {"k": "blob"}],
    "People": [{"Cast": "grandma", "Pose": "Sit"}, {"Cast": "nobody"}],
    "Jobs": [{"StartEvent": "a", "EndEvent": "b", "Datas": ["DataBases/Conversations/Grandma_Thanks", 7],
              "ReachCheckPoint": true}]})");
  ASSERT_TRUE(story::RegisterSideScene("Story_Add_Test"));
  const int before = eng::Log::ErrorCount();
  eng::Scene* scene = eng::SceneManager::LoadSceneNow("Story_Add_Test", eng::LoadSceneMode::Additive);
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(eng::Log::ErrorCount() - before, 4) << "the ambient, the blob, the stranger, the 7";
  ASSERT_EQ(scene->roots().size(), 1u);
  eng::GameObject* root = scene->roots()[0].get();
  auto* custom = root->GetComponent<Story_CustomScene>();
  ASSERT_NE(custom, nullptr);
  EXPECT_EQ(custom->AmbientType, Story_AmbientSfx::OtherType::Street);
  ASSERT_EQ(custom->Jobs.size(), 1u);
  EXPECT_EQ(custom->Jobs[0].Datas.size(), 1u);
  EXPECT_TRUE(custom->Jobs[0].ReachCheckPoint);
  EXPECT_FALSE(custom->Jobs[0].RefreshEnv);
  auto* cam = root->GetComponentInChildren<eng::Camera>();
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->depth, story::kSideSceneCameraDepth);
  EXPECT_EQ(cam->cullingMask, 1u << story::kSideSceneLayer);
  std::vector<eng::SpriteRenderer*> sprites;
  root->GetComponentsInChildren(sprites, true);
  EXPECT_GT(sprites.size(), 20u) << "a backdrop and two people";
  for (auto* sr : sprites) EXPECT_EQ(sr->gameObject()->layer, story::kSideSceneLayer) << sr->gameObject()->name();
  EXPECT_NE(root->Find("People/Place0/grandma/Upper/ChadorHood", true), nullptr) << "grandma in her chador";
}

// ---------------------------------------------------------------- the scripted run

// Every dump line of a headless run of the game on `data` playing tests/scripts/<script>.
std::vector<nlohmann::json> RunScript(const fs::path& data, const fs::path& cwd, const std::string& script,
                                      const std::string& assets) {
  std::string cmd = "cd " + cwd.string() + " && " + (assets.empty() ? "" : "SAFFRON_ASSETS=" + assets + " ") +
                    std::string(SAFFRON_EXE) + " --headless --seed 7 --data-dir " + data.string() +
                    " --scene Story_City --script " + std::string(SAFFRON_SOURCE_DIR) + "/tests/scripts/" + script +
                    " 2>" + (cwd / "stderr.txt").string();
  FILE* p = popen(cmd.c_str(), "r");
  EXPECT_NE(p, nullptr);
  std::vector<nlohmann::json> dumps;
  if (!p) return dumps;
  std::string out;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  EXPECT_EQ(WEXITSTATUS(pclose(p)), 0) << script << ": see " << (cwd / "stderr.txt");
  for (size_t pos = 0; pos < out.size();) {
    size_t end = out.find('\n', pos);
    auto j = nlohmann::json::parse(out.substr(pos, end == std::string::npos ? end : end - pos), nullptr, false);
    if (j.is_object()) dumps.push_back(std::move(j));
    if (end == std::string::npos) break;
    pos = end + 1;
  }
  return dumps;
}

const nlohmann::json* DumpObject(const nlohmann::json& dump, const std::string& path) {
  if (!dump.contains("objects")) return nullptr;
  for (const auto& o : dump["objects"])
    if (o.value("path", "") == path) return &o;
  return nullptr;
}

bool HasScene(const nlohmann::json& dump, const std::string& name) {
  if (!dump.contains("scenes")) return false;
  for (const auto& s : dump["scenes"])
    if ((s.is_string() && s.get<std::string>() == name) || (s.is_object() && s.value("name", "") == name)) return true;
  return false;
}

// The checkpoint of grandma's visit in episode 1's recorded events, and a copy of the assets
// (links to the real files but two) in which the visit starts in the street a few steps from her
// door, with the gift bought just before it (main's episode data does not say so yet).
std::string AssetsForTheVisit(const fs::path& dir, int& visit, std::string& nextTask) {
  const fs::path root = eng::Resources::Root();
  auto cps = nlohmann::json::parse(std::ifstream(root / "DataBases/Story/CheckPoints/Episode1.json"));
  auto story = nlohmann::json::parse(std::ifstream(root / "DataBases/Story/Story.json"));
  visit = -1;
  bool gift = false;
  for (const auto& entry : cps["Datas"])
    for (const auto& e : entry["Events"])
      if (e == "E01_Grandma_Recipe_End") visit = entry["CheckPointIndex"];
  if (visit < 1) return {};
  for (const auto& entry : cps["Datas"])
    for (const auto& e : entry["Events"])
      if (e == "Buy_Sweets" && entry["CheckPointIndex"].get<int>() < visit) gift = true;
  if (!gift)
    for (auto& entry : cps["Datas"])
      if (entry["CheckPointIndex"] == visit - 1) entry["Events"].push_back("Buy_Sweets");
  auto& cp = story["Episodes"][0]["CheckPoints"][visit];
  cp["EnvironmentIndex"] = 0;
  cp["SpawnCustomPos"] = true;
  cp["CustomX"] = -11.5;
  nextTask = story["Episodes"][0]["CheckPoints"][visit + 1].value("InGameTask", "");
  const fs::path copy = dir / "assets";
  EXPECT_EQ(std::system(("cp -rs " + root.string() + "/. " + copy.string()).c_str()), 0);
  fs::remove(copy / "DataBases/Story/CheckPoints/Episode1.json");
  fs::remove(copy / "DataBases/Story/Story.json");
  std::ofstream(copy / "DataBases/Story/CheckPoints/Episode1.json") << cps.dump(1);
  std::ofstream(copy / "DataBases/Story/Story.json") << story.dump(1);
  return copy.string();
}

TEST(SideSceneScript, TheDoorTheRoomAndBackInTheStreet) {
  const fs::path dir = fs::temp_directory_path() / ("saffron-side-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  int visit = -1;
  std::string nextTask;
  const std::string assets = AssetsForTheVisit(dir, visit, nextTask);
  ASSERT_GE(visit, 1);
  ASSERT_FALSE(assets.empty());
  // A player who has just bought the gift (and has seen the opening film).
  ASSERT_TRUE(platform::Storage::Open((dir / "data").string()));
  UserData::SetInt("Saffron_Story_CurrentEpisode", 0);
  UserData::SetInt("Saffron_Story_CurrentCheckPoint", visit);
  platform::PlayerPrefs::SetInt("IsShowIntro", 1);
  platform::Storage::Close();

  std::vector<nlohmann::json> dumps = RunScript(dir / "data", dir, "side_scene.script", assets);
  ASSERT_EQ(dumps.size(), 3u);
  const nlohmann::json *text = DumpObject(dumps[0], "CityCanvas/Loading/Page/Text");
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->value("active", false)) << "the door covers the street";
  EXPECT_EQ(text->value("text", ""), saffron::PersianText("خانه‌ی مادربزرگ"));
  EXPECT_TRUE(HasScene(dumps[1], "Story_Add_Grandma"));
  const nlohmann::json* page = DumpObject(dumps[1], "CityCanvas/Loading");
  EXPECT_TRUE(page && !page->value("active", true)) << "the page is lifted inside";

  const nlohmann::json& after = dumps[2];
  EXPECT_FALSE(HasScene(after, "Story_Add_Grandma"));
  const nlohmann::json* dining = DumpObject(after, "City/Env2");
  const nlohmann::json* street = DumpObject(after, "City/Env0");
  ASSERT_TRUE(dining && street);
  EXPECT_TRUE(dining->value("active", false)) << "the next checkpoint is in the dining room";
  EXPECT_FALSE(street->value("active", true));
  page = DumpObject(after, "CityCanvas/Loading");
  EXPECT_TRUE(page && !page->value("active", true));
  EXPECT_TRUE(fs::exists(dir / "side_scene_inside.png") && fs::exists(dir / "side_scene_after.png"));
  bool taskShown = false;
  for (const auto& o : after["objects"])
    if (o.value("path", "").find("TaskBoard") != std::string::npos && o.value("text", "") == nextTask) taskShown = true;
  EXPECT_TRUE(taskShown) << "the task board shows the next task";

  ASSERT_TRUE(platform::Storage::Open((dir / "data").string()));
  EXPECT_EQ(UserData::GetInt("Saffron_Story_CurrentCheckPoint", -1), visit + 1) << "the next task";
  platform::Storage::Close();
  if (!std::getenv("SAFFRON_KEEP_RUN")) fs::remove_all(dir);
}

}  // namespace
