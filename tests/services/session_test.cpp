// The backend session in the running game against saffron-services: every way the server can
// answer ends with the game settled, playing, with no coins minted and no file written.
#include <gtest/gtest.h>

#include "services_fixture.h"

#include "core/MessageBox.h"
#include "engine/Text.h"
#include "services/ServicesTexts.h"

namespace {

using testsupport::OnlineGameTest;

struct SessionCase {
  const char* name;
  std::vector<std::string> serverArgs;  // extra saffron-services arguments
  enum Address { Server, ClosedPort, UnknownHost } address = Server;
  bool online;  // how the boot connection ends
};

void PrintTo(const SessionCase& c, std::ostream* os) { *os << c.name; }

class SessionOutcome : public OnlineGameTest, public ::testing::WithParamInterface<SessionCase> {};

TEST_P(SessionOutcome, SettlesWithNothingMintedOrWritten) {
  const SessionCase& c = GetParam();
  ASSERT_TRUE(server_.Start(c.serverArgs));
  if (c.address == SessionCase::ClosedPort) {
    platform::Services::SetBaseUrl("https://127.0.0.1:" + std::to_string(testsupport::ClosedPort()));
  } else if (c.address == SessionCase::UnknownHost) {
    platform::Services::SetBaseUrl("https://no-such-host.invalid");
  }
  Boot();
  const int coins = Coins();
  ASSERT_TRUE(StepUntilWall([&] { return Session() && IsSettled() && eng::Time::time > 1.5f; }, 30)) << c.name;
  EXPECT_EQ(IsOnline(), c.online) << c.name;
  if (c.online) {
    EXPECT_EQ(Session()->PlayerID.size(), 16u);
    // Title data and the trusted time follow the login (or fail quietly).
    StepUntilWall([&] { return Session()->GiftUpdated && platform::Web::Pending() == 0; }, 5);
    // No case switches a gift on: a hostile "Nowruz" that is a list of ones is no "1".
    EXPECT_TRUE(Session()->Gifts.empty()) << c.name;
    EXPECT_LE(platform::Analytics::GetRemoteConfig("CServer").size(), platform::HttpBackend::kMaxValueLength);
  } else {
    EXPECT_TRUE(Session()->PlayerID.empty());
    EXPECT_TRUE(Session()->Gifts.empty());
  }
  // Whatever came back, the player can go on: no notice stands in the way, nothing was paid.
  StepSeconds(2);
  EXPECT_FALSE(MessageBox::Instance()->IsShowing()) << c.name;
  EXPECT_EQ(Coins(), coins);
  EXPECT_EQ(ServerUpdate::LastForce(), "");
  EXPECT_EQ(UnexpectedFiles(), std::set<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, SessionOutcome,
    ::testing::Values(SessionCase{"happy", {}, SessionCase::Server, true},
                      SessionCase{"closed_port", {}, SessionCase::ClosedPort, false},
                      SessionCase{"unknown_host", {}, SessionCase::UnknownHost, false},
                      SessionCase{"not_found", {"--mode", "404@/backend"}, SessionCase::Server, false},
                      SessionCase{"server_error", {"--mode", "500"}, SessionCase::Server, false},
                      SessionCase{"over_the_cap", {"--mode", "huge@/backend/login"}, SessionCase::Server, false},
                      SessionCase{"broken", {"--mode", "broken@/backend/login"}, SessionCase::Server, false},
                      SessionCase{"hostile_login", {"--mode", "hostile@/backend/login"}, SessionCase::Server, false},
                      // Logged in, then the worst title data, cloud answer and time a server can send.
                      SessionCase{"hostile_after_login",
                                  {"--mode", "hostile@/backend/titledata", "--mode", "hostile@/backend/cloud", "--mode",
                                   "hostile@/_webservices"},
                                  SessionCase::Server,
                                  true},
                      SessionCase{"broken_after_login",
                                  {"--mode", "broken@/backend/titledata", "--mode", "fuzz@/_webservices", "--mode",
                                   "broken@/backend/cloud"},
                                  SessionCase::Server,
                                  true}),
    [](const auto& info) { return std::string(info.param.name); });

// A server that takes the connection and never answers: start-up and play go on at full speed.
TEST_F(OnlineGameTest, AStalledServerNeverHoldsTheGame) {
  ASSERT_TRUE(server_.Start({"--mode", "stall"}));
  Boot();
  const auto start = std::chrono::steady_clock::now();
  StepSeconds(8);  // past the reachability wait and the remote-configuration wait
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(Session()->CurrentState, ServerSystem::State::Connecting);
  EXPECT_LT(wall, 5.0) << "eight seconds of play took " << wall << " s of wall time";
  EXPECT_EQ(Scenes::CurrentScene(), SceneEnum::Menu);
}

// Fuzzed answers, each seed a different damage: the session ends either way and nothing is paid.
TEST_F(OnlineGameTest, FuzzedAnswersNeverCrashOrPay) {
  ASSERT_TRUE(server_.Start({"--mode", "fuzz@/backend", "--set", "Nowruz=1", "--set", "ForceUV=9.9"}));
  Boot();
  const int coins = Coins();
  for (int round = 0; round < 12; ++round) {
    ASSERT_TRUE(StepUntilWall([&] { return IsSettled() && eng::Time::time > 1.5f; }, 20));
    if (IsOnline()) {
      Session()->CheckForGifts();
      StepUntilWall([&] { return platform::Web::Pending() == 0; }, 5);
      break;  // a lucky seed logged in whole: Online is final for the run
    }
    Session()->Connect({}, {});
  }
  StepSeconds(1);
  EXPECT_EQ(Coins(), coins);
  EXPECT_EQ(UnexpectedFiles(), std::set<std::string>{});
}

// The first login stores the title id; the next start logs in at once with the same account.
TEST_F(OnlineGameTest, TheSecondStartLogsInAtOnceAsTheSamePlayer) {
  ASSERT_TRUE(server_.Start());
  Boot();
  ASSERT_TRUE(StepUntilWall([&] { return IsOnline(); }));
  const float firstLogin = eng::Time::time;
  const std::string player = Session()->PlayerID;
  EXPECT_GE(firstLogin, 5.0f) << "the first start waits for the remote configuration";
  EXPECT_EQ(Session()->TitleID(), "saffron");

  Restart();
  Boot();
  ASSERT_TRUE(StepUntilWall([&] { return IsOnline(); }));
  // Frames keep stepping while the loopback answers, so a loaded machine adds engine time; the
  // point is that no 5 s wait for the remote configuration comes first.
  EXPECT_LT(eng::Time::time, 4.0f);
  EXPECT_EQ(Session()->PlayerID, player);
}

// Login shows the player id in the options; with the server gone the game plays on, and the
// connecting page says what went wrong until the server is back.
TEST_F(OnlineGameTest, PlayerIdInOptionsAndTheServerStoppedMidRun) {
  const std::string card = "MenuCanvas/Options/Card/";
  auto openOptions = [&] {
    Tap("MenuCanvas/Rooms/FirstRoom/Enter");
    StepSeconds(1);
    Tap("MenuCanvas/Rooms/SecondRoom/Options");
  };
  auto text = [&](const std::string& path) {
    auto* g = Find(path);
    auto* t = g ? g->GetComponent<eng::Text>() : nullptr;
    return t ? t->text : std::string("<none>");
  };
  ASSERT_TRUE(server_.Start({"--set", "Nowruz=1"}));
  Boot();
  ASSERT_TRUE(StepUntilWall([&] { return IsOnline() && Session()->GiftUpdated; }));
  EXPECT_EQ(Session()->Gifts, std::vector<std::string>{"Nowruz"});
  ASSERT_TRUE(StepUntilWall([&] { return Session()->MyServerTime->TrustedNow().has_value(); }, 5));
  openOptions();
  const std::string player = Session()->PlayerID;
  EXPECT_NE(text(card + "Version").find("saffronSFR" + player), std::string::npos) << text(card + "Version");
  EXPECT_EQ(Find(card + "Connect"), nullptr) << "online: nothing to connect";

  // The server goes away mid-run: a shift plays on, the trusted time stays what it was.
  server_.Halt();
  const int64_t trusted = *Session()->MyServerTime->TrustedNow();
  std::string timeError;
  Session()->MyServerTime->FetchUctTime([](int64_t) { ADD_FAILURE() << "a time from a stopped server"; },
                                        [&](const std::string& e) { timeError = e; });
  Scenes::Load(SceneEnum::Market, true);
  ASSERT_TRUE(StepUntilWall([&] { return !timeError.empty(); }, 15));
  StepSeconds(5);
  EXPECT_EQ(Scenes::CurrentScene(), SceneEnum::Market);
  EXPECT_GE(*Session()->MyServerTime->TrustedNow(), trusted);

  // The next start finds no server: offline, and the connecting page says so.
  Restart();
  Boot();
  ASSERT_TRUE(StepUntilWall([&] { return IsSettled() && eng::Time::time > 1.5f; }));
  EXPECT_FALSE(IsOnline());
  openOptions();
  ASSERT_TRUE(Tap(card + "Connect"));
  ASSERT_TRUE(StepUntilWall([&] { return Find("ConnectionServer/Error") != nullptr; }));
  EXPECT_EQ(text("ConnectionServer/Error/Inner/Text"), svc_texts::kFailedToConnect);
  EXPECT_EQ(Find("ConnectionServer/Connecting"), nullptr);

  // Without a network the page says that instead.
  platform::Services::SetReachabilityHook([] { return false; });
  ASSERT_TRUE(Tap("ConnectionServer/Error/Inner/Retry"));
  ASSERT_TRUE(StepUntilWall([&] { return Find("ConnectionServer/Error") != nullptr; }));
  EXPECT_EQ(text("ConnectionServer/Error/Inner/Text"), svc_texts::kNoInternet);

  // A server that takes the connection and never answers: the page waits, and back is one tap.
  platform::Services::SetReachabilityHook({});
  ASSERT_TRUE(server_.Restart({"--mode", "stall"}));
  ASSERT_TRUE(Tap("ConnectionServer/Error/Inner/Retry"));
  StepSeconds(2);
  ASSERT_NE(Find("ConnectionServer/Connecting"), nullptr);
  ASSERT_TRUE(Tap("ConnectionServer/Connecting/Inner/Back"));
  ASSERT_TRUE(StepUntilWall([&] { return Scenes::CurrentScene() == SceneEnum::Menu && Find("MenuCanvas"); }));
  // The server is back (the stalled attempt ends as its connection drops): connecting again
  // logs in as the same player and opens the menu.
  ASSERT_TRUE(server_.Restart());
  ASSERT_TRUE(StepUntilWall([&] { return IsSettled(); }, 5));
  openOptions();
  ASSERT_TRUE(Tap(card + "Connect"));
  ASSERT_TRUE(
      StepUntilWall([&] { return IsOnline() && Scenes::CurrentScene() == SceneEnum::Menu && Find("MenuCanvas"); }));
  EXPECT_EQ(Session()->PlayerID, player);
}

}  // namespace
