// The shop window, the advert manager and the free page, played on the real Core and Menu scenes
// headless, with the scripted advert provider and the device clock held still.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "core/MainManager.h"
#include "core/MessageBox.h"
#include "core/Scenes.h"
#include "core/UserData.h"
#include "economy/Adverts.h"
#include "economy/CoinSystem.h"
#include "economy/CurrencyDB.h"
#include "economy/CurrencyShop.h"
#include "economy/ShopTexts.h"
#include "engine/Automation.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Text.h"
#include "menu/Menu.h"
#include "platform/Ads.h"
#include "platform/Analytics.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/Preferences.h"
#include "support/GameFixture.h"

namespace {

using Tab = CurrencyShop::Tab;

// 2026-12-31 12:00 UTC: the next day is in another year.
constexpr double kNoonDec31 = 1798718400.0;

// An adapter that answers every show with the result a test picked.
class FixedAdapter : public InterestialAdSystemBase {
 public:
  AdShowResult result = AdShowResult::Showed;
  bool ready = true;
  int shows = 0;
  bool IsAdAvailable() override { return ready; }
  bool IsRewardAdAvailable() override { return ready; }
  void ShowAd(AdDoneCallback done, bool) override {
    ++shows;
    done(result, systemName);
  }
};

class Shop : public testsupport::GameTest {
 protected:
  void SetUp() override {
    platform::DeviceClock::SetFixed(kNoonDec31);
    scripted_ = static_cast<platform::ScriptedAdProvider*>(
        platform::SetAdProvider(std::make_unique<platform::ScriptedAdProvider>()));
    recorder_ = static_cast<platform::AnalyticsRecorder*>(
        platform::Analytics::SetBackend(std::make_unique<platform::AnalyticsRecorder>()));
    platform::SetOpenURLHook([this](const std::string& url) { opened_.push_back(url); });
    GameTest::SetUp();
    Boot("Core");
    ASSERT_TRUE(StepUntil([] { return Menu::Instance() && Scenes::CurrentScene() == SceneEnum::Menu; }));
    StepSeconds(1.5f);
    MainManager::Instance()->AdReward_Delay = 60;
  }
  void TearDown() override {
    GameTest::TearDown();
    platform::SetOpenURLHook({});
    platform::SetShareHook({});
    platform::SetAdProvider(nullptr);
    platform::Analytics::SetBackend(nullptr);
    platform::DeviceClock::Reset();
    CurrencyDB::ResetForTests();
  }

  CurrencyShop* S() { return CurrencyShop::Instance(); }
  CoinSystem* W() { return CoinSystem::Instance(); }
  InterestialAdManager* Ads() { return InterestialAdManager::Instance(); }
  CurrencyShop_FreeTab* Free() { return S()->FreeTab->GetComponent<CurrencyShop_FreeTab>(); }
  FixedAdapter* UseFixedAdapter(AdShowResult r) {
    auto* a = Find("Core/Adverts")->AddComponent<FixedAdapter>();
    a->systemName = "Fixed";
    a->result = r;
    Ads()->adSystems = {a};
    return a;
  }
  // Past the cool-down of a fresh run.
  void PastCoolDown() {
    StepSeconds(float(MainManager::Instance()->AdReward_LastTime + MainManager::Instance()->AdReward_Delay -
                      eng::Time::unscaledTime) +
                0.5f);
  }
  std::string Line1() {
    MessageBox* b = MessageBox::Instance();
    if (!b->IsShowing()) return "";
    return !b->CenterLineText->text.empty() ? b->CenterLineText->text : b->UpLineText->text;
  }

