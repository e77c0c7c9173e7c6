// The offline worker: what an absence pays, the stamp across runs and clock moves, trusted time,
// and tiers.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <limits>

#include "core/UserData.h"
#include "economy/OfflineWorker.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "platform/Clock.h"
#include "support/EngineFixture.h"
#include "support/TempStore.h"

namespace {

constexpr double kT0 = 1798718400.0;  // 2026-12-31 12:00 UTC

TEST(OfflineWorkerEarnings, MinutesRatesAndCaps) {
  struct Case {
    int64_t minutes;
    int perHour, cap, coins;
  } cases[] = {
      {5, 120, 2000, 5},       // under ten minutes pays half
      {10, 120, 2000, 20},     // from ten minutes the full rate
      {180, 120, 2000, 360},   // three hours
      {2880, 120, 2000, 2000}, // two days, capped
      {9, 60, 600, 4},         // 4.5: a half goes to the even neighbour
      {3, 60, 600, 2},         // 1.5 goes up to 2
      {1, 60, 600, 0},         // 0.5 goes down to 0
      {10, 60, 600, 10},
      {11, 90, 600, 16},       // 16.5
      {13, 90, 600, 20},       // 19.5
      {0, 120, 2000, 0},
      {-30, 120, 2000, 0},     // never pay for negative minutes
      {std::numeric_limits<int64_t>::max(), 480, 11520, 11520},  // no overflow on absurd absences
      {60, 0, 2000, 0},
      {60, 120, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(OfflineWorker::Earnings(c.minutes, c.perHour, c.cap), c.coins)
        << c.minutes << " min at " << c.perHour << "/h, cap " << c.cap;
}

TEST(OfflineWorkerClock, LocalMinutesSinceYearOne) {
  const char* tz = getenv("TZ");
  std::string saved = tz ? tz : "";
  setenv("TZ", "IRST-3:30", 1);
  tzset();
  EXPECT_EQ(platform::LocalMinutesSinceYearOne(0), 719162LL * 1440 + 210);  // 03:30 local on 1970-01-01
  EXPECT_EQ(platform::LocalMinutesSinceYearOne(59), 719162LL * 1440 + 210);
  EXPECT_EQ(platform::LocalMinutesSinceYearOne(60), 719162LL * 1440 + 211);
  if (tz)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

// A Core-like scene with the worker alone, over two tiers, the device clock stopped at kT0.
class OfflineWorkerTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    store_.Open("worker");
    platform::DeviceClock::SetFixed(kT0);
    eng::SceneManager::Register("Core", [this](eng::Scene&) {
      auto* root = eng::GameObject::Create("Core");
      worker_ = eng::GameObject::Create("OfflineWorker", root)->AddComponent<OfflineWorker>();
      worker_->InComeInHour = {120, 240};
      worker_->MaxInCome = {2000, 4800};
      worker_->SaveTimeStep = 120;
      if (beforeFirstFrame_) beforeFirstFrame_(worker_);
    });
  }
  void TearDown() override {
    EngineTest::TearDown();
    platform::DeviceClock::Reset();
    platform::PlayClock::SetFixed(std::nullopt);
    OfflineWorker::TrustedNow = nullptr;
    store_.Close();
  }
  OfflineWorker* Run() {
    eng::SceneManager::LoadSceneNow("Core");
    Step();
    return worker_;
  }
  // The game closed, `minutes` pass on the device clock, and it starts again.
  OfflineWorker* RunAfter(double minutes) {
    eng::Engine::Shutdown();
    store_.Reopen();
    platform::DeviceClock::Advance(minutes * 60);
    eng::Engine::Init({.headless = true});
    return Run();
  }
  int32_t NowStamp() const { return int32_t(platform::LocalMinutesSinceYearOne(platform::DeviceClock::Now())); }

  testsupport::TempStore store_;
  OfflineWorker* worker_ = nullptr;
  std::function<void(OfflineWorker*)> beforeFirstFrame_;
};

TEST_F(OfflineWorkerTest, FirstRunEarnsNothingThenAbsenceGrowsFromTheOldStamp) {
  OfflineWorker* w = Run();
  EXPECT_EQ(w->Coin(), 0);
  EXPECT_FALSE(w->IsCoinAvailble());
  EXPECT_EQ(w->LastTimeInGame(), NowStamp()) << "the first run sets the stamp";
  const int32_t firstStamp = w->LastTimeInGame();

  w = RunAfter(180);
  EXPECT_EQ(w->Coin(), 360);
  EXPECT_EQ(w->LastTimeInGame(), firstStamp) << "waiting earnings keep the stamp";

  // Not collected: a day later the earnings have grown from the same stamp, up to the cap.
  w = RunAfter(24 * 60);
  EXPECT_EQ(w->Coin(), 2000);
  EXPECT_EQ(w->LastTimeInGame(), firstStamp);

  // Collected, then started again at once: nothing (or half a minute's pay).
  w->ResetCoin();
  EXPECT_EQ(w->Coin(), 0);
  w = RunAfter(0);
  EXPECT_EQ(w->Coin(), 0);
}

TEST_F(OfflineWorkerTest, TheStampFollowsPlayOnlyWhileNothingWaits) {
  platform::PlayClock::SetFixed(0);
  OfflineWorker* w = Run();
  const int32_t stamp = w->LastTimeInGame();
  platform::DeviceClock::Advance(100);
  platform::PlayClock::SetFixed(100);
  Step();
  EXPECT_EQ(w->LastTimeInGame(), stamp) << "not before SaveTimeStep seconds of play";
  platform::DeviceClock::Advance(30);
  platform::PlayClock::SetFixed(130);
  Step();
  EXPECT_EQ(w->LastTimeInGame(), NowStamp());

  // With earnings waiting the stamp stays, however long the game runs.
  w = RunAfter(60);
  ASSERT_EQ(w->Coin(), 120);
  const int32_t waiting = w->LastTimeInGame();
  platform::DeviceClock::Advance(3600);
  platform::PlayClock::SetFixed(3600);
  Step();
  EXPECT_EQ(w->LastTimeInGame(), waiting);
}

TEST_F(OfflineWorkerTest, AClockEarlierThanTheStampPaysNothingAndRestamps) {
  Run();
  OfflineWorker* w = RunAfter(-3 * 24 * 60);  // set three days back
  EXPECT_EQ(w->Coin(), 0);
  EXPECT_EQ(w->LastTimeInGame(), NowStamp()) << "restamped at once";
  // Put right again: the three days it was set back are not paid as absence.
  w = RunAfter(3 * 24 * 60 + 30);
  EXPECT_EQ(w->Coin(), 2000) << "measured from the restamp";
  w->ResetCoin();
  w = RunAfter(30);
  EXPECT_EQ(w->Coin(), 60);
}

TEST_F(OfflineWorkerTest, TrustedTimeCanOnlyLowerTheOffer) {
  Run();
  // Away 30 minutes, but the device clock was pushed two days ahead.
  OfflineWorker* w = RunAfter(30 + 2 * 24 * 60);
  EXPECT_EQ(w->Coin(), 2000);
  int changes = 0;
  eng::Connection c = w->OnChanged.Connect([&] { ++changes; });
  const double trueNow = platform::DeviceClock::Now() - 2 * 24 * 3600;
  w->OnTrustedTime(trueNow);
  EXPECT_EQ(w->Coin(), 60);
  EXPECT_EQ(changes, 1);
  w->OnTrustedTime(trueNow + 3 * 3600);  // a later answer that would give more
  EXPECT_EQ(w->Coin(), 60);

  // Collected: the stamp is on trusted time now; the clock still two days ahead next run pays the
  // real absence once trusted time answers again.
  w->OnTrustedTime(trueNow);
  w->ResetCoin();
  OfflineWorker::TrustedNow = [] { return std::optional<double>(platform::DeviceClock::Now() - 2 * 24 * 3600); };
  w = RunAfter(60);
  EXPECT_EQ(w->Coin(), 120);
}

TEST_F(OfflineWorkerTest, TrustedTimeEarlierThanTheStampClearsTheOffer) {
  Run();
  OfflineWorker* w = RunAfter(3 * 60);
  ASSERT_EQ(w->Coin(), 360);
  w->OnTrustedTime(platform::DeviceClock::Now() - 4 * 3600);
  EXPECT_EQ(w->Coin(), 0);
  EXPECT_EQ(w->LastTimeInGame(), int32_t(platform::LocalMinutesSinceYearOne(platform::DeviceClock::Now() - 4 * 3600)));
}

// A phone resumes the game instead of starting it: hours in the background pay like an absence;
// a short switch away, or earnings already waiting, change nothing.
TEST_F(OfflineWorkerTest, HoursInTheBackgroundPayLikeAnAbsence) {
  OfflineWorker* w = Run();
  platform::DeviceClock::Advance(60);
  w->OnApplicationFocus(true);
  EXPECT_EQ(w->Coin(), 0) << "a minute away is play";
  platform::DeviceClock::Advance(3 * 3600);
  w->OnApplicationFocus(false);
  EXPECT_EQ(w->Coin(), 0);
  w->OnApplicationFocus(true);
  EXPECT_EQ(w->Coin(), 362);
  platform::DeviceClock::Advance(3600);
  w->OnApplicationFocus(true);
  EXPECT_EQ(w->Coin(), 362) << "waiting earnings are not reckoned twice";
}

TEST_F(OfflineWorkerTest, TiersAreClampedAndNeverLowered) {
  Run();
  UserData::SetInt(OfflineWorker::kTierKey, 7);
  eng::Log::ResetErrorCount();
  EXPECT_EQ(worker_->WorkerIndex(), 1) << "a stored tier outside the tables";
  EXPECT_GT(eng::Log::ErrorCount(), 0);
  EXPECT_EQ(worker_->GetInComeInHour(), 240);
  UserData::SetInt(OfflineWorker::kTierKey, -3);
  EXPECT_EQ(worker_->WorkerIndex(), 0);
  const int32_t stamp0 = worker_->LastTimeInGame();
  UserData::SetInt(OfflineWorker::kStampKey, -50);
  EXPECT_EQ(worker_->LastTimeInGame(), 0);
  UserData::SetInt(OfflineWorker::kStampKey, stamp0);

  UserData::SetInt(OfflineWorker::kTierKey, 0);
  OfflineWorker* w = RunAfter(180);
  ASSERT_EQ(w->Coin(), 360);
  const int32_t stamp = w->LastTimeInGame();
  EXPECT_TRUE(w->GrantTier(1));
  EXPECT_EQ(w->WorkerIndex(), 1);
  EXPECT_EQ(w->Coin(), 360) << "earnings waiting at the change are kept";
  EXPECT_EQ(w->LastTimeInGame(), stamp);
  EXPECT_FALSE(w->GrantTier(0)) << "a gift of tier 0 does not lower tier 1";
  w->OnSuccesfullBuy(0);
  EXPECT_EQ(w->WorkerIndex(), 1);
  EXPECT_FALSE(w->GrantTier(2));
  EXPECT_EQ(w->WorkerIndex(), 1);
}

TEST_F(OfflineWorkerTest, AGrantBeforeTheFirstFrameKeepsTheAbsence) {
  Run();
  beforeFirstFrame_ = [](OfflineWorker* w) {
    // Awake has not run yet; a gift handled this early must not restamp.
    EXPECT_TRUE(w->GrantTier(1));
  };
  OfflineWorker* w = RunAfter(60);
  EXPECT_EQ(w->WorkerIndex(), 1);
  EXPECT_EQ(w->Coin(), 240);
}

#ifdef SAFFRON_DEV
TEST_F(OfflineWorkerTest, TheDevelopmentOffsetAddsMinutes) {
  Run();
  beforeFirstFrame_ = [](OfflineWorker* w) { w->fakeMinutes = 60; };
  OfflineWorker* w = RunAfter(0);
  EXPECT_EQ(w->Coin(), 120);
}
#endif

}  // namespace
