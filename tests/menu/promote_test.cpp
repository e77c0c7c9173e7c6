// Cross-promotion: the description file, the banner's showing rules and reward, and the banner and
// store page on the real menu against fake services (pictures cached under hashed names).
#include <gtest/gtest.h>
#include <SDL.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "economy/CoinSystem.h"
#include "engine/Image.h"
#include "engine/ImageCodec.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "menu/GiftTexts.h"
#include "menu/Menu.h"
#include "menu/Promote.h"
#include "menu/ServerText.h"
#include "narrative/PersianChar.h"
#include "platform/Device.h"
#include "platform/Preferences.h"
#include "support/FakeWeb.h"
#include "support/GameFixture.h"

namespace fs = std::filesystem;
using KovarPT::BannerInfo;
using KovarPT::ParseDescription;

namespace {

// Builds promotion description files as text, checks how they are parsed, then plays the banner
// and the store on the real menu with web answers supplied by a fake. Helpers write banner and
// game records line by line, and a test changes just the fields it is about. The menu tests
// register the file and its pictures first, then boot, since the requests go out during the start.
// A rerun clears the request log but keeps the saved data, so showing counts, paid rewards and
// cached pictures can be checked across starts.
struct BannerLines {
  // The defaults describe a banner free to show: with a repeat of 0 it appears again after a
  // restart, as the first menu test checks.
  std::string title = "Spring", bundle = "ir.other.game", type = "0", repeat = "0", repeatTime = "0";
  std::string desc = "بازی تازه ما", button = "ببین", landscape = "https://cdn.test/banner.png";
  std::string portrait = "https://cdn.test/banner_p.png", top = "https://cdn.test/top.png";
  std::string cafe = "https://cafebazaar.ir/app/ir.other.game", myket = "myket://details?id=ir.other.game";
  std::string base = "https://other.game", reward = "0", rewardId = "spring1";
  // The record has no field names, only fifteen lines in a fixed order. Adding or moving one
  // shifts the meaning of those after it, so this must stay in step with the parser.
  std::string Text() const {
    return title + "\n" + bundle + "\n" + type + "\n" + repeat + "\n" + repeatTime + "\n" + desc + "\n" + button +
           "\n" + landscape + "\n" + portrait + "\n" + top + "\n" + cafe + "\n" + myket + "\n" + base + "\n" + reward +
           "\n" + rewardId + "\n";
  }
};

// Writes seven lines, an optional button text and a closing star. With an empty button the line is
// left out altogether, so the star follows the availability flag directly and the parser has to
// cope with both lengths.
std::string Game(const std::string& title, const std::string& id, bool isNew, const std::string& icon, bool available,
                 const std::string& button) {
  return title + "\n" + id + "\n" + (isNew ? "1" : "0") + "\n" + icon + "\nhttps://cafebazaar.ir/app/" + id +
         "\nmyket://details?id=" + id + "\n" + (available ? "1" : "0") + "\n" +
         (button.empty() ? "*\n" : button + "\n*\n");
}

TEST(PromoteFile, ReadsTheLastBannerAndTheGamesButNeverThisApp) {
  BannerLines first, second;
  second.title = "Summer";
  second.type = "7";  // unknown: the type stays as the first record left it
  first.type = "2";
  // Two banners joined by "more", then a row of stars that ends the banner part. The last game has
  // no button, no star and not even a final line break, so its closing 0 must still be read as the
  // availability flag.
  const std::string text = first.Text() + "more\n" + second.Text() + "****\n" +
                           Game("Kebab", "ir.kebab", true, "https://cdn.test/k.png", true, "نصب") +
                           Game("Self", "ir.saffron.game", false, "https://cdn.test/s.png", true, "") +
                           "Last\nir.last\n0\nhttps://cdn.test/l.png\nc\nm\n0";
  auto d = ParseDescription(text, "ir.saffron.game");
  EXPECT_EQ(d.banner.bannerTitle, "Summer");
  // Type 2 of the first record survives, while the title is the second one's: the later banner
  // overwrites field by field, and an unknown type overwrites nothing.
  EXPECT_EQ(d.banner.bannerType, BannerInfo::Type::FreeCoin);
  // Three records go in and two come out, because the middle one carries the id passed as this
  // app's own.
  ASSERT_EQ(d.games.size(), 2u);
  EXPECT_EQ(d.games[0].gameTitle, "Kebab");
  EXPECT_TRUE(d.games[0].isNew);
  EXPECT_TRUE(d.games[0].isAvailable);
  EXPECT_EQ(d.games[0].buttonText, "نصب");
  EXPECT_EQ(d.games[1].id, "ir.last") << "a record ending with the text is kept";
  EXPECT_FALSE(d.games[1].isAvailable);
}

TEST(PromoteFile, HostileValuesAreBoundedCutAndRefused) {
  struct Case {
    std::string reward;
    int32_t paid;
  };
  // 2147483647 fits the integer type and still pays 0, so the bound lies below what the type can
  // hold. 99999999999 does not fit at all, and a word is no number. A refused reward becomes 0 and
  // is not lowered to the bound.
  for (const Case& c :
       {Case{"-50", 0}, Case{"99999999999", 0}, Case{"2147483647", 0}, Case{"250", 250}, Case{"ten", 0}}) {
    BannerLines b;
    b.reward = c.reward;
    EXPECT_EQ(ParseDescription(b.Text() + "*\n", "me").banner.rewardCoin, c.paid) << c.reward;
  }
  BannerLines b;
  b.desc = std::string(5000, 'x') + "\x1b\xe2\x80\xae";
  b.title = std::string(500, 'k');
  auto d = ParseDescription(b.Text() + "*\n" + Game(std::string(300, 'g'), "id", false, "u", true, ""), "me");
  // The checks set upper limits only, counted in bytes, and leave the exact cut open. An overlong
  // field does not cost the record: the game after the long banner is still there to read.
  EXPECT_LE(d.banner.bannerDesc.size(), KovarPT::kMaxDescChars);
  EXPECT_EQ(d.banner.bannerDesc.find('\x1b'), std::string::npos);
  EXPECT_LE(d.banner.bannerTitle.size(), KovarPT::kMaxKeyChars);
  EXPECT_LE(d.games[0].gameTitle.size(), KovarPT::kMaxTitleChars);

  struct Link {
    const char* url;
    bool opens;
  };
  // The scheme has to be an accepted one and stand at the very first character, so a leading dash
  // is enough to refuse https. A space refuses the link too, and tg, though well formed, is not
  // among the accepted schemes.
  for (const Link& l :
       {Link{"https://cafebazaar.ir/app/x", true}, Link{"bazaar://details?id=x", true},
        Link{"myket://details?id=x", true}, Link{"market://details?id=x", true}, Link{"http://plain.example", false},
        Link{"javascript:alert(1)", false}, Link{"file:///etc/passwd", false}, Link{"https://a b", false},
        Link{"-https://x", false}, Link{"tg://resolve?domain=x", false}, Link{"", false}})
    EXPECT_EQ(servertext::IsSafeLink(l.url), l.opens) << l.url;
  // Different addresses must get different names, or one picture would be shown for another.
  // Without a slash the name is a single path part and stays in its folder.
  EXPECT_NE(KovarPT::CacheName("https://x/../../etc/passwd"), KovarPT::CacheName("https://x/a.png"));
  EXPECT_EQ(KovarPT::CacheName("https://x/../../etc/passwd").find('/'), std::string::npos);
}

// A small real PNG, made with the engine's own codec.
std::string PngBytes() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 80, 30, 255));
  // The process id keeps test processes running side by side from overwriting each other's file.
  const std::string file = "/tmp/saffron-promote-test-" + std::to_string(::getpid()) + ".png";
  // EXPECT and not ASSERT, since a fatal assertion can only be used in a function returning void.
  EXPECT_TRUE(eng::image::SavePNG(s, file));
  SDL_FreeSurface(s);
  std::ifstream in(file, std::ios::binary);
  std::string bytes(std::istreambuf_iterator<char>(in), {});
  fs::remove(file);
  return bytes;
}

