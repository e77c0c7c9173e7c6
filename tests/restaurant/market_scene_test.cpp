// Scenario tests over the real Market scene, booted as the app boots it and driven only by pointer
// events on the screen's buttons and the kitchen's stations.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <utility>

#include "core/MainManager.h"
#include "core/MathHelper.h"
#include "core/MessageBox.h"
#include "economy/CoinSystem.h"
#include "economy/CurrencyShop.h"
#include "engine/Animator.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "platform/Preferences.h"
#include "restaurant/Coin.h"
#include "restaurant/Customer.h"
#include "restaurant/CustomerData.h"
#include "restaurant/DataFood.h"
#include "restaurant/Market.h"
#include "restaurant/Order.h"
#include "restaurant/OrderList.h"
#include "restaurant/Player.h"
#include "restaurant/RecycleBin.h"
#include "restaurant/PlayerData.h"
#include "restaurant/ShiftCamera.h"
#include "restaurant/ShiftScreen.h"
#include "restaurant/ShiftTexts.h"
#include "restaurant/Stations.h"
#include "engine/Renderer.h"
#include "support/GameFixture.h"

namespace {

using platform::PlayerPrefs;

class MarketScene : public testsupport::GameTest {
 protected:
  // The wallet's balance (the Core scene's CoinSystem).
  int Wallet() { return CoinSystem::Instance() ? CoinSystem::Instance()->Coin() : -1; }

  Market* M() { return Market::instance; }
  Player* Cook() { return M()->player; }
  Customer* Guest() { return M()->customerManager->customer; }
  int Tally() { return M()->coinManager->coinMarket->coin; }
  std::string TextOf(eng::Text* t) { return t ? t->text : "<none>"; }

  void OpenMarket() {
    PlayerPrefs::SetInt("IsTutorialPlayed", 1);  // a returning player; the tutorial has its own tests
    Boot("Market");
    ASSERT_TRUE(
        StepUntil([this] { return M() && (Shown(M()->ui->panelStart) || Shown(M()->ui->panelDampokhtak)); }, 10));
    // The fade page of the scene change catches taps until it has cleared.
    ASSERT_TRUE(StepUntil([this] { return !Find("Core/BlackPage/Black"); }, 10));
  }
  static bool Shown(eng::GameObject* g) { return g && g->activeInHierarchy(); }