  platform::ScriptedAdProvider* scripted_ = nullptr;
  platform::AnalyticsRecorder* recorder_ = nullptr;
  std::vector<std::string> opened_;
};

// Each tab shows its own page only and selects its own button; the window survives a reopen.
TEST_F(Shop, EveryTabShowsItsPageAndSelectsItsButton) {
  struct Case {
    Tab tab;
    eng::GameObject* CurrencyShop::*page;
  } cases[] = {{Tab::Coin, &CurrencyShop::CoinTab},
               {Tab::Gem, &CurrencyShop::GemTab},
               {Tab::Chest, &CurrencyShop::ChestTab},
               {Tab::Free, &CurrencyShop::FreeTab},
               {Tab::Worker, &CurrencyShop::WorkerTab}};
  EXPECT_FALSE(S()->IsOpen()) << "closed at start";
  for (const Case& c : cases) {
    S()->ShowTab(c.tab);
    Step(60);  // two seconds: the tabs settle
    EXPECT_TRUE(S()->IsOpen());
    EXPECT_EQ(S()->CurrentTab(), c.tab);
    for (const Case& other : cases)
      EXPECT_EQ((S()->*other.page)->activeSelf(), other.tab == c.tab) << int(c.tab) << " shows " << int(other.tab);
    for (CurrencyShop_TabButton* b : S()->TabButtons) {
      EXPECT_FLOAT_EQ(b->TargetScale, b->MyTab == c.tab ? 1.3f : 1.0f);
      if (b->MyTab == c.tab) {
        EXPECT_GE(std::fabs(b->TargetAngle), 5.0f);
      }
      // The tilt is drawn: each button has turned to its target (the unselected back upright).
      EXPECT_NEAR(b->gameObject()->transform.localRotation, b->TargetAngle, 0.06f) << int(b->MyTab);
    }
  }
  ASSERT_TRUE(Tap("Core/CurrencyShop/Window/Card/Close"));
  EXPECT_FALSE(S()->IsOpen());
}

// Who opens the shop, and on which tab: the store button, the two boards, the tab buttons, and a
// spend the wallet refuses.
TEST_F(Shop, OpenersLandOnTheRightTab) {
  Tap("MenuCanvas/Rooms/FirstRoom/Enter");
  StepSeconds(1);
  ASSERT_TRUE(Tap("MenuCanvas/Rooms/SecondRoom/Store"));
  EXPECT_TRUE(S()->IsOpen());
  EXPECT_EQ(S()->CurrentTab(), Tab::Coin);
  ASSERT_TRUE(Tap("Core/CurrencyShop/Window/Card/Tabs/TabFree"));
  EXPECT_EQ(S()->CurrentTab(), Tab::Free);
  ASSERT_TRUE(Tap("Core/CoinSystem/Bar/CoinBoard/GemBoard"));
  EXPECT_EQ(S()->CurrentTab(), Tab::Gem);
  ASSERT_TRUE(Tap("Core/CoinSystem/Bar/CoinBoard/Icon"));
  EXPECT_EQ(S()->CurrentTab(), Tab::Coin);
  S()->OnCloseClick();
  W()->UseGem(W()->Gem() + 1, true, {});
  EXPECT_TRUE(S()->IsOpen());
  EXPECT_EQ(S()->CurrentTab(), Tab::Gem) << "too few gems open the gem tab";
  S()->OnCloseClick();
  W()->UseCoin(W()->Coin() + 1, false, {});
  EXPECT_FALSE(S()->IsOpen()) << "a spend that does not ask for the shop leaves it closed";
}

// What a row's tap charges and grants: the price in the currency the row shows; a chest costing
// exactly the balance; too few gems; an offer that holds nothing is not sold.
TEST_F(Shop, BuyingChargesTheShownCurrencyAndGrantsTheOffer) {
  CurrencyDB db;
  db.Coins = {{"", 500, CurrencyType::Gem, 5}};
  db.Gems = {{"", 10, CurrencyType::Coin, 2500}};
  db.Chests = {{"x", 4000, CurrencyType::Gem, 28}, {"y", 0, CurrencyType::Gem, 3}, {"z", 900, CurrencyType::Coin, 700}};
  CurrencyDB::UseForTests(db);
  struct Case {
    const char* what;
    int type, index;
    int coins, gems;  // before
    bool ok;
    int coinsAfter, gemsAfter;
    bool opensGemTab;
  } cases[] = {
      {"coins for gems", 0, 0, 0, 5, true, 500, 0, false},
      {"gems for coins", 1, 0, 2500, 0, true, 0, 10, false},
      {"a chest costing exactly the balance", 2, 0, 0, 28, true, 4000, 0, false},
      {"a chest with one gem too few", 2, 0, 0, 27, false, 0, 27, true},
      {"a chest holding nothing", 2, 1, 0, 50, false, 0, 50, false},
      {"a chest priced in coins", 2, 2, 700, 50, true, 900, 50, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    S()->OnCloseClick();
    W()->SetCoin(c.coins);
    W()->SetGem(c.gems);
    std::optional<bool> result;
    CurrencyDB::Instance().Buy(c.type, c.index, [&](bool ok) { result = ok; });
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, c.ok);
    EXPECT_EQ(W()->Coin(), c.coinsAfter);
    EXPECT_EQ(W()->Gem(), c.gemsAfter);
    EXPECT_EQ(S()->IsOpen() && S()->CurrentTab() == Tab::Gem, c.opensGemTab);
  }
}

// The five results against the coins, the cool-down and the daily count.
TEST_F(Shop, TheFiveAdvertResults) {
  struct Case {
    AdShowResult result;
    int coins;         // paid
    bool coolDown;     // the video waits again
    int counted;       // added to today's count
    const char* line;  // the message, "" for none
  } cases[] = {
      {AdShowResult::Failed, 0, false, 0, ""},
      {AdShowResult::CancelledByUser, 0, false, 0, shoptexts::kAdCancelLine1},
      {AdShowResult::Showed, 100, true, 1, "ﺎﻤﺷ ﻪﺑ ﯽﺗﺎﻐﯿﻠﺒﺗ ىﻮﯾﺪﯾﻭ ﻩﺰﯾﺎﺟ ﻪﻜﺳ 100"},
      {AdShowResult::Installed, 100, true, 1, "ﺎﻤﺷ ﻪﺑ ﯽﺗﺎﻐﯿﻠﺒﺗ ىﻮﯾﺪﯾﻭ ﻩﺰﯾﺎﺟ ﻪﻜﺳ 100"},
      {AdShowResult::ReachLimit, 0, false, 0, shoptexts::kAdLimitLine1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.result));
    UseFixedAdapter(c.result);
    UserData::SetInt(AdTiming::kCountKey, c.result == AdShowResult::ReachLimit ? AdTiming::Instance()->LimitCount : 0);
    MainManager::Instance()->AdReward_LastTime = 0;
    S()->ShowTab(Tab::Free);
    PastCoolDown();
    Free()->Refresh();
    ASSERT_EQ(Free()->CurrentState, CurrencyShop_FreeTab::AdState::Availble);
    int before = W()->Coin();
    int countBefore = AdTiming::Instance()->Count();
    Free()->OnClickShowAd();
    Step();
    EXPECT_EQ(W()->Coin() - before, c.coins);
    EXPECT_EQ(Free()->CurrentState == CurrencyShop_FreeTab::AdState::Timer, c.coolDown);
    EXPECT_EQ(AdTiming::Instance()->Count() - countBefore, c.counted);
    EXPECT_EQ(Line1(), c.line);
    if (MessageBox::Instance()->IsShowing()) MessageBox::Instance()->OnOkClick();
    Step();
  }
}

