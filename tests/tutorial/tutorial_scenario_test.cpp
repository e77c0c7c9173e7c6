// Scenario tests of the guided first shift over the real Market scene, booted as the app boots it
// on a fresh profile and driven only by pointer events (and the X key where skipping is the point).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "core/MainManager.h"
#include "engine/Utf8.h"
#include "engine/Animator.h"
#include "engine/Automation.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Physics2D.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "narrative/PersianChar.h"
#include "platform/Preferences.h"
#include "restaurant/Autoplay.h"
#include "restaurant/Customer.h"
#include "restaurant/DataFood.h"
#include "restaurant/Market.h"
#include "restaurant/Order.h"
#include "restaurant/OrderList.h"
#include "restaurant/Player.h"
#include "restaurant/ShiftCamera.h"
#include "restaurant/ShiftScreen.h"
#include "restaurant/Stations.h"
#include "support/GameFixture.h"
#include "tutorial/TaskTextTutorial.h"
#include "tutorial/Totorial.h"
#include "tutorial/TotorialPage.h"
#include "tutorial/TotorialPlayer.h"

namespace {

using platform::PlayerPrefs;
using T = Totorial::TypeOfGame;

// Where a walk through the tutorial can be stopped, in the order a player meets them.
enum class Stage {
  FirstPageTyping,
  SecondPage,
  CustomerWalkingIn,
  OrderListPage,
  PlateTask,
  CookWalkingToPlate,
  PageAfterPlate,
  RiceTask,
  RoastChickenTask,
  GiveButtonPage,
  GiveTask,
  CookRunningToCustomer,
  HandOverFirstWait,
  HandOverSecondWait,
  CustomerWalkingOut,
  ClosingPages,
  LastPage,
  End,
};

const char* Name(Stage s) {
  static const char* names[] = {"FirstPageTyping",   "SecondPage",         "CustomerWalkingIn",
                                "OrderListPage",     "PlateTask",          "CookWalkingToPlate",
                                "PageAfterPlate",    "RiceTask",           "RoastChickenTask",
                                "GiveButtonPage",    "GiveTask",           "CookRunningToCustomer",
                                "HandOverFirstWait", "HandOverSecondWait", "CustomerWalkingOut",
                                "ClosingPages",      "LastPage",           "End"};
  return names[int(s)];
}

class Tutorial : public testsupport::GameTest {
 protected:
  static bool Shown(const eng::GameObject* g) { return g && g->activeInHierarchy(); }
  Market* M() { return Market::instance; }
  Totorial* Tut() { return Totorial::instance; }
  TotorialPlayer* Cook() { return Tut()->totorialPlayer; }
  bool Played() { return PlayerPrefs::GetInt("IsTutorialPlayed", 0) == 1; }
  bool StartScreenShown() { return M() && Shown(M()->ui->panelStart); }

  // Boots the Market the way `saffron --scene Market` does and waits for the first page.
  void OpenMarket() {
    Boot("Market");
    ASSERT_TRUE(StepUntil([this] { return Tut() && Tut()->IsRunning(); }, 10));
    ASSERT_TRUE(StepUntil([this] { return !Find("Core/BlackPage/Black"); }, 10));
  }

  bool TapObject(eng::GameObject* g) {
    if (!g || !g->activeInHierarchy()) return false;
    auto p = eng::Automation::ScreenPointOf(g);
    if (!p) return false;
    TapAt(*p);
    return true;
  }

  // The page the player sees (exactly one at a time), or nullptr.
  TotorialPage* OpenPage() {
    TotorialPage* open = nullptr;
    for (TotorialPage* p : {Tut()->page1, Tut()->page2, Tut()->page3, Tut()->page4, Tut()->page5, Tut()->page6,
                            Tut()->page7, Tut()->page8}) {
      if (!Shown(p->gameObject())) continue;
      EXPECT_EQ(open, nullptr) << "two pages open at once";
      open = p;
    }
    return open;
  }

