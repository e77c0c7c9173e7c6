// The Nowruz gift on the real menu (season flags, days, the 21-gift limit, payment before the
// message) and the share sheet's picture handling.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/MessageBox.h"
#include "economy/Adverts.h"
#include "economy/CoinSystem.h"
#include "economy/MobileShare.h"
#include "menu/Menu.h"
#include "menu/Nowruz.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/Preferences.h"
#include "support/GameFixture.h"

namespace {

constexpr double kDay = 86400;
// Noon of a day counted from 1970-01-01 (whatever the local zone, the same local day).
double Noon(int day) { return day * kDay + kDay / 2; }
constexpr int kNewYear2027 = 20819;  // 2027-01-01

TEST(NowruzDays, DayOfYearCountsFromTheFirstOfJanuary) {
  EXPECT_EQ(Nowruz::DayOfYear(0), 1);
  EXPECT_EQ(Nowruz::DayOfYear(1095), 366) << "1972-12-31, a leap year's last day";
  EXPECT_EQ(Nowruz::DayOfYear(1096), 1);
  EXPECT_EQ(Nowruz::DayOfYear(kNewYear2027 + 79), 80);
}

class NowruzGame : public testsupport::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    platform::DeviceClock::SetFixed(Noon(kNewYear2027 + 79));  // day 80
    Nowruz::GiftFlags = [this]() -> std::optional<std::vector<std::string>> { return flags; };
  }
  void TearDown() override {
    Nowruz::GiftFlags = {};
    AdTiming::TrustedDay = {};
    platform::DeviceClock::Reset();
    GameTest::TearDown();
  }
  void BootMenu() {
    Boot("Core");
    ASSERT_TRUE(StepUntil([] { return Menu::Instance() && Scenes::CurrentScene() == SceneEnum::Menu; }));
    StepSeconds(1.5f);
    Tap("MenuCanvas/Rooms/FirstRoom/Enter");
    StepSeconds(1);
  }
  void Rerun() {
    Restart();
    BootMenu();
  }
  bool ButtonShown() { return Find(kButton) != nullptr; }
  // The trusted time arrives with this day (the Core scene's own hook is replaced, as its
  // trusted time would report it).
  void TrustServerDay(int day) {
    AdTiming::TrustedDay = [day] { return std::optional<int32_t>(day); };
    Nowruz::GiftFlagsRead().Invoke();
    Step();
  }
  int Coins() { return CoinSystem::Instance()->Coin(); }
  static constexpr const char* kButton = "MenuCanvas/Rooms/SecondRoom/Nowruz/Eydi";
  std::optional<std::vector<std::string>> flags = std::vector<std::string>{"EidyOffer", "Nowruz"};
};

TEST_F(NowruzGame, TheSeasonFlagDecidesAndALateFlagStillShowsTheButton) {
  flags = std::nullopt;  // not read yet
  BootMenu();
  EXPECT_FALSE(Find("MenuCanvas/Rooms/SecondRoom/Nowruz"));
  flags = std::vector<std::string>{"DerbyGift"};
  Nowruz::GiftFlagsRead().Invoke();
  EXPECT_FALSE(ButtonShown()) << "another season's flag";
  flags = std::vector<std::string>{"Nowruz"};
  Nowruz::GiftFlagsRead().Invoke();
  Step();
  EXPECT_TRUE(ButtonShown()) << "the flags came after the menu started";
}

