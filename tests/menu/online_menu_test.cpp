// The menu's online features played against saffron-services on loopback: the seasonal gift on
// the server's days, a dialled code, the promotion's pictures cached across starts, and a server
// that stops mid-run.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "core/MessageBox.h"
#include "economy/CoinSystem.h"
#include "economy/OfflineWorker.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "menu/Gifts.h"
#include "menu/Menu.h"
#include "menu/Nowruz.h"
#include "menu/Promote.h"
#include "platform/Device.h"
#include "services/ServerSystem.h"
#include "services/ServerTime.h"
#include "support/GameFixture.h"
#include "support/LocalServices.h"

namespace {

// Runs the real game against a local server process and checks what the menu shows, pays, fetches
// and writes. The server starts before the game and stops after it, and the tests steer it through
// control calls between starts. Booting waits until flags, trusted time and promotion have
// arrived, so a test body begins with the online state in place. Server answers need real time
// while the game moves only when stepped, so waiting does both. A rerun restarts the game alone:
// the server keeps its day and its hit counts, which the once-a-day and picture cache checks rely
// on.
class OnlineMenu : public testsupport::GameTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Start({"--set", "Nowruz=1"}));
    GameTest::SetUp();
  }
  void TearDown() override {
    // The game goes down first, so it is not left running against a server that has already
    // stopped.
    GameTest::TearDown();
    server.Stop();
    // Both settings are made through static calls and not held by the fixture, so they are put
    // back here for whichever test runs next in the process.
    platform::Services::SetBaseUrl("");
    platform::Web::SetCAFile("");
  }
  // Steps frames while the loopback answers come in (real time passes between frames).
  template <class Pred>
  bool WaitFor(Pred pred, double wallSeconds = 15) {
    // The limit is wall time on a steady clock, since frames stepped say nothing about how long
    // the server needs. With a 3 ms sleep per turn, the default 15 s allows at most about 5000
    // frames.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (std::chrono::steady_clock::now() < end) {
      if (pred()) return true;
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    // One last look, because the final step may have been the one that made the condition true.
    return pred();
  }
  // A start of the game that has heard from the server: flags, trusted time, promotion.
  void BootOnline() {
    Boot("Core");
    // The order matters: each pointer is tested before the member read through it, as the systems
    // may not exist yet in the first frames.
    ASSERT_TRUE(WaitFor([] {
      ServerSystem* s = ServerSystem::Instance();
      KovarPT::PromoteSystem* p = KovarPT::PromoteSystem::Instance();
      return Menu::Instance() && s && s->GiftUpdated && s->MyServerTime && s->MyServerTime->TrustedNow() && p &&
             p->IsReady();
    })) << "the session, the trusted time and the promotion did not all arrive";
    StepSeconds(1.5f);
  }
  void Rerun() {
    Restart();
    BootOnline();
  }
  void EnterSecondRoom() {
    // The banner may or may not be up at this point, so it is closed only when found and the
    // helper serves both cases.
    if (Find(kBannerClose)) Tap(kBannerClose);
    Tap("MenuCanvas/Rooms/FirstRoom/Enter");
    StepSeconds(1);
  }
  int Coins() { return CoinSystem::Instance()->Coin(); }
  static constexpr const char* kBannerClose = "MenuCanvas/Promote/Banner/Card/Inner/Close";
  static constexpr const char* kNowruz = "MenuCanvas/Rooms/SecondRoom/Nowruz/Eydi";
  testsupport::LocalServices server;
};

