// The shop's worker page: hiring a better crew charges its price in its currency and raises the
// tier; too little money changes nothing and opens that currency's tab.
#include <gtest/gtest.h>

#include "core/Scenes.h"
#include "economy/CoinSystem.h"
#include "economy/CurrencyShop.h"
#include "economy/OfflineWorker.h"
#include "economy/WorkerShop.h"
#include "menu/Menu.h"
#include "platform/Ads.h"
#include "platform/Clock.h"
#include "support/GameFixture.h"

namespace {

using Tab = CurrencyShop::Tab;

// Boots the real Core scene with a three-tier table of round numbers, so each price and balance
// below can be worked out by hand.
class WorkerShop : public testsupport::GameTest {
 protected:
  // The clock, ad provider and tier table are set before the base SetUp and Boot, so whatever Core
  // starts finds them from its first frame.
  void SetUp() override {
    platform::DeviceClock::SetFixed(1798718400.0);
    platform::SetAdProvider(std::make_unique<platform::ScriptedAdProvider>());
    OfflineWorkerDB db;
    db.Tiers.resize(3);
    db.Tiers[0].InComeInHour = 60, db.Tiers[0].MaxInCome = 720;
    db.Tiers[1].InComeInHour = 120, db.Tiers[1].MaxInCome = 2000, db.Tiers[1].Price = 3000;
    db.Tiers[1].BuyWithCurrency = CurrencyType::Coin;
    db.Tiers[2].InComeInHour = 240, db.Tiers[2].MaxInCome = 4800, db.Tiers[2].Price = 50;
    db.Tiers[2].BuyWithCurrency = CurrencyType::Gem;
    OfflineWorkerDB::UseForTests(db);
    GameTest::SetUp();
    Boot("Core");
    ASSERT_TRUE(StepUntil([] { return Menu::Instance() && Scenes::CurrentScene() == SceneEnum::Menu; }));
    StepSeconds(1);
  }
  // The overrides are undone after the base TearDown, so they stay in place while it runs. They
  // are global and would otherwise carry over into the next test.
  void TearDown() override {
    GameTest::TearDown();
    platform::SetAdProvider(nullptr);
    platform::DeviceClock::Reset();
    OfflineWorkerDB::ResetForTests();
  }
  // Call it again after a refused purchase, because the refusal has moved the shop to a currency
  // tab.
  CurrencyShop_WorkerTab* Page() {
    CurrencyShop::Instance()->ShowTab(Tab::Worker);
    Step();
    return CurrencyShop::Instance()->WorkerTab->GetComponent<CurrencyShop_WorkerTab>();
  }
  OfflineWorker* W() { return OfflineWorker::Instance(); }
  CoinSystem* Wallet() { return CoinSystem::Instance(); }
};

TEST_F(WorkerShop, HiringChargesItsPriceAndOnlyRaisesTheTier) {
  CurrencyShop_WorkerTab* page = Page();
  ASSERT_EQ(page->Rows.size(), 3u);
  EXPECT_TRUE(page->Rows[0]->CurrentObj->activeSelf());
  EXPECT_FALSE(page->Rows[0]->BuyObj->activeSelf()) << "the starting crew is not sold";
  EXPECT_TRUE(page->Rows[1]->BuyObj->activeSelf());

  // 1000 coins do not buy a 3000-coin crew: nothing is charged, the coin tab opens.
  page->Rows[1]->OnClick();
  EXPECT_EQ(W()->WorkerIndex(), 0);
  EXPECT_EQ(Wallet()->Coin(), 1000);
  EXPECT_EQ(CurrencyShop::Instance()->CurrentTab(), Tab::Coin);

  // 1000 + 5000 = 6000 coins, less the price of 3000, leaves 3000.
  Wallet()->AddCoin(5000, false);
  page = Page();
  page->Rows[1]->OnClick();
  EXPECT_EQ(W()->WorkerIndex(), 1);
  EXPECT_EQ(Wallet()->Coin(), 3000);
  Step();
  EXPECT_TRUE(page->Rows[1]->CurrentObj->activeSelf());
  EXPECT_FALSE(page->Rows[1]->BuyObj->activeSelf());
  EXPECT_FALSE(page->Rows[0]->BuyObj->activeSelf()) << "a lower crew is never sold back";
  // The 3000 coins left are exactly the price of tier 1, so a wrong second charge could go through
  // and would show up as a balance of 0.
  page->Rows[0]->OnClick();
  page->Rows[1]->OnClick();
  EXPECT_EQ(W()->WorkerIndex(), 1);
  EXPECT_EQ(Wallet()->Coin(), 3000) << "nothing charged for the crew the player has";

  // The gem-priced crew with no gems: the gem tab, tier and balances kept.
  page->Rows[2]->OnClick();
  EXPECT_EQ(W()->WorkerIndex(), 1);
  EXPECT_EQ(CurrencyShop::Instance()->CurrentTab(), Tab::Gem);
  // 60 gems less the price of 50 leaves 10, which also shows that the refused click took none.
  Wallet()->AddGem(60);
  Page()->Rows[2]->OnClick();
  EXPECT_EQ(W()->WorkerIndex(), 2);
  EXPECT_EQ(Wallet()->Gem(), 10);
}

}  // namespace
