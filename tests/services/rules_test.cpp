// The session's rules that stand apart from the wire: callbacks of overlapping connects, the gift
// flags, the version comparison and the update notice, the trusted time's cache, the bridge.
#include <gtest/gtest.h>

#include "services_fixture.h"

#include "core/MessageBox.h"
#include "core/MainManager.h"
#include "core/UserData.h"
#include "platform/Clock.h"
#include "engine/Engine.h"
#include "platform/AndroidNative.h"
#include "economy/Adverts.h"
#include "economy/OfflineWorker.h"
#include "services/AndroidBridge.h"
#include "services/ServicesTexts.h"

namespace {

using testsupport::OnlineGameTest;

// A backend whose answers the test hands out when it wants.
class HeldBackend : public platform::BackendClient {
 public:
  // Requests are only stored here. Nothing is answered until a test calls a stored callback
  // itself, which lets it hold a login in flight for as long as it needs.
  std::vector<platform::BackendCallback> logins, titleData, functions;
  std::vector<std::string> functionNames;
  void SetTitleId(const std::string&) override {}
  void LoginWithCustomId(const std::string&, bool, platform::BackendCallback done) override { logins.push_back(done); }
  void GetTitleData(platform::BackendCallback done) override { titleData.push_back(done); }
  void ExecuteCloudFunction(const std::string& name, const nlohmann::json&, platform::BackendCallback done) override {
    functionNames.push_back(name);
    functions.push_back(done);
  }
  // Stays false even after a test answers a login with success, so the Online state expected below
  // has to come from the callback's answer.
  bool IsLoggedIn() const override { return false; }
};

// Boots the game against the held backend and hands each test a session whose first login is still
// waiting for its answer.
class HeldSession : public OnlineGameTest {
 protected:
  void SetUp() override {
    OnlineGameTest::SetUp();
    // The hook, the title and the backend must all be in place before Boot, because booting starts
    // the first connect by itself. The fixed hook also keeps the result independent of the
    // machine's network.
    platform::Services::SetReachabilityHook([] { return true; });
    platform::PlayerPrefs::SetString("BackendTitleID", "saffron");  // no wait for the remote configuration
    auto b = std::make_unique<HeldBackend>();
    // Taken before the move, which gives ownership to the platform layer.
    backend_ = b.get();
    platform::SetBackend(std::move(b));
    Boot();
    // The tests index logins[0] straight away, so a fatal failure here keeps their bodies from
    // running on an empty vector.
    ASSERT_TRUE(StepUntilWall([&] { return !backend_->logins.empty(); }, 5));
  }
  // Not owned; valid only while this backend stays installed.
  HeldBackend* backend_ = nullptr;
};

TEST_F(HeldSession, AConnectWhileConnectingHearsHowTheAttemptEnds) {
  // The attempt in progress is the one Boot started; the two connects below have to join it.
  ASSERT_EQ(Session()->CurrentState, ServerSystem::State::Connecting);
  int ok = 0, failed = 0;
  Session()->Connect([&] { ++ok; }, [&](ServerSystem::Error) { ++failed; });
  Session()->Connect([&] { ++ok; }, [&](ServerSystem::Error) { ++failed; });
  EXPECT_EQ(backend_->logins.size(), 1u) << "no second attempt while one is in progress";
  platform::BackendAnswer a;
  a.ok = true;
  a.playerId = "P1";
  // Answering the single boot login runs both waiting success callbacks inside this call, so ok
  // goes from 0 to 2 without a Step.
  backend_->logins[0](a);
  EXPECT_EQ(ok, 2);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(Session()->CurrentState, ServerSystem::State::Online);
  // Online: a connect succeeds at once, with no traffic.
  Session()->Connect([&] { ++ok; }, {});
  EXPECT_EQ(ok, 3);
  EXPECT_EQ(backend_->logins.size(), 1u);
}

TEST_F(HeldSession, AFailedAttemptTellsEveryWaitingCaller) {
  std::vector<ServerSystem::Error> errors;
  // The success callback is left empty, which a caller interested only in failure may do.
  Session()->Connect({}, [&](ServerSystem::Error e) { errors.push_back(e); });
  platform::BackendAnswer refused;
  refused.error = "backend: unknown title";
  backend_->logins[0](refused);
  // The waiting caller gets the session's own error value, not the backend's text.
  EXPECT_EQ(errors, std::vector<ServerSystem::Error>{ServerSystem::Error::FailedToConnect});
  EXPECT_EQ(Session()->CurrentState, ServerSystem::State::Offline);
  EXPECT_TRUE(Session()->PlayerID.empty());
}

// The rows fit a reading of the leading digit: "10" sets Nowruz as "1" does. The numbered flags
// are one less than that digit, so "3" gives WantedShow2 and "12" gives WantedPoster0, while "5"
// gives no flag.
TEST(GiftFlags, ReadFromTitleData) {
  struct Row {
    std::map<std::string, std::string> data;
    std::vector<std::string> flags;
  };
  const Row rows[] = {
      {{{"Nowruz", "0"}}, {}},
      {{{"Nowruz", "1"}}, {"Nowruz"}},
      {{{"Nowruz", "10"}, {"DerbyGift", "1"}}, {"DerbyGift", "Nowruz"}},
      {{{"WantedShow", "3"}}, {"WantedShow2"}},
      {{{"WantedShow", "5"}}, {}},
      {{{"WantedPoster", "12"}, {"WantedShow", "2"}}, {"WantedPoster0", "WantedShow1"}},
      {{{"Other", "1"}}, {}},
  };
  // Vectors are compared in order, so DerbyGift has to come before Nowruz.
  for (const Row& r : rows) EXPECT_EQ(ServerSystem::GiftFlags(r.data), r.flags);
}

// Parts compare as numbers, so 1.10 is above 1.2 although it sorts lower as text. A version that
// is empty, has a non-digit or an empty part, or overflows never counts as newer.
TEST(ServerUpdateVersions, NewerWhenAnyPartIsHigherShorterPaddedWithZeros) {
  struct Row {
    const char* current;
    const char* server;
    bool newer;
  };
  const Row rows[] = {
      {"1.2", "1.10", true},
      {"1.10", "1.2", false},
      {"1.2.0", "1.3", true},
      {"2.0", "1.5", false},
      {"1.2", "1.2.1", true},
      {"1.2.1", "1.2", false},
      {"1.2", "1.2.0", false},
      {"1.2", "1.2", false},
      {"1.2", "", false},
      {"1.2", "1.x", false},
      {"", "1.0", false},
      {"1.2", "1..3", false},
      {"1.2", "99999999999999.0", false},
  };
  for (const Row& r : rows)
    EXPECT_EQ(ServerUpdate::NewIsHigher(r.current, r.server), r.newer) << r.current << " vs " << r.server;
}

TEST_F(OnlineGameTest, UpdateNoticeForcedOptionalOrNone) {
  // The recorder doubles as the remote configuration: tests write its map and the update check
  // reads it. It is installed before Boot so that startup already sees it.
  auto* remote = static_cast<platform::AnalyticsRecorder*>(
      platform::Analytics::SetBackend(std::make_unique<platform::AnalyticsRecorder>()));
  std::vector<std::string> opened;
  // Records addresses instead of opening them.
  platform::SetOpenURLHook([&](const std::string& u) { opened.push_back(u); });
  Boot();
  StepSeconds(2);
  struct Row {
    const char* installed;
    std::map<std::string, std::string> remote;
    enum { None, Optional, Forced } notice;
  };
  // In the third row 1.10 is above 1.2 but the forced 1.0 is not, so the notice is optional. In
  // the last, 1.3 is above 1.2.0 and forces the update. Order matters: the forced row requests a
  // quit, which the optional row expects not to see, and leaves the stored version that the
  // restart below relies on.
  const Row rows[] = {
      {"2.0", {{"ForceUV", "1.0"}, {"AvailableUV", "1.5"}}, Row::None},
      {"1.2", {{"AvailableUV", "1.3"}}, Row::None},  // an optional notice needs some ForceUV
      {"1.2", {{"ForceUV", "1.0"}, {"AvailableUV", "1.10"}, {"UpdateURL", "https://example.org/u"}}, Row::Optional},
      {"1.2.0", {{"ForceUV", "1.3"}, {"UpdateURL", " None "}}, Row::Forced},
  };
  for (const Row& r : rows) {
    ServerUpdate::SetInstalledVersion(r.installed);
    remote->remote = r.remote;
    Session()->CheckForUpdate();
    Step();
    MessageBox* box = MessageBox::Instance();
    EXPECT_EQ(box->IsShowing(), r.notice != Row::None) << r.installed;
    if (r.notice == Row::Optional) {
      EXPECT_TRUE(Find("Core/MessageBox/Dialog/Card/Yes") || box->IsShowing());
      // Accepting an optional update opens the configured address and leaves the game running.
      box->OnYesClick();
      EXPECT_EQ(opened.back(), "https://example.org/u");
      EXPECT_FALSE(eng::Engine::QuitRequested());
    } else if (r.notice == Row::Forced) {
      box->OnOkClick();
      ASSERT_FALSE(opened.empty());
      // " None " counts as no address despite its spaces, so the store's address is opened
      // instead.
      EXPECT_EQ(opened.back(), MainManager::Instance()->GetStoreURL());
      EXPECT_TRUE(eng::Engine::QuitRequested());
    }
  }
  // The forced version stays in force on the next start with no configuration at all.
  Restart();
  // A new recorder with an empty map, so the 1.3 read below can only come from what the earlier
  // run stored.
  remote = static_cast<platform::AnalyticsRecorder*>(
      platform::Analytics::SetBackend(std::make_unique<platform::AnalyticsRecorder>()));
  Boot();
  StepSeconds(2);
  EXPECT_EQ(ServerUpdate::LastForce(), "1.3");
  Session()->CheckForUpdate();
  EXPECT_TRUE(MessageBox::Instance()->IsShowing());
  MessageBox::Instance()->Deactive();
  // A hostile address from the configuration is never opened.
  ServerUpdate::SetInstalledVersion("1.0");
  remote->remote = {{"UpdateURL", "file:///etc/passwd"}};
  // The argument is the fallback, returned when the configured address is refused. Both the file
  // scheme and plain http are refused, while the https address above was accepted.
  EXPECT_EQ(ServerUpdate::UpdateUrl("bazaar://details?id=x"), "bazaar://details?id=x");
  remote->remote = {{"UpdateURL", "http://plain.example/"}};
  EXPECT_EQ(ServerUpdate::UpdateUrl("bazaar://details?id=x"), "bazaar://details?id=x");
  // The backend is global, so it is removed for later tests; remote must not be used after this.
  platform::Analytics::SetBackend(nullptr);
}

TEST_F(OnlineGameTest, TrustedTimeIsCachedForAnHourAndNeverTheDeviceClock) {
  ASSERT_TRUE(server_.Start());
  Boot();
  ServerTime* time = Find("Core/ServerSystem")->GetComponent<ServerTime>();
  // Stands in for the monotonic clock, in seconds, so the test can age the cache without waiting.
  double mono = 1000;
  time->monotonic = [&] { return mono; };
  // Before the session is online there is no trusted time: an error, not the device's clock.
  std::string error;
  time->GetTime([](int64_t) { ADD_FAILURE() << "trusted time before the session is online"; },
                [&](const std::string& e) { error = e; });
  Step();
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(time->TrustedNow());

  ASSERT_TRUE(StepUntilWall([&] { return IsOnline() && time->TrustedNow(); }));
  // Moves the server three days ahead of the device, so the two clocks can't be confused.
  ASSERT_TRUE(server_.Control({{"advanceDays", 3}, {"reset", true}}));
  time->hasTime = false;  // a fresh fetch against the moved server clock
  std::optional<int64_t> first, second;
  time->GetTime([&](int64_t t) { first = t; }, {});
  ASSERT_TRUE(StepUntilWall([&] { return first.has_value(); }, 5));
  const int64_t device = static_cast<int64_t>(platform::DeviceClock::Now() * 1000);
  // Three days are 259,200,000 ms; the minute of tolerance covers the request and rounding.
  EXPECT_NEAR(static_cast<double>(*first - device), 3 * 86400000.0, 60000.0) << "the server's clock, not the device's";
  mono += 600;                                  // ten minutes later: from the cache, advanced by the monotonic clock
  platform::DeviceClock::Advance(-86400 * 30);  // moving the device's date changes nothing
  time->GetTime([&](int64_t t) { second = t; }, {});
  StepUntilWall([&] { return second.has_value(); }, 2);
  // Put back before the assertion, which could otherwise leave the test with the device clock
  // still moved.
  platform::DeviceClock::Reset();
  ASSERT_TRUE(second);
  // Exact, since only the injected clock moved: 600 s times 1000.
  EXPECT_EQ(*second - *first, 600000);
  // One request since the reset: the first GetTime fetched, the second was answered from the
  // cache.
  EXPECT_EQ(server_.HitsOf("/_webservices/currenttime.php"), 1);
}

TEST_F(OnlineGameTest, TrustedTimeFallsBackToTheCloudFunction) {
  // Only the web service path is broken; the login still works, so the session gets online and can
  // ask the cloud function.
  ASSERT_TRUE(server_.Start({"--mode", "broken@/_webservices"}));
  Boot();
  ASSERT_TRUE(StepUntilWall([&] { return IsOnline() && Session()->MyServerTime->TrustedNow(); }));
  EXPECT_EQ(server_.HitsOf("/backend/cloud"), 1);
}

// The worker's clock and the daily advert count move onto the server's time once the session
// has it.
TEST_F(OnlineGameTest, TheWorkerAndTheAdvertDayTakeTheServersTime) {
  ASSERT_TRUE(server_.Start({"--days", "2"}));
  Boot();
  Step();
  OfflineWorker* worker = OfflineWorker::Instance();
  ASSERT_NE(worker, nullptr);
  // Read before the session has the server's time, so this is still the device's clock.
  const int32_t deviceMinutes = worker->GetNowTime_InMinutes();
  ASSERT_TRUE(StepUntilWall([&] { return Session()->MyServerTime->TrustedNow().has_value(); }));
  Step(2);
  // Two days are 2880 minutes; the tolerance absorbs the time spent waiting and rounding to
  // minutes.
  EXPECT_NEAR(worker->GetNowTime_InMinutes() - deviceMinutes, 2 * 1440, 2);
  ASSERT_NE(AdTiming::Instance(), nullptr);
  EXPECT_EQ(AdTiming::Instance()->Today(), ServerTime::IranDay(*Session()->MyServerTime->TrustedNow()));
  EXPECT_GE(AdTiming::Instance()->Today() - platform::DeviceClock::Today(), 1);  // two days on, whatever the zone
}

TEST(TrustedTimeParsing, BodiesAndFunctionResults) {
  // Zero is a valid time, distinct from the empty result that a bad body gives.
  EXPECT_EQ(ServerTime::ParseServiceBody("0"), 0);
  EXPECT_EQ(ServerTime::IranTimeString(0), "1970-01-01 03:30:00");
  // Surrounding whitespace is accepted, but the rest must be a plain whole number that fits 64
  // bits.
  EXPECT_EQ(ServerTime::ParseServiceBody(" 1735099200000\n"), 1735099200000LL);
  for (const char* bad : {"", "12a", "1.5", "--1", "99999999999999999999999", "0x10"}) {
    EXPECT_FALSE(ServerTime::ParseServiceBody(bad)) << bad;
  }
  // The function may send its value as text or as a JSON number; both give the same milliseconds.
  // Text such as "1e400", beyond a double's range, gives no time.
  EXPECT_EQ(ServerTime::ParseFunctionResult({{"messageValue", "1735099200000"}}), 1735099200000LL);
  EXPECT_EQ(ServerTime::ParseFunctionResult({{"messageValue", 1735099200000.0}}), 1735099200000LL);
  for (const auto& bad : {nlohmann::json{{"messageValue", "1e400"}}, nlohmann::json{{"messageValue", "x"}},
                          nlohmann::json{{"other", 1}}, nlohmann::json(nullptr)}) {
    EXPECT_FALSE(ServerTime::ParseFunctionResult(bad)) << bad.dump();
  }
  // Iran's day turns at 20:30 UTC.
  EXPECT_EQ(ServerTime::IranDay(20LL * 3600 * 1000 + 29 * 60000), 0);
  // Iran is 3:30 ahead of UTC: 20:29 is 23:59 there, still day 0, and 20:30 is midnight, the start
  // of day 1.
  EXPECT_EQ(ServerTime::IranDay(20LL * 3600 * 1000 + 30 * 60000), 1);
}

TEST_F(OnlineGameTest, AndroidBridgeRecordsItsCallsAndExistsOnce) {
  auto* plugin = new platform::RecordingNativePlugin();
  // The platform layer owns the plugin from here; the raw pointer is kept only to read the
  // recorded calls.
  platform::SetNativePlugin(std::unique_ptr<platform::NativePlugin>(plugin));
  Boot();
  Step();
  AndroidBridge* bridge = AndroidBridge::Instance();
  ASSERT_NE(bridge, nullptr);
  bridge->SetAlarm(7, "title", "body", 0);
  bridge->CancelAlarm(7);
  bridge->SendEmail("a@b", "s", "t");
  // Exactly three also shows that startup itself made no native call. It is fatal because the
  // lines below index the calls.
  ASSERT_EQ(plugin->calls.size(), 3u);
  EXPECT_EQ(plugin->calls[0].className, "com.qvx.nativecode.AndroidNative");
  EXPECT_EQ(plugin->calls[0].method, "SetAlarm");
  // Arguments are compared by type as well as value, hence the explicit int32_t and std::string.
  EXPECT_EQ(plugin->calls[0].args,
            (std::vector<platform::NativeArg>{int32_t{7}, std::string("title"), std::string("body"), int32_t{0}}));
  EXPECT_EQ(plugin->calls[1].method, "CancenlAlarm");
  EXPECT_EQ(plugin->calls[2].args.size(), 3u);
  // A second bridge (a later scene's) goes; the first keeps working.
  BuildAndroidBridge();
  // Gives the duplicate frames in which to remove itself before the instance is checked.
  Step(2);
  EXPECT_EQ(AndroidBridge::Instance(), bridge);
  bridge->ShowToast("x");
  EXPECT_EQ(plugin->calls.back().method, "ShowToast");
  // Releases the recorder, so plugin must not be read after this.
  platform::SetNativePlugin(nullptr);
}

}  // namespace