TEST_F(NowruzGame, PaysOncePerDayByTheTrustedDayAndBeforeTheMessageCloses) {
  BootMenu();
  ASSERT_TRUE(ButtonShown());
  const int before = Coins();
  Tap(kButton);
  EXPECT_EQ(Coins(), before + Nowruz::EYDI) << "paid before the message is closed";
  EXPECT_TRUE(MessageBox::Instance()->IsShowing());
  EXPECT_FALSE(ButtonShown());
  EXPECT_EQ(Nowruz::gcf(), 1);
  EXPECT_EQ(Nowruz::lgcf(), 80);

  // Quit with the message still open: nothing more is paid, and the day stays collected.
  Rerun();
  EXPECT_EQ(Coins(), before + Nowruz::EYDI);
  EXPECT_FALSE(ButtonShown());

  // The server says it is still day 80: moving the phone's clock a day on pays nothing.
  platform::DeviceClock::SetFixed(Noon(kNewYear2027 + 80));
  Rerun();
  TrustServerDay(kNewYear2027 + 79);
  EXPECT_FALSE(ButtonShown());
  // The server's next day.
  Rerun();
  TrustServerDay(kNewYear2027 + 80);
  ASSERT_TRUE(ButtonShown());
  Tap(kButton);
  // A second press on the same day (a double tap landing in one frame) finds nothing to pay.
  Find("MenuCanvas/Rooms/SecondRoom/Nowruz")->GetComponent<Nowruz>()->OnEydiClick();
  EXPECT_EQ(Coins(), before + 2 * Nowruz::EYDI);
  EXPECT_EQ(Nowruz::gcf(), 2);
}

TEST_F(NowruzGame, TwentyOneGiftsAtMostAndDamagedCountsAreClamped) {
  platform::PlayerPrefs::SetInt(Nowruz::kCountKey, -20);
  BootMenu();
  ASSERT_TRUE(ButtonShown()) << "the 21st gift is still due";
  Tap(kButton);
  EXPECT_EQ(Nowruz::gcf(), 21);
  platform::DeviceClock::SetFixed(Noon(kNewYear2027 + 81));
  Rerun();
  EXPECT_FALSE(ButtonShown()) << "never after the 21st";

  // A count edited past the end, or to a value the game never writes, reads inside 0..21.
  platform::PlayerPrefs::SetInt(Nowruz::kCountKey, -500);
  EXPECT_EQ(Nowruz::gcf(), 21);
  platform::PlayerPrefs::SetInt(Nowruz::kCountKey, 7);
  EXPECT_EQ(Nowruz::gcf(), 0);
  platform::PlayerPrefs::SetInt(Nowruz::kDayKey, -9999);
  EXPECT_EQ(Nowruz::lgcf(), 366);
}

class ShareGame : public testsupport::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    platform::ClearShares();
    Boot("Core");
    Step(2);
    share = MobileShare::Instance();
    ASSERT_TRUE(share);
  }
  void TearDown() override {
    platform::SetShareHook({});
    GameTest::TearDown();
  }
  static bool IsPng(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    char sig[8] = {};
    in.read(sig, 8);
    return in && std::string(sig + 1, 3) == "PNG";
  }
  MobileShare* share = nullptr;
};

TEST_F(ShareGame, AScreenshotIsSavedAsImagePngAndOnlyASharedReportPays) {
  std::optional<bool> result;
  share->ShareScreenShot("subject", "body", [&](bool shared) { result = shared; });
  EXPECT_TRUE(platform::Shares().empty()) << "the frame is drawn first";
  ASSERT_TRUE(StepUntil([&] { return result.has_value(); }, 2));
  EXPECT_TRUE(*result);
  ASSERT_EQ(platform::Shares().size(), 1u);
  const auto& record = platform::Shares().back();
  EXPECT_EQ(record.image, (std::filesystem::path(dataDir_) / "Image.png").string());
  EXPECT_EQ(record.subject, "subject");
  EXPECT_TRUE(IsPng(record.image));

  // Text only: nothing attached; a sheet that reports no share gives false.
  platform::SetShareHook([](const std::string&, std::function<void(bool)> answer) { answer(false); });
  result.reset();
  share->Share("", "s", "only text", [&](bool shared) { result = shared; });
  ASSERT_TRUE(result.has_value());
  EXPECT_FALSE(*result);
  EXPECT_EQ(platform::Shares().back().image, "");
  // A picture that is not there: the text still goes, without it.
  share->Share("/nonexistent/picture.png", "s", "b", {});
  EXPECT_EQ(platform::Shares().back().image, "");
}

}  // namespace
