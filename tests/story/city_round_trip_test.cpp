// Menu -> episode 1 -> street -> the restaurant door -> a shift -> game-over -> back to the
// street, all through input events on the real scenes; the shift is played by the built-in player.
#include <gtest/gtest.h>

#include "economy/CoinSystem.h"
#include "menu/Menu.h"
#include "platform/Preferences.h"
#include "restaurant/Coin.h"
#include "restaurant/Market.h"
#include "restaurant/ShiftScreen.h"
#include "engine/Time.h"
#include "story/city_fixture.h"

namespace citytest {
namespace {

class CityRoundTrip : public CityTest {
 protected:
  void SetUp() override {
    options_.autoplay = true;
    CityTest::SetUp();
  }
  int Wallet() { return CoinSystem::Instance() ? CoinSystem::Instance()->Coin() : -1; }
  bool InStreet() {
    return Story_GamePlay::Instance() && Scenes::CurrentScene() == SceneEnum::Story_City &&
           !Find("Core/BlackPage/Black");
  }
};

TEST_F(CityRoundTrip, MenuStreetShiftAndBackCreditsTheWalletOnce) {
  platform::PlayerPrefs::SetInt("IsTutorialPlayed", 1);  // a returning player; the tutorial has its own tests
  platform::PlayerPrefs::SetInt("IsShowIntro", 1);       // ... who has seen the opening (tests/story/video_test.cpp)
  Boot("Core");
  ASSERT_TRUE(StepUntil([] { return Menu::Instance() && Scenes::CurrentScene() == SceneEnum::Menu; }));
  StepSeconds(1.5f);
  ASSERT_TRUE(Tap("MenuCanvas/Rooms/FirstRoom/Enter"));
  StepSeconds(1);
  ASSERT_TRUE(Tap("MenuCanvas/Rooms/SecondRoom/Play"));
  ASSERT_TRUE(Tap("MenuCanvas/SelectEpisode/Card/Episode0"));
  ASSERT_TRUE(StepUntil([this] { return InStreet(); }, 10));
  StepSeconds(1);
  const int start = Wallet();
  ASSERT_GE(start, 0);
  EXPECT_EQ(Places()->CurrentEnv, 0);

  // The restaurant door asks first; "no" stays in the street.
  ASSERT_TRUE(Tap("CityCanvas/MarketDoor"));
  ASSERT_TRUE(Tap("Core/MessageBox/Dialog/Card/No"));
  StepSeconds(1);
  EXPECT_TRUE(InStreet());
  ASSERT_TRUE(Tap("CityCanvas/MarketDoor"));
  ASSERT_TRUE(Tap("Core/MessageBox/Dialog/Card/Yes"));
  ASSERT_TRUE(StepUntil([] { return Market::instance && Scenes::CurrentScene() == SceneEnum::Market; }, 10));

  // The built-in player starts and plays the shift; at its end the player goes back to the story.
  Market* m = Market::instance;
  ASSERT_TRUE(
      StepUntil([m] { return m->ui->endGamePanel && m->ui->endGamePanel->gameObject()->activeInHierarchy(); }, 400));
  const int tally = Market::instance->coinManager->coinMarket->coin;
  EXPECT_GT(tally, 0);
  ASSERT_TRUE(Tap("Canvas/PanelGameOver/Story"));
  ASSERT_TRUE(StepUntil([this] { return InStreet(); }, 10));
  EXPECT_EQ(eng::SceneManager::GetSceneByName("Market"), nullptr);
  StepSeconds(3);
  EXPECT_EQ(Wallet(), start + tally) << "paid once, and not again on the way back";
  EXPECT_EQ(Places()->CurrentEnv, 0);
  EXPECT_FALSE(Game()->IsPaused());
  EXPECT_TRUE(Game()->CanMove());
  HoldKey("right", 0.5f);
  EXPECT_TRUE(Find("CityCanvas/Controls/Right"));
}

// The door's question answered while the street is paused still leads to the restaurant.
TEST_F(CityRoundTrip, TheDoorsQuestionAnsweredUnderThePauseStillLeaves) {
  platform::PlayerPrefs::SetInt("IsTutorialPlayed", 1);
  OpenCity();
  ASSERT_TRUE(Tap("CityCanvas/MarketDoor"));
  Press("escape");
  ASSERT_TRUE(Game()->IsPaused());
  ASSERT_TRUE(Tap("Core/MessageBox/Dialog/Card/Yes"));
  ASSERT_TRUE(StepUntil([] { return Market::instance && Scenes::CurrentScene() == SceneEnum::Market; }, 10));
  EXPECT_EQ(eng::Time::timeScale, 1);
}

}  // namespace
}  // namespace citytest
