// The street's coin characters on a small scene over the real Core: the crew collecting the
// worker's earnings and the television's advert offer, with a fixed advert adapter and a
// conversation player that records what it was asked to play.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/MainManager.h"
#include "core/MessageBox.h"
#include "core/Scenes.h"
#include "core/UserData.h"
#include "economy/Adverts.h"
#include "economy/CoinSystem.h"
#include "economy/OfflineWorker.h"
#include "engine/Animator.h"
#include "menu/Menu.h"
#include "narrative/StoryHost.h"
#include "platform/Ads.h"
#include "platform/Clock.h"
#include "story/CoinCharacters.h"
#include "core/DataReader.h"
#include "engine/Log.h"
#include "narrative/Cast.h"
#include "narrative/ConversationData.h"
#include "narrative/ConversationSystem.h"
#include "engine/Canvas.h"
#include "engine/RectTransform.h"
#include "support/EngineFixture.h"
#include "support/GameFixture.h"

namespace {

// Every boot in the coin tests happens at this one instant, because SetUp pins the device clock to
// it. Time away is made by moving the worker's saved stamp back, so the earnings come out exact to
// the coin.
constexpr double kT0 = 1798718400.0;

// Answers an advert request inside ShowAd itself, before it returns. A test can therefore check
// coins and messages straight after tapping yes, without stepping frames. The chosen result is
// reported as many times as `reports` says, under the adapter's own systemName.
class FixedAdapter : public InterestialAdSystemBase {
 public:
  AdShowResult result = AdShowResult::Showed;
  // One flag answers for both kinds of advert, so a test turns them on or off together.
  bool ready = true;
  int shows = 0;
  int reports = 1;  // how many times the adapter reports one advert (a faulty network reports twice)
  bool IsAdAvailable() override { return ready; }
  bool IsRewardAdAvailable() override { return ready; }
  void ShowAd(AdDoneCallback done, bool) override {
    ++shows;
    for (int i = 0; i < reports; ++i) done(result, systemName);
  }
};

// Common ground for the crew and television tests: fixed clock, two invented worker tiers, counted
// freezes and a recorded conversation player. A test calls BootAway first, then Adapter if adverts
// matter, then MakeCrew or MakeTv, since the adapter is attached to an object of the booted Core.
// The counters and records belong to the fixture, not the game, so they outlive Restart and
// looping tests clear them by hand.
class CoinCharacters : public testsupport::GameTest {
 protected:
  void SetUp() override {
    platform::DeviceClock::SetFixed(kT0);
    platform::SetAdProvider(std::make_unique<platform::ScriptedAdProvider>());
    OfflineWorkerTier a, b;
    // 60 an hour is one coin a minute, so minutes away read directly as coins: 180 minutes give
    // 180. The cap of 720 is reached after exactly 12 hours.
    a.InComeInHour = 60;
    a.MaxInCome = 720;
    b.InComeInHour = 120;
    b.MaxInCome = 2000;
    OfflineWorkerDB db;
    db.Tiers = {a, b};
    OfflineWorkerDB::UseForTests(db);
    GameTest::SetUp();
    // The host is a global object and these callbacks capture the fixture, so TearDown replaces
    // the host before the fixture goes away.
    StoryHost::Get().FreezeCharacter = [this] { ++freezes_; };
    StoryHost::Get().UnFreeze = [this] { ++unfreezes_; };
  }
  void TearDown() override {
    StoryHost::Get() = StoryHost{};
    GameTest::TearDown();
    platform::SetAdProvider(nullptr);
    platform::DeviceClock::Reset();
    OfflineWorkerDB::ResetForTests();
  }
  // Boots the game as if it was last running `minutesAway` ago.
  void BootAway(int minutesAway, int tier = 0) {
    // The stamp counts local minutes, and it is written before Boot so that the game starts with
    // the absence already in its saved data. With minutesAway 180 the stamp lies three hours
    // before kT0.
    UserData::SetInt(OfflineWorker::kStampKey,
                     int32_t(platform::LocalMinutesSinceYearOne(kT0)) - minutesAway);
    UserData::SetInt(OfflineWorker::kTierKey, tier);
    Boot("Core");
    ASSERT_TRUE(StepUntil([] { return Menu::Instance() && Scenes::CurrentScene() == SceneEnum::Menu; }));
    StepSeconds(1);
  }
  FixedAdapter* Adapter(AdShowResult r) {
    auto* a = Find("Core/Adverts")->AddComponent<FixedAdapter>();
    a->systemName = "Fixed";
    a->result = r;
    // Replaces the whole list, leaving the fixed adapter as the only source of adverts.
    InterestialAdManager::Instance()->adSystems = {a};
    return a;
  }
  // The returned player notes the path and the coin balance at that moment, then ends the
  // conversation at once. Whatever follows the talk has thus already run when the tap returns.
  // `refuse_` is read at each play, so a test may set it after the crew is built.
  CoinCharacterConversation Recorder() {
    return [this](const std::string& path, std::function<void(bool)> end) {
      played_.push_back(path);
      coinsAtConversation_.push_back(CoinSystem::Instance()->Coin());
      end(!refuse_);
    };
  }
  FootBoys* MakeCrew() {
    auto* root = eng::GameObject::Create("Crew");
    auto* crew = root->AddComponent<FootBoys>();
    // Workers, collection points and conversation packs are parallel lists indexed by tier, one
    // entry for each of the two tiers in SetUp. Within a pack the normal conversations come first
    // and the long-absence ones second.
    for (int i = 0; i < 2; ++i) {
      crew->Workers.push_back(eng::GameObject::Create("Worker" + std::to_string(i), root));
      crew->GiveCoinInteract.push_back(eng::GameObject::Create("Give" + std::to_string(i), root));
      crew->ConPacks.push_back({{"normal" + std::to_string(i)}, {"long" + std::to_string(i)}});
    }
    crew->BuyInteract = eng::GameObject::Create("Buy", root);
    crew->PlayConversation = Recorder();
    Step();
    StepSeconds(0.5f);  // the refresh after 0.3 s
    return crew;
  }
  TvMan* MakeTv() {
    auto* root = eng::GameObject::Create("Tv");
    auto* tv = root->AddComponent<TvMan>();
    tv->FirstTimeCon = "first";
    tv->AvailableCons = {"pitch"};
    tv->NotAvailableCons = {"excuse"};
    tv->FullCons = {"thanks"};
    tv->NotFullCons = {"shame"};
    tv->PlayConversation = Recorder();
    Step();
    return tv;
  }
  MessageBox* Box() { return MessageBox::Instance(); }
  int Coins() { return CoinSystem::Instance()->Coin(); }

