// Episode 1 in the real street: what each checkpoint offers, the first shift's round trip
// (E01_StartMessage) and grandma's recipe reaching the restaurant (E01_C13).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "core/MainManager.h"
#include "narrative/EventManager.h"
#include "narrative/StoryData.h"
#include "narrative/StoryOperations.h"
#include "story/city_fixture.h"

namespace citytest {
namespace {

namespace fs = std::filesystem;
using GameEvents::EventManager;

// An object of the street by path, shown or not.
eng::GameObject* Street(const std::string& path) {
  eng::Scene* city = eng::SceneManager::GetSceneByName("Story_City");
  return city ? GameEvents::StoryOperations::FindObjectIn(*city, "City/Env0/" + path) : nullptr;
}
eng::GameObject* Point(const std::string& name) { return Street("Points/" + name); }

// The points of episode 1 (and the grocer's own greeting) that stand at a checkpoint's start.
std::set<std::string> ActivePoints() {
  std::set<std::string> on;
  for (const char* name :
       {"GrocerPoint", "E01_UncleWelcome", "E01_UncleApron", "E01_Ahmad", "E01_Mina", "E01_GrocerHint", "E01_Gift"})
    if (eng::GameObject* g = Point(name); g && g->activeSelf()) on.insert(name);
  return on;
}

int CheckPoint() { return StoryData::Instance() ? StoryData::Instance()->CurrentCheckPoint() : -1; }
bool Stands(const std::string& e) { return EventManager::Instance() && EventManager::Instance()->IsExistEvent(e); }

// A restart at any checkpoint shows exactly who to go to next; the two neighbours together, the
// grocer's hint only once both are met.
TEST_F(CityTest, EachCheckpointOffersItsOwnPeople) {
  struct Case {
    int checkpoint;
    std::set<std::string> points;
  } cases[] = {{0, {"GrocerPoint", "E01_UncleWelcome"}},
               {1, {"E01_UncleApron"}},
               {2, {"E01_Ahmad", "E01_Mina"}},
               {3, {"E01_Gift"}},
               {4, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.checkpoint);
    OpenCity(0, c.checkpoint);
    EXPECT_EQ(ActivePoints(), c.points);
    eng::GameObject* uncle = Street("People/Uncle_Naser");
    ASSERT_NE(uncle, nullptr);
    EXPECT_EQ(uncle->activeSelf(), c.checkpoint <= 1) << "the uncle waits at the door until the first shift";
  }
  OpenCity(0, 2);
  EventManager::Instance()->AddEvent("E01_Neighbour_Ahmad_End", false);
  EXPECT_EQ(ActivePoints(), (std::set<std::string>{"E01_Mina"}));
  EventManager::Instance()->AddEvent("E01_Neighbour_Mina_End", false);
  EXPECT_EQ(ActivePoints(), (std::set<std::string>{"E01_GrocerHint"}));
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// The street's first frame moves the story on only when the shift the step asked for was
// played, once: not without a shift, not before the uncle's welcome stands, not a second time.
TEST_F(CityTest, TheFirstShiftMovesTheStoryOnOnce) {
  struct Case {
    int checkpoint;
    bool shiftPlayed;
    int after;
  } cases[] = {{1, false, 1}, {0, true, 0}, {1, true, 2}, {2, true, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.checkpoint << (c.shiftPlayed ? " after a shift" : " no shift"));
    UserData::SetInt("Saffron_Story_CurrentEpisode", 0);
    UserData::SetInt("Saffron_Story_CurrentCheckPoint", c.checkpoint);
    Boot("Story_City");
    // The flag lives on the persistent manager; set it before the street's first frame.
    ASSERT_TRUE(StepUntil([] { return MainManager::Instance() != nullptr; }));
    MainManager::Instance()->MarketGamePlayed = c.shiftPlayed;
    ASSERT_TRUE(
        StepUntil([] { return Story_GamePlay::Instance() && Scenes::CurrentScene() == SceneEnum::Story_City; }));
    StepSeconds(0.5f);
    EXPECT_EQ(CheckPoint(), c.after);
    EXPECT_EQ(Stands("E01_StartMessage_End"), c.after >= 2);
    if (c.checkpoint == 1 && c.shiftPlayed) {
      EXPECT_FALSE(MainManager::Instance()->MarketGamePlayed) << "used up";
    }
  }
}

// The apron's last step opens the restaurant with the shift's end reported; the shift's end then
// brings the street back one checkpoint on, without the road works and with the neighbours' points.
TEST_F(CityTest, TheApronStepIsARoundTripThroughTheRestaurant) {
  OpenCity(0, 1);
  ASSERT_TRUE(GameEvents::StoryOperations::Run({"E01_StartMessage.OnPlayMarketClick", ""}, nullptr, "test"));
  ASSERT_TRUE(StepUntil([] { return Scenes::CurrentScene() == SceneEnum::Market; }));
  MainManager* main = MainManager::Instance();
  ASSERT_NE(main, nullptr);
  main->OnPlayedMarketGame();  // what the shift's game-over screen reports
  EXPECT_TRUE(main->MarketGamePlayed);
  main->PlayStory();
  ASSERT_TRUE(StepUntil([] { return Story_GamePlay::Instance() && Scenes::CurrentScene() == SceneEnum::Story_City; }));
  StepSeconds(1);
  EXPECT_EQ(CheckPoint(), 2);
  EXPECT_EQ(ActivePoints(), (std::set<std::string>{"E01_Ahmad", "E01_Mina"}));
  ASSERT_NE(Street("Blocks/RoadWorks"), nullptr);
  EXPECT_FALSE(Street("Blocks/RoadWorks")->activeSelf());
  EXPECT_NEAR(X(), 4.5f, 0.01f) << "back at the checkpoint's spawn, by the restaurant";
}

// Grandma's recipe, whenever its event stands, makes dampokhtak a dish of the restaurant.
TEST_F(CityTest, GrandmasRecipeUnlocksDampokhtak) {
  OpenCity(0, 4);
  MainManager* main = MainManager::Instance();
  ASSERT_NE(main, nullptr);
  EXPECT_FALSE(main->IsDampokhtakAvailble());
  EventManager::Instance()->AddEvent("E01_Grandma_Recipe_End", false);
  EXPECT_TRUE(main->IsDampokhtakAvailble());
}

// The whole first part by taps, through the real program: welcome and questions, the apron, a
// shift, the neighbours, the hint and the gift, bought once.
TEST(Episode1Script, TapsThroughTheFirstCheckpoints) {
  fs::path dir = fs::temp_directory_path() / ("saffron-episode1-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string cmd = "cd " + dir.string() + " && " + std::string(SAFFRON_EXE) + " --headless --data-dir " +
                          (dir / "data").string() + " --scene Story_City --seed 1 --script " +
                          std::string(SAFFRON_SOURCE_DIR) + "/tests/scripts/episode1.script 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  EXPECT_EQ(WEXITSTATUS(pclose(p)), 0) << out.substr(out.size() > 3000 ? out.size() - 3000 : 0);
  nlohmann::json last;
  for (size_t pos = 0; pos < out.size();) {
    size_t end = out.find('\n', pos);
    auto j = nlohmann::json::parse(out.substr(pos, end - pos), nullptr, false);
    if (j.is_object() && j.contains("progress")) last = j;
    if (end == std::string::npos) break;
    pos = end + 1;
  }
  ASSERT_TRUE(last.contains("progress"));
  EXPECT_EQ(last["progress"].value("episode", 0), 1);
  EXPECT_EQ(last["progress"].value("checkpoint", 0), 5) << "at grandma's door, the fifth checkpoint";
  EXPECT_EQ(last["progress"].value("coins", 0), 1000 - 300) << "the gaz paid once; the unserved shift paid nothing";
  EXPECT_EQ(("\n" + out).find("\nerror"), std::string::npos) << "no error lines";
  for (const char* shot : {"episode1_welcome.png", "episode1_back.png", "episode1_gift.png"})
    EXPECT_TRUE(fs::exists(dir / shot)) << shot;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace citytest