  void StartShift() {
    ASSERT_TRUE(Tap("Canvas/PanelStart/MainStart/Inner/StartButton"));
    ASSERT_TRUE(M()->isPlaying);
  }
  // Waits for the next customer to stand at the counter with its order open.
  void WaitForOrder() {
    ASSERT_TRUE(StepUntil([this] { return Guest() && Guest()->arrive && Guest()->startOrder; }, 20));
  }
  // Taps a station and waits until the cook has walked there and picked.
  void Pick(const std::string& station) {
    ASSERT_TRUE(StepUntil([this] { return !Cook()->GetTarget && !Cook()->delivery; }, 10));
    ASSERT_TRUE(Tap("Kitchen/Stations/" + station)) << station;
    ASSERT_TRUE(StepUntil([this] { return !Cook()->GetTarget; }, 10)) << station;
    Step();
  }
  void Deliver() {
    ASSERT_TRUE(Tap("Canvas/Hud/Deliver"));
    ASSERT_TRUE(StepUntil([this] { return !Cook()->delivery; }, 10));
    Step();
  }
  // Serves the order at the counter in one trip with the right foods.
  void ServeAll() {
    Order* o = Guest()->order;
    ASSERT_NE(o, nullptr);
    if (o->mainFood || o->kebab) Pick("Plate");
    if (o->mainFood) Pick(o->mainFood->Name);
    if (o->kebab) Pick(o->kebab->Name);
    if (o->stew) Pick("Bowl"), Pick(o->stew->Name);
    if (o->drinks) Pick(o->drinks->Name);
    if (o->withFood) Pick(o->withFood->Name);
    Deliver();
  }
  int OrderValue(const Order* o) {
    int v = 0;
    for (const DataFood::FoodStructure* f :
         std::initializer_list<const DataFood::FoodStructure*>{o->mainFood, o->kebab, o->stew, o->drinks, o->withFood})
      if (f) v += f->purchasePrice;
    return v;
  }
  bool GameOverShown() { return Shown(M()->endGamePanel->gameObject()); }
  float Patience() { return Guest()->timePatience - (eng::Time::time - Guest()->timerPatience); }
};

// From the start button to the game-over payout: the wallet gets exactly the shift's tally, once,
// as the panel opens, and a restart neither repeats nor loses it.
TEST_F(MarketScene, AFullShiftPaysItsTallyIntoTheWalletOnce) {
  OpenMarket();
  const int start = Wallet();
  ASSERT_GE(start, 0);
  StartShift();
  int served = 0, expected = 0;
  for (int i = 0; i < 3; ++i) {
    WaitForOrder();
    expected += M()->ChangeCoin(OrderValue(Guest()->order));
    ServeAll();
    ++served;
  }
  ASSERT_TRUE(StepUntil([this] { return GameOverShown(); }, 200));
  EXPECT_EQ(Tally(), expected);
  EXPECT_GT(Tally(), 0);
  EXPECT_EQ(Wallet(), start + Tally()) << "paid as the panel opens, before any coin lands";
  EXPECT_EQ(TextOf(M()->ui->txtSalary), "ﻪﻜﺳ " + std::to_string(Tally()));
  StepSeconds(3);  // the coins' flight adds nothing
  EXPECT_EQ(Wallet(), start + expected);
  // A second game-over call in the same scene pays nothing more.
  M()->ui->GameOver(Tally());
  EXPECT_EQ(Wallet(), start + expected);

  ASSERT_TRUE(Tap("Canvas/PanelGameOver/Restart"));
  ASSERT_TRUE(StepUntil([this] { return M() && Shown(M()->ui->panelStart) && Tally() == 0; }, 10));
  EXPECT_EQ(Wallet(), start + expected);
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// Under the start card the kitchen stands still, so a window draws nothing new there; the cook
// breathes again once the shift starts.
TEST_F(MarketScene, TheStartScreenStandsStillAndTheCookBreathesInTheShift) {
  OpenMarket();
  eng::GameObject* body = Find("Player/Body");
  ASSERT_NE(body, nullptr);
  auto pose = [body] { return std::make_pair(body->transform.localPosition.y, body->transform.localScale.y); };
  StepSeconds(1);
  const auto rest = pose();
  eng::Renderer::SetSkipUnchangedFrames(true);
  for (int i = 0; i < 3; ++i) {  // the window's first picture, then the one from the frame cache
    eng::Engine::RequestDraw();
    Step();
  }
  const long drawn = eng::Renderer::FramesDrawn();
  for (int i = 0; i < 60; ++i) {
    eng::Engine::RequestDraw();
    Step();
  }
  EXPECT_EQ(pose(), rest);
  EXPECT_EQ(eng::Renderer::FramesDrawn(), drawn) << "two seconds of the start screen drew nothing new";
  eng::Renderer::SetSkipUnchangedFrames(false);
  StartShift();
  StepSeconds(0.5f);
  EXPECT_NE(pose(), rest);
}

// Ending from the pause screen with nothing earned shows "N coins" with 0 and credits nothing.
TEST_F(MarketScene, EndingFromPauseWithNothingEarnedPaysNothing) {
  OpenMarket();
  const int start = Wallet();
  StartShift();
  StepSeconds(2);
  ASSERT_TRUE(Tap("Canvas/Hud/Pause"));
  ASSERT_TRUE(M()->pause);
  ASSERT_TRUE(Tap("Canvas/PanelPause/Card/Inner/End"));
  ASSERT_TRUE(Tap("Canvas/ConfirmationEndGame/Card/Inner/Yes"));
  ASSERT_TRUE(StepUntil([this] { return GameOverShown(); }, 10));
  EXPECT_EQ(TextOf(M()->ui->txtSalary), "ﻪﻜﺳ 0");
  StepSeconds(2);
  EXPECT_EQ(Wallet(), start);
}

// Pausing for 30 seconds, by the pause button or by losing the window's focus, loses neither
// clock time nor the customer's patience; the pause panel shows and only the player resumes.
TEST_F(MarketScene, PausingForThirtySecondsKeepsClockAndPatience) {
  struct Case {
    const char* what;
    bool byFocus;
  };
  for (Case c : {Case{"pause button", false}, Case{"window loses focus", true}}) {
    SCOPED_TRACE(c.what);
    OpenMarket();
    StartShift();
    WaitForOrder();
    StepSeconds(1);
    if (c.byFocus) {
      eng::Input::InjectFocus(false);
      Step(2);
    } else {
      ASSERT_TRUE(Tap("Canvas/Hud/Pause"));
    }
    ASSERT_TRUE(M()->pause);
    EXPECT_TRUE(Shown(M()->ui->panelPause));
    float clock = M()->RemainingTime(), patience = Patience();
    StepSeconds(30);
    if (c.byFocus) {
      eng::Input::InjectFocus(true);
      Step(2);
      EXPECT_TRUE(M()->pause) << "the player resumes, not the window";
    }
    ASSERT_TRUE(Tap("Canvas/PanelPause/Card/Inner/Resume"));
    EXPECT_FALSE(M()->pause);
    EXPECT_NEAR(M()->RemainingTime(), clock, 0.05f);
    EXPECT_NEAR(Patience(), patience, 0.05f);
    EXPECT_TRUE(Guest()->startOrder);
    Restart();  // a fresh game for the next row
  }
}

// The clock reads minutes and two-digit seconds, and 0:00 once the time is up.
TEST_F(MarketScene, ClockText) {
  struct Case {
    float left;
    const char* text;
  } cases[] = {{65.4f, "1:05"}, {125.9f, "2:05"}, {59.99f, "0:59"}, {0.0f, "0:00"}, {-3.0f, "0:00"}, {600, "10:00"}};
  for (auto& c : cases) EXPECT_EQ(Ui::FormatClock(c.left), c.text) << c.left;

  OpenMarket();
  StartShift();
  StepUntil([this] { return M()->RemainingTime() <= 65.4f; }, 120);
  Step();
  EXPECT_EQ(TextOf(M()->ui->txtTime), Ui::FormatClock(M()->RemainingTime()));
  EXPECT_EQ(TextOf(M()->ui->txtTime), "1:05");
}

// The clock ticks only once the time left has fallen to the ticking clip's length, firing the
// clock's "EndTime" each time it starts, and the bell replaces it when the time is up.
TEST_F(MarketScene, TheClockTicksInTheLastSecondsAndTheBellEndsTheShift) {
  OpenMarket();
  StartShift();
  eng::AudioSource* sfx = M()->marketSfx;
  ASSERT_TRUE(sfx && sfx->clip);
  const float tick = sfx->clip->length();
  ASSERT_GT(tick, 1);
  ASSERT_LT(tick, M()->GameTime);
  bool early = false;
  ASSERT_TRUE(StepUntil(
      [&] {
        early = early || sfx->isPlaying() || M()->anClock->CurrentStateName() != "Idle";
        return M()->RemainingTime() < tick + 0.1f;
      },
      M()->GameTime));
  EXPECT_FALSE(early) << "silent until the last seconds";
  bool rang = false;
  ASSERT_TRUE(StepUntil(
      [&] {
        rang = rang || M()->anClock->CurrentStateName() == "Ring";
        return sfx->isPlaying() && rang;
      },
      1));
  ASSERT_TRUE(StepUntil([this] { return !M()->isPlaying; }, tick + 2));
  EXPECT_EQ(sfx->clip, M()->bellClip);
  EXPECT_TRUE(sfx->isPlaying());
}

// The patience bar is shown large while the cook is far from the counter, small near it.
TEST_F(MarketScene, ThePatienceBarFollowsTheCooksDistanceFromTheCounter) {
  OpenMarket();
  StartShift();
  WaitForOrder();
  eng::Animator* bar = M()->customerManager->AnObjPatience;
  auto far = [this] {
    return std::fabs(M()->trDesk->position().x - Cook()->gameObject()->position().x) > M()->distanceOfDisk;
  };
  HoldAt(*eng::Automation::ScreenPointOf(Find("Canvas/Hud/WalkLeft")), 4);
  ASSERT_FALSE(far());
  EXPECT_FALSE(bar->GetBool("Big"));
  HoldAt(*eng::Automation::ScreenPointOf(Find("Canvas/Hud/WalkRight")), 6);
  ASSERT_TRUE(far()) << "the kitchen reaches beyond distanceOfDisk";
  EXPECT_TRUE(bar->GetBool("Big"));
  Step();
  EXPECT_EQ(bar->CurrentStateName(), "Big");
  HoldAt(*eng::Automation::ScreenPointOf(Find("Canvas/Hud/WalkLeft")), 6);
  EXPECT_FALSE(bar->GetBool("Big"));
}

// A tap sends the cook to the station; a press held past timeClick only shows the food's name.
TEST_F(MarketScene, HoldShowsTheNameAndTapSendsTheCook) {
  OpenMarket();
  StartShift();
  eng::GameObject* station = Find("Kitchen/Stations/MastoKhiar");
  ASSERT_NE(station, nullptr);
  auto at = eng::Automation::ScreenPointOf(station);
  ASSERT_TRUE(at);
  float cookX = Cook()->gameObject()->position().x;
  eng::Input::InjectPointer(eng::PointerPhase::Down, at->x, at->y);
  StepSeconds(M()->itemManager->timeClick + 0.2f);
  EXPECT_TRUE(M()->ui->IsNameItemActive());
  EXPECT_EQ(TextOf(M()->ui->itemName), DataFood::Instance().FindWithFood("MastoKhiar")->text);
  if (const char* dir = std::getenv("SAFFRON_SHOT_DIR"))
    eng::Renderer::SaveScreenshot(std::string(dir) + "/name_popup.png");
  eng::Input::InjectPointer(eng::PointerPhase::Up, at->x, at->y);
  Step(2);
  EXPECT_FALSE(M()->ui->IsNameItemActive());
  EXPECT_FALSE(Cook()->GetTarget);
  EXPECT_EQ(Cook()->gameObject()->position().x, cookX);
  EXPECT_EQ(Cook()->withFood, nullptr);

  Pick("MastoKhiar");
  EXPECT_NE(Cook()->withFood, nullptr);
  EXPECT_FALSE(M()->ui->IsNameItemActive());
}

// Holding a picture on the order sheet (near the top edge) shows the name on screen, next to the
// picture and not under the finger.
TEST_F(MarketScene, TheNameOfAHeldOrderPictureShowsOnScreen) {
  OpenMarket();
  StartShift();
  WaitForOrder();
  StepSeconds(1.5f);  // the sheet's opening animation has settled
  eng::GameObject* pic = Find("OrderList/MainFood/Picture");
  ASSERT_NE(pic, nullptr);
  auto at = eng::Automation::ScreenPointOf(pic);
  ASSERT_TRUE(at);
  eng::Input::InjectPointer(eng::PointerPhase::Down, at->x, at->y);
  StepSeconds(0.3f);
  ASSERT_TRUE(M()->ui->IsNameItemActive());
  eng::Rect r;
  ASSERT_TRUE(M()->ui->objNameItem->GetComponent<eng::RectTransform>()->ScreenRect(r));
  EXPECT_GE(r.x, 0);
  EXPECT_GE(r.y, 0);
  EXPECT_LE(r.x + r.w, 1280);
  EXPECT_LE(r.y + r.h, 720);
  EXPECT_FALSE(at->x >= r.x && at->x <= r.x + r.w && at->y >= r.y && at->y <= r.y + r.h)
      << "under the finger at " << at->x << "," << at->y << ": " << r.x << "," << r.y << " " << r.w << "x" << r.h;
  EXPECT_LT(std::abs(r.y + r.h / 2 - at->y), 120) << "next to the picture";
  eng::Input::InjectPointer(eng::PointerPhase::Up, at->x, at->y);
  Step(2);
  EXPECT_FALSE(M()->ui->IsNameItemActive());
}

// The camera follows the cook but never shows past the kitchen's ends; a kitchen narrower than the
// view rests on its left end.
TEST_F(MarketScene, CameraStaysInsideTheKitchen) {
  OpenMarket();
  CameraController* cam = M()->camera;
  float half = cam->halfWidth;
  EXPECT_NEAR(half, cam->MyCamera->orthographicSize * 16 / 9, 0.05f);
  StartShift();
  auto x = [&] { return cam->gameObject()->position().x; };
  // Far left: the cook at the delivery spot.
  HoldAt(*eng::Automation::ScreenPointOf(Find("Canvas/Hud/WalkLeft")), 4);
  StepSeconds(3);
  EXPECT_NEAR(x(), cam->limitLeft + half, 0.01f);
  EXPECT_NEAR(Cook()->gameObject()->position().x, Cook()->limitLeft, 0.25f);
  // Far right.
  HoldAt(*eng::Automation::ScreenPointOf(Find("Canvas/Hud/WalkRight")), 6);
  EXPECT_NEAR(Cook()->gameObject()->position().x, Cook()->limitRight, 0.25f);
  StepSeconds(3);
  EXPECT_NEAR(x(), cam->limitRight - half, 0.01f);
  eng::Rect view = cam->MyCamera->WorldView();
  EXPECT_LE(view.x + view.w, cam->limitRight + 0.01f);

  cam->SetLimit(-5, 5);
  EXPECT_NEAR(cam->CheckPos({3, 0}).x - half, -5, 1e-4f);
  EXPECT_NEAR(cam->CheckPos({-4, 0}).x - half, -5, 1e-4f);
}

// Two quick taps: the view holds still while the cook works, so the second tap, made where the
// player saw the second station before the first tap, lands on that station. The customer and the
// order sheet stay in view meanwhile.
TEST_F(MarketScene, ASecondQuickTapLandsOnTheStationSeenBefore) {
  struct Case {
    const char* first;
    const char* second;
  };
  const Case cases[] = {{"Plate", "MastoKhiar"}, {"MastoKhiar", "Doogh"}, {"Joojeh", "Bowl"}, {"Bowl", "Chelow"}};
  OpenMarket();
  StartShift();
  WaitForOrder();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " then " + c.second);
    ASSERT_TRUE(StepUntil([this] { return !Cook()->GetTarget; }, 10));
    auto* a = Find(std::string("Kitchen/Stations/") + c.first);
    auto* b = Find(std::string("Kitchen/Stations/") + c.second);
    ASSERT_TRUE(a && b);
    auto pa = eng::Automation::ScreenPointOf(a), pb = eng::Automation::ScreenPointOf(b);
    ASSERT_TRUE(pa && pb);
    TapAt(*pa);
    ASSERT_TRUE(Cook()->GetTarget || Cook()->selectItem == a->GetComponent<Item>());
    StepSeconds(0.6f);
    auto pbNow = eng::Automation::ScreenPointOf(b);
    ASSERT_TRUE(pbNow);
    EXPECT_NEAR(pbNow->x, pb->x, 1.0f);
    TapAt(*pb);
    EXPECT_EQ(Cook()->selectItem, b->GetComponent<Item>());
    eng::Rect view = M()->camera->MyCamera->WorldView();
    float guestX = Guest()->gameObject()->position().x;
    EXPECT_GT(guestX - 1.3f, view.x) << "the customer is cut at the left edge";
    float sheetX = M()->finalOrders->gameObject()->position().x;
    EXPECT_GT(sheetX - 1.6f, view.x) << "the order sheet is cut at the left edge";
  }
}