class PromoteGame : public testsupport::GameTest {
 protected:
  static constexpr const char* kFile = "https://services.test/promote/info.txt";
  void SetUp() override {
    GameTest::SetUp();
    png = PngBytes();
    // The hook captures the fixture, so it is cleared in TearDown before the fixture is destroyed.
    platform::SetOpenURLHook([this](const std::string& url) { opened.push_back(url); });
  }
  void TearDown() override {
    platform::SetOpenURLHook({});
    GameTest::TearDown();
  }
  // The same image bytes answer for each picture, so tests tell pictures apart by their cache
  // names and not by content.
  void Serve(const std::string& description, const std::vector<std::string>& pictures) {
    web.Serve(kFile, {onlinecalls::Failure::None, description, ""});
    for (const std::string& p : pictures) web.Serve(p, {onlinecalls::Failure::None, png, ""});
  }
  void BootMenu() {
    Boot("Core");
    ASSERT_TRUE(StepUntil([] { return Menu::Instance() && Scenes::CurrentScene() == SceneEnum::Menu; }));
    // Readiness is required here, so a test whose description file fails has to boot by hand.
    ASSERT_TRUE(StepUntil([] { return KovarPT::PromoteSystem::Instance()->IsReady(); }, 5));
    StepSeconds(1.5f);
  }
  void Rerun() {
    // Cleared before the restart, so the log then holds the new run's requests alone.
    web.asked.clear();
    Restart();
    BootMenu();
  }
  std::string TextAt(const std::string& path) {
    auto* g = Find(path);
    auto* t = g ? g->GetComponent<eng::Text>() : nullptr;
    // A missing object or text gives a marker, so a wrong path fails as a readable mismatch and
    // not as a crash.
    return t ? t->text : "<none>";
  }
  // Directory iteration has no promised order, so callers sort before comparing.
  std::vector<std::string> FilesUnder(const std::string& dir) {
    std::vector<std::string> files;
    for (auto& e : fs::recursive_directory_iterator(dir))
      if (e.is_regular_file()) files.push_back(fs::relative(e.path(), dir).string());
    return files;
  }
  static constexpr const char* kBanner = "MenuCanvas/Promote/Banner/Card/Inner/View/";
  static constexpr const char* kStore = "MenuCanvas/Promote/Store/Card/Inner/";
  testsupport::FakeWeb web;
  std::string png;
  std::vector<std::string> opened;
};