  // Waits for `page` with text `k` of the authored texts, reads it whole and presses its OK.
  void Confirm(TotorialPage* page, int k) {
    ASSERT_TRUE(StepUntil([&] { return OpenPage() == page; }, 10)) << "page for text " << k;
    ASSERT_EQ(page->temp, Tut()->texts[k]);
    ASSERT_TRUE(StepUntil([&] { return Shown(page->obj_Ok); }, 10)) << "OK of text " << k;
    EXPECT_EQ(page->txt->text, TotorialPage::Shaped(Tut()->texts[k], TotorialPage::Length(Tut()->texts[k])));
    ASSERT_TRUE(TapObject(page->obj_Ok));
    // The last page's end takes the whole tutorial with it.
    eng::Weak<TotorialPage> closing(page);
    ASSERT_TRUE(StepUntil([&] { return !closing || !Shown(closing->gameObject()); }, 2)) << "page closes";
  }

  // Walks a player through the tutorial up to `stop` (or to its end), asserting on the way.
  void Walk(Stage stop) {
    Totorial* t = Tut();
    auto at = [&](Stage s) { return s == stop; };
    ASSERT_TRUE(StepUntil([&] { return OpenPage() == t->page1 && t->page1->timerPlaying; }, 5));
    if (at(Stage::FirstPageTyping)) return;
    Confirm(t->page1, 0);
    ASSERT_TRUE(StepUntil([&] { return OpenPage() == t->page2; }, 3));
    if (at(Stage::SecondPage)) return;
    EXPECT_FALSE(Shown(t->customer->gameObject())) << "the customer comes after the second page";
    Confirm(t->page2, 1);

    ASSERT_TRUE(StepUntil([&] { return t->moveCustomer && t->activeCustomer; }, 2));
    if (at(Stage::CustomerWalkingIn)) return;
    ASSERT_TRUE(StepUntil([&] { return !t->moveCustomer; }, 2)) << "a walk takes one second";
    EXPECT_NEAR(t->customer->gameObject()->position().x, t->endPosCustomer.x, 1e-3);
    ASSERT_TRUE(Shown(M()->finalOrders->gameObject())) << "the fixed order is on the list";
    EXPECT_EQ(M()->finalOrders->order, t->order);
    EXPECT_TRUE(Shown(M()->finalOrders->objectMainFood));
    EXPECT_FALSE(Shown(M()->finalOrders->objectStew));
    EXPECT_TRUE(Shown(t->objPatience));
    Confirm(t->page1, 2);
    ASSERT_TRUE(StepUntil([&] { return OpenPage() == t->page6; }, 3));
    if (at(Stage::OrderListPage)) return;
    Confirm(t->page6, 13);
    Confirm(t->page3, 3);
    Confirm(t->page4, 4);

    // The plate first: taps on the other stations do nothing at all.
    ASSERT_TRUE(StepUntil([&] { return Shown(t->taskTextTutorial->gameObject()); }, 2));
    StepSeconds(1);
    EXPECT_EQ(t->taskTextTutorial->txt->text, TotorialPage::Shaped(t->taskTextTutorial->taskText[0], 99));
    EXPECT_TRUE(Shown(t->downArrow));
    EXPECT_NEAR(t->downArrow->position().x, t->targetDownArrow[0].x, 1e-3);
    if (at(Stage::PlateTask)) return;
    eng::Vec2 cookAt = Cook()->gameObject()->position();
    ASSERT_TRUE(TapObject(t->rice));
    ASSERT_TRUE(TapObject(t->roastChicken));
    StepSeconds(0.5f);
    EXPECT_EQ(t->typeSelectItem, T::plate);
    EXPECT_FALSE(Cook()->move);
    EXPECT_NEAR(Cook()->gameObject()->position().x, cookAt.x, 1e-4) << "a tap outside the highlighted station";
    ASSERT_TRUE(TapObject(t->plate));
    EXPECT_EQ(t->typeSelectItem, T::rice) << "it names the next station while the cook walks";
    if (at(Stage::CookWalkingToPlate)) {
      ASSERT_TRUE(Cook()->move);
      return;
    }
    ASSERT_TRUE(StepUntil([&] { return OpenPage() == t->page1; }, 5));
    EXPECT_TRUE(Shown(t->objPlate)) << "the plate is on the tutorial tray";
    EXPECT_FALSE(Shown(t->objRice));
    EXPECT_FALSE(Shown(t->downArrow));
    EXPECT_FALSE(Shown(t->taskTextTutorial->gameObject()));
    EXPECT_FALSE(t->colliderPlate->enabled());
    if (at(Stage::PageAfterPlate)) return;
    Confirm(t->page1, 5);

    // The rice; it stands within reach of the plate, so it is picked on the first step.
    ASSERT_TRUE(StepUntil([&] { return t->colliderRice->enabled(); }, 2));
    if (at(Stage::RiceTask)) return;
    ASSERT_TRUE(TapObject(t->roastChicken));
    EXPECT_EQ(t->typeSelectItem, T::rice);
    ASSERT_TRUE(TapObject(t->rice));
    ASSERT_TRUE(StepUntil([&] { return Shown(t->objRice); }, 3));
    Confirm(t->page1, 6);

    ASSERT_TRUE(StepUntil([&] { return t->colliderRoastChicken->enabled(); }, 2));
    EXPECT_FALSE(t->colliderRice->enabled());
    if (at(Stage::RoastChickenTask)) return;
    ASSERT_TRUE(TapObject(t->roastChicken));
    EXPECT_EQ(t->typeSelectItem, T::Give);
    ASSERT_TRUE(StepUntil([&] { return Shown(t->objRoastChicken); }, 5));
    EXPECT_FALSE(Shown(t->ArrowPlayer)) << "the walk buttons go once everything is picked";
    Confirm(t->page1, 7);

    // The hand-over button shows with its page, but takes a press only after it.
    ASSERT_TRUE(StepUntil([&] { return OpenPage() == t->page5; }, 3));
    EXPECT_TRUE(Shown(t->GiveButton));
    EXPECT_FALSE(t->ButtonOfGive->IsInteractable());
    if (at(Stage::GiveButtonPage)) return;
    ASSERT_TRUE(TapObject(t->GiveButton));
    EXPECT_FALSE(Cook()->delivery);
    Confirm(t->page5, 8);
    ASSERT_TRUE(StepUntil([&] { return t->ButtonOfGive->IsInteractable(); }, 2));
    if (at(Stage::GiveTask)) return;

    ASSERT_TRUE(TapObject(t->GiveButton));
    EXPECT_TRUE(Cook()->delivery);
    EXPECT_FALSE(t->ButtonOfGive->IsInteractable());
    Step();
    EXPECT_LT(Cook()->gameObject()->transform.localScale.x, 0) << "the cook faces the customer, left";
    if (at(Stage::CookRunningToCustomer)) return;
    ASSERT_TRUE(StepUntil([&] { return Shown(t->TickOrder); }, 5));
    EXPECT_NEAR(Cook()->gameObject()->position().x, Cook()->pointOfDelivery, 0.11);
    EXPECT_FALSE(Shown(t->GiveButton));
    EXPECT_FALSE(Shown(t->taskTextTutorial->gameObject()));
    EXPECT_TRUE(Cook()->IsHandingOver());
    if (at(Stage::HandOverFirstWait)) return;
    ASSERT_TRUE(StepUntil([&] { return !Shown(t->objPatience); }, 1)) << "half a second later";
    EXPECT_FALSE(Shown(t->objPlate)) << "the smoke cleared the tutorial tray";
    EXPECT_FALSE(Shown(t->objRice));
    EXPECT_FALSE(Shown(t->objRoastChicken));
    if (at(Stage::HandOverSecondWait)) return;
    ASSERT_TRUE(StepUntil([&] { return t->moveCustomer && !t->activeCustomer; }, 1.5f));
    if (at(Stage::CustomerWalkingOut)) return;
    ASSERT_TRUE(StepUntil([&] { return !t->moveCustomer; }, 2));
    EXPECT_FALSE(Shown(t->customer->gameObject()));
    EXPECT_FALSE(Shown(M()->finalOrders->gameObject()));
    Confirm(t->page1, 9);
    ASSERT_TRUE(StepUntil([&] { return OpenPage() == t->page7; }, 3));
    if (at(Stage::ClosingPages)) return;
    Confirm(t->page7, 10);
    Confirm(t->page8, 11);
    ASSERT_TRUE(StepUntil([&] { return OpenPage() == t->page1; }, 3));
    if (at(Stage::LastPage)) return;
    EXPECT_FALSE(Played()) << "saved only at the end";
    Confirm(t->page1, 12);
  }