// Closing the shop while the camera still glides to the offer turns the glide round from where
// the camera is: no jump in position or zoom.
TEST_F(MarketScene, ClosingTheShopMidGlideTurnsTheCameraRoundSmoothly) {
  OpenMarket();
  CameraController* cam = M()->camera;
  ASSERT_TRUE(Tap("Canvas/PanelStart/MainStart/Inner/ShopButton"));
  StepSeconds(cam->timeAutoMove * 0.6f);
  ASSERT_TRUE(cam->autoMove) << "still gliding";
  const eng::Vec2 before = cam->gameObject()->position();
  const float sizeBefore = cam->MyCamera->orthographicSize;
  const float span = (cam->StartPoint - before).Length();
  ASSERT_TRUE(Tap("Canvas/PanelStart/BuyingItem/Close"));
  Step();
  EXPECT_LT((cam->gameObject()->position() - before).Length(), 0.15f * std::max(span, 1.0f));
  EXPECT_NEAR(cam->MyCamera->orthographicSize, sizeBefore, 0.15f * std::fabs(M()->bigSizeCamera - sizeBefore) + 0.05f);
  StepSeconds(cam->timeAutoMove + 0.2f);
  EXPECT_FALSE(cam->autoMove);
  EXPECT_NEAR((cam->gameObject()->position() - cam->StartPoint).Length(), 0, 0.01f) << "back at the start";
  EXPECT_NEAR(cam->MyCamera->orthographicSize, M()->bigSizeCamera, 0.01f);
}