// The reward is in the wallet while its message is still showing: quitting there loses nothing.
TEST_F(Shop, TheRewardIsPaidBeforeItsMessage) {
  UseFixedAdapter(AdShowResult::Showed);
  S()->ShowTab(Tab::Free);
  PastCoolDown();
  Free()->Refresh();
  int before = W()->Coin();
  Free()->OnClickShowAd();
  ASSERT_TRUE(MessageBox::Instance()->IsShowing());
  EXPECT_EQ(W()->Coin(), before + 100);
  Restart();
  Boot("Core");
  Step(3);
  EXPECT_EQ(CoinSystem::Instance()->Coin(), before + 100);
}

// A double tap on "watch" while the advert is on its way pays once and counts once.
TEST_F(Shop, ADoubleTapOnWatchPaysOnce) {
  scripted_->showSeconds = 1;
  S()->ShowTab(Tab::Free);
  PastCoolDown();
  Free()->Refresh();
  ASSERT_EQ(Free()->CurrentState, CurrencyShop_FreeTab::AdState::Availble);
  int before = W()->Coin();
  const char* watch = "Core/CurrencyShop/Window/Card/FreeTab/Video/AdAvailble/Watch";
  ASSERT_TRUE(Tap(watch));
  ASSERT_TRUE(Tap(watch));
  StepSeconds(2);
  EXPECT_EQ(W()->Coin(), before + 100);
  EXPECT_EQ(AdTiming::Instance()->Count(), 1);
  EXPECT_EQ(scripted_->shows.size(), 1u);
  // Logged as a rewarded advert, with the network that showed it.
  auto ads = recorder_->OfKind("ad");
  ASSERT_EQ(ads.size(), 2u);
  for (const auto& e : ads) EXPECT_EQ(e.fields.dump().find("Interstitial"), std::string::npos) << e.fields.dump();
}

