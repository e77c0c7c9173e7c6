// The device clock's day count and the automation lines that move the clock and script adverts.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include "platform/Ads.h"
#include "platform/Clock.h"

namespace {

class ClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = getenv("TZ");
    savedTz_ = tz ? tz : "";
    hadTz_ = tz != nullptr;
    setenv("TZ", "IRST-3:30", 1);  // +03:30 (POSIX form, needs no zone files): a day not starting at UTC midnight
    tzset();
  }
  void TearDown() override {
    if (hadTz_)
      setenv("TZ", savedTz_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
    platform::DeviceClock::Reset();
    platform::SetAdProvider(nullptr);
  }
  std::string savedTz_;
  bool hadTz_ = false;
};

// Whole local days since 1970: the new year is the next day, not day 1 again; the day turns at
// local midnight.
TEST_F(ClockTest, DaysCountAcrossTheYearInLocalTime) {
  struct Case {
    double utc;
    int32_t day;
  } cases[] = {
      {1798718400.0, 20818},          // 2026-12-31 12:00 UTC, 15:30 in Tehran
      {1798718400.0 + 43200, 20819},  // 2027-01-01 00:00 UTC, 03:30 in Tehran: a new year
      {1798749000.0 - 1, 20818},      // 2026-12-31 23:59:59 in Tehran (20:29:59 UTC)
      {1798749000.0, 20819},          // 2027-01-01 00:00 in Tehran
  };
  for (const Case& c : cases) EXPECT_EQ(platform::DeviceClock::DayOf(c.utc), c.day) << c.utc;
  platform::DeviceClock::SetFixed(1798718400.0);
  EXPECT_EQ(platform::DeviceClock::Today(), 20818);
  EXPECT_EQ(platform::RunClockCommand({"days", "1"}), "");
  EXPECT_EQ(platform::DeviceClock::Today(), 20819);
  EXPECT_EQ(platform::RunClockCommand({"advance", "-86400"}), "");
  EXPECT_EQ(platform::DeviceClock::Today(), 20818);
  for (auto bad : std::vector<std::vector<std::string>>{{}, {"days"}, {"days", "x"}, {"weeks", "1"}, {"days", "nan"}})
    EXPECT_NE(platform::RunClockCommand(bad), "");
  EXPECT_EQ(platform::DeviceClock::Today(), 20818) << "a bad line moves nothing";
}

// The scripted provider: a prepared advert loads after its delay, a show ends with the scripted
// outcome at a later tick, and the "ad" lines set it.
TEST_F(ClockTest, TheScriptedProviderFollowsItsScript) {
  auto* s = static_cast<platform::ScriptedAdProvider*>(
      platform::SetAdProvider(std::make_unique<platform::ScriptedAdProvider>()));
  std::vector<std::string> heard;
  platform::AdListener l;
  l.onRewardedLoaded = [&](const std::string& p) { heard.push_back("loaded " + p); };
  l.onRewardedClosed = [&](const std::string& p, bool r) {
    heard.push_back(std::string(r ? "rewarded " : "closed ") + p);
  };
  l.onError = [&](const std::string& p, const std::string&) { heard.push_back("error " + p); };
  s->AddListener(l);
  EXPECT_EQ(platform::RunAdCommand({"load", "2"}), "");
  EXPECT_EQ(platform::RunAdCommand({"next", "cancelled"}), "");
  EXPECT_NE(platform::RunAdCommand({"next", "maybe"}), "");
  EXPECT_NE(platform::RunAdCommand({"load", "-1"}), "");
  s->PrepareRewarded("r");
  s->Tick(1);
  EXPECT_FALSE(s->IsLoaded("r"));
  s->Tick(1.5);
  EXPECT_TRUE(s->IsLoaded("r"));
  s->Show("r");
  EXPECT_EQ(heard.size(), 1u) << "nothing is answered inside the call";
  s->Tick(0);
  s->Show("r");  // shown once: a second show without a new prepare is an error
  s->Tick(0);
  EXPECT_EQ(heard, (std::vector<std::string>{"loaded r", "closed r", "error r"}));
  EXPECT_EQ(platform::RunAdCommand({"fill", "off"}), "");
  s->PrepareRewarded("r");
  s->Tick(3);
  EXPECT_EQ(heard.back(), "error r");
}

}  // namespace