// Buying a station in the start screen's shop: the coins go, the station opens, its food joins the
// draws of random orders, and the next shift's deliveries carry the bonus of one bought station.
TEST_F(MarketScene, BuyingAStationOpensItAndRaisesTheBonus) {
  OpenMarket();
  CoinSystem::Instance()->SetCoin(5000);
  Ui* ui = M()->ui;
  const std::string first = DataFood::Instance().saleOrder.at(0);
  DataFood::FoodStructure* food = DataFood::Instance().Find(first);
  ASSERT_NE(food, nullptr);
  auto* kebab = DataFood::Instance().FindKebab(first);
  ASSERT_NE(kebab, nullptr) << "the first station on sale is a kebab grill";
  EXPECT_FALSE(Find("Kitchen/Stations/" + first)) << "locked stations start hidden";
  ASSERT_TRUE(Tap("Canvas/PanelStart/MainStart/Inner/ShopButton"));
  EXPECT_TRUE(Shown(ui->imageBuyingItem));
  EXPECT_EQ(TextOf(ui->nameItem), food->text);
  EXPECT_EQ(TextOf(ui->PriceItem), " ﻪﻜﺳ " + saffron::MathHelper::GetStringWithComma(food->addPrice) + " ﺎﺑ ﺪﯾﺮﺧ ");
  ASSERT_TRUE(Tap("Canvas/PanelStart/BuyingItem/BuyButton"));
  EXPECT_EQ(Wallet(), 5000 - food->addPrice);
  // A second press while the purchase runs is ignored.
  ASSERT_TRUE(Tap("Canvas/PanelStart/BuyingItem/BuyButton"));
  EXPECT_EQ(Wallet(), 5000 - food->addPrice);
  EXPECT_TRUE(food->isBuy());
  StepSeconds(2.5f);
  const std::string second = DataFood::Instance().saleOrder.at(1);
  EXPECT_EQ(TextOf(ui->nameItem), DataFood::Instance().Find(second)->text);
  ASSERT_TRUE(Tap("Canvas/PanelStart/BuyingItem/Close"));
  StepSeconds(1);
  EXPECT_TRUE(Find("Kitchen/Stations/" + first));
  auto& kebabs = M()->itemManager->AvalaibleKebabs;
  EXPECT_NE(std::find(kebabs.begin(), kebabs.end(), kebab), kebabs.end());

  StartShift();
  EXPECT_NEAR(M()->coinCoefficient, M()->percentage * 1, 1e-6f);
  // Random orders may now pair the plain rice with the new kebab.
  auto& allowed = DataFood::Instance().FindMainFood("Chelow")->listAllowChoiceKebab;
  EXPECT_NE(std::find(allowed.begin(), allowed.end(), kebab), allowed.end());
  WaitForOrder();
  int value = OrderValue(Guest()->order);
  ServeAll();
  ASSERT_TRUE(StepUntil([this] { return Tally() > 0; }, 15));
  EXPECT_EQ(Tally(), value + int(std::floor(M()->percentage * value + 1e-4f)));
}