  // The shift as the tutorial leaves it: its start screen, its cook and stations, nothing of the
  // tutorial left, the flag saved.
  void ExpectCleanStartScreen() {
    ASSERT_TRUE(StepUntil([this] { return StartScreenShown(); }, 2));
    StepSeconds(3);  // any delayed call of the tutorial would have run by now
    EXPECT_TRUE(Played());
    EXPECT_EQ(Totorial::instance, nullptr);
    EXPECT_EQ(M()->tutorial, nullptr);
    EXPECT_EQ(Find("Totorial"), nullptr);
    EXPECT_TRUE(StartScreenShown());
    EXPECT_TRUE(Shown(M()->player->gameObject()));
    EXPECT_TRUE(Shown(M()->tray->gameObject()));
    for (auto* g : {M()->itemManager->plate, M()->itemManager->rice, M()->itemManager->roastChicken})
      EXPECT_TRUE(Shown(g)) << g->name();
    EXPECT_FALSE(Shown(M()->finalOrders->gameObject())) << "no tutorial order left on the list";
    EXPECT_EQ(M()->finalOrders->order, nullptr);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(M()->IsTickShown(i));
    EXPECT_FALSE(M()->isPlaying);
    EXPECT_EQ(M()->customerManager->customer, nullptr);
    EXPECT_TRUE(errors_.empty()) << errors_.size() << " error lines, the first: " << errors_.front();
  }

