// The story's built-in player in the real street, and the dump's `progress` object.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/DumpProgress.h"
#include "city_fixture.h"
#include "core/UserData.h"
#include "economy/CoinSystem.h"
#include "engine/Automation.h"
#include "narrative/EventManager.h"
#include "narrative/MultiQuestion.h"
#include "narrative/Episodes.h"
#include "narrative/StoryData.h"
#include "restaurant/Autoplay.h"
#include "restaurant/Market.h"
#include "story/Story_AutoPlay.h"
#include "story/Story_IPManager.h"

using namespace citytest;

namespace {

class StoryAutoPlayTest : public CityTest {
 protected:
  void SetUp() override {
    options_.autoplay = true;
    options_.storyAutoplay = true;
    CityTest::SetUp();
    Story_AutoPlay::ResetTally();
    Autoplay::ResetCounters();
  }
  bool InStreet() {
    return Story_GamePlay::Instance() && Scenes::CurrentScene() == SceneEnum::Story_City &&
           !Find("Core/BlackPage/Black");
  }
};

// A point far off screen whose job sends the cook to a shift: the player walks to it on the
// arrow keys (the grocer on screen is done already), taps it, says yes, plays the shift with the
// restaurant's player, comes back, and the checkpoint has moved on with the takings paid once.
TEST_F(StoryAutoPlayTest, WalksToTheWantedPointPlaysItsShiftAndComesBack) {
  platform::PlayerPrefs::SetInt("IsTutorialPlayed", 1);
  OpenCity();
  eng::GameObject* player = Find("AutoPlay");
  ASSERT_NE(player, nullptr);
  player->SetActive(false);  // until the street is set
  StepUntil([this] { return Game()->CanMove(); });
  Story_AutoPlay::ResetTally();
  // The street with only the grocer, whose talk is done, and the fixture's point.
  GameEvents::EventManager::Instance()->AddEvent("Shop_Greeting_End", false);
  std::vector<InteractivePoint*> points;
  for (eng::Scene* scene : eng::SceneManager::LoadedScenes())
    for (auto& root : scene->roots()) root->GetComponentsInChildren(points);
  for (InteractivePoint* other : points)
    if (other->gameObject()->name() != "GrocerPoint") other->gameObject()->SetActive(false);
  auto* g = eng::GameObject::Create("ShiftPoint", Find("City/Env0/Points"));
  g->transform.localPosition = {X() - 14, -2.2f};
  auto* point = g->AddComponent<InteractivePoint>();
  InteractivePoint::Job shift;
  shift.Type = InteractivePoint::JobType::GoMarketGamePlay;
  shift.EndTrigger = "T_AutoShift";
  shift.ReachCheckPoint = true;
  point->Jobs = {shift};
  Step();
  ASSERT_NE(point->Visual, nullptr);
  eng::Vec2 marker;
  ASSERT_TRUE(eng::Automation::ScreenPointOf(point->Visual->gameObject()).has_value());
  marker = *eng::Automation::ScreenPointOf(point->Visual->gameObject());
  ASSERT_LT(marker.x, 0) << "the fixture's point starts off screen";
  const int start = CoinSystem::Instance()->Coin();
  const int checkpoint = StoryData::Instance()->CurrentCheckPoint();
  player->SetActive(true);

  ASSERT_TRUE(StepUntil([] { return Scenes::CurrentScene() == SceneEnum::Market; }, 60)) << "walked, tapped, said yes";
  EXPECT_EQ(Story_AutoPlay::tally.pointsTapped, 1) << "the shift's point once, not the grocer's";
  EXPECT_GE(Story_AutoPlay::tally.boxesAnswered, 1);
  ASSERT_TRUE(StepUntil([] { return Autoplay::shiftsEnded > 0; }, 400));
  ASSERT_TRUE(StepUntil([this] { return InStreet(); }, 20)) << "the shift's end goes back to the story";
  StepSeconds(3);  // the takings land
  EXPECT_GT(Autoplay::coinsTallied, 0);
  EXPECT_EQ(CoinSystem::Instance()->Coin(), start + Autoplay::coinsTallied);
  EXPECT_EQ(StoryData::Instance()->CurrentCheckPoint(), checkpoint + 1);
  EXPECT_EQ(Autoplay::shiftsEnded, 1) << "one shift, not the next one after it";
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// A question set is asked in order, each answer tapped through, and the closing entry only at
// the end; the street is free again after it.
TEST_F(StoryAutoPlayTest, AsksTheQuestionsInOrderAndTapsThroughTheAnswers) {
  OpenCity();
  GameEvents::EventManager::Instance()->AddEvent("Shop_Greeting_End", false);
  auto* menu = MultiQuestion::MultiQuestionSystem::Instance();
  auto data = MultiQuestion::MultiQuestionData::Load("DataBases/Conversations/Questions/Shop_Ask");
  ASSERT_TRUE(menu && data && data->Questions.size() == 3);
  std::vector<int> order;
  bool closed = false;
  menu->PlayMultiQuestion(data, [&](bool allUsed) { closed = allUsed; });
  ASSERT_TRUE(StepUntil(
      [&] {
        for (int i = 0; i < 3; ++i)
          if (data->Questions[i].Used() && std::find(order.begin(), order.end(), i) == order.end()) order.push_back(i);
        return closed || !menu->IsOpen();
      },
      120));
  EXPECT_TRUE(closed) << "every question asked";
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(Story_AutoPlay::tally.questionsPicked, 3);
  EXPECT_GT(Story_AutoPlay::tally.linesTapped, 3);
  ASSERT_TRUE(StepUntil([this] { return Game()->CanMove(); }, 10));
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// The gift costs more than the wallet holds: the player leaves the wallet's shop and the purchase
// page, earns the coins in a shift from the restaurant door, comes back and buys it; every coin is
// accounted for.
TEST_F(StoryAutoPlayTest, ShortOfCoinsItEarnsThemInAShiftAndThenBuys) {
  platform::PlayerPrefs::SetInt("IsTutorialPlayed", 1);
  UserData::SetInt("Coin", 40);
  OpenCity(0, 3);  // episode 1's gift for grandma
  ASSERT_EQ(CoinSystem::Instance()->Coin(), 40);
  ASSERT_TRUE(StepUntil([] { return StoryData::Instance() && StoryData::Instance()->CurrentCheckPoint() >= 4; }, 900))
      << Story_AutoPlay::TallyJson().dump();
  StepSeconds(1);
  EXPECT_EQ(Story_AutoPlay::tally.shiftsAsked, 1) << "one failed try is enough to go and earn";
  EXPECT_EQ(Autoplay::shiftsEnded, 1);
  EXPECT_EQ(Story_AutoPlay::tally.purchases, 1);
  EXPECT_GT(Story_AutoPlay::tally.coinsSpent, 40);
  EXPECT_EQ(CoinSystem::Instance()->Coin(), 40 + Autoplay::coinsTallied - Story_AutoPlay::tally.coinsSpent);
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// The photo game's point alone in the street: the game in its side scene is skipped (the skip
// asks first), its closing talk tapped through, its end event raised, the street free again.
TEST_F(StoryAutoPlayTest, GetsThroughThePhotoGame) {
  OpenCity();
  eng::GameObject* player = Find("AutoPlay");
  ASSERT_NE(player, nullptr);
  player->SetActive(false);
  std::vector<InteractivePoint*> points;
  for (eng::Scene* scene : eng::SceneManager::LoadedScenes())
    for (auto& root : scene->roots()) root->GetComponentsInChildren(points, true);
  InteractivePoint* photo = nullptr;
  for (InteractivePoint* p : points) {
    const bool mine = p->gameObject()->name() == "PhotoPoint";
    p->gameObject()->SetActive(mine);
    if (mine) photo = p;
  }
  ASSERT_NE(photo, nullptr);
  StepUntil([this] { return Game()->CanMove(); });
  player->SetActive(true);
  auto* events = GameEvents::EventManager::Instance();
  ASSERT_TRUE(StepUntil([&] { return events->IsExistEvent("E02_Photo_End"); }, 300))
      << Story_AutoPlay::TallyJson().dump();
  ASSERT_TRUE(StepUntil([&] { return Game()->CanMove() && eng::SceneManager::GetSceneByName("Story_Add_TakePhoto") == nullptr; }, 30));
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

class DumpProgressTest : public CityTest {};

// Episode and checkpoint from 1, read clamped like the game reads them; the episodes the menu
// marks done; the wallet.
TEST_F(DumpProgressTest, SaysWhereThePlayerStands) {
  OpenCity(0, 2);
  Episodes::Instance()->GameEpisodes[0].SetIsDone(true);
  CoinSystem::Instance()->SetCoin(1234);
  CoinSystem::Instance()->SetGem(7);
  saffron::WireDumpProgress();
  nlohmann::json p = eng::Automation::Dump()["progress"];
  EXPECT_EQ(p["episode"], 1);
  EXPECT_EQ(p["checkpoint"], 3);
  EXPECT_EQ(p["episodesDone"], nlohmann::json::array({1}));
  EXPECT_EQ(p["coins"], 1234);
  EXPECT_EQ(p["gems"], 7);

  // A save past the story's end reads as its last checkpoint, in the street and out of it.
  UserData::SetInt("Saffron_Story_CurrentEpisode", 99);
  UserData::SetInt("Saffron_Story_CurrentCheckPoint", 99);
  const std::vector<int> counts = StoryData::Instance()->CheckPointCounts();
  p = saffron::ProgressJson();
  EXPECT_EQ(p["episode"], int(counts.size()));
  EXPECT_EQ(p["checkpoint"], counts.back());
  eng::Automation::SetDumpSection("progress", {});
  eng::Automation::SetDumpSection("autoplay", {});
  EXPECT_FALSE(eng::Automation::Dump().contains("progress"));
}

}  // namespace