// Too few coins: the station stays locked, the shop window opens on its coin tab, and the station
// shop takes another try once the coins are there.
TEST_F(MarketScene, AFailedPurchaseLeavesTheStationLockedAndOpensTheShop) {
  OpenMarket();
  const std::string first = DataFood::Instance().saleOrder.at(0);
  DataFood::FoodStructure* food = DataFood::Instance().Find(first);
  ASSERT_NE(food, nullptr);
  CoinSystem::Instance()->SetCoin(food->addPrice - 1);
  ASSERT_TRUE(Tap("Canvas/PanelStart/MainStart/Inner/ShopButton"));
  ASSERT_TRUE(Tap("Canvas/PanelStart/BuyingItem/BuyButton"));
  EXPECT_EQ(Wallet(), food->addPrice - 1);
  EXPECT_FALSE(food->isBuy());
  EXPECT_FALSE(M()->LuckBuying) << "ready for another try";
  auto& locked = M()->itemManager->notAvailableItem;
  ASSERT_FALSE(locked.empty());
  EXPECT_EQ(locked.front()->gameObject()->name(), first) << "still first on sale";
  CurrencyShop* shop = CurrencyShop::Instance();
  ASSERT_NE(shop, nullptr);
  EXPECT_TRUE(shop->IsOpen());
  EXPECT_EQ(shop->CurrentTab(), CurrencyShop::Tab::Coin);
  EXPECT_FALSE(MessageBox::Instance()->IsShowing()) << "the shop answers instead of the old notice";
  if (const char* dir = std::getenv("SAFFRON_SHOT_DIR"))
    eng::Renderer::SaveScreenshot(std::string(dir) + "/not_enough_coins.png");
  ASSERT_TRUE(Tap("Core/CurrencyShop/Window/Card/Close"));
  EXPECT_FALSE(shop->IsOpen());

  CoinSystem::Instance()->SetCoin(food->addPrice);
  ASSERT_TRUE(Tap("Canvas/PanelStart/BuyingItem/BuyButton"));
  EXPECT_TRUE(food->isBuy());
  EXPECT_EQ(Wallet(), 0);
}

