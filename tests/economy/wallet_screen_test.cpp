// The wallet on screen: the slide-in bar, the board buttons, the scene flow's visibility and the
// MainManager shortcuts, through the real objects BuildWallet makes.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/MainManager.h"
#include "core/Scenes.h"
#include "economy/CoinSystem.h"
#include "economy/wallet_fixture.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/Renderer.h"
#include "engine/Text.h"

using State = CoinSystem::VisibilityState;

namespace {
class WalletScreenTest : public WalletTest {
 protected:
  void SetUp() override {
    WalletTest::SetUp();
    // Init comes after the base SetUp, which starts the engine. TearDown also lets the base go
    // first, so the renderer is still up while the engine is torn down.
    ASSERT_TRUE(eng::Renderer::Init(eng::Engine::Config()));  // input and UI presses
  }
  void TearDown() override {
    WalletTest::TearDown();
    eng::Renderer::Shutdown();
  }
  eng::GameObject* Bar() const { return wallet_->gameObject()->Find("Bar"); }
  // Presses and releases at the centre of the rectangle, with a frame after each so that the two
  // phases are handled in separate frames. A failed ASSERT here leaves only this helper, and the
  // calling test carries on.
  void Tap(eng::RectTransform* r) {
    eng::Rect at;
    ASSERT_TRUE(r->ScreenRect(at));
    eng::Vec2 c = at.Center();
    eng::Input::InjectPointer(eng::PointerPhase::Down, c.x, c.y);
    Step();
    eng::Input::InjectPointer(eng::PointerPhase::Up, c.x, c.y);
    Step();
  }
};
}  // namespace

TEST_F(WalletScreenTest, BarSlidesInWhenShownAndOutWhenHiddenEvenWhilePaused) {
  LoadCore();
  StepSeconds(0.5f);
  // Screen y grows downwards, so a negative position lies above the top edge and 0 is the bar's
  // resting place.
  EXPECT_LT(Bar()->transform.localPosition.y, -100) << "starts hidden above the screen";
  // With the time scale at 0 the slide can only move on unscaled time; a bar driven by game time
  // would stay where it was.
  eng::Time::timeScale = 0;
  wallet_->SetState(State::IsShowen);
  StepSeconds(0.5f);
  EXPECT_NEAR(Bar()->transform.localPosition.y, 0, 0.01f);
  wallet_->SetState(State::IsHidden);
  StepSeconds(0.5f);
  EXPECT_LT(Bar()->transform.localPosition.y, -100);
}

TEST_F(WalletScreenTest, BoardsShowTheBalancesWithSeparators) {
  LoadCore();
  wallet_->SetCoin(1234567);
  wallet_->RefreshSizes();
  EXPECT_EQ(wallet_->CoinText->text, "1,234,567");
  EXPECT_EQ(wallet_->GemText->text, "0");
  StepSeconds(2);
  // "1,234,567" is nine characters, commas included, so the wanted width is nine letter sizes held
  // between the board's limits. The board eases towards it, hence the two seconds and the
  // tolerance of 1.
  EXPECT_NEAR(wallet_->CoinBoardTransform->sizeDelta.x,
              std::clamp(wallet_->EechLetterSize * 9, wallet_->BoardMinSize, wallet_->BoardMaxSize), 1);
}

TEST_F(WalletScreenTest, TappingABoardAsksForTheShopAtItsTab) {
  LoadCore();
  wallet_->SetState(State::IsShowen);
  StepSeconds(0.5f);
  std::vector<CurrencyType> tabs;
  // The hook captures a local vector by reference. It is a static member that outlives the test
  // body, and the fixture's TearDown clears it.
  CoinSystem::ShowShopTab = [&](CurrencyType t) { tabs.push_back(t); };
  Tap(wallet_->CoinText->gameObject()->GetComponent<eng::RectTransform>());
  Tap(wallet_->GemText->gameObject()->GetComponent<eng::RectTransform>());
  EXPECT_EQ(tabs, (std::vector<CurrencyType>{CurrencyType::Coin, CurrencyType::Gem}));

  // Hidden, the bar is above the screen and nothing there answers.
  wallet_->SetState(State::IsHidden);
  StepSeconds(0.5f);
  eng::Rect r;
  // Passes when the icon has no screen rectangle or when its bottom edge is at or above the top of
  // the screen.
  EXPECT_TRUE(!wallet_->CoinPos->ScreenRect(r) || r.y + r.h <= 0);
}

