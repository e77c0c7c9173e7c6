// Twenty autoplayed shifts back to back, restarts included: every tally reaches the wallet exactly
// once and nothing logs an error. About 12 s under the sanitizers (SAFFRON_SOAK_SHIFTS overrides
// the count).
#include <gtest/gtest.h>

#include <cstdlib>
#include <numeric>

#include "app/SceneRegistry.h"
#include "core/MainManager.h"
#include "economy/CoinSystem.h"
#include "restaurant/Autoplay.h"
#include "restaurant/Coin.h"
#include "restaurant/Market.h"
#include "restaurant/ShiftScreen.h"
#include "support/GameFixture.h"

namespace {

class ShiftSoak : public testsupport::GameTest {};

TEST_F(ShiftSoak, AutoplayedShiftsPayEveryTallyOnce) {
  int shifts = 20;
  if (const char* n = std::getenv("SAFFRON_SOAK_SHIFTS")) shifts = std::max(1, std::atoi(n));
  std::vector<int> tallies;
  options_.autoplay = true;
  saffron::RegisterScenes(options_);
  Autoplay::ResetCounters();
  Boot("Market");
  ASSERT_TRUE(StepUntil([] { return CoinSystem::Instance() != nullptr; }, 5));
  const long start = CoinSystem::Instance()->Coin();
  bool overShown = false;
  for (int frame = 0; frame < shifts * 170 * 30 && int(tallies.size()) < shifts; ++frame) {
    Step();
    Market* m = Market::instance;
    bool shown = m && m->endGamePanel && m->endGamePanel->gameObject()->activeInHierarchy();
    if (shown && !overShown) tallies.push_back(m->coinManager->coinMarket->coin);
    overShown = shown;
  }
  StepSeconds(3);  // the last payout's coins land
  ASSERT_EQ(int(tallies.size()), shifts);
  EXPECT_GE(Autoplay::shiftsStarted, shifts);
  EXPECT_GE(Autoplay::deliveries, shifts * 3) << "the autoplayer serves customers";
  EXPECT_EQ(CoinSystem::Instance()->Coin(), start + std::accumulate(tallies.begin(), tallies.end(), 0L));
  EXPECT_TRUE(errors_.empty()) << errors_.size() << " error lines, the first: " << errors_.front();
}

}  // namespace