// Rice with kebab and a drink, served as the drink first and then the plate, completes on the second
// trip and is worth the three foods.
TEST_F(MarketScene, AnOrderDeliveredInTwoTrips) {
  PlayerPrefs::SetInt("Tutorial_indexFirstOrder", 2);  // the third first order: rice, kebab, drink
  OpenMarket();
  StartShift();
  WaitForOrder();
  Order* o = Guest()->order;
  ASSERT_TRUE(o->mainFood && o->kebab && o->drinks && !o->stew && !o->withFood);
  Pick(o->drinks->Name);
  float before = Patience(), t0 = eng::Time::time;
  Deliver();
  EXPECT_TRUE(M()->ticks[2]->activeSelf());
  EXPECT_FALSE(M()->ticks[0]->activeSelf());
  EXPECT_FALSE(M()->coin->IsShown());
  EXPECT_TRUE(Guest()->startOrder) << "the customer waits for the rest";
  EXPECT_NEAR(Patience(), before - (eng::Time::time - t0), 0.05f) << "a correct partial delivery costs nothing";
  Pick("Plate");
  Pick(o->mainFood->Name);
  Pick(o->kebab->Name);
  Deliver();
  EXPECT_TRUE(M()->coin->IsShown());
  EXPECT_EQ(M()->purchasePriceOfItems, o->mainFood->purchasePrice + o->kebab->purchasePrice + o->drinks->purchasePrice);
  EXPECT_FALSE(M()->deliveryOrder) << "the order is closed";
  EXPECT_FALSE(M()->ticks[2]->activeSelf()) << "and its ticks cleared";
  // Tapping the coin on the counter collects it; a second tap while it flies pays nothing more.
  const int paid = M()->purchasePriceOfItems;
  ASSERT_TRUE(Tap("CounterCoin/Picture"));
  EXPECT_EQ(Tally(), paid);
  Tap("CounterCoin/Picture");
  EXPECT_EQ(Tally(), paid);
  ASSERT_TRUE(StepUntil([this] { return !M()->coin->IsShown(); }, 3)) << "its animation hides it";
  EXPECT_EQ(Tally(), paid);
}

// The loudspeaker on the order list, or the O key, reads out the parts still missing.
TEST_F(MarketScene, TheOrderReaderSpeaksFromItsButtonAndTheOKey) {
  PlayerPrefs::SetInt("Tutorial_indexFirstOrder", 2);  // rice, kebab, drink
  OpenMarket();
  StartShift();
  WaitForOrder();
  OrderDescriber* reader = OrderDescriber::Instance();
  ASSERT_NE(reader, nullptr);
  ASSERT_TRUE(Tap("OrderList/Reader"));
  EXPECT_TRUE(reader->IsPlaying());
  EXPECT_EQ(reader->_clips.size(), 3u);
  ASSERT_TRUE(StepUntil([&] { return !reader->IsPlaying(); }, 10));
  Pick(Guest()->order->drinks->Name);
  Deliver();
  eng::Input::InjectKey("o", true);
  Step();
  eng::Input::InjectKey("o", false);
  Step();
  EXPECT_TRUE(reader->IsPlaying());
  EXPECT_EQ(reader->_clips.size(), 2u) << "the drink is no longer missing";
}