TEST_F(WalletScreenTest, DrawsBothBoardsAtTheTopOfTheScreen) {
  LoadCore();
  wallet_->SetState(State::IsShowen);
  wallet_->AddGem(25);
  StepSeconds(1.5f);
  // The capture has to be requested before the frame it is meant to catch; the Step that follows
  // draws that frame.
  eng::Renderer::RequestCapture();
  Step();
  const eng::FramePixels& px = eng::Renderer::LastFrame();
  ASSERT_FALSE(px.empty());
  if (const char* out = std::getenv("SAFFRON_WALLET_SHOT")) eng::Renderer::SaveScreenshot(out);
  eng::Rect coin, gem;
  ASSERT_TRUE(wallet_->CoinBoardTransform->ScreenRect(coin));
  ASSERT_TRUE(wallet_->GemBoardTransform->ScreenRect(gem));
  EXPECT_LT(coin.y + coin.h, 120);
  // The gem board sits to the left: its right edge may touch the coin board's left edge but not
  // pass it.
  EXPECT_LE(gem.x + gem.w, coin.x) << "side by side, never overlapping";
  EXPECT_GT(gem.x, 0);
}

TEST_F(WalletScreenTest, SceneFlowHidesTheWalletOnlyInTheShift) {
  LoadCore();
  const struct {
    SceneEnum scene;
    State state;
  } cases[] = {{SceneEnum::Menu, State::IsShowen},
               {SceneEnum::Market, State::IsHidden},
               {SceneEnum::Story_City, State::IsShowen},
               {SceneEnum::Core, State::IsShowen}};
  for (const auto& c : cases) {
    // Reports the scene directly without loading it, so only the wallet's reaction is tested. The
    // states run shown, hidden, shown, shown, which also proves that the wallet comes back after
    // Market.
    Scenes::SceneLoaded(c.scene);
    EXPECT_EQ(wallet_->CurrentState(), c.state) << int(c.scene);
  }
  // The last reported scene is static state and would otherwise carry over into the next test.
  Scenes::ResetForTests();
}

TEST_F(WalletScreenTest, MainManagerPaysAndChargesThroughTheWallet) {
  LoadCore();
  auto* mm = coreRoot_->AddComponent<MainManager>();
  mm->AddCoin(200);
  EXPECT_EQ(wallet_->Coin(), 1200);
  // An empty optional equals neither true nor false, so a callback that never ran fails the checks
  // below. No frame is stepped before them, so the answers must arrive inside the UseCoin calls.
  std::vector<std::optional<bool>> results(2);
  std::vector<CurrencyType> tabs;
  CoinSystem::ShowShopTab = [&](CurrencyType t) { tabs.push_back(t); };
  mm->UseCoin(1200, [&](bool ok) { results[0] = ok; });
  // The first purchase takes the whole 1000 + 200, so even a price of 1 is refused, and that
  // refusal accounts for the single shop request.
  mm->UseCoin(1, [&](bool ok) { results[1] = ok; });
  EXPECT_EQ(results[0], true);
  EXPECT_EQ(results[1], false);
  EXPECT_EQ(tabs.size(), 1u) << "a refused shift purchase opens the coin shop";
  EXPECT_EQ(wallet_->Coin(), 0);
}

#ifdef SAFFRON_DEV
// Each key goes down and up again before a frame is stepped, so a quick press must still count
// once: 1000 coins become 2000 and 0 gems become 1000.
TEST_F(WalletScreenTest, DevelopmentKeysAddCoinsAndGems) {
  LoadCore();
  eng::Input::InjectKey("left alt", true);
  eng::Input::InjectKey("left alt", false);
  eng::Input::InjectKey("right ctrl", true);
  eng::Input::InjectKey("right ctrl", false);
  Step(3);
  EXPECT_EQ(wallet_->Coin(), 2000);
  EXPECT_EQ(wallet_->Gem(), 1000);
}
#endif
