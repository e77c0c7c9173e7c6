// The street follows the story: triggers authored in the scene's values switch its blocks by the
// events restored from the save, raised live, raised again, and read again when re-enabled.
#include <gtest/gtest.h>

#include "narrative/EventManager.h"
#include "narrative/StoryData.h"
#include "narrative/StoryOperations.h"
#include "story/city_fixture.h"

namespace citytest {
namespace {

using GameEvents::EventManager;

// A block by name, whether or not it or its place is shown.
eng::GameObject* Block(int env, const std::string& name) {
  eng::Scene* city = eng::SceneManager::GetSceneByName("Story_City");
  return city ? GameEvents::StoryOperations::FindObjectIn(*city, "City/Env" + std::to_string(env) + "/Blocks/" + name)
              : nullptr;
}

// The road works stand between the uncle's welcome and the end of the first shift's message.
TEST_F(CityTest, TheRoadWorksFollowTheRestoredCheckpoint) {
  struct Case {
    int checkpoint;
    bool works;
  } cases[] = {{0, false}, {1, true}, {2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.checkpoint);
    OpenCity(0, c.checkpoint);
    ASSERT_NE(Block(0, "RoadWorks"), nullptr);
    EXPECT_EQ(Block(0, "RoadWorks")->activeSelf(), c.works);
    Places()->SetEnv(0);
    EXPECT_FLOAT_EQ(Walker()->limitMinX, c.works ? -10 : -28);
  }
}

TEST_F(CityTest, LiveRepeatedAndReenabledEventsSwitchTheRoadWorks) {
  OpenCity(0, 0);
  EventManager* events = EventManager::Instance();
  ASSERT_NE(events, nullptr);
  eng::GameObject* works = Block(0, "RoadWorks");
  Places()->SetEnv(1);
  Places()->SetEnv(0);  // at -14, left of the works
  events->AddEvent("E01_Uncle_Welcome_End", false);
  EXPECT_TRUE(works->activeSelf());
  EXPECT_FLOAT_EQ(X(), -10) << "the works push the character aside";
  events->AddEvent("e01_uncle_welcome_end", false);  // the same event in another case: a repeat
  EXPECT_TRUE(works->activeSelf());
  events->AddEvent("E01_StartMessage_End", false);
  EXPECT_FALSE(works->activeSelf());
  EXPECT_FLOAT_EQ(Walker()->limitMinX, -28);
  events->AddEvent("E01_Uncle_Welcome_End", false);  // raised again after the span closed
  EXPECT_FALSE(works->activeSelf());
  // A carrier switched off and on reads the registry again.
  eng::GameObject* holder = works->parent();
  holder->SetActive(false);
  works->SetActive(true);
  holder->SetActive(true);
  EXPECT_FALSE(works->activeSelf());
}

// The bazaar's back alley opens with the letter and closes after the talk with Yaser; a Right
// block only ever widens the walk.
TEST_F(CityTest, TheBackAlleyOpensWithTheLetter) {
  OpenCity(2, 1);  // episode 3, waiting for Yaser: the letter is read
  EXPECT_EQ(Places()->CurrentEnv, 3);
  EXPECT_TRUE(Block(3, "BackAlley")->activeSelf());
  EXPECT_FLOAT_EQ(Walker()->limitMaxX, 19.5f);
  HoldKey("right", 15);  // the alley's mouth stops the character while it waits for Yaser
  StepSeconds(5);
  HoldKey("right", 5);
  EXPECT_GT(X(), 18.5f);
  EventManager::Instance()->AddEvent("E03_Yaser_Talk_End", false);
  EXPECT_FALSE(Block(3, "BackAlley")->activeSelf());
  EXPECT_FLOAT_EQ(Walker()->limitMaxX, 18.5f);
  EXPECT_LE(X(), 18.5f) << "pulled back into the range";
}

}  // namespace
}  // namespace citytest