TEST_F(PromoteGame, BannerAndStoreShowTheServersPicturesAndASecondStartAsksForTheFileOnly) {
  BannerLines b;
  b.landscape = "https://cdn.test/../../../escape.png";  // a name that must not reach the disk
  std::string text = b.Text() + "*\n";
  // The banner's two pictures take places 0 and 1, and the icon of game i lands at i + 2. The
  // portrait picture is left out, as it is not expected to be requested.
  std::vector<std::string> pictures = {b.landscape, b.top};
  for (int i = 0; i < 7; ++i) {
    std::string icon = "https://cdn.test/icons/" + std::to_string(i) + ".png";
    // Game 0 is the only new one and game 3 the only one not yet released. The badge and link
    // checks below depend on these two.
    text += Game("بازی " + std::to_string(i), "ir.g" + std::to_string(i), i == 0, icon, i != 3, "نصب");
    pictures.push_back(icon);
  }
  Serve(text, pictures);
  BootMenu();
  // One description file and nine pictures make ten requests. An eleventh would mean a repeat or a
  // request for the portrait picture.
  EXPECT_EQ(web.asked.size(), 1u + pictures.size());
  ASSERT_TRUE(Find(kBanner + std::string("Picture"))) << "the banner shows once ready";
  const std::string bannerKey = Find(kBanner + std::string("Picture"))->GetComponent<eng::Image>()->sprite.texture;
  EXPECT_EQ(bannerKey, "promo:" + KovarPT::CacheName(b.landscape));
  // The label holds the text after Persian shaping, so the raw description would not match.
  EXPECT_EQ(TextAt(kBanner + std::string("Desc")), saffron::PersianText(b.desc));
  Tap(kBanner + std::string("Button"));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], b.cafe) << "a Cafe Bazaar build opens the Cafe Bazaar page";
  Tap("MenuCanvas/Promote/Banner/Card/Inner/Close");

  // Every picture sits in its cache folder under a hashed name; nothing else was written.
  std::vector<std::string> files = FilesUnder(dataDir_);
  std::erase_if(files, [](const std::string& f) { return f.rfind("prefs", 0) == 0; });
  std::vector<std::string> expected = {"KovarDelmoAdsPoster/" + KovarPT::CacheName(b.landscape),
                                       "KovarDelmoAdsPoster/" + KovarPT::CacheName(b.top)};
  for (size_t i = 2; i < pictures.size(); ++i) expected.push_back("KovarDelmoAds/" + KovarPT::CacheName(pictures[i]));
  std::sort(files.begin(), files.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(files, expected);

  Tap("MenuCanvas/Rooms/FirstRoom/Enter");
  StepSeconds(1);
  Tap("MenuCanvas/Rooms/SecondRoom/Promotion");
  ASSERT_TRUE(Find(kStore + std::string("Games/List/Game6")));
  EXPECT_FLOAT_EQ(Find(kStore + std::string("Games/List"))->GetComponent<eng::RectTransform>()->sizeDelta.y, 390)
      << "seven games in rows of three: (2 + 1) x 130";
  EXPECT_TRUE(Find(kStore + std::string("Games/List/Game0/Button/New")));
  EXPECT_FALSE(Find(kStore + std::string("Games/List/Game1/Button/New")));
  // Place 4 is the icon of game 2, after the two banner pictures.
  EXPECT_EQ(Find(kStore + std::string("Games/List/Game2/Button/Icon"))->GetComponent<eng::Image>()->sprite.texture,
            "promo:" + KovarPT::CacheName(pictures[4]));
  // The banner's link is still in the list from the tap above, so it is emptied before counting
  // again.
  opened.clear();
  Tap(kStore + std::string("Games/List/Game3/Button"));
  EXPECT_TRUE(opened.empty()) << "a game not yet released opens nothing";
  Tap(kStore + std::string("Games/List/Game1/Button"));
  EXPECT_EQ(opened, std::vector<std::string>{"https://cafebazaar.ir/app/ir.g1"});
  // Opened again: the old buttons are gone, not doubled.
  Tap(kStore + std::string("Close"));
  Tap("MenuCanvas/Rooms/SecondRoom/Promotion");
  Step();
  // Counted through the parent, because doubled buttons would share their names and a lookup by
  // path would still succeed.
  EXPECT_EQ(Find(kStore + std::string("Games/List"))->children().size(), 7u);

  Rerun();
  EXPECT_EQ(web.asked, std::vector<std::string>{"GET " + std::string(kFile)}) << "every picture came from the cache";
  EXPECT_TRUE(Find(kBanner + std::string("Picture")));
}