// Ten adverts a day: the eleventh is refused, the next day (a new year here) allows again, and
// moving the clock back and forth does not start a new count.
TEST_F(Shop, TheDailyLimitAndTheClock) {
  FixedAdapter* a = UseFixedAdapter(AdShowResult::Showed);
  std::vector<AdShowResult> got;
  auto show = [&] { Ads()->ShowAd([&](AdShowResult r, const std::string&) { got.push_back(r); }, "free_coin", false); };
  for (int i = 0; i < 10; ++i) show();
  show();
  ASSERT_EQ(got.size(), 11u);
  EXPECT_EQ(got[9], AdShowResult::Showed);
  EXPECT_EQ(got[10], AdShowResult::ReachLimit);
  EXPECT_EQ(a->shows, 10) << "the refused one never reached a network";

  platform::DeviceClock::Advance(-86400);  // back a day: not a new day
  show();
  platform::DeviceClock::Advance(86400);  // and forward to today again
  show();
  EXPECT_EQ(got[11], AdShowResult::ReachLimit);
  EXPECT_EQ(got[12], AdShowResult::ReachLimit);

  platform::DeviceClock::Advance(86400);  // 1 January: the next day
  show();
  EXPECT_EQ(got[13], AdShowResult::Showed);
  EXPECT_EQ(AdTiming::Instance()->Count(), 1);
  EXPECT_EQ(AdTiming::Instance()->LastDay(), platform::DeviceClock::Today());

  // A trusted day, once known, is the day that counts.
  AdTiming::TrustedDay = [] { return std::optional<int32_t>(platform::DeviceClock::Today() + 1); };
  EXPECT_TRUE(AdTiming::Instance()->CanPlay());
  EXPECT_EQ(AdTiming::Instance()->Count(), 0);
  AdTiming::TrustedDay = nullptr;

  UserData::SetInt(AdTiming::kCountKey, 999);  // a damaged save
  EXPECT_EQ(AdTiming::Instance()->Count(), AdTiming::Instance()->LimitCount);
  EXPECT_FALSE(AdTiming::Instance()->CanPlay());
}

