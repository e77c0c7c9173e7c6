/*
 * Follows analytics events from the game's calls to their final form, and remote settings from a
 * file to the caller. EventCollector turns game terms into event fields and hands them to
 * Analytics, which passes them to the current backend and to an optional sink. The desktop backend
 * appends JSON lines to the data folder, while a recorder keeps events in memory for closer
 * checks. Backend and sink are global, so the fixture sets them up and clears them around each
 * test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "economy/EventCollector.h"
#include "platform/Analytics.h"
#include "platform/prefs_fixture.h"

using platform::Analytics;
using platform::AnalyticsEvent;

namespace {
// Gives an empty list when the file cannot be opened. A line that is not valid JSON throws and so
// fails the calling test.
std::vector<nlohmann::json> ReadLines(const std::string& path) {
  std::vector<nlohmann::json> out;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

class AnalyticsTest : public PrefsTest {
 protected:
  void SetUp() override {
    PrefsTest::SetUp();
    Analytics::SetBackend(nullptr);  // the desktop stand-in, writing into this test's folder
  }
  // The sink goes first because a test's lambda may refer to locals that are already gone, and the
  // backend is replaced before the base class tears down the store.
  void TearDown() override {
    Analytics::SetSink({});
    Analytics::SetBackend(nullptr);
    PrefsTest::TearDown();
  }
};
}  // namespace

TEST_F(AnalyticsTest, DesktopStandInWritesOneJsonLinePerEventInTheDataFolder) {
  std::vector<AnalyticsEvent> seen;
  Analytics::SetSink([&](const AnalyticsEvent& e) { seen.push_back(e); });
  EventCollector::AddCurrency(CurrencyType::Coin, EventCollector::ResourceItem::Reward, 250, "none");
  // 7 is cast past the known currencies. Of the six calls here it is the one that must leave no
  // line, which gives five lines and puts the ad request at index 1.
  EventCollector::AddCurrency(static_cast<CurrencyType>(7), EventCollector::ResourceItem::Reward, 1, "none");
  EventCollector::RequestForWatchAd("Tapsell", "free_coin", true);
  EventCollector::WatchedAd("Tapsell", "free_coin", true, AdShowResult::Showed);
  Analytics::AddProgressionEvent(platform::ProgressionStatus::Complete, "Market", "Shift");
  Analytics::AddDesignEvent("Tutorial:Skip", 2);

  auto lines = ReadLines(dir_ + "/analytics.jsonl");
  ASSERT_EQ(lines.size(), 5u) << "an unknown currency sends nothing";
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_EQ(lines[0]["event"], "resource");
  EXPECT_EQ(lines[0]["flow"], "Source");
  EXPECT_EQ(lines[0]["currency"], "Coin");
  EXPECT_EQ(lines[0]["amount"], 250);
  EXPECT_EQ(lines[0]["itemType"], "Reward");
  EXPECT_EQ(lines[0]["itemId"], "none");
  EXPECT_EQ(lines[1]["event"], "ad");
  EXPECT_EQ(lines[1]["action"], "Request");
  EXPECT_EQ(lines[1]["adType"], "RewardedVideo");
  EXPECT_EQ(lines[1]["adSdkName"], "Tapsell");
  EXPECT_EQ(lines[1]["adPlacement"], "free_coin");
  EXPECT_EQ(lines[2]["action"], "RewardReceived");
  EXPECT_EQ(lines[3]["event"], "progression");
  EXPECT_EQ(lines[3]["progression02"], "Shift");
  EXPECT_EQ(lines[4]["value"], 2);
}

TEST_F(AnalyticsTest, WatchedAdActionFollowsTheOutcome) {
  // The cast holds because the backend just installed is a recorder. The pointer is good only
  // until the backend is replaced, which TearDown does.
  auto* rec =
      static_cast<platform::AnalyticsRecorder*>(Analytics::SetBackend(std::make_unique<platform::AnalyticsRecorder>()));
  // The outcome alone decides the action and the reward flag alone decides the ad type: Failed and
  // CancelledByUser share FailedShow although their types differ.
  const struct {
    AdShowResult result;
    bool reward;
    const char* action;
    const char* type;
  } cases[] = {
      {AdShowResult::Failed, true, "FailedShow", "RewardedVideo"},
      {AdShowResult::CancelledByUser, false, "FailedShow", "Interstitial"},
      {AdShowResult::Showed, false, "RewardReceived", "Interstitial"},
      {AdShowResult::Installed, true, "RewardReceived", "RewardedVideo"},
      {AdShowResult::ReachLimit, true, "Undefined", "RewardedVideo"},
  };
  for (const auto& c : cases) {
    // Clearing first makes events[0] belong to this case.
    rec->events.clear();
    EventCollector::WatchedAd("net", "TvMan", c.reward, c.result);
    ASSERT_EQ(rec->events.size(), 1u);
    EXPECT_EQ(rec->events[0].fields["action"], c.action) << int(c.result);
    EXPECT_EQ(rec->events[0].fields["adType"], c.type) << int(c.result);
  }
}

TEST_F(AnalyticsTest, RemoteConfigReadsStringsFromTheDataFolderAndFallsBack) {
  EXPECT_EQ(Analytics::GetRemoteConfig("CServer", "fallback"), "fallback") << "no file";
  // The backend is set again before each change of the file, so a check does not depend on what an
  // earlier one read.
  Analytics::SetBackend(nullptr);
  std::ofstream(dir_ + "/remote_config.json") << R"({"CServer":"ABC12","ForceUV":"","n":5})";
  EXPECT_EQ(Analytics::GetRemoteConfig("CServer", "x"), "ABC12");
  EXPECT_EQ(Analytics::GetRemoteConfig("ForceUV", "x"), "") << "an empty remote value is a value";
  EXPECT_EQ(Analytics::GetRemoteConfig("n", "d"), "d") << "only strings count";

  Analytics::SetBackend(nullptr);
  // Opening the stream truncates the file, so the valid settings are gone and only the broken text
  // remains.
  std::ofstream(dir_ + "/remote_config.json") << "{broken";
  EXPECT_EQ(Analytics::GetRemoteConfig("CServer", "x"), "x");
  // One error for the whole test means the broken file is reported, while the absent file and the
  // number under n pass silently.
  ASSERT_EQ(errors_.size(), 1u);
}

TEST_F(AnalyticsTest, UnwritableFolderDropsTheEventWithOneErrorLine) {
  platform::Storage::Close();
  // Folders cannot be created under /proc, so the event file cannot be written.
  platform::Storage::Open("/proc/saffron-no-such-dir");
  // Errors from opening the store there are dropped, leaving only those of the event itself to be
  // counted.
  errors_.clear();
  EventCollector::AddCurrency(CurrencyType::Gem, EventCollector::ResourceItem::Reward, 1, "none");
  EXPECT_EQ(errors_.size(), 1u);
}