TEST_F(PromoteGame, AFreeCoinBannerPaysOnceAndARepeatLimitHoldsAcrossRuns) {
  BannerLines b;
  b.type = "2";
  b.reward = "300";
  b.repeat = "1";
  Serve(b.Text() + "*\n", {b.landscape, b.top});
  BootMenu();
  const int before = CoinSystem::Instance()->Coin();
  int told = 0;
  // The listener only counts and pays nothing, so the 300 coins must have come from the system.
  auto heard = KovarPT::PromoteSystem::Instance()->OnRewardCoin.Connect([&](int32_t) { ++told; });
  ASSERT_TRUE(Find(kBanner + std::string("Button")));
  Tap(kBanner + std::string("Button"));
  EXPECT_EQ(CoinSystem::Instance()->Coin(), before + 300) << "paid by the system itself, not by its listeners";
  EXPECT_EQ(told, 1);
  EXPECT_EQ(TextAt(kBanner + std::string("Button/Caption")), gifttexts::kReceived);
  // The button stays in place after the claim. A second tap must leave the total at 300 above the
  // start and not 600.
  Tap(kBanner + std::string("Button"));
  EXPECT_EQ(CoinSystem::Instance()->Coin(), before + 300);
  // Claimed, the banner is held to its repeat count of one: never shown again.
  Rerun();
  EXPECT_FALSE(Find(kBanner + std::string("Picture")));
  EXPECT_EQ(CoinSystem::Instance()->Coin(), before + 300);
}

