// Gift codes: the service's answer, the phone's keypad and paste, and the phone played on the real
// menu against a fake gift service.
#include <gtest/gtest.h>

#include "economy/CoinSystem.h"
#include "economy/OfflineWorker.h"
#include "engine/Text.h"
#include "menu/Gifts.h"
#include "menu/Menu.h"
#include "narrative/PersianChar.h"
#include "platform/Clipboard.h"
#include "support/FakeWeb.h"
#include "support/GameFixture.h"

using DelmoGames::GiftError;
using DelmoGames::ParseGifts;
using onlinecalls::Failure;

namespace {

// Checks gift codes at two levels: the helpers that parse an answer, choose an error and filter
// pasted text are fed literal strings, while the fixture boots the real menu, walks to the phone
// and taps its keys. In the played tests a dialled code becomes a request waiting in the fake web;
// the test answers it by hand and steps once before looking at the window. Records builds
// well-formed answers for both levels, its items counting up from 100 so that a lost or reordered
// record shows in the numbers.
std::string Records(int n) {
  std::string body = "done\n";
  for (int i = 0; i < n; ++i) body += "-1\n" + std::to_string(100 + i) + "\nreason " + std::to_string(i) + "\n---\n";
  return body;
}

TEST(GiftAnswer, ReadsRecordsUpToTenAndStopsAtABrokenOne) {
  struct Case {
    const char* what;
    std::string body;
    std::vector<std::pair<int, int>> gifts;  // category, item
  };
  // A record is a category line, an item line, any reason lines and a closing "---". A category
  // that cannot be read ends the whole parse, so the good record with item 7 after "abc" is lost
  // too, while a refused coin amount costs only its own record.
  const Case cases[] = {
      {"done with no records", "DONE\n", {}},
      {"not done", "error\n-1\n300\nx\n---\n", {}},
      {"empty", "", {}},
      {"blanks and case before done",
       "  Done, 2 gifts\r\n-1\r\n300\r\nfor you\r\n---\r\n702\r\n0\r\n---\r\n",
       {{-1, 300}, {702, 0}}},
      {"three", Records(3), {{-1, 100}, {-1, 101}, {-1, 102}}},
      {"twelve keeps ten",
       Records(12),
       {{-1, 100}, {-1, 101}, {-1, 102}, {-1, 103}, {-1, 104}, {-1, 105}, {-1, 106}, {-1, 107}, {-1, 108}, {-1, 109}}},
      {"a record without its end line", "done\n-1\n5\n---\n-1\n6\nno end", {{-1, 5}}},
      {"a category that is no number", "done\n-1\n5\n---\nabc\n6\n---\n-1\n7\n---\n", {{-1, 5}}},
      {"an item past int32", "done\n-1\n99999999999\n---\n", {}},
      // Coin amounts the game would never give: refused, the rest still read.
      {"hostile coin amounts", "done\n-1\n-500\n---\n-1\n2147483647\n---\n-1\n0\n---\n-1\n250\n---\n", {{-1, 250}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto got = ParseGifts(c.body);
    // Has to be an ASSERT: the loop below indexes the expected list by the parsed size, and a
    // longer result would read past its end.
    ASSERT_EQ(got.size(), c.gifts.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_TRUE(got[i].isFull);
      EXPECT_EQ(got[i].CategoryID, c.gifts[i].first);
      EXPECT_EQ(got[i].ItemID, c.gifts[i].second);
    }
  }
}

TEST(GiftAnswer, ReasonsKeepTheirLinesAndLoseWhatCouldHarmTheScreen) {
  // The literal is split before "evil" because a hex escape takes in every hex digit that follows,
  // and the "e" would become part of \xae.
  auto gifts = ParseGifts(
      "done\n-1\n10\nسلام\nنوروز مبارک\n---\n-1\n10\n\x1b[31m\xe2\x80\xae"
      "evil\xff\n" +
      std::string(5000, 'a') + "\n---\n");
  ASSERT_EQ(gifts.size(), 2u);
  EXPECT_EQ(gifts[0].Reason, "سلام\nنوروز مبارک");
  const std::string& hostile = gifts[1].Reason;
  EXPECT_EQ(hostile.find('\x1b'), std::string::npos);
  EXPECT_EQ(hostile.find("\xe2\x80\xae"), std::string::npos) << "no direction override";
  // size() counts bytes while the limit counts characters, so the bound allows three bytes for
  // each character.
  EXPECT_LE(hostile.size(), DelmoGames::kMaxReasonChars * 3);
}

TEST(GiftAnswer, FailuresPickTheirMessage) {
  struct Case {
    onlinecalls::Reply reply;
    GiftError shown;
  };
  // The failure kind decides where it is specific, whatever the text says, as the "whatever" row
  // shows. Under Other the error text is searched instead: an unresolved host means no internet, a
  // refused connection or an HTTP error means the server, and the rest is general.
  const Case cases[] = {
      {{Failure::NoConnection, "", "whatever"}, GiftError::NoInternet},
      {{Failure::ServerNotAvailable, "", ""}, GiftError::ServerNotAvailable},
      {{Failure::Other, "", "Could not resolve host: gifts.example"}, GiftError::NoInternet},
      {{Failure::Other, "", "Couldn't connect to server"}, GiftError::ServerNotAvailable},
      {{Failure::Other, "", "HTTP 404 Not Found"}, GiftError::ServerNotAvailable},
      {{Failure::Other, "", "Operation timed out"}, GiftError::General},
  };
  for (const Case& c : cases) EXPECT_EQ(DelmoGames::ErrorFor(c.reply), c.shown) << c.reply.error;
}

TEST(GiftPhone, PasteKeepsDigitsOfAnyScriptAsAsciiAndStarAndHash) {
  // Mixes Persian digits, Arabic-Indic digits and a plain 5; letters, the hyphen, blanks and the
  // tab drop out and the order stays.
  EXPECT_EQ(DelmoGames::Phone::DialableOf("کد: ۱۲-۳ ab*#٤ 5\t٠"), "123*#450");
  EXPECT_EQ(DelmoGames::Phone::DialableOf("no digits here"), "");
  EXPECT_EQ(DelmoGames::Phone::DialableOf("\xff\xfe"
                                          "7"),
            "7");
}

class GiftPhoneGame : public testsupport::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Answered before the boot can ask for it: the tests count and answer requests by their place
    // in web.waiting, so a stray one would upset them.
    web.Serve(platform::Services::PromoteFileUrl(), {Failure::NoConnection, "", "could not resolve host"});
    Boot("Core");
    // A failed ASSERT in SetUp also keeps the test body from running, so the tests can rely on the
    // menu and the phone being there.
    ASSERT_TRUE(StepUntil([] { return Menu::Instance() && Scenes::CurrentScene() == SceneEnum::Menu; }));
    StepSeconds(1.5f);
    Tap("MenuCanvas/Rooms/FirstRoom/Enter");
    StepSeconds(1);
    Tap("MenuCanvas/Rooms/SecondRoom/Phone");
    phone = DelmoGames::FetchGifts::Instance()->phone;
    ASSERT_TRUE(phone->IsShowen());
  }
  void TearDown() override {
    // Clears the clipboard text a test may have set, so that a later test does not paste it.
    platform::SetClipboardTextForTests(std::nullopt);
    GameTest::TearDown();
  }
  // Takes digits, star and hash only, since those are the keys with a name to tap, and ends by
  // pressing Dial, so one call both types and sends.
  void Dial(const std::string& keys) {
    for (char c : keys) {
      std::string name = c == '*' ? "Star" : c == '#' ? "Hash" : std::string(1, c);
      Tap(std::string(kBody) + "Key" + name);
    }
    Tap(std::string(kBody) + "Dial");
  }
  std::string Text(const std::string& path) {
    auto* g = Find(path);
    auto* t = g ? g->GetComponent<eng::Text>() : nullptr;
    return t ? t->text : "<none>";
  }
  int Coins() { return CoinSystem::Instance()->Coin(); }
  static constexpr const char* kBody = "MenuCanvas/GiftPhone/Body/";
  static constexpr const char* kWindow = "MenuCanvas/GiftPhone/GiftsWindow/Card/Inner/";
  testsupport::FakeWeb web;
  DelmoGames::Phone* phone = nullptr;
};

TEST_F(GiftPhoneGame, ADialledCodeCollectsItsGiftsOneCardAtATime) {
  Dial("12*3#");
  ASSERT_EQ(web.waiting.size(), 1u);
  EXPECT_EQ(web.waiting[0].method + " " + web.waiting[0].url, "POST https://services.test/_webservices/gifts.php");
  EXPECT_EQ(web.waiting[0].form, (onlinecalls::Form{{"email", "12*3#"}}));
  EXPECT_TRUE(Find(std::string(kWindow) + "Downloading"));
  EXPECT_TRUE(Find(std::string(kWindow) + "Close")) << "a stalled server never traps the player";

  const int before = Coins();
  web.AnswerBody("done\n-1\n300\nبرای تو\nبا عشق\n---\n704\n1\n---\n-1\n50\n---\n");
  Step();
  ASSERT_TRUE(Find(std::string(kWindow) + "Gift"));
  // The expected name is in its drawn form, with joined letter shapes in display order, because
  // the text component holds the shaped string and not the source words.
  EXPECT_EQ(Text(std::string(kWindow) + "Gift/Name"), "ﻪﮑﺳ 300");
  // Two reason lines, each shaped on its own.
  EXPECT_EQ(Text(std::string(kWindow) + "Gift/Reason"),
            saffron::PersianText("برای تو") + "\n" + saffron::PersianText("با عشق"));
  Tap(std::string(kWindow) + "Gift/Collect");
  EXPECT_EQ(Coins(), before + 300);
  ASSERT_TRUE(Find(std::string(kWindow) + "Gift")) << "the second gift shows next";
  Tap(std::string(kWindow) + "Gift/Collect");  // 704 grants nothing
  EXPECT_EQ(Coins(), before + 300);
  Tap(std::string(kWindow) + "Gift/Collect");
  EXPECT_EQ(Coins(), before + 350);
  EXPECT_FALSE(Find("MenuCanvas/GiftPhone/GiftsWindow")) << "the last collection closes the window";
  EXPECT_TRUE(phone->IsShowen());
  Tap("MenuCanvas/GiftPhone/Close");
  EXPECT_FALSE(phone->IsShowen());
}

TEST_F(GiftPhoneGame, ARedialNeverShowsTheEarlierGiftsAndALateAnswerIsIgnored) {
  Dial("111");
  web.AnswerBody(Records(2));
  Step();
  ASSERT_TRUE(Find(std::string(kWindow) + "Gift"));
  Tap(std::string(kWindow) + "Close");
  // A second code the service knows nothing about.
  Dial("222");
  EXPECT_FALSE(Find(std::string(kWindow) + "Gift"));
  web.AnswerBody("wrong code");
  Step();
  EXPECT_TRUE(Find(std::string(kWindow) + "NoGifts"));
  EXPECT_FALSE(Find(std::string(kWindow) + "Gift"));

  // Closed while waiting: the answer that comes later shows nothing and pays nothing.
  Tap(std::string(kWindow) + "Close");
  // The window closes while the request is still waiting, so the answer below arrives with nobody
  // left to show it to.
  Dial("3");
  Tap(std::string(kWindow) + "Close");
  const int before = Coins();
  web.AnswerBody(Records(1));
  Step();
  EXPECT_FALSE(Find("MenuCanvas/GiftPhone/GiftsWindow"));
  Dial("4");  // and a new window never takes the old answer for its own
  EXPECT_TRUE(Find(std::string(kWindow) + "Downloading"));
  EXPECT_EQ(Coins(), before);
}

TEST_F(GiftPhoneGame, WorkerGiftsRaiseTheTierAndNeverLowerIt) {
  OfflineWorker* worker = OfflineWorker::Instance();
  ASSERT_TRUE(worker);
  ASSERT_GE(worker->TierCount(), 2);
  Dial("55");
  // The higher tier comes first on purpose. With 702 before 703 both gifts could only raise the
  // worker, and the rule against lowering would go untested.
  web.AnswerBody("done\n703\n0\n---\n702\n0\n---\n");
  Step();
  Tap(std::string(kWindow) + "Gift/Collect");
  EXPECT_EQ(worker->WorkerIndex(), 1) << "703 grants tier 1";
  Tap(std::string(kWindow) + "Gift/Collect");
  EXPECT_EQ(worker->WorkerIndex(), 1) << "702 (tier 0) does not take the worker down";
}

TEST_F(GiftPhoneGame, ErrorsOfferRetryAndThePhoneClosesOnlyWithoutAWindow) {
  Dial("9");
  web.Answer({Failure::NoConnection, "", "Could not resolve host"});
  Step();
  ASSERT_TRUE(Find(std::string(kWindow) + "Error"));
  EXPECT_EQ(Text(std::string(kWindow) + "Error/Text"), phone->giftsWindow->noInternetErrorMessage);
  Tap("MenuCanvas/GiftPhone/Close");
  EXPECT_TRUE(phone->IsShowen()) << "the phone stays under an open window";
  Tap(std::string(kWindow) + "Error/Retry");
  // One waiting request means the failed one has left the list and retry has sent exactly one new
  // one.
  ASSERT_EQ(web.waiting.size(), 1u);
  EXPECT_EQ(web.waiting[0].form[0].second, "9") << "retry asks about the same code";
  web.AnswerBody("done\n-1\n10\n---\n");
  Step();
  EXPECT_TRUE(Find(std::string(kWindow) + "Gift"));
}

TEST_F(GiftPhoneGame, TypingStopsAtTwentyAndAHeldScreenOffersThePaste) {
  // The keys run 0 to 9 and start over, so the 21st tap is another 0 and would show at the end of
  // the code.
  for (int i = 0; i < 21; ++i) Tap(std::string(kBody) + "Key" + std::to_string(i % 10));
  EXPECT_EQ(phone->code, "01234567890123456789") << "the 21st key is ignored";
  EXPECT_EQ(Text(std::string(kBody) + "Screen/Code"), DelmoGames::Phone::PersianDigits(phone->code));
  Tap(std::string(kBody) + "BackSpace");
  EXPECT_EQ(phone->code.size(), 19u);
  Tap(std::string(kBody) + "Reset");
  EXPECT_EQ(phone->code, "");

  platform::SetClipboardTextForTests("کد هدیه: ۴۴۵-۱۲ * #");
  auto screen = *eng::Automation::ScreenPointOf(Find(std::string(kBody) + "Screen"));
  // The two holds bracket the press length that brings up Paste: 0.5 seconds is too short, 0.8 is
  // enough.
  HoldAt(screen, 0.5f);
  EXPECT_FALSE(Find(std::string(kBody) + "Paste")) << "a short press is no paste";
  HoldAt(screen, 0.8f);
  ASSERT_TRUE(Find(std::string(kBody) + "Paste"));
  Tap(std::string(kBody) + "Paste");
  EXPECT_EQ(phone->code, "44512*#");
  EXPECT_FALSE(Find(std::string(kBody) + "Paste"));
  // Pasting is not held to the typing limit.
  platform::SetClipboardTextForTests(std::string(30, '7'));
  HoldAt(screen, 0.8f);
  Tap(std::string(kBody) + "Paste");
  // Paste adds to the code instead of replacing it: the 7 characters already there plus 30 sevens
  // make 37, well over the 20 that typing allows.
  EXPECT_EQ(phone->code.size(), 37u);
}

}  // namespace