  // The shift the tutorial hands over to can be played.
  void StartTheShift() {
    ASSERT_TRUE(Tap("Canvas/PanelStart/MainStart/Inner/StartButton"));
    ASSERT_TRUE(M()->isPlaying);
    ASSERT_TRUE(StepUntil(
        [this] {
          auto* c = M()->customerManager->customer;
          return c && c->arrive;
        },
        10));
    EXPECT_TRUE(Shown(M()->finalOrders->gameObject()));
  }
};

TEST_F(Tutorial, ANewPlayerIsWalkedThroughTheFirstShiftAndNeverAgain) {
  OpenMarket();
  EXPECT_FALSE(StartScreenShown()) << "the tutorial takes the shift's place";
  EXPECT_FALSE(Shown(M()->player->gameObject()));
  // The shift's basic stations stay hidden under the tutorial's, after the kitchen's own set-up too.
  StepSeconds(0.5f);
  for (auto* g : {M()->itemManager->plate, M()->itemManager->rice, M()->itemManager->roastChicken})
    EXPECT_FALSE(Shown(g)) << g->name();
  EXPECT_FALSE(Shown(M()->tray->gameObject()));
  EXPECT_TRUE(Shown(Tut()->plate));
  Walk(Stage::End);
  ExpectCleanStartScreen();
  StartTheShift();

  // The next visit goes straight to the start screen.
  Restart();
  errors_.clear();
  Boot("Market");
  ASSERT_TRUE(StepUntil([this] { return StartScreenShown(); }, 10));
  EXPECT_EQ(Totorial::instance, nullptr);
  EXPECT_EQ(Find("Totorial"), nullptr);
  EXPECT_EQ(M()->tutorial, nullptr);
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// Leaving at any step, by X or by the skip button, lands on a clean start screen with the flag
// saved; skipping during the hand-over leaves no delayed call of the tutorial behind.
TEST_F(Tutorial, SkippingAtAnyStepStartsTheRealShift) {
  for (int s = int(Stage::FirstPageTyping); s < int(Stage::End); ++s) {
    Stage stage = Stage(s);
    bool byKey = s % 2 == 0;
    SCOPED_TRACE(std::string(Name(stage)) + (byKey ? " (X)" : " (skip button)"));
    PlayerPrefs::DeleteAll();
    Restart();
    errors_.clear();
    OpenMarket();
    Walk(stage);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Tut()) << "still running at this step";
    if (byKey) {
      eng::Input::InjectKey("x", true);
      Step();
      eng::Input::InjectKey("x", false);
    } else {
      ASSERT_TRUE(Tap("Totorial/Canvas/Skip"));
    }
    ExpectCleanStartScreen();
    if (stage == Stage::HandOverFirstWait || stage == Stage::CustomerWalkingIn) StartTheShift();
  }
}

// The tutorial's cook and arrows, on the real scene at the plate task.
TEST_F(Tutorial, ArrowsFollowTheNextStationAndTheCookKeepsToItsButtons) {
  OpenMarket();
  Walk(Stage::PlateTask);
  Totorial* t = Tut();
  CameraController* cam = M()->camera;

  // Next station to the right of the view: right and down arrows, no left arrow; and the mirror.
  eng::Vec2 platePos = t->trPlate->position();
  t->trPlate->SetPosition({cam->gameObject()->position().x + cam->halfWidth + 2, platePos.y});
  Step();
  EXPECT_TRUE(Shown(t->rightArrow));
  EXPECT_TRUE(Shown(t->downArrow));
  EXPECT_FALSE(Shown(t->leftArrow));
  t->trPlate->SetPosition({cam->gameObject()->position().x - cam->halfWidth - 2, platePos.y});
  Step();
  EXPECT_FALSE(Shown(t->rightArrow));
  EXPECT_FALSE(Shown(t->downArrow));
  EXPECT_TRUE(Shown(t->leftArrow));
  t->trPlate->SetPosition(platePos);
  Step();
  EXPECT_FALSE(Shown(t->leftArrow));
  EXPECT_TRUE(Shown(t->downArrow));

  // Holding right while left is held does nothing; letting go of right keeps the walk left.
  TotorialPlayer* cook = Cook();
  float x0 = cook->gameObject()->position().x;
  cook->GotoLeft();
  cook->GoToRight();
  EXPECT_FALSE(cook->goToRight);
  cook->DonotMoveRight();
  EXPECT_TRUE(cook->goToLeft);
  StepSeconds(0.2f);
  EXPECT_LT(cook->gameObject()->position().x, x0 - 0.5f);
  EXPECT_LT(cook->gameObject()->transform.localScale.x, 0) << "facing left";
  cook->DonotMoveLeft();
  Step();

  // Held right up to the scenery's limit: the cook stops there and so does its walk animation.
  float limit = Environment::instance->limitRightPlayer;
  cook->gameObject()->SetPosition({limit - 2, cook->gameObject()->position().y});
  auto* walkRight = Find("Totorial/Canvas/ArrowPlayer/WalkRight");
  ASSERT_NE(walkRight, nullptr);
  auto p = eng::Automation::ScreenPointOf(walkRight);
  ASSERT_TRUE(p.has_value());
  eng::Input::InjectPointer(eng::PointerPhase::Down, p->x, p->y);
  StepSeconds(0.15f);
  EXPECT_TRUE(cook->an->GetBool("Move"));
  StepSeconds(1);
  float stoppedAt = cook->gameObject()->position().x;
  EXPECT_GE(stoppedAt, limit);
  EXPECT_LT(stoppedAt, limit + 0.25f);
  EXPECT_FALSE(cook->an->GetBool("Move"));
  StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(cook->gameObject()->position().x, stoppedAt);
  eng::Input::InjectPointer(eng::PointerPhase::Up, p->x, p->y);
  Step();
  EXPECT_FALSE(cook->goToRight);

  // The patience display grows while the cook is far from the counter.
  EXPECT_TRUE(t->anPatience->GetBool("Big"));
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// Autoplay on a fresh profile skips the tutorial with X and plays the shift.
TEST_F(Tutorial, AutoplaySkipsItOnAFreshProfile) {
  options_.autoplay = true;
  saffron::RegisterScenes(options_);
  Boot("Market");
  ASSERT_TRUE(StepUntil([this] { return M() && M()->isPlaying; }, 15));
  EXPECT_TRUE(Played());
  EXPECT_EQ(Find("Totorial"), nullptr);
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// ---- The page's typing, on a page of its own ----------------------------------------------

class TutorialPage : public testsupport::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    eng::SceneManager::Register("PageTest", [this](eng::Scene&) {
      eng::GameObject* canvas = eng::GameObject::Create("Canvas");
      canvas->AddComponent<eng::Canvas>();
      canvas->AddComponent<eng::RectTransform>()->Stretch();
      eng::GameObject* g = eng::GameObject::Create("Page", canvas);
      g->AddComponent<eng::RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {600, 200});
      page = g->AddComponent<TotorialPage>();
      eng::GameObject* t = eng::GameObject::Create("Text", g);
      t->AddComponent<eng::RectTransform>()->Stretch();
      page->txt = t->AddComponent<eng::Text>();
      page->obj_Ok = eng::GameObject::Create("Ok", g);
      page->TimeLeftForText = 0.05f;
    });
    eng::SceneManager::LoadSceneNow("PageTest");
    Step();
  }
  TotorialPage* page = nullptr;
  // Forty letters, the zero-width non-joiner included.
  const std::string kForty = "سلام دوست من! به آشپزخانه‌ی ما خوش آمدی.";
};