// Wrong deliveries cost AmountLowPatience seconds: a plate without the ordered kebab sets no tick,
// and a wrong kebab is no better.
TEST_F(MarketScene, WrongKebabOrMissingKebabCostsPatience) {
  PlayerPrefs::SetInt("Buy_Koobideh", 1);
  OpenMarket();
  StartShift();
  WaitForOrder();
  Order* o = Guest()->order;
  ASSERT_TRUE(o->mainFood && o->kebab && o->kebab->Name == "Joojeh");
  float lost = M()->customerManager->AmountLowPatience;
  for (const char* kebab : {"", "Koobideh"}) {
    Pick("Plate");
    Pick(o->mainFood->Name);
    if (*kebab) Pick(kebab);
    float before = Patience(), t0 = eng::Time::time;
    Deliver();
    EXPECT_NEAR(Patience(), before - (eng::Time::time - t0) - lost, 0.05f) << kebab;
    EXPECT_FALSE(M()->ticks[0]->activeSelf()) << kebab;
    EXPECT_TRUE(Guest()->startOrder);
  }
}

// A coin left on the counter at the bell is still collected before the game-over panel: the last
// order is served a moment before the bell, too late for a next customer to collect its coin.
TEST_F(MarketScene, ACoinOnTheCounterAtTheBellIsCollected) {
  OpenMarket();
  const int start = Wallet();
  StartShift();
  // Serve until a customer arrives with less time left than its patience (at least 37 s).
  for (;;) {
    WaitForOrder();
    if (M()->RemainingTime() < 34) break;
    ServeAll();
  }
  Order* o = Guest()->order;
  if (o->mainFood || o->kebab) Pick("Plate");
  if (o->mainFood) Pick(o->mainFood->Name);
  if (o->kebab) Pick(o->kebab->Name);
  if (o->stew) Pick("Bowl"), Pick(o->stew->Name);
  if (o->drinks) Pick(o->drinks->Name);
  if (o->withFood) Pick(o->withFood->Name);
  const float walk =
      std::fabs(Cook()->gameObject()->position().x - Cook()->pointOfDelivery) / PlayerData::Instance().AutoSpeed;
  ASSERT_TRUE(StepUntil([&] { return M()->RemainingTime() < walk + 1.5f; }, 60));
  ASSERT_GT(Patience(), 2);
  ASSERT_TRUE(Tap("Canvas/Hud/Deliver"));
  ASSERT_TRUE(StepUntil([this] { return M()->coin->IsShown(); }, 5));
  ASSERT_TRUE(M()->isPlaying) << "served before the bell";
  const int before = Tally();
  const int last = M()->purchasePriceOfItems;
  ASSERT_TRUE(StepUntil([this] { return !M()->isPlaying; }, 5));
  EXPECT_TRUE(M()->coin->IsShown()) << "the coin is still on the counter at the bell";
  EXPECT_EQ(Tally(), before);
  ASSERT_TRUE(StepUntil([this] { return GameOverShown(); }, 20));
  EXPECT_EQ(Tally(), before + last);
  StepSeconds(2);
  EXPECT_EQ(Wallet(), start + before + last);
}

// The first shift after the story opens the new rice dish starts on its announcement; later ones
// on the start panel.
TEST_F(MarketScene, TheNewRiceDishIsAnnouncedOnce) {
  PlayerPrefs::SetInt("IsDampokhtakAvailble", 1);
  OpenMarket();
  EXPECT_TRUE(Shown(M()->ui->panelDampokhtak));
  EXPECT_FALSE(Shown(M()->ui->panelStart));
  EXPECT_TRUE(Find("Kitchen/Stations/Dampokhtak"));
  ASSERT_TRUE(Tap("Canvas/PanelDampokhtak/Card/Inner/Ok"));
  EXPECT_TRUE(Shown(M()->ui->panelStart));
  eng::SceneManager::LoadScene("Market");
  ASSERT_TRUE(StepUntil([this] { return M() && Shown(M()->ui->panelStart); }, 10));
  EXPECT_FALSE(Shown(M()->ui->panelDampokhtak));
}

// With every station bought, the shop shows its "nothing left" view instead of an offer.
TEST_F(MarketScene, TheShopWithNothingLeftToSell) {
  PlayerPrefs::SetInt("CountNotAvailableItem", 0);
  OpenMarket();
  EXPECT_TRUE(M()->itemManager->notAvailableItem.empty());
  ASSERT_TRUE(Tap("Canvas/PanelStart/MainStart/Inner/ShopButton"));
  EXPECT_TRUE(Shown(M()->ui->notAvalableItem));
  EXPECT_FALSE(Shown(M()->ui->imageBuyingItem));
  ASSERT_TRUE(Tap("Canvas/PanelStart/NotAvailable/Inner/Back"));
  EXPECT_TRUE(Shown(M()->ui->mainStart));
}

// Losing the window's focus mid-shift pauses it, panel included.
TEST_F(MarketScene, LosingFocusPausesTheShift) {
  OpenMarket();
  StartShift();
  StepSeconds(1);
  eng::Input::InjectFocus(false);
  Step(2);
  EXPECT_TRUE(M()->pause);
  EXPECT_TRUE(Shown(M()->ui->panelPause));
  eng::Input::InjectFocus(true);
  Step(2);
  EXPECT_TRUE(M()->pause) << "the player resumes, not the window";
  ASSERT_TRUE(Tap("Canvas/PanelPause/Card/Inner/Resume"));
  EXPECT_FALSE(M()->pause);
}