  int freezes_ = 0, unfreezes_ = 0;
  bool refuse_ = false;
  std::vector<std::string> played_;
  // Runs parallel to played_: entry i is the balance when conversation i began, which lets a test
  // prove that payment came first.
  std::vector<int> coinsAtConversation_;
};

TEST_F(CoinCharacters, TheCrewShowsTheTiersFigureAndThePointOnlyWhileCoinsWait) {
  BootAway(0, 1);
  FootBoys* crew = MakeCrew();
  EXPECT_FALSE(crew->Workers[0]->activeSelf());
  EXPECT_TRUE(crew->Workers[1]->activeSelf());
  EXPECT_FALSE(crew->GiveCoinInteract[1]->activeSelf()) << "nothing waits";
  EXPECT_FALSE(crew->BuyInteract->activeSelf());
}

// The cap picks the long-absence conversations; one coin below it the normal ones.
TEST_F(CoinCharacters, TheCapChoosesTheLongAbsenceConversation) {
  struct Case {
    int minutes;
    const char* conversation;
  } cases[] = {{720, "long0"}, {719, "normal0"}, {5000, "long0"}};
  // At one coin a minute, 720 minutes reach the cap exactly and already count as long, 719 fall
  // one short, and 5000 are held at 720.
  for (const Case& c : cases) {
    BootAway(c.minutes);
    Adapter(AdShowResult::Showed)->ready = false;  // no advert: pay and show the amount
    FootBoys* crew = MakeCrew();
    ASSERT_TRUE(crew->GiveCoinInteract[0]->activeSelf());
    played_.clear();
    crew->OnGetCoinClick();
    ASSERT_EQ(played_.size(), 1u);
    EXPECT_EQ(played_[0], c.conversation) << c.minutes;
    Restart();
  }
}

// What a collection pays for each answer and advert outcome: once, and before any message.
TEST_F(CoinCharacters, CollectingPaysOnceByTheAnswerAndTheAdvert) {
  // 180 minutes away leave 180 coins, so 360 is the doubled pay. Only Showed and Installed double
  // it. A cancelled, failed or unavailable advert still pays 180 and explains itself with a
  // message, while a plain refusal pays 180 silently. The rows with two reports check that a
  // repeated answer credits nothing more.
  struct Case {
    const char* name;
    bool adverts;
    bool yes;
    AdShowResult result;
    int reports;
    int paid;
    bool message;
  } cases[] = {
      {"watched", true, true, AdShowResult::Showed, 1, 360, false},
      {"watched, reported twice", true, true, AdShowResult::Showed, 2, 360, false},
      {"installed", true, true, AdShowResult::Installed, 1, 360, false},
      {"cancelled", true, true, AdShowResult::CancelledByUser, 1, 180, true},
      {"failed", true, true, AdShowResult::Failed, 2, 180, true},
      {"refused", true, false, AdShowResult::Showed, 1, 180, false},
      {"no advert", false, true, AdShowResult::Showed, 1, 180, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BootAway(180);
    FixedAdapter* ad = Adapter(c.result);
    ad->ready = c.adverts;
    ad->reports = c.reports;
    FootBoys* crew = MakeCrew();
    const int before = Coins();
    crew->OnGetCoinClick();
    // The recorder has already ended the talk, so this tap lands while the doubling question, or
    // the no-advert notice, is open. The freeze count of one below shows that it started no second
    // collection.
    crew->OnGetCoinClick();  // a second tap while it runs does nothing
    if (c.adverts) {
      ASSERT_TRUE(Box()->IsShowing()) << "the doubling question";
      if (c.yes)
        Box()->OnYesClick();
      else
        Box()->OnNoClick();
    }
    // Measured while a message may still be open; the same sum is checked again after it is
    // dismissed, so closing it must not pay either.
    EXPECT_EQ(Coins() - before, c.paid) << "credited before any message";
    EXPECT_EQ(Box()->IsShowing(), c.message);
    if (Box()->IsShowing()) Box()->OnOkClick();
    Step();
    EXPECT_EQ(Coins() - before, c.paid);
    EXPECT_EQ(OfflineWorker::Instance()->Coin(), 0);
    EXPECT_FALSE(crew->GiveCoinInteract[0]->activeSelf());
    EXPECT_FALSE(crew->IsBusy());
    EXPECT_EQ(crew->ratio, c.paid == 360 ? 2 : 1);
    EXPECT_EQ(freezes_, 1);
    EXPECT_EQ(unfreezes_, 1);
    crew->OnGetCoinClick();
    EXPECT_EQ(Coins() - before, c.paid) << "nothing left to collect";
    // Restart does not touch the fixture's counters, and the next case again expects exactly one
    // of each.
    freezes_ = unfreezes_ = 0;
    Restart();
  }
}

// With the conversation layer in the scene the crew's talk really plays, and the offer waits for
// its end.
TEST_F(CoinCharacters, TheCrewsTalkPlaysBeforeTheOffer) {
  BootAway(180);
  auto* canvas = eng::GameObject::Create("Canvas");
  canvas->AddComponent<eng::Canvas>()->sortOrder = 10;
  canvas->AddComponent<eng::RectTransform>()->Stretch();
  Conversation::BuildConversationLayer(canvas);
  Adapter(AdShowResult::Showed);
  FootBoys* crew = MakeCrew();
  // 180 coins are below the cap of 720, so the normal conversation of tier 0 is the one expected.
  // The packs are replaced because the invented names from MakeCrew are not real conversation
  // data.
  crew->ConPacks[0] = {{"DataBases/Conversations/FootBoys_T0_Normal_0"}, {"DataBases/Conversations/FootBoys_T0_Long_0"}};
  // Swaps the recorder for the real player, which takes time to play; the test therefore has to
  // step frames instead of checking right after the tap.
  crew->PlayConversation = PlayCityConversation();
  auto* talk = Conversation::ConversationSystem::Instance();
  ASSERT_NE(talk, nullptr);
  const int before = Coins();
  crew->OnGetCoinClick();
  StepSeconds(1);
  EXPECT_TRUE(talk->IsPlaying);
  EXPECT_EQ(talk->_currentData->ID, "FootBoys_T0_Normal_0");
  EXPECT_FALSE(Box()->IsShowing()) << "no offer during the talk";
  talk->Skip();
  ASSERT_TRUE(StepUntil([&] { return Box()->IsShowing(); }, 5));
  Box()->OnYesClick();
  Step();
  EXPECT_EQ(Coins() - before, 360);
  EXPECT_EQ(freezes_, unfreezes_) << "the city is free again";
}

TEST_F(CoinCharacters, ARefusedConversationPaysNothingAndFreesThePlayer) {
  BootAway(180);
  FootBoys* crew = MakeCrew();
  // Makes the recorder end with false. The coins must then stay with the worker, so that the
  // player can collect them on a later visit.
  refuse_ = true;
  const int before = Coins();
  crew->OnGetCoinClick();
  EXPECT_EQ(Coins(), before);
  EXPECT_EQ(OfflineWorker::Instance()->Coin(), 180) << "still waiting";
  EXPECT_FALSE(Box()->IsShowing());
  EXPECT_EQ(unfreezes_, freezes_);
  EXPECT_FALSE(crew->IsBusy());
}

// The television's exchanges: which conversations play, what is paid, what is said.
TEST_F(CoinCharacters, TheTelevisionOutcomes) {
  // `heard` picks between the first pitch and the ordinary one, and `yes` matters only in rows
  // that reach the offer. The limit is met in two ways: already counted before the tap, which
  // gives a notice and no conversation, or reported by the advert itself after the pitch, which
  // leaves no notice.
  struct Case {
    const char* name;
    bool limitReached;
    bool ready;
    bool heard;
    bool yes;
    AdShowResult result;
    std::vector<std::string> conversations;
    int paid;
    bool message;  // a notice is left on screen
  } cases[] = {
      {"daily limit", true, true, true, true, AdShowResult::Showed, {}, 0, true},
      {"no advert", false, false, true, true, AdShowResult::Showed, {"excuse"}, 0, false},
      {"first pitch, refused", false, true, false, false, AdShowResult::Showed, {"first"}, 0, false},
      {"watched", false, true, true, true, AdShowResult::Showed, {"pitch", "thanks"}, 100, false},
      {"installed", false, true, true, true, AdShowResult::Installed, {"pitch", "thanks"}, 100, false},
      {"cancelled", false, true, true, true, AdShowResult::CancelledByUser, {"pitch", "shame"}, 0, false},
      {"failed", false, true, true, true, AdShowResult::Failed, {"pitch"}, 0, true},
      {"limit at the show", false, true, true, true, AdShowResult::ReachLimit, {"pitch"}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BootAway(0);
    MainManager::Instance()->AdReward_Delay = 0;
    FixedAdapter* ad = Adapter(c.result);
    ad->ready = c.ready;
    UserData::SetBool(TvMan::kHeardKey, c.heard);
    // The count is stored together with today's day, so that it stands as today's count and not
    // that of an earlier day.
    UserData::SetInt(AdTiming::kLastDayKey, AdTiming::Instance()->Today());
    UserData::SetInt(AdTiming::kCountKey, c.limitReached ? AdTiming::Instance()->LimitCount : 0);
    // Built after the adapter's readiness is set, because isActive is checked straight after the
    // television's first step.
    TvMan* tv = MakeTv();
    EXPECT_EQ(tv->isActive, c.ready);
    played_.clear();
    coinsAtConversation_.clear();
    const int before = Coins();
    tv->OnClick();
    // Only the offer has a visible yes button. A plain notice, such as the one for the daily
    // limit, is left open here and checked further down.
    if (Box()->IsShowing() && Box()->YesButtonObj->activeSelf()) {
      if (c.yes)
        Box()->OnYesClick();
      else
        Box()->OnNoClick();
    }
    EXPECT_EQ(played_, c.conversations);
    EXPECT_EQ(Coins() - before, c.paid);
    if (c.paid) {
      // In the paying rows the last conversation is the thanks, so its recorded balance must
      // already include the 100 coins.
      EXPECT_EQ(coinsAtConversation_.back() - before, c.paid) << "paid before the thanks play";
    }
    EXPECT_EQ(Box()->IsShowing(), c.message);
    if (Box()->IsShowing()) Box()->OnOkClick();
    EXPECT_FALSE(tv->IsBusy());
    EXPECT_EQ(freezes_, 1);
    EXPECT_EQ(unfreezes_, 1);
    // Holds for the refused first pitch too: hearing it is enough to mark it, whatever the answer.
    // The no-advert row is left out because only the excuse plays there.
    if (c.ready && !c.limitReached) {
      EXPECT_TRUE(UserData::GetBool(TvMan::kHeardKey, false)) << "the first pitch is heard once";
    }
    freezes_ = unfreezes_ = 0;
    Restart();
  }
}

TEST_F(CoinCharacters, PickingAvoidsTheLastConversation) {
  BootAway(0);
  TvMan* tv = MakeTv();
  std::vector<int> draws;
  size_t next = 0;
  // Feeds getRandom from a script and counts the draws used in `next`. Once the script runs out it
  // returns 0 and `next` stops rising.
  tv->draw = [&](int) { return next < draws.size() ? draws[next++] : 0; };
  struct Case {
    int last, count;
    std::vector<int> draws;
    int pick;
  } cases[] = {
      {0, 1, {0}, 0},           // one conversation: always that one
      {0, 3, {0, 0, 2}, 2},     // draws again while it repeats
      {1, 3, {2}, 2},
      {0, 2, std::vector<int>(60, 0), 0},  // gives up after 51 more draws and keeps the repeat
  };
  for (const Case& c : cases) {
    draws = c.draws;
    next = 0;
    EXPECT_EQ(tv->getRandom(c.last, c.count), c.pick);
    if (c.count > 1 && c.draws.size() == 60) {
      // One first draw and 51 more make 52. The script holds 60 zeros, more than can be used, so
      // `next` shows where getRandom itself stopped.
      EXPECT_EQ(next, 52u);
    }
  }
  // Without a scripted draw the component uses its own random source. With the last pick 0 and two
  // to choose from, 1 is the only answer that does not repeat.
  tv->draw = nullptr;
  for (int i = 0; i < 50; ++i) EXPECT_EQ(tv->getRandom(0, 2), 1) << "the first pick of two never takes the first";
}

// Every conversation the crew and the television name loads, has lines, is spoken by the cast
// and has its voices.
class CoinCharacterData : public testsupport::EngineTest {};

TEST_F(CoinCharacterData, EveryConversationLoadsWithKnownSpeakersAndVoices) {
  std::vector<std::string> paths;
  const OfflineWorkerDB& db = OfflineWorkerDB::Instance();
  ASSERT_GE(db.Tiers.size(), 2u);
  for (const OfflineWorkerTier& t : db.Tiers) {
    EXPECT_FALSE(t.NormalPay.empty());
    EXPECT_FALSE(t.LongTimePay.empty());
    EXPECT_FALSE(t.Street.empty());
    paths.insert(paths.end(), t.NormalPay.begin(), t.NormalPay.end());
    paths.insert(paths.end(), t.LongTimePay.begin(), t.LongTimePay.end());
  }
  nlohmann::json tv = datareader::LoadObject("DataBases/TvMan");
  for (const char* key : {"AvailableCons", "NotAvailableCons", "FullCons", "NotFullCons"}) {
    // Indexing a missing key yields null, which fails this check and ends the test before the loop
    // tries to read paths from it.
    ASSERT_TRUE(tv[key].is_array()) << key;
    for (const auto& p : tv[key]) paths.push_back(p.get<std::string>());
  }
  paths.push_back(tv["FirstTimeCon"].get<std::string>());
  // Clears errors logged earlier, so the count at the end covers only the loading and checking of
  // these conversations.
  eng::Log::ResetErrorCount();
  for (const std::string& path : paths) {
    auto data = Conversation::ConversationData::Load(path);
    ASSERT_NE(data, nullptr) << path;
    EXPECT_FALSE(data->Dialogues.empty()) << path;
    for (const std::string& who : data->Avatars) EXPECT_NE(Conversation::Cast::Get().Find(who), nullptr) << path << ": " << who;
    // Only lines marked audible need a clip; a silent line without one is valid.
    for (size_t i = 0; i < data->Dialogues.size(); ++i)
      if (data->Dialogues[i].IsAudible) {
        EXPECT_NE(data->Dialogues[i].AudioClip, nullptr) << path << " line " << i;
      }
  }
  EXPECT_EQ(eng::Log::ErrorCount(), 0);
}

}  // namespace