TEST_F(OnlineMenu, TheSeasonalGiftPaysOnceOnAServerDayAndAgainOnTheNext) {
  BootOnline();
  EnterSecondRoom();
  ASSERT_TRUE(Find(kNowruz)) << "the title data switches Nowruz on";
  // Taken after the boot, so the checks measure only what the taps add and not the opening
  // balance.
  const int before = Coins();
  Tap(kNowruz);
  EXPECT_EQ(Coins(), before + Nowruz::EYDI);
  MessageBox::Instance()->OnOkClick();

  Rerun();  // the same server day
  EnterSecondRoom();
  EXPECT_FALSE(Find(kNowruz));
  EXPECT_EQ(Coins(), before + Nowruz::EYDI);

  // Only the server's day moves. The test leaves the device clock alone, so the gift's return has
  // to come from the trusted time.
  ASSERT_TRUE(server.Control({{"advanceDays", 1}}));
  Rerun();
  EnterSecondRoom();
  ASSERT_TRUE(Find(kNowruz)) << "the server's next day";
  Tap(kNowruz);
  EXPECT_EQ(Coins(), before + 2 * Nowruz::EYDI);
  EXPECT_EQ(Nowruz::gcf(), 2);
}

TEST_F(OnlineMenu, ADialledCodeCollectsItsGiftsAndAStoppedServerIsSaidSo) {
  BootOnline();
  EnterSecondRoom();
  Tap("MenuCanvas/Rooms/SecondRoom/Phone");
  DelmoGames::Phone* phone = DelmoGames::FetchGifts::Instance()->phone;
  // Dials 7777 one key at a time, as a player would.
  for (const char* key : {"Key7", "Key7", "Key7", "Key7"}) Tap(std::string("MenuCanvas/GiftPhone/Body/") + key);
  Tap("MenuCanvas/GiftPhone/Body/Dial");
  const std::string card = "MenuCanvas/GiftPhone/GiftsWindow/Card/Inner/Gift";
  ASSERT_TRUE(WaitFor([&] { return Find(card) != nullptr; }));
  const int before = Coins();
  // The same path is used each time: once a card is collected, the next gift is expected under the
  // same name. The three gifts add up to the 500 coins checked below, and the window goes with the
  // last one.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(Find(card)) << "gift " << i;
    Tap(card + "/Collect");
  }
  EXPECT_EQ(Coins(), before + 500);
  EXPECT_FALSE(Find("MenuCanvas/GiftPhone/GiftsWindow"));

  // The server goes away: the game keeps playing and says the server is not there.
  server.Stop();
  Tap("MenuCanvas/GiftPhone/Body/Dial");
  const std::string error = "MenuCanvas/GiftPhone/GiftsWindow/Card/Inner/Error";
  ASSERT_TRUE(WaitFor([&] { return Find(error) != nullptr; }));
  auto* text = Find(error + "/Text")->GetComponent<eng::Text>();
  // Compared with the window's own field, so the wording can change without touching this test.
  EXPECT_EQ(text->text, phone->giftsWindow->serverNotAvailableErrorMessage);
  Tap("MenuCanvas/GiftPhone/GiftsWindow/Card/Inner/Close");
  Tap("MenuCanvas/GiftPhone/Close");
  EXPECT_FALSE(phone->IsShowen());
}

TEST_F(OnlineMenu, TheBannerAndStoreShowTheServersPicturesAndASecondStartAsksForNone) {
  BootOnline();
  const std::string picture = "MenuCanvas/Promote/Banner/Card/Inner/View/Picture";
  ASSERT_TRUE(Find(picture));
  // Searching backwards from position 0 can match only at the start, so a result of 0 means the
  // key begins with this prefix.
  EXPECT_EQ(Find(picture)->GetComponent<eng::Image>()->sprite.texture.rfind("promo:", 0), 0u);
  EXPECT_EQ(server.HitsOf("/promote/img/banner.png"), 1);
  EXPECT_EQ(server.HitsOf("/promote/img/kebab.png"), 1) << "one icon, whichever games share it";
  EnterSecondRoom();
  Tap("MenuCanvas/Rooms/SecondRoom/Promotion");
  const std::string games = "MenuCanvas/Promote/Store/Card/Inner/Games/List/";
  ASSERT_TRUE(Find(games + "Game3"));
  EXPECT_FALSE(Find(games + "Game4")) << "this very game is left out";

  Rerun();
  auto hits = server.Hits();
  // Hits add up over both starts. Six pictures fetched once give 6, and fetching them again would
  // give 12, while the description file is asked for at each start and so reaches 2.
  int pictures = 0;
  for (const auto& [path, n] : hits.items())
    if (path.rfind("/promote/img/", 0) == 0) pictures += n.get<int>();
  EXPECT_EQ(pictures, 6) << "the second start took every picture from the cache";
  EXPECT_EQ(server.HitsOf("/promote/info.txt"), 2);
  EXPECT_TRUE(Find(picture)) << "the banner (a 300 s cooldown within a run) shows again in a new run";
}