// Esc during a shift pauses it and on the paused shift resumes it; with the end confirmation open
// it closes that first. The clock loses nothing.
TEST_F(MarketScene, EscPausesAndResumesTheShift) {
  OpenMarket();
  StartShift();
  auto esc = [this] {
    eng::Input::InjectKey("escape", true);
    Step();
    eng::Input::InjectKey("escape", false);
    Step();
  };
  esc();
  EXPECT_TRUE(M()->pause);
  EXPECT_TRUE(Shown(M()->ui->panelPause));
  float left = M()->RemainingTime();
  StepSeconds(5);
  EXPECT_NEAR(M()->RemainingTime(), left, 0.01f);
  ASSERT_TRUE(Tap("Canvas/PanelPause/Card/Inner/End"));
  EXPECT_TRUE(Shown(M()->ui->confirmationEndGame));
  esc();
  EXPECT_FALSE(Shown(M()->ui->confirmationEndGame));
  EXPECT_TRUE(M()->pause);
  esc();
  EXPECT_FALSE(M()->pause);
  EXPECT_FALSE(Shown(M()->ui->panelPause));
  EXPECT_TRUE(M()->isPlaying);
}

// The restaurant's look follows the saved design flag; every press of the design button shows
// the other look, starting from the one on show.
TEST_F(MarketScene, TheNewLookShowsItsOwnScenery) {
  PlayerPrefs::SetInt("IsNewLookMarket", 1);
  OpenMarket();
  auto shows = [this](bool newLook) {
    for (auto* g : M()->NewMarket) EXPECT_EQ(g->activeSelf(), newLook) << g->name();
    for (auto* g : M()->oldMarket) EXPECT_EQ(g->activeSelf(), !newLook) << g->name();
  };
  shows(true);
  ASSERT_TRUE(Tap("Canvas/PanelStart/MainStart/Inner/DesignButton"));
  shows(false);
  ASSERT_TRUE(Tap("Canvas/PanelStart/MainStart/Inner/DesignButton"));
  shows(true);
  if (const char* dir = std::getenv("SAFFRON_SHOT_DIR")) {
    StartShift();
    StepSeconds(20);
    eng::Renderer::SaveScreenshot(std::string(dir) + "/new_look.png");
  }
}

// The design switch's pick is a saved value of its own: it survives a restart and outlasts the
// story's reward, which only decides the look before the player picks. A stored value the switch
// cannot write counts as no pick.
TEST_F(MarketScene, TheDesignPickIsKeptAcrossARestart) {
  struct Case {
    int storyReward;  // IsNewLookMarket
    int stored;       // MarketDesign before the first visit; -2 = none
    bool before, afterPick;
  };
  const Case cases[] = {{0, -2, false, true}, {1, -2, true, false}, {1, 7, true, false}, {0, 1, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "reward " << c.storyReward << " stored " << c.stored);
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("IsNewLookMarket", c.storyReward);
    if (c.stored != -2) PlayerPrefs::SetInt("MarketDesign", c.stored);
    OpenMarket();
    auto newLook = [this] { return M()->NewMarket[0]->activeSelf() && !M()->oldMarket[0]->activeSelf(); };
    auto oldLook = [this] { return !M()->NewMarket[0]->activeSelf() && M()->oldMarket[0]->activeSelf(); };
    EXPECT_TRUE(c.before ? newLook() : oldLook());
    ASSERT_TRUE(Tap("Canvas/PanelStart/MainStart/Inner/DesignButton"));
    EXPECT_TRUE(c.afterPick ? newLook() : oldLook()) << "the first press changes the look";
    Restart();
    OpenMarket();
    EXPECT_TRUE(c.afterPick ? newLook() : oldLook()) << "after a restart";
    // The story's reward arriving later does not override the pick.
    PlayerPrefs::SetInt("IsNewLookMarket", 1);
    Restart();
    OpenMarket();
    EXPECT_TRUE(c.afterPick ? newLook() : oldLook()) << "after the story's reward";
    Restart();
  }
}

// Throwing away animates the bin the player sees, before and after the design switch.
TEST_F(MarketScene, TheBinOnShowAnimatesAfterTheDesignSwitch) {
  OpenMarket();
  RecycleBin* bin = M()->recycleBin;
  ASSERT_TRUE(Tap("Canvas/PanelStart/MainStart/Inner/DesignButton"));  // the old look to the new
  ASSERT_TRUE(bin->newRecycleBin->activeInHierarchy());
  ASSERT_FALSE(bin->oldRecycleBin->activeInHierarchy());
  StartShift();
  Pick("Doogh");
  ASSERT_NE(Cook()->drinks, nullptr);
  EXPECT_EQ(bin->newAn->CurrentStateName(), "Idle");
  ASSERT_TRUE(Tap("Canvas/Hud/Recycle"));
  Step();
  EXPECT_EQ(bin->newAn->CurrentStateName(), "Throw") << "the new bin, on show, throws";
  EXPECT_EQ(Cook()->drinks, nullptr);
}

}  // namespace
