/*
 * Checks the wallet's stored balances, its board texts and count-ups, the floating change labels,
 * the shop requests and the analytics events. Tests start with LoadCore, which builds the wallet
 * on a fresh store, so sums begin at 1000 coins and 0 gems. A change is stored at once, while a
 * visible wallet in a running game lets the board text catch up over one second; hidden or paused,
 * the text jumps straight to the new value. The wallet starts hidden, so tests of the animation or
 * the labels must call SetState(IsShowen) first, then step frames to move time on.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

#include "core/MathHelper.h"
#include "core/UserData.h"
#include "economy/CoinSystem.h"
#include "economy/wallet_fixture.h"
#include "engine/Log.h"

using State = CoinSystem::VisibilityState;

namespace {
// The largest balance the wallet can hold; incomes stop here instead of wrapping to a negative
// number.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
std::string MathHelperText(int v) { return saffron::MathHelper::GetStringWithComma(v); }
}  // namespace

TEST_F(WalletTest, FreshProfileReadsThousandCoinsAndNoGems) {
  CoinSystem* w = LoadCore();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(CoinSystem::Instance(), w);
  EXPECT_EQ(w->Coin(), 1000);
  EXPECT_EQ(w->Gem(), 0);
  EXPECT_EQ(w->BoardText(0), "1,000");
  EXPECT_EQ(w->BoardText(1), "0");
  EXPECT_EQ(w->CurrentState(), State::IsHidden) << "the scene report shows it";
}

TEST_F(WalletTest, SpendingExactlyTheBalanceSucceedsAndOneMoreFailsWithoutChange) {
  CoinSystem* w = LoadCore();
  w->SetState(State::IsShowen);
  std::vector<bool> results;
  auto record = [&](bool ok) { results.push_back(ok); };

  w->UseCoin(1000, false, record);
  EXPECT_EQ(w->Coin(), 0);
  w->UseCoin(1, true, record);
  EXPECT_EQ(w->Coin(), 0);
  w->AddGem(3);
  w->UseGem(4, false, record);
  EXPECT_EQ(w->Gem(), 3);
  w->UseGem(3, false, record);
  EXPECT_EQ(w->Gem(), 0);
  // In call order: 1000 of 1000 is paid, 1 of 0 is refused, 4 of 3 is refused and 3 of 3 is paid.
  EXPECT_EQ(results, (std::vector<bool>{true, false, false, true}));
  StepSeconds(1.5f);
  EXPECT_EQ(w->BoardText(0), "0");
}

TEST_F(WalletTest, FailedSpendOpensTheShopOnlyWhenAskedAndAfterTheResult) {
  CoinSystem* w = LoadCore();
  std::vector<std::string> order;
  CoinSystem::ShowShopTab = [&](CurrencyType tab) {
    order.push_back(tab == CurrencyType::Coin ? "shop:Coin" : "shop:Gem");
  };
  w->UseCoin(5000, true, [&](bool ok) { order.push_back(ok ? "true" : "false"); });
  w->UseCoin(5000, false, [&](bool ok) { order.push_back(ok ? "true" : "false"); });
  // A null callback is allowed, and the refusal still asks for the gem tab.
  w->UseGem(1, true, nullptr);
  EXPECT_EQ(order, (std::vector<std::string>{"false", "shop:Coin", "false", "shop:Gem"}));
  EXPECT_EQ(w->Coin(), 1000);

  // With no shop window the request is only logged.
  CoinSystem::ShowShopTab = nullptr;
  std::vector<std::string> lines;
  eng::Log::SetSink([&](eng::LogLevel, const std::string& l) { lines.push_back(l); });
  w->UseCoin(5000, true, nullptr);
  // The sink writes into a local vector, so it is removed before the ASSERT, which could leave the
  // test early and keep a sink pointing at a dead object.
  eng::Log::SetSink({});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Coin tab"), std::string::npos);
}

TEST_F(WalletTest, SecondIncomeDuringACountUpReplacesItAndTheLabelShowsTheSum) {
  CoinSystem* w = LoadCore();
  w->SetState(State::IsShowen);
  w->AddCoin(500, false);
  ASSERT_EQ(w->Lerps.size(), 1u);
  // The count-up is linear and lasts one second, so half a second shows 1000 + 500 / 2 = 1250.
  StepSeconds(0.5f);  // halfway: 1000 -> 1500
  EXPECT_EQ(w->BoardText(0), "1,250");

  w->AddCoin(100, false);
  ASSERT_EQ(w->Lerps.size(), 1u) << "the second count-up replaces the first";
  EXPECT_EQ(w->Lerps[0].lerpStart, 1500) << "it counts from the balance before the second income";
  EXPECT_EQ(w->Lerps[0].lerpTarget, 1600);
  Step();
  EXPECT_EQ(w->Coin(), 1600);
  // A frame is 1/30 s, so the text stands at 1500 + 100 / 30, cut to 1503. Continuing from the
  // displayed 1,250 would show a smaller number.
  EXPECT_EQ(w->BoardText(0), "1,503") << "one frame into the new count-up, not back at 1,250";

  ASSERT_NE(w->AN_AC, nullptr);
  // The label still on screen is reused and adds up both incomes, 500 + 100, although the count-up
  // itself was replaced.
  EXPECT_EQ(w->AN_AC->ShownText(), "+600");
  EXPECT_EQ(w->AN_AC->ShownColor(), eng::Color(0, 1, 0, 1));
  StepSeconds(1.0f);
  EXPECT_EQ(w->BoardText(0), "1,600");
  EXPECT_TRUE(w->Lerps.empty());
}

TEST_F(WalletTest, IncomesAndSpendsUseSeparateLabels) {
  CoinSystem* w = LoadCore();
  w->SetState(State::IsShowen);
  w->AddCoin(50, false);
  // Opens the spend label at 0, so the next spend has a live label to add to.
  w->UseCoin(0, false, nullptr);
  w->UseCoin(20, false, nullptr);
  ASSERT_NE(w->AN_AC, nullptr);
  ASSERT_NE(w->AN_UC, nullptr);
  EXPECT_NE(w->AN_AC, w->AN_UC);
  EXPECT_EQ(w->AN_AC->ShownText(), "+50");
  EXPECT_EQ(w->AN_UC->ShownText(), "-20") << "a spend of 0 shows 0, and the next adds to it";
  EXPECT_EQ(w->AN_UC->ShownColor(), eng::Color(1, 0, 0, 1));
  // Long enough for both labels to finish. The slots must go back to null, or the income of 7
  // below would be added to the old 50.
  StepSeconds(3);
  EXPECT_EQ(w->AN_AC, nullptr) << "a finished label frees its slot";
  EXPECT_EQ(w->AN_UC, nullptr);
  w->AddCoin(7, false);
  ASSERT_NE(w->AN_AC, nullptr);
  EXPECT_EQ(w->AN_AC->ShownText(), "+7") << "a new label starts from zero";
}

TEST_F(WalletTest, SpendOfZeroSucceedsWithARedZeroLabel) {
  CoinSystem* w = LoadCore();
  w->SetState(State::IsShowen);
  std::optional<bool> r;
  w->UseCoin(0, false, [&](bool ok) { r = ok; });
  EXPECT_EQ(r, true);
  EXPECT_EQ(w->Coin(), 1000);
  ASSERT_NE(w->AN_UC, nullptr);
  // Zero carries no minus sign; only the red colour marks it as a spend.
  EXPECT_EQ(w->AN_UC->ShownText(), "0");
  EXPECT_EQ(w->AN_UC->ShownColor(), eng::Color(1, 0, 0, 1));
}

TEST_F(WalletTest, NoFreeLabelStillStoresAndCountsUp) {
  CoinSystem* w = LoadCore();
  w->SetState(State::IsShowen);
  // An active label object counts as taken, so switching them all on leaves none to hand out. The
  // income must then go through without a label.
  for (auto* label : w->AddNumbers) label->MyGameObject->SetActive(true);
  w->AddCoin(10, false);
  EXPECT_EQ(w->AN_AC, nullptr);
  EXPECT_EQ(w->Coin(), 1010);
  StepSeconds(1.1f);
  EXPECT_EQ(w->BoardText(0), "1,010");
}

TEST_F(WalletTest, PausedGameShowsTheNewValueAtOnce) {
  CoinSystem* w = LoadCore();
  w->SetState(State::IsShowen);
  eng::Time::timeScale = 0;
  w->AddCoin(250, false);
  EXPECT_TRUE(w->Lerps.empty());
  EXPECT_EQ(w->BoardText(0), "1,250");
  ASSERT_NE(w->AN_AC, nullptr) << "the label still shows";
  StepSeconds(3);
  EXPECT_EQ(w->AN_AC, nullptr) << "and ends in real time while paused";
}

// Starts a count-up of 500, interrupts it after 0.3 s and adds 100 in a state where the text is
// set at once. If the old count-up were left running it would write before + 500 over the right
// value, before + 600. The second case goes on from the first one's balance, which is why the
// expected text is built from before: 1600, then 2200.
TEST_F(WalletTest, ChangeShownAtOnceIsNotOverwrittenByAnEarlierCountUp) {
  CoinSystem* w = LoadCore();
  const struct {
    const char* how;
    bool pause;
  } cases[] = {{"hidden", false}, {"paused", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    w->SetState(State::IsShowen);
    eng::Time::timeScale = 1;
    int32_t before = w->Coin();
    w->AddCoin(500, false);
    StepSeconds(0.3f);
    if (c.pause)
      eng::Time::timeScale = 0;
    else
      w->SetState(State::IsHidden);
    w->AddCoin(100, false);
    StepSeconds(1.5f);
    EXPECT_EQ(w->BoardText(0), MathHelperText(before + 600));
  }
}

TEST_F(WalletTest, CountUpRunsInRealTimeWhateverTheGameSpeed) {
  CoinSystem* w = LoadCore();
  w->SetState(State::IsShowen);
  eng::Time::timeScale = 0.25f;
  w->AddCoin(300, false);
  // Just over one real second finishes the count. Run on game time at a quarter speed it would
  // have covered about 0.26 s and shown roughly 1,079.
  StepSeconds(1.05f);
  EXPECT_EQ(w->BoardText(0), "1,300");
  // The ratio is the inverse of the time scale, 1 / 0.25, which cancels the slowdown.
  EXPECT_FLOAT_EQ(w->timeScaleRatio, 4.0f);
}

TEST_F(WalletTest, HiddenWalletSetsTheTextDirectly) {
  CoinSystem* w = LoadCore();
  ASSERT_FALSE(w->IsVisible());
  w->AddCoin(1234567 - 1000, false);
  EXPECT_TRUE(w->Lerps.empty());
  EXPECT_EQ(w->AN_AC, nullptr);
  EXPECT_EQ(w->BoardText(0), "1,234,567");
  w->UseCoin(567, false, nullptr);
  EXPECT_EQ(w->BoardText(0), "1,234,000");
  // Showing the wallet afterwards must not start a late count-up or bring back an older text.
  w->SetState(State::IsShowen);
  Step();
  EXPECT_EQ(w->BoardText(0), "1,234,000");
}

// The target width is the number of characters, commas included, times the letter size, held
// between the limits. With 20 per letter, "1,234,567" gives 9 x 20 = 180 and "100,000" gives 140;
// "5" would need 20 and is raised to 100, while the 13 characters of the largest balance would
// need 260 and are cut to 250.
TEST_F(WalletTest, BoardWidthFitsTheNumberWithinItsLimits) {
  CoinSystem* w = LoadCore();
  w->BoardMinSize = 100;
  w->BoardMaxSize = 250;
  w->EechLetterSize = 20;
  const struct {
    int32_t coins;
    float width;
  } cases[] = {{1234567, 180}, {5, 100}, {kMax, 250}, {1000, 100}, {100000, 140}};
  for (const auto& c : cases) {
    w->RefreshCoinText(c.coins);
    EXPECT_FLOAT_EQ(w->coinBoardTargetX, c.width) << c.coins;
  }
  // The loop's last case left the target at 140, so the wide number is set again before the easing
  // is measured.
  w->RefreshCoinText(1234567);
  StepSeconds(3);
  EXPECT_NEAR(w->BoardWidth(0), 180, 1) << "the board eases to its target";
}

TEST_F(WalletTest, BalanceSurvivesARestart) {
  CoinSystem* w = LoadCore();
  w->AddCoin(4321, false);
  w->AddGem(12);
  w->UseCoin(21, false, nullptr);
  // The old wallet goes down with the engine, so w must be replaced by the one Restart returns.
  // The sum kept is 1000 + 4321 - 21 = 5300.
  w = Restart();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Coin(), 5300);
  EXPECT_EQ(w->Gem(), 12);
  EXPECT_EQ(w->BoardText(0), "5,300");
  EXPECT_EQ(w->BoardText(1), "12");
}

TEST_F(WalletTest, BalancesNeverWrapAndNegativeAmountsAreRefused) {
  CoinSystem* w = LoadCore();
  w->SetState(State::IsShowen);
  int errors = eng::Log::ErrorCount();

  w->AddCoin(kMax, false);  // a gift from outside the game
  EXPECT_EQ(w->Coin(), kMax);
  w->AddCoin(9999999, false);
  EXPECT_EQ(w->Coin(), kMax);
  w->AddGem(kMax);
  w->AddGem(kMax);
  EXPECT_EQ(w->Gem(), kMax);
  ASSERT_NE(w->AN_AC, nullptr);
  // The label shows what was credited, not what was asked for: the first income fits only
  // 2147483647 - 1000 = 2147482647, and the second adds nothing.
  EXPECT_EQ(w->AN_AC->ShownText(), "+2,147,482,647") << "the label never wraps either";

  std::optional<bool> r;
  w->AddCoin(-500, false);
  w->AddGem(-1);
  w->UseCoin(-500, true, [&](bool ok) { r = ok; });
  EXPECT_EQ(r, false);
  // The smallest int32 has no positive counterpart, so it must be refused as it stands and not
  // negated first.
  w->UseGem(std::numeric_limits<int32_t>::min(), false, nullptr);
  EXPECT_EQ(w->Coin(), kMax);
  EXPECT_EQ(w->Gem(), kMax);
  // One error for each of the four negative amounts. The count began before the oversized incomes,
  // so stopping at the maximum logs no error.
  EXPECT_EQ(eng::Log::ErrorCount() - errors, 4);

  // A balance stored negative (an edited save) reads as 0: nothing to spend, no debt either.
  w->SetCoin(-10);
  w->UseCoin(1, false, [&](bool ok) { r = ok; });
  EXPECT_EQ(r, false);
  w->AddCoin(15, false);
  // The income counts from 0, not from the stored -10, which would give 5.
  EXPECT_EQ(w->Coin(), 15);
}

// The three valid incomes cover a hidden wallet, a visible one and gems. The two paid spends, the
// refused one and the negative income must add no event, and the check on the full event list
// rules out events of other kinds too.
TEST_F(WalletTest, OneAnalyticsEventPerIncomeAndNonePerSpend) {
  CoinSystem* w = LoadCore();
  w->AddCoin(120, false);
  w->SetState(State::IsShowen);
  w->AddCoin(30, true);
  w->AddGem(2);
  w->UseCoin(100, false, nullptr);
  w->UseCoin(100000, true, nullptr);
  w->UseGem(1, false, nullptr);
  w->AddCoin(-3, false);
  auto events = recorder_->OfKind("resource");
  ASSERT_EQ(events.size(), 3u);
  ASSERT_EQ(recorder_->events.size(), 3u);
  const struct {
    const char* currency;
    double amount;
  } expected[] = {{"Coin", 120}, {"Coin", 30}, {"Gem", 2}};
  for (size_t i = 0; i < 3; ++i) {
    const auto& f = events[i].fields;
    EXPECT_EQ(f["flow"], "Source") << i;
    EXPECT_EQ(f["currency"], expected[i].currency) << i;
    EXPECT_EQ(f["amount"].get<double>(), expected[i].amount) << i;
    EXPECT_EQ(f["itemType"], "Reward") << i;
    EXPECT_EQ(f["itemId"], "none") << i;
  }
  // Leaves room for only 5 more coins, so the event for an income of 100 must report 5.
  w->SetCoin(kMax - 5);
  w->AddCoin(100, false);
  EXPECT_EQ(recorder_->events.back().fields["amount"].get<double>(), 5) << "what was really credited";
}

// A new wallet saves both balances, so a balance row deleted later is told apart from a new
// player: it still reads as the starting amount, but with an error line, once.
TEST_F(WalletTest, DeletedBalanceRowReadsTheStartingAmountWithAnErrorLine) {
  CoinSystem* w = LoadCore();
  // Moves the balance to 1782, so a read of the stored row can't be mistaken for the starting
  // 1000.
  w->AddCoin(782, true);
  int errors = eng::Log::ErrorCount();
  EXPECT_EQ(w->Coin(), 1782);
  EXPECT_EQ(eng::Log::ErrorCount(), errors) << "a present row is read silently";
  platform::SecurePrefs::DeleteKey("-Coin");
  EXPECT_EQ(w->Coin(), 1000);
  // The second read gives the same fallback but must stay silent; balances are read often, and the
  // error is wanted once.
  EXPECT_EQ(w->Coin(), 1000);
  EXPECT_EQ(eng::Log::ErrorCount() - errors, 1);
}