TEST_F(OnlineMenu, AHostileServerMintsNoCoinsOpensNoLinkAndWritesOnlyIntoTheCache) {
  // Set before the boot, because the promotion is fetched while the game starts.
  ASSERT_TRUE(server.Control({{"mode", "hostile"}, {"path", "/promote"}}));
  ASSERT_TRUE(server.Control({{"mode", "hostile"}, {"path", "/_webservices/gifts.php"}}));
  std::vector<std::string> opened;
  // The hook holds a reference to this local vector, which is why it is cleared before the test
  // ends.
  platform::SetOpenURLHook([&](const std::string& url) { opened.push_back(url); });
  BootOnline();
  const int before = Coins();
  auto* promote = KovarPT::PromoteSystem::Instance();
  EXPECT_EQ(promote->banner.rewardCoin, 0) << "a reward past the bound pays nothing";
  EXPECT_LE(promote->banner.bannerDesc.size(), KovarPT::kMaxDescChars);
  promote->OnBannerLinkClick();
  promote->ShowStore();
  Step();
  Tap("MenuCanvas/Promote/Store/Card/Inner/Games/List/Game0/Button");
  EXPECT_TRUE(opened.empty()) << "javascript:, file: and http: links are never opened";

  // Every gift the hostile answer holds is out of bounds, except the small ones it piles up.
  EnterSecondRoom();
  if (Find("MenuCanvas/Promote/Store")) Tap("MenuCanvas/Promote/Store/Card/Inner/Close");
  Tap("MenuCanvas/Rooms/SecondRoom/Phone");
  Tap("MenuCanvas/GiftPhone/Body/Key1");
  Tap("MenuCanvas/GiftPhone/Body/Dial");
  const std::string card = "MenuCanvas/GiftPhone/GiftsWindow/Card/Inner/Gift";
  ASSERT_TRUE(WaitFor([&] { return Find(card) != nullptr; }));
  int collected = 0;
  // The cap of 20 ends the loop if cards never run out, yet lies above the limit of ten, so a
  // broken limit still shows up in the count.
  while (Find(card) && collected < 20) {
    Tap(card + "/Collect");
    ++collected;
  }
  EXPECT_EQ(collected, DelmoGames::kMaxGifts) << "ten cards at most";
  EXPECT_EQ(Coins(), before + 10 + 9) << "the 10-coin gift and nine 1-coin ones; nothing huge or negative";

  // Nothing outside the picture caches and the saves.
  for (auto& e : std::filesystem::recursive_directory_iterator(dataDir_)) {
    if (!e.is_regular_file()) continue;
    const std::string rel = std::filesystem::relative(e.path(), dataDir_).string();
    // The three prefixes cover whole groups of names, while the last two must match a file
    // directly in the data folder.
    EXPECT_TRUE(rel.rfind("prefs", 0) == 0 || rel.rfind("KovarDelmoAds/", 0) == 0 ||
                rel.rfind("KovarDelmoAdsPoster/", 0) == 0 || rel == "remote_config.json" || rel == "analytics.jsonl")
        << rel;
  }
  // This path lies outside the data folder, so the walk above could not have seen it.
  EXPECT_FALSE(std::filesystem::exists("/tmp/escape.png"));
  platform::SetOpenURLHook({});
}

}  // namespace
