/*
 * Times the coins that fly from a reward to the wallet and checks that the reward's callback runs
 * exactly once, however the flight goes. The fixture builds the visualiser beside the wallet, sets
 * round timings and slides the wallet in before a test begins. Tests then start a flight, step
 * frame by frame and compare the call times and the number of active coins with the schedule. Time
 * is counted in frames, so the order of stepping and checking matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/CoinSystem.h"
#include "economy/CoinVisualizer.h"
#include "economy/wallet_fixture.h"
#include "engine/Camera.h"
#include "engine/RectTransform.h"

namespace {

class CoinFlightTest : public WalletTest {
 protected:
  // The wallet is built first and the visualiser is added under the same root. viz_ is set here,
  // so it can be used only after LoadCore().
  void Build(eng::GameObject* root) override {
    WalletTest::Build(root);
    viz_ = BuildCoinVisualizer(root);
  }
  void SetUp() override {
    WalletTest::SetUp();
    LoadCore();
    ASSERT_NE(viz_, nullptr);
    // Coin n launches at n x 0.1 s and lands 0.5 s later: the first flies from 0.1 to 0.6 s, the
    // fifth from 0.5 to 1.0 s. The times in the tests follow from these two values.
    viz_->SpawnDelay = 0.1f;
    viz_->MoveDuration = 0.5f;
    wallet_->SetState(CoinSystem::VisibilityState::IsShowen);
    StepSeconds(1);  // the wallet slides in
  }
  // Worked out afresh on each call, so it follows the wallet when a test moves it.
  eng::Vec2 Target() const {
    eng::Rect r;
    EXPECT_TRUE(wallet_->CoinPos->ScreenRect(r));
    return r.Center();
  }
  int Flying() const {
    int n = 0;
    for (auto* c : viz_->Coins) n += c->MyGameObject->activeSelf();
    return n;
  }
  // Steps one frame at a time and notes the time of each call of the callback.
  void Fly(float seconds) {
    // Seconds become whole frames at thirty to the second, rounded to the nearest: 0.25 s is 7.5
    // and gives 8 frames.
    for (int i = 0; i < int(seconds * 30 + 0.5f); ++i) {
      // The clock moves on after the step, so a callback notes the time at which its frame began,
      // and one in the very first frame notes 0.
      Step();
      now_ += eng::Engine::kHeadlessStep;
    }
  }
  std::function<void()> Recorder() {
    return [this] { calls_.push_back(now_); };
  }

  CoinVisualizer* viz_ = nullptr;
  float now_ = 0;
  std::vector<float> calls_;
};

}  // namespace

TEST_F(CoinFlightTest, FiveCoinsPayOnceWhenTheFirstLands) {
  viz_->ShowCoinFromUI("reward", {640, 500}, wallet_->CoinPos, 5, Recorder());
  Fly(0.55f);
  EXPECT_TRUE(calls_.empty());
  EXPECT_EQ(Flying(), 5) << "the fifth coin launched at 0.5 s";
  Fly(0.1f);
  ASSERT_EQ(calls_.size(), 1u);
  // The tolerance is a little more than one frame of 1/30 s.
  EXPECT_NEAR(calls_[0], 0.6f, 0.04f);
  Fly(0.3f);
  EXPECT_GT(Flying(), 0);
  Fly(0.1f);
  EXPECT_EQ(Flying(), 0) << "the last coin lands at 1.0 s";
  EXPECT_EQ(calls_.size(), 1u);
  EXPECT_EQ(viz_->FlightsInProgress(), 0u);
}

TEST_F(CoinFlightTest, CoinsLandOnTheBoardEvenWhenItMoves) {
  viz_->ShowCoinFromUI("reward", {640, 500}, wallet_->CoinPos, 1, Recorder());
  Fly(0.35f);
  auto* coin = viz_->Coins[0];
  eng::Vec2 mid = coin->Position();
  // Screen y grows downwards, so a coin between its start at 500 and the wallet above has a y
  // between the two.
  EXPECT_GT(mid.y, Target().y) << "on its way up";
  EXPECT_LT(mid.y, 500);
  // The wallet moves while the coin is in the air, so a landing point fixed at launch would miss
  // by 200 across.
  wallet_->CoinPos->transform().localPosition += eng::Vec2(-200, 40);
  eng::Vec2 moved = Target();
  Fly(0.25f);
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_NEAR(coin->Position().x, moved.x, 0.5f);
  EXPECT_NEAR(coin->Position().y, moved.y, 0.5f);
}

TEST_F(CoinFlightTest, EveryFlightThatCannotFlyStillPaysOnce) {
  const struct {
    const char* name;
    int count;
    bool emptyPool;
    float paidBy;
  } cases[] = {
      {"empty pool", 5, true, 0.55f},
      {"count of zero", 0, false, 0},
      {"negative count", -3, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    calls_.clear();
    now_ = 0;
    // A copy of the pointers, put back at the end of the loop so that the next case has its coins
    // again.
    std::vector<CoinVisualizer_Coin*> pool = viz_->Coins;
    if (c.emptyPool) viz_->Coins.clear();
    viz_->ShowCoinFromUI("reward", {640, 500}, wallet_->CoinPos, c.count, Recorder());
    Fly(0.6f);
    ASSERT_EQ(calls_.size(), 1u);
    // With nothing to launch, a count of zero or less must pay in the call itself or in the first
    // frame, while an empty pool may take until 0.55 s.
    EXPECT_LE(calls_[0], c.paidBy + 0.01f);
    Fly(1);
    EXPECT_EQ(calls_.size(), 1u);
    viz_->Coins = pool;
  }
}

TEST_F(CoinFlightTest, ExhaustedPoolFliesFewerCoinsAndStillPaysOnce) {
  while (viz_->Coins.size() > 2) viz_->Coins.pop_back();
  viz_->ShowCoinFromUI("reward", {640, 500}, wallet_->CoinPos, 5, Recorder());
  // Three launch times have passed by now, but only two coins are left to take them.
  Fly(0.3f);
  EXPECT_EQ(Flying(), 2);
  Fly(1.5f);
  EXPECT_EQ(calls_.size(), 1u);
}

TEST_F(CoinFlightTest, SceneChangeMidFlightPaysAtOnceAndGroundsTheCoins) {
  int paid = 0;
  viz_->ShowCoinFromUI("reward", {640, 500}, wallet_->CoinPos, 5, [&] { ++paid; });
  Fly(0.25f);
  ASSERT_GT(Flying(), 0);
  eng::SceneManager::LoadScene("Other");
  Step();
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(Flying(), 0);
  // Two seconds outlast the full schedule of 1.0 s, so a leftover launch or landing would show.
  Fly(2);
  EXPECT_EQ(paid, 1) << "no later coin pays again";
  EXPECT_EQ(Flying(), 0) << "and no further coin launches";

  // The visualiser survives the change and flies again.
  viz_->ShowCoinFromUI("reward", {640, 500}, wallet_->CoinPos, 5, [&] { ++paid; });
  Fly(1.2f);
  EXPECT_EQ(paid, 2);
}

TEST_F(CoinFlightTest, SecondFlightUnderABusyIdKeepsItsOwnCallback) {
  std::vector<std::string> paid;
  viz_->ShowCoinFromUI("reward", {640, 500}, wallet_->CoinPos, 3, [&] { paid.push_back("first"); });
  Fly(0.1f);
  // The same id starts again 0.1 s later, while the first flight is still on its way. The first
  // coins land about 0.1 s apart, which fixes the order of the two payments.
  viz_->ShowCoinFromUI("reward", {100, 500}, wallet_->CoinPos, 3, [&] { paid.push_back("second"); });
  Fly(2);
  EXPECT_EQ(paid, (std::vector<std::string>{"first", "second"}));
}

TEST_F(CoinFlightTest, PausedGameStartsNoCoinUntilItResumes) {
  // At a time scale of 0 the launch delay does not run down, although frames are still stepped and
  // now_ still grows. The test therefore checks how many calls came, not when.
  eng::Time::timeScale = 0;
  viz_->ShowCoinFromUI("reward", {640, 500}, wallet_->CoinPos, 5, Recorder());
  Fly(2);
  EXPECT_EQ(Flying(), 0);
  EXPECT_TRUE(calls_.empty());
  eng::Time::timeScale = 1;
  Fly(0.65f);
  EXPECT_EQ(calls_.size(), 1u);
}

TEST_F(CoinFlightTest, RewardFromAWorldPointPaysIntoTheWalletWhenTheFirstCoinLands) {
  auto* camObj = eng::GameObject::Create("Camera");
  camObj->AddComponent<eng::Camera>();
  camObj->SetPosition({2, 0});  // world (0, 0) is then left of the screen's centre
  viz_->ShowCoin("reward", {0, 0}, wallet_->GetWorldCoinPos(), 5, [] { CoinSystem::Instance()->AddCoin(340, false); });
  // The first coin has launched by now, so its start position is set and can be compared with the
  // projected world point.
  Fly(0.1f);
  eng::Vec2 start = eng::Camera::Main()->WorldToScreen({0, 0});
  EXPECT_LT(start.x, 640);
  EXPECT_NEAR(viz_->Coins[0]->_startPos.x, start.x, 0.01f);
  EXPECT_NEAR(viz_->Coins[0]->_startPos.y, start.y, 0.01f);
  // This brings the flight to about 0.5 s, before the first landing at 0.6 s, so the wallet still
  // holds its 1000. The next 0.15 s passes the landing and adds the 340.
  Fly(0.4f);
  EXPECT_EQ(wallet_->Coin(), 1000);
  Fly(0.15f);
  EXPECT_EQ(wallet_->Coin(), 1340);
  // Five coins make one payment and therefore one resource event.
  EXPECT_EQ(ResourceEvents(), 1u);
}