TEST_F(TutorialPage, FortyLettersAtAFiftiethOfASecondTypeOutInTwoSeconds) {
  ASSERT_EQ(TotorialPage::Length(kForty), 40);
  bool ended = false;
  page->Active(kForty, [&] { ended = true; });
  EXPECT_FLOAT_EQ(page->timeText, 2.0f);
  EXPECT_FALSE(page->obj_Ok->activeSelf());
  Step(30);  // one second: half the text
  EXPECT_EQ(page->LengthShowText, 20);
  EXPECT_EQ(page->txt->text, TotorialPage::Shaped(kForty, 20));
  Step(29);
  EXPECT_EQ(page->LengthShowText, 39);
  Step();  // two seconds
  EXPECT_EQ(page->LengthShowText, 40);
  EXPECT_EQ(page->txt->text, TotorialPage::Shaped(kForty, 40));
  Step(2);
  EXPECT_TRUE(page->obj_Ok->activeSelf());
  // Confirming closes the page and runs its continuation once.
  page->DeActive();
  EXPECT_TRUE(ended);
  EXPECT_FALSE(page->gameObject()->activeSelf());
  EXPECT_TRUE(page->txt->text.empty());
}

TEST_F(TutorialPage, ATapShowsTheWholeTextAndTheOkNextFrame) {
  page->Active(kForty, nullptr);
  Step(10);
  ASSERT_LT(page->LengthShowText, 40);
  eng::Input::InjectPointer(eng::PointerPhase::Down, 100, 100);
  Step();
  EXPECT_EQ(page->LengthShowText, 40);
  EXPECT_EQ(page->txt->text, TotorialPage::Shaped(kForty, 40));
  EXPECT_FALSE(page->obj_Ok->activeSelf());
  Step();
  EXPECT_TRUE(page->obj_Ok->activeSelf());
  eng::Input::InjectPointer(eng::PointerPhase::Up, 100, 100);
  Step();
}