// The manager's own rules: a switched-off adapter, the gap between adverts, the adapter that can
// show the kind asked for.
TEST_F(Shop, TheManagerPicksAnEnabledAdapterThatCanShowTheKindAsked) {
  auto* first = Find("Core/Adverts")->AddComponent<FixedAdapter>();
  auto* second = Find("Core/Adverts")->AddComponent<FixedAdapter>();
  first->systemName = "First";
  second->systemName = "Second";
  Ads()->adSystems = {first, second};
  std::vector<std::pair<AdShowResult, std::string>> got;
  auto show = [&](bool force) {
    Ads()->ShowAd([&](AdShowResult r, const std::string& n) { got.emplace_back(r, n); }, "free_coin", force);
  };
  Ads()->SetDisabledSystems(2);  // the second only
  EXPECT_TRUE(first->systemEnabled);
  EXPECT_FALSE(second->systemEnabled);
  EXPECT_EQ(platform::PlayerPrefs::GetInt("adsdisbled"), 2);
  show(false);
  EXPECT_EQ(got.back().second, "First");
  Ads()->SetDisabledSystems(1);
  show(false);
  EXPECT_EQ(got.back().second, "Second");
  Ads()->SetDisabledSystems(3);
  show(false);
  EXPECT_EQ(got.back().first, AdShowResult::Failed);

  // The real adapters: an interstitial-only network is not asked for a rewarded advert.
  Ads()->SetDisabledSystems(0);
  auto* newNet = Find("Core/Adverts/NewAdNetwork")->GetComponent<NewAdNetworkHelper>();
  ASSERT_NE(newNet, nullptr);
  newNet->isAvailble_reward = false;
  newNet->isAvailble_force = true;
  first->ready = false;
  second->ready = false;
  Ads()->adSystems = {newNet, second};
  EXPECT_TRUE(Ads()->IsAdAvailable());
  EXPECT_FALSE(Ads()->IsRewardAdAvailable());
  show(false);
  EXPECT_EQ(got.back().first, AdShowResult::Failed) << "nothing rewarded is ready";

  // With the gap between adverts on, a second advert inside it fails.
  second->ready = true;
  Ads()->adSystems = {second};
  Ads()->TimingAd = true;
  Ads()->lastTime = -1000;
  show(false);
  show(false);
  EXPECT_EQ(got[got.size() - 2].first, AdShowResult::Showed);
  EXPECT_EQ(got.back().first, AdShowResult::Failed);
}

// Coming back from the channel: after 2 s nothing, after 4 s the reward once, a second visit
// nothing more.
TEST_F(Shop, TheSocialRewardWantsTheAwayTime) {
  S()->ShowTab(Tab::Free);
  Step();
  struct Case {
    double away;
    int paid;
  } cases[] = {{2, 0}, {4, 100}, {4, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.away);
    int before = W()->Coin();
    Free()->OnTelegramClick();
    ASSERT_FALSE(opened_.empty());
    EXPECT_EQ(opened_.back(), Free()->TelegramURL);
    eng::Input::InjectFocus(false);
    Step();
    platform::DeviceClock::Advance(c.away);
    eng::Input::InjectFocus(true);
    Step();
    EXPECT_EQ(W()->Coin() - before, c.paid);
  }
  EXPECT_TRUE(Free()->TelegramTick->activeSelf());
  EXPECT_FALSE(Free()->InstagramTick->activeSelf());
  // Without leaving the game nothing is paid, however long it takes.
  int before = W()->Coin();
  Free()->OnInstagramClick();
  platform::DeviceClock::Advance(60);
  eng::Input::InjectFocus(true);
  Step();
  EXPECT_EQ(W()->Coin(), before);
}

// The share reward is paid once, when the share sheet reports a share.
TEST_F(Shop, TheShareRewardIsPaidOnceOnAShare) {
  std::vector<std::function<void(bool)>> answers;
  platform::SetShareHook([&](const std::string&, std::function<void(bool)> r) { answers.push_back(std::move(r)); });
  int before = W()->Coin();
  Free()->OnShareClick();
  ASSERT_EQ(answers.size(), 1u);
  answers[0](false);
  EXPECT_EQ(W()->Coin(), before);
  Free()->OnShareClick();
  answers[1](true);
  Free()->OnShareClick();
  answers[2](true);
  EXPECT_EQ(W()->Coin(), before + 100);
  EXPECT_TRUE(UserData::GetBool(CurrencyShop_FreeTab::kShareKey, false));
}