TEST_F(PromoteGame, RepeatTimeKeepsTheBannerAwayForItsSeconds) {
  BannerLines b;
  b.repeatTime = "60";
  // Allows three showings: the one at boot, the one after 61 s and the one after the first
  // restart. The call made too early is refused and not counted, hence the count of 2 below.
  b.repeat = "3";
  Serve(b.Text() + "*\n", {b.landscape, b.top});
  BootMenu();
  auto* promote = KovarPT::PromoteSystem::Instance();
  Tap("MenuCanvas/Promote/Banner/Card/Inner/Close");
  promote->ShowBanner();
  EXPECT_FALSE(Find(kBanner + std::string("Picture"))) << "within 60 s of the last showing";
  StepSeconds(61);
  promote->ShowBanner();
  EXPECT_TRUE(Find(kBanner + std::string("Picture")));
  EXPECT_EQ(promote->banner.ShowCount(), 2);
  // Far less than 60 s of game time passes between the second showing and this one, so the wait
  // holds within a run while the count carries over.
  Rerun();
  EXPECT_TRUE(Find(kBanner + std::string("Picture"))) << "the third showing";
  Rerun();
  EXPECT_FALSE(Find(kBanner + std::string("Picture"))) << "three showings in all";
}

TEST_F(PromoteGame, BrokenPicturesAndAFailedFileLeaveNothingBehind) {
  BannerLines b;
  b.bundle = "ir.saffron.game";  // the banner of this very app
  web.Serve(kFile, {onlinecalls::Failure::None,
                    b.Text() + "*\n" + Game("v", "ir.v", false, "https://cdn.test/vast.png", true, "") +
                        Game("x", "ir.x", false, "https://cdn.test/x.png", true, ""),
                    ""});
  web.Serve(b.landscape, {onlinecalls::Failure::None, "<html>not a picture</html>", ""});
  web.Serve(b.top, {onlinecalls::Failure::None, png, ""});
  web.Serve("https://cdn.test/x.png", {onlinecalls::Failure::Other, "", "HTTP 404"});
  std::string vast = png;  // a small file whose header claims 100000 x 100000 pixels
  // In a PNG the width and height sit at bytes 16 to 23, four bytes each, high byte first.
  // Replacing eight bytes with eight keeps the file size. The explicit length is needed because
  // the text begins with a zero byte and would otherwise end there.
  vast.replace(16, 8, std::string("\x00\x01\x86\xa0\x00\x01\x86\xa0", 8));
  web.Serve("https://cdn.test/vast.png", {onlinecalls::Failure::None, vast, ""});
  BootMenu();
  EXPECT_FALSE(Find(kBanner + std::string("Picture"))) << "this app is never promoted";
  EXPECT_FALSE(fs::exists(fs::path(dataDir_) / "KovarDelmoAdsPoster" / KovarPT::CacheName(b.landscape)));
  // The games stay in the list with an empty image: an unusable or failed picture costs only the
  // picture. At four bytes a pixel this one would need 40 GB once decoded.
  EXPECT_TRUE(KovarPT::PromoteSystem::Instance()->games[0].image.empty()) << "too big to decode";
  EXPECT_TRUE(KovarPT::PromoteSystem::Instance()->games[1].image.empty());
  EXPECT_FALSE(fs::exists(fs::path(dataDir_) / "KovarDelmoAds" / KovarPT::CacheName("https://cdn.test/vast.png")));

  // No description file: never ready, no promotion button.
  web.Serve(kFile, {onlinecalls::Failure::NoConnection, "", "could not resolve host"});
  Restart();
  Boot("Core");
  ASSERT_TRUE(StepUntil([] { return Menu::Instance() && Scenes::CurrentScene() == SceneEnum::Menu; }));
  // Gives the failed request time to come back, so the checks below do not pass merely because
  // they ran too early.
  StepSeconds(2);
  EXPECT_FALSE(KovarPT::PromoteSystem::Instance()->IsReady());
  EXPECT_FALSE(Find("MenuCanvas/Rooms/SecondRoom/Promotion"));
}

}  // namespace