// The authored pages: fourteen texts and four task lines, each shaped into joined lines that
// read top to bottom. A line mark written next to a digit or a full stop would carry it onto the
// neighbouring line (both are number-like to the shaper), so the content never does that.
TEST_F(Tutorial, TheAuthoredTextsShapeIntoCleanLines) {
  OpenMarket();
  Totorial* t = Tut();
  ASSERT_EQ(t->texts.size(), 14u);
  ASSERT_EQ(t->taskTextTutorial->taskText.size(), 4u);
  std::vector<std::string> all = t->texts;
  for (auto& s : t->taskTextTutorial->taskText) all.push_back(s);
  for (const std::string& s : all) {
    SCOPED_TRACE(s);
    ASSERT_FALSE(s.empty());
    std::u32string cps;
    eng::utf8::Decode(s, cps);
    for (size_t i = 0; i < cps.size(); ++i) {
      if (cps[i] != U'$') continue;
      EXPECT_TRUE(i > 0 && !saffron::PersianChar::isNumber(cps[i - 1])) << "before line mark " << i;
      EXPECT_TRUE(i + 1 < cps.size() && !saffron::PersianChar::isNumber(cps[i + 1])) << "after line mark " << i;
    }
    std::string shown = TotorialPage::Shaped(s, TotorialPage::Length(s));
    size_t lines = 1 + std::count(shown.begin(), shown.end(), '\n');
    EXPECT_EQ(lines, 1 + size_t(std::count(s.begin(), s.end(), '$')));
    EXPECT_EQ(shown.find('$'), std::string::npos);
    // Joined letters: presentation forms, not the bare logical letters.
    EXPECT_EQ(shown.find("\xD8\xA8"), std::string::npos) << "a bare beh left unshaped";
  }
}

}  // namespace