// The gem row paid by an advert, and the house advert's close control: before its countdown ends
// it cancels, after it the advert counts.
TEST_F(Shop, TheHouseAdvertCancelsBeforeItsCountdownAndPaysAfter) {
  scripted_->present = true;
  S()->ShowTab(Tab::Gem);
  Step();
  UI_CurrencyShop_Item* row = S()->GemTab_ItemButtons.at(0);
  ASSERT_TRUE(CurrencyDB::Instance().Gems.at(0).ByAdvert);
  int gems = W()->Gem();
  row->OnClick();
  Step(2);
  ASSERT_TRUE(HouseAdWindow::Instance()->IsShowing());
  ASSERT_TRUE(Tap("Core/HouseAd/Window/Close"));
  Step(2);
  EXPECT_EQ(W()->Gem(), gems);
  EXPECT_EQ(Line1(), shoptexts::kAdCancelLine1);
  MessageBox::Instance()->OnOkClick();
  StepSeconds(0.5f);  // the provider prepares the next advert

  row->OnClick();
  Step(2);
  ASSERT_TRUE(HouseAdWindow::Instance()->IsShowing());
  StepSeconds(HouseAdWindow::Instance()->Seconds + 0.2f);
  ASSERT_TRUE(Tap("Core/HouseAd/Window/Close"));
  Step(2);
  EXPECT_EQ(W()->Gem(), gems + CurrencyDB::Instance().Gems.at(0).Amount);
}

// The menu's native slot: hidden until an advert loads, then its headline shaped, its icon, and a
// tap recorded; with no fill it stays hidden.
TEST_F(Shop, TheMenusNativeSlot) {
  auto* slot = Find("MenuCanvas/Rooms/SecondRoom/NativeAdSlot")->GetComponent<AdNetworkMainMenu>();
  ASSERT_NE(slot, nullptr);
  EXPECT_TRUE(slot->HamsanButtonObj->activeSelf());
  EXPECT_FALSE(slot->HamsanButtonText->text.empty());
  EXPECT_NE(slot->HamsanButtonText->text, slot->tempText) << "shown shaped, not in logical order";
  slot->OnHamsanClick();

  scripted_->fill = false;
  Restart();
  platform::SetAdProvider(std::make_unique<platform::ScriptedAdProvider>());
  platform::ScriptedAds()->fill = false;
  Boot("Core");
  ASSERT_TRUE(StepUntil([] { return Menu::Instance() && Scenes::CurrentScene() == SceneEnum::Menu; }));
  StepSeconds(1);
  auto* again =
      eng::Automation::FindPath("MenuCanvas/Rooms/SecondRoom/NativeAdSlot")->GetComponent<AdNetworkMainMenu>();
  EXPECT_FALSE(again->HamsanButtonObj->activeSelf());
}

// The played run: menu, store button, free tab, watch, the house advert, its close; the wallet is
// credited once (the script taps "watch" twice).
TEST(ShopScript, MenuToHouseAdvertToAPaidWallet) {
  char tmpl[] = "/tmp/saffron-shopscript-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  std::string dir = tmpl;
  std::string cmd = std::string(SAFFRON_EXE) + " --headless --data-dir " + dir + "/data --script " +
                    SAFFRON_SOURCE_DIR "/tests/scripts/shop_free_coin.script > " + dir + "/out.txt 2>" + dir +
                    "/err.txt";
  std::string run = "cd " + dir + " && " + cmd;
  ASSERT_EQ(std::system(run.c_str()), 0) << std::ifstream(dir + "/err.txt").rdbuf();
  std::ifstream out(dir + "/out.txt");
  std::string line, coins;
  while (std::getline(out, line)) {
    if (line.empty() || line[0] != '{') continue;
    nlohmann::json dump = nlohmann::json::parse(line);
    for (const auto& o : dump["objects"])
      if (o["path"] == "Core/CoinSystem/Bar/CoinBoard/Number") coins = o.value("text", "");
  }
  EXPECT_EQ(coins, "1,100");
  for (const char* shot : {"shop_coin.png", "shop_free.png", "house_ad.png", "shop_paid.png"})
    EXPECT_TRUE(std::filesystem::exists(dir + "/" + shot)) << shot;
  std::filesystem::remove_all(dir);
}

}  // namespace
