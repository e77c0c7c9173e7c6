// The city's purchase page, its saved purchases, Javad and Farid's levels and the crew's tiers, in
// the real street.
#include <gtest/gtest.h>

#include "city_fixture.h"
#include "core/MainManager.h"
#include "economy/CoinSystem.h"
#include "economy/CurrencyShop.h"
#include "economy/OfflineWorker.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "narrative/ConversationSystem.h"
#include "narrative/EventManager.h"
#include "narrative/PersianChar.h"
#include "narrative/StoryData.h"
#include "platform/Preferences.h"
#include "story/CityPurchases.h"
#include "story/Story_Farid.h"
#include "story/Story_Javad.h"
#include "story/Story_ShopPage.h"

using namespace citytest;
using State = Story_GamePlay::CharacterState;

namespace {

// The tests follow a sale from the page's texts to its lasting effects. A page is opened by a
// point, by ShowShop or by a character's offer; then Buy or Cancel is pressed, and the wallet,
// events, saved purchases and level flags are read back. These live in singletons shared by the
// steps of a test, so the wallet is set just before the step that depends on it. Restart ends the
// running game but keeps what was saved, so the street must be opened again and its components
// looked up anew. This first test covers only the price and title texts.
TEST(ShopPageText, PriceGetsSeparatorsAndTheTitleBreaksAtEachDollar) {
  struct Case {
    int price;
    const char* shown;
  } prices[] = {{1234567, "ﻪﻜﺳ 1,234,567 ﺎﺑ ﺪﯾﺮﺧ"}, {500, "ﻪﻜﺳ 500 ﺎﺑ ﺪﯾﺮﺧ"}, {0, "ﻪﻜﺳ 0 ﺎﺑ ﺪﯾﺮﺧ"}};
  // Separators start at a thousand, so 500 and 0 stay plain. The expected strings hold joined
  // letters in screen order, because that is the form PriceText returns.
  for (const Case& c : prices) EXPECT_EQ(Story_ShopPage::PriceText(c.price), c.shown) << c.price;
  // Each part is shaped on its own and then joined by a line break. Shaping puts letters in screen
  // order, so shaping the whole title at once would swap the two lines.
  EXPECT_EQ(Story_ShopPage::TitleText("یک جعبه گز$برای مادربزرگ"),
            saffron::PersianText("یک جعبه گز") + "\n" + saffron::PersianText("برای مادربزرگ"));
  EXPECT_EQ(Story_ShopPage::TitleText("گز").find('\n'), std::string::npos);
}

// The accessors ask for the current instance on each call instead of keeping pointers, so they
// still hold after a Restart has replaced the street.
class CityShop : public CityTest {
 protected:
  Story_ShopPage* Page() { return Game()->ShopPage.get(); }
  CoinSystem* Wallet() { return CoinSystem::Instance(); }
  GameEvents::EventManager* Events() { return GameEvents::EventManager::Instance(); }
  // Taps one of the page's buttons through the real input.
  void TapPage(const char* button) {
    eng::GameObject* b = Find(std::string("CityCanvas/ShopPage/Card/Inner/") + button);
    // A failed ASSERT leaves only this helper; the test that called it runs on.
    ASSERT_NE(b, nullptr) << button;
    Tap(b->Path());
  }
  InteractivePoint* BuyPoint(const std::string& name, int price) {
    auto* g = eng::GameObject::Create("BuyPoint", Find("City/Env0/Points"));
    g->transform.localPosition = {X(), -2.2f};
    auto* point = g->AddComponent<InteractivePoint>();
    InteractivePoint::Job job;
    job.Type = InteractivePoint::JobType::Buy;
    // The fields are filled by position, so a field added or moved in BuyItem changes what these
    // values mean. The dollar sign gives the title its second line.
    job.Item = {name, "draw:GazBox", "جعبهٔ گز$برای مادربزرگ", price, "", "", nullptr};
    // The job raises the same event that a saved purchase raises on the next start, so the story
    // reacts alike to both.
    job.EndTrigger = CityPurchases::EventName(name);
    job.ReachCheckPoint = true;
    point->Jobs = {job};
    return point;
  }
  void SkipConversation() {
    auto* convo = Conversation::ConversationSystem::Instance();
    // The talk is awaited before it is skipped, as it need not be playing yet when the offer is
    // clicked. Once it has ended, the caller can expect the shop page.
    ASSERT_TRUE(StepUntil([&] { return convo->IsPlaying; }, 5));
    convo->Skip();
    ASSERT_TRUE(StepUntil([&] { return !convo->IsPlaying; }, 5));
  }
};

// Cancel, too few coins, then a double tap on buy: charged once, recorded once, checkpoint once.
TEST_F(CityShop, APurchaseIsPaidOnceOrNotAtAll) {
  OpenCity();
  StoryData* story = StoryData::Instance();
  // Kept from before the purchase, since it serves twice: for the later advance by one and for the
  // place stored with the purchase.
  const int checkpoint = story->CurrentCheckPoint();
  InteractivePoint* point = BuyPoint("TestGaz", 500);
  Wallet()->SetCoin(1000);

  Game()->SetCurrentZone(point, false);
  ASSERT_TRUE(Page()->IsShowing());
  EXPECT_EQ(Page()->_textPrice->text, Story_ShopPage::PriceText(500));
  EXPECT_NE(Page()->_textTitle->text.find('\n'), std::string::npos);
  EXPECT_EQ(Game()->CurrentChracterState, State::Freeze);
  TapPage("Cancel");
  EXPECT_FALSE(Page()->IsShowing());
  EXPECT_EQ(Wallet()->Coin(), 1000);
  EXPECT_FALSE(Events()->IsExistEvent("Buy_TestGaz"));
  EXPECT_EQ(story->CurrentCheckPoint(), checkpoint) << "a cancelled purchase reaches nothing";
  EXPECT_TRUE(CityPurchases::Read().empty());
  EXPECT_EQ(Game()->CurrentChracterState, State::Free);

  // 200 coins against a price of 500: the refused attempt must take nothing and must not count as
  // an answer to the job.
  Wallet()->SetCoin(200);
  Game()->SetCurrentZone(point, false);
  TapPage("Buy");
  StepSeconds(0.5f);
  EXPECT_TRUE(Page()->IsShowing()) << "too few coins: the page waits";
  ASSERT_NE(CurrencyShop::Instance(), nullptr);
  EXPECT_TRUE(CurrencyShop::Instance()->IsOpen()) << "and the wallet's shop opens";
  EXPECT_EQ(CurrencyShop::Instance()->CurrentTab(), CurrencyShop::Tab::Coin);
  EXPECT_EQ(Wallet()->Coin(), 200);
  EXPECT_FALSE(Events()->IsExistEvent("Buy_TestGaz")) << "the caller has no answer yet";
  CurrencyShop::Instance()->OnCloseClick();
  Step();

  // The point is not started again here. The page stayed open through the refused attempt, so this
  // tap completes the same request.
  Wallet()->SetCoin(1000);
  TapPage("Buy");
  // The handler is called directly because the first tap may already have hidden the button. A
  // second charge would leave 0 coins instead of 500.
  Page()->OnBuyClick();  // a second tap on the same page
  StepSeconds(0.5f);
  EXPECT_FALSE(Page()->IsShowing());
  EXPECT_EQ(Wallet()->Coin(), 500);
  EXPECT_TRUE(Events()->IsExistEvent("Buy_TestGaz"));
  EXPECT_EQ(story->CurrentCheckPoint(), checkpoint + 1);
  // The entry holds the checkpoint at which the item was bought, not the one reached by buying it.
  EXPECT_EQ(CityPurchases::Read(), (std::vector<CityPurchases::Entry>{{"TestGaz", 0, checkpoint}}));
  EXPECT_EQ(Game()->CurrentChracterState, State::Free);
}

// Paid, then the game stops before the story moves on: the next start raises the item's event
// again and never asks for the coins twice; another episode does not see it.
TEST_F(CityShop, APaidItemSurvivesARestartWithoutASecondCharge) {
  OpenCity(0, 1);
  Wallet()->SetCoin(1000);
  InteractivePoint::BuyItem item{"TestGaz", "draw:GazBox", "گز", 300, "", "", nullptr};
  int answers = 0;
  // No point or job is involved, so the payment is saved while the story stays where it was. The
  // counter adds only paid answers; a cancel would add 0.
  Game()->ShowShop(item, [&](bool paid) { answers += paid; });
  TapPage("Buy");
  ASSERT_EQ(answers, 1);
  ASSERT_EQ(Wallet()->Coin(), 700);

  Restart();
  OpenCity(0, 1);
  // No job has run since the restart, so this event can only come from the saved purchase.
  EXPECT_TRUE(Events()->IsExistEvent("Buy_TestGaz"));
  Game()->ShowShop(item, [&](bool paid) { answers += paid; });
  EXPECT_EQ(answers, 2) << "owned: answered at once";
  EXPECT_FALSE(Page()->IsShowing());
  EXPECT_EQ(Wallet()->Coin(), 700);

  // The item was bought at episode 0, checkpoint 1. The first pair is an earlier checkpoint of the
  // same episode and the second is another episode; neither may see the event.
  for (auto [episode, checkpoint] : {std::pair{0, 0}, std::pair{1, 1}}) {
    Restart();
    OpenCity(episode, checkpoint);
    EXPECT_FALSE(Events()->IsExistEvent("Buy_TestGaz")) << "before the purchase's place: " << episode << ":" << checkpoint;
  }
}

TEST_F(CityShop, SavedPurchasesReadBackOnlyWhatCouldHaveBeenWritten) {
  using E = CityPurchases::Entry;
  struct Case {
    const char* saved;
    std::vector<E> read;
    bool error;
  } cases[] = {
      {"", {}, false},
      {"Sweets@0.3;Javad_2@1.0", {{"Sweets", 0, 3}, {"Javad_2", 1, 0}}, false},
      {"Bad Name@0.1;Ok@1.2", {{"Ok", 1, 2}}, true},
      {"X@5000.2", {{"X", 999, 2}}, true},
      {"A@0.1;B@0.2;A@0.4", {{"B", 0, 2}, {"A", 0, 4}}, false},
      {"garbage;;@;A@-1.2;A@1.x", {{"A", 0, 2}}, true},
  };
  for (const Case& c : cases) {
    UserData::SetString(CityPurchases::kKey, c.saved);
    errors_.clear();
    EXPECT_EQ(CityPurchases::Read(), c.read) << c.saved;
    EXPECT_EQ(!errors_.empty(), c.error) << c.saved;
  }
  // A semicolon inside a name would split the entry on reading, so such a name is refused when it
  // is added.
  EXPECT_FALSE(CityPurchases::Add("no;separators", 0, 0));
}

TEST_F(CityShop, JavadsLevelsFollowTheFlagsAndOffersOnlyTheNextOne) {
  OpenCity();
  auto* javad = Find("City/Env0/Javad")->GetComponent<Story_Javad>();
  ASSERT_NE(javad, nullptr);
  // Returns the index of the single active look, -1 when none is active and 99 when several are,
  // so one comparison also proves that the looks never overlap.
  auto shown = [&] {
    int n = -1;
    for (size_t i = 0; i < javad->Javads.size(); ++i)
      if (javad->Javads[i]->activeSelf()) n = n == -1 ? int(i) : 99;
    return n;
  };
  EXPECT_EQ(shown(), -1) << "nobody before the start event";
  MainManager* flags = MainManager::Instance();
  // The gap must not be jumped: the level counts up only through flags set in a row, so look 0 is
  // expected although flag 2 is set.
  flags->SetJavadBuyDone(2, true);  // level 2 without level 1
  Events()->AddEvent(javad->StartEvent, false);
  EXPECT_EQ(shown(), 0);
  EXPECT_TRUE(flags->GetJavadBuyDone(0)) << "meeting him grants level 0";
  // The stray flag is taken back, or buying level 1 would close the gap and the expected look
  // would no longer be 1.
  flags->SetJavadBuyDone(2, false);

  javad->OnBuyJavad3Click();  // level 2 is not offered at level 0
  Step();
  EXPECT_FALSE(Page()->IsShowing());
  // A refused click must not leave him busy, as the real offer follows next.
  EXPECT_FALSE(javad->IsBusy());

  Wallet()->SetCoin(2000);
  // The handler names count from one while the looks and flags count from zero: this one sells
  // index 1.
  javad->OnBuyJavad2Click();
  SkipConversation();
  ASSERT_TRUE(Page()->IsShowing());
  EXPECT_EQ(Page()->_price, javad->Javad2Item.CoinPrice);
  TapPage("Buy");
  EXPECT_EQ(shown(), 1) << "the new look at once";
  EXPECT_EQ(Wallet()->Coin(), 2000 - javad->Javad2Item.CoinPrice);
  StepSeconds(0.3f);
  EXPECT_EQ(Game()->CurrentChracterState, State::Free);

  javad->OnBuyJavad2Click();  // already level 1
  Step();
  EXPECT_FALSE(Page()->IsShowing());

  Restart();
  OpenCity();
  // The old pointer belonged to the street that the restart took down, so he is looked up again.
  javad = Find("City/Env0/Javad")->GetComponent<Story_Javad>();
  // The event only makes him appear; which look he has comes from the saved flags.
  Events()->AddEvent(javad->StartEvent, false);
  EXPECT_EQ(shown(), 1) << "the level survives a restart";
  EXPECT_FALSE(javad->Javads[0]->activeInHierarchy()) << "level 1's offer went with level 0's look";
}

// A bought level pays its tip when the street opens straight after a shift, and only then.
TEST_F(CityShop, JavadsDeliveriesPayATipAfterEachShift) {
  platform::PlayerPrefs::SetInt("IsTutorialPlayed", 1);
  platform::PlayerPrefs::SetInt("IsShowIntro", 1);  // the opening seen: the menu opens the street itself
  OpenCity(0, 2);  // the story has met Javad by now
  MainManager::Instance()->SetJavadBuyDone(1, true);
  // Goes to the given scene first and then enters the street through PlayStory. The scene it comes
  // from is the only difference between the two calls below.
  auto reopen = [this](SceneEnum from) {
    Scenes::Load(from, false);
    ASSERT_TRUE(StepUntil([from] { return Scenes::CurrentScene() == from; }, 10));
    StepSeconds(1);
    MainManager::Instance()->PlayStory();
    ASSERT_TRUE(StepUntil([] { return Story_GamePlay::Instance() && Scenes::CurrentScene() == SceneEnum::Story_City; }));
    StepSeconds(1);
    Places()->SetEnv(0);  // wherever the checkpoint starts, Javad is in the street
    StepSeconds(0.5f);
  };
  // Both checks below measure from this amount, so the second one also shows that the first tip
  // was not paid again.
  const int before = Wallet()->Coin();
  reopen(SceneEnum::Market);
  auto* javad = Find("City/Env0/Javad")->GetComponent<Story_Javad>();
  ASSERT_NE(javad, nullptr);
  const int tip = javad->ShiftTips[1];
  // A tip of zero would make the wallet check pass without any payment.
  ASSERT_GT(tip, 0);
  EXPECT_EQ(Wallet()->Coin(), before + tip);
  EXPECT_TRUE(Find("CityCanvas/JavadTip")) << "he says so";
  reopen(SceneEnum::Menu);
  EXPECT_EQ(Wallet()->Coin(), before + tip) << "no shift, no tip";
}

// Farid thanks the player after his first level; a cancelled offer changes nothing.
TEST_F(CityShop, FaridThanksAfterHisKioskAndACancelKeepsHisCart) {
  OpenCity();
  auto* farid = Find("City/Env0/Farid")->GetComponent<Story_Farid>();
  ASSERT_NE(farid, nullptr);
  Events()->AddEvent(farid->StartEvent, false);
  ASSERT_TRUE(farid->Javads[0]->activeSelf());
  // Exactly the price: having just enough must be accepted, and the wallet ends at 0.
  Wallet()->SetCoin(farid->Farid2Item.CoinPrice);
  farid->OnBuyJavad2Click();
  SkipConversation();
  TapPage("Cancel");
  EXPECT_TRUE(farid->Javads[0]->activeSelf());
  EXPECT_FALSE(MainManager::Instance()->GetFaridBuyDone(1));
  // Lets the cancelled offer finish and release him before the same offer is clicked again.
  StepSeconds(0.3f);
  farid->OnBuyJavad2Click();
  SkipConversation();
  TapPage("Buy");
  EXPECT_TRUE(farid->Javads[1]->activeSelf());
  EXPECT_EQ(Wallet()->Coin(), 0);
  auto* convo = Conversation::ConversationSystem::Instance();
  EXPECT_TRUE(StepUntil([&] { return convo->IsPlaying; }, 3)) << "his thanks";
}

// The story's gift is drawn by the page (a box of gaz), whatever icon its point names.
TEST_F(CityShop, TheGiftForGrandmaShowsTheBoxOfGaz) {
  OpenCity();
  Game()->ShowShop({"Sweets", "emoji:🎁", "گز", 300, "", "", nullptr}, [](bool) {});
  ASSERT_TRUE(Page()->IsShowing());
  EXPECT_TRUE(Find("CityCanvas/ShopPage/Card/Inner/IconArt/GazBox") != nullptr);
  EXPECT_FALSE(Page()->_iconImage->gameObject()->activeSelf());
  TapPage("Cancel");
  // The same page is used again, so the drawn box has to be removed and the plain icon switched
  // back on for an ordinary item.
  Game()->ShowShop({"Tea", "emoji:🍵", "چای", 10, "", "", nullptr}, [](bool) {});
  EXPECT_TRUE(Page()->_iconImage->gameObject()->activeSelf());
  EXPECT_EQ(Find("CityCanvas/ShopPage/Card/Inner/IconArt"), nullptr) << "no drawn picture for it";
}

TEST_F(CityShop, TheCrewsNextTierIsSoldOnThePage) {
  OpenCity();
  auto* hire = Find("City/Env0/Crew/CrewHire")->GetComponent<Story_CrewHire>();
  ASSERT_NE(hire, nullptr);
  OfflineWorker* worker = OfflineWorker::Instance();
  ASSERT_EQ(worker->WorkerIndex(), 0);
  const auto& tiers = OfflineWorkerDB::Instance().Tiers;
  // The extra 100 coins make the rest easy to check: exactly 100 must remain after one tier is
  // paid for.
  Wallet()->SetCoin(tiers[1].Price + 100);
  hire->Hire();
  ASSERT_TRUE(Page()->IsShowing());
  EXPECT_EQ(Page()->_price, tiers[1].Price);
  TapPage("Buy");
  EXPECT_EQ(worker->WorkerIndex(), 1);
  EXPECT_EQ(Wallet()->Coin(), 100);
  // The offer is worked out from the current tier at each call, so the same button now asks the
  // price of tier 2.
  hire->Hire();
  EXPECT_EQ(Page()->_price, tiers[2].Price) << "then the next one";
  TapPage("Cancel");
  EXPECT_EQ(worker->WorkerIndex(), 1);
  // A gift that raises the crew to the top leaves nothing to sell.
  worker->GrantTier(int(tiers.size()) - 1);
  EXPECT_FALSE(hire->Point->activeSelf());
}

}  // namespace
