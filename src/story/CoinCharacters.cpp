/*
 * Runs two exchanges in which the player gets coins: collecting the offline worker's earnings and
 * watching an advert at the television. A tap sets busy_ and freezes the player, a conversation
 * plays, and its end callback leads on to the offer. The crew goes from OnGetCoinClick through
 * workerpayout::Offer to pay; the television goes from OnClick through Reach, Offer and Result to
 * Done. pay and Done clear busy_ and release the player, so a new path through an exchange has to
 * end in one of them. Callbacks may come much later, so they hold the component weakly and check
 * it first.
 */
#include "story/CoinCharacters.h"

#include <memory>

#include "core/MainManager.h"
#include "core/MathHelper.h"
#include "core/MessageBox.h"
#include "core/UserData.h"
#include "economy/Adverts.h"
#include "economy/CoinSystem.h"
#include "economy/OfflineWorker.h"
#include "economy/ShopTexts.h"
#include "economy/WorkerPayout.h"
#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "narrative/StoryHost.h"
#include "platform/Clock.h"
#include "story/CoinCharacterTexts.h"

namespace {

// Until a conversation player is given, a conversation ends at once (the exchange still works).
void PlayOrSkip(const CoinCharacterConversation& play, const std::string& path, std::function<void(bool)> end) {
  if (play && !path.empty()) {
    play(path, std::move(end));
    return;
  }
  if (!path.empty()) eng::Log::Info("CoinCharacters: no conversation player for " + path);
  // This runs before PlayOrSkip returns, so a caller must have its own state set before the call.
  end(true);
}

// Gives an index in 0..count-1 even when the supplied function strays: a 7 for a count of 3
// becomes 0. For an empty list it also returns 0, so callers check for emptiness before indexing.
int RandomBelow(const std::function<int(int)>& f, int count) {
  if (count <= 1) return 0;
  int v = f ? f(count) : eng::Random::Range(0, count);
  return v < 0 || v >= count ? 0 : v;
}

}  // namespace

// ---- The crew ----------------------------------------------------------------------------------

void FootBoys::Start() {
  if (OfflineWorker* w = OfflineWorker::Instance())
    changed_ = w->OnChanged.Connect([this] {
      // Changes during a collection are ignored so the point doesn't switch in the middle of it;
      // pay() refreshes afterwards.
      if (!busy_) Refresh();
    });
  Invoke("Refresh", RefreshDelay, [this] { Refresh(); });
}

// Hides every collection point first and then shows at most the current tier's, so a tier change
// can't leave the old one on. Without a worker the first figure stands there with no point.
void FootBoys::Refresh() {
  for (eng::GameObject* g : GiveCoinInteract)
    if (g) g->SetActive(false);
  if (BuyInteract) BuyInteract->SetActive(false);
  OfflineWorker* w = OfflineWorker::Instance();
  const int tier = w ? w->WorkerIndex() : 0;
  for (size_t i = 0; i < Workers.size(); ++i)
    if (Workers[i]) Workers[i]->SetActive(int(i) == tier);
  // A negative tier becomes a huge number as size_t and fails the bound check, so one comparison
  // covers both ends.
  if (w && w->Coin() > 0 && size_t(tier) < GiveCoinInteract.size() && GiveCoinInteract[size_t(tier)])
    GiveCoinInteract[size_t(tier)]->SetActive(true);
}

void FootBoys::OnGetCoinClick() {
  OfflineWorker* w = OfflineWorker::Instance();
  if (busy_ || !w || w->Coin() <= 0) return;
  busy_ = true;
  StoryHost::Get().Freeze();
  ratio = 1;
  const int tier = w->WorkerIndex();
  std::string path;
  if (size_t(tier) < ConPacks.size()) {
    const ConPack& pack = ConPacks[size_t(tier)];
    // Earnings at the cap choose the long-absence talks, so 500 waiting with a cap of 500 counts
    // as capped. If the chosen list is empty the other is used, and if both are, the path stays
    // empty and the payout follows without a talk.
    const bool capped = w->Coin() >= w->GetMaxInCome();
    const std::vector<std::string>* list = capped ? &pack.LongTimePay : &pack.NormalPay;
    if (list->empty()) list = capped ? &pack.NormalPay : &pack.LongTimePay;
    if (!list->empty()) path = (*list)[size_t(RandomBelow(pick, int(list->size())))];
  }
  eng::Weak<FootBoys> self(this);
  PlayOrSkip(PlayConversation, path, [self](bool ended) {
    FootBoys* me = self.get();
    if (!me) return;
    if (!ended) {  // another conversation was playing: nothing was offered
      me->busy_ = false;
      StoryHost::Get().Unfreeze();
      return;
    }
    // Read after the talk and just before the offer, so the amount paid is compared with what was
    // waiting then.
    const int before = OfflineWorker::Instance() ? OfflineWorker::Instance()->Coin() : 0;
    workerpayout::Offer([self, before](int paid) {
      if (FootBoys* me = self.get()) {
        // With 300 waiting, a payment of 600 gives ratio 2 and one of 300 gives 1. The test for
        // above zero matters because 0 >= 2 * 0 would otherwise count as doubled.
        me->ratio = before > 0 && paid >= 2 * before ? 2 : 1;
        me->pay();
      } else {
        StoryHost::Get().Unfreeze();
      }
    });
  });
}

// No coins move here; workerpayout::Offer has finished by now. This only closes the exchange, and
// Refresh brings the point back if earnings are still waiting.
void FootBoys::pay() {
  OfflineWorker* w = OfflineWorker::Instance();
  const int tier = w ? w->WorkerIndex() : 0;
  if (size_t(tier) < GiveCoinInteract.size() && GiveCoinInteract[size_t(tier)])
    GiveCoinInteract[size_t(tier)]->SetActive(false);
  busy_ = false;
  StoryHost::Get().Unfreeze();
  Refresh();
}

// ---- The television ----------------------------------------------------------------------------

void TvMan::Start() {
  refresh();
  Invoke("activePoint", 0.5f, [this] { activePoint(); });
}

void TvMan::Update() {
  timer += eng::Time::deltaTime;
  if (timer >= MaxTimeForCheck) {
    timer = 0;
    refresh();
  }
}

// An advert can be offered once the delay since the last reward is over and one is available. With
// a last time of 1000 and a delay of 300, it stays off until 1300.
void TvMan::refresh() {
  MainManager* m = MainManager::Instance();
  InterestialAdManager* ads = InterestialAdManager::Instance();
  const double ready = m ? double(m->AdReward_LastTime) + m->AdReward_Delay : 0;
  isActive = platform::PlayClock::Now() >= ready && ads && ads->IsRewardAdAvailable();
  if (_animator) _animator->SetBool("Have", isActive);
}

// Switching the point off and on runs CoinPoint::OnDisable, which hides the button until the next
// Update finds the character in reach.
void TvMan::activePoint() {
  if (!_Point) return;
  _Point->SetActive(false);
  _Point->SetActive(true);
}

// The stored indices start at 0, so the first draw from a list of three normally gives 1 or 2. The
// limit on tries ends the loop even if `draw` keeps returning the same number.
int TvMan::getRandom(int last, int count) {
  if (count <= 1) return 0;
  int r = RandomBelow(draw, count);
  for (int tries = 0; r == last && tries < 51; ++tries) r = RandomBelow(draw, count);
  return r;
}

// `then` runs only while this object is alive, which is why the callers may capture a plain
// `this`. A refused conversation ends the exchange instead.
void TvMan::Play(const std::string& path, std::function<void()> then) {
  eng::Weak<TvMan> self(this);
  PlayOrSkip(PlayConversation, path, [self, then = std::move(then)](bool ended) {
    TvMan* me = self.get();
    if (!me) return;
    if (!ended) {
      me->Done();
      return;
    }
    then();
  });
}

void TvMan::OnClick() {
  if (busy_) return;
  busy_ = true;
  StoryHost::Get().Freeze();
  AdTiming* timing = AdTiming::Instance();
  if (timing && timing->CanPlay()) {
    Reach();
    return;
  }
  if (MessageBox* box = MessageBox::Instance())
    box->ShowMessage(shoptexts::kAdLimitLine1, shoptexts::kAdLimitLine2, [self = eng::Weak<TvMan>(this)] {
      if (TvMan* me = self.get()) me->Done();
    });
  else
    Done();
}

void TvMan::Reach() {
  if (!isActive) {
    if (NotAvailableCons.empty()) {
      refresh();
      Done();
      return;
    }
    lastNotAvailableConIndex = getRandom(lastNotAvailableConIndex, int(NotAvailableCons.size()));
    Play(NotAvailableCons[size_t(lastNotAvailableConIndex)], [this] {
      refresh();
      Done();
    });
    return;
  }
  if (UserData::GetBool(kHeardKey, false) || FirstTimeCon.empty()) {
    std::string path;
    if (!AvailableCons.empty()) {
      lastAvailableConIndex = getRandom(lastAvailableConIndex, int(AvailableCons.size()));
      path = AvailableCons[size_t(lastAvailableConIndex)];
    }
    Play(path, [this] { Offer(); });
    return;
  }
  Play(FirstTimeCon, [this] {
    // Saved only when the talk has ended, so a refused first pitch is kept for the next visit.
    UserData::SetBool(kHeardKey, true);
    Offer();
  });
}

void TvMan::Offer() {
  MessageBox* box = MessageBox::Instance();
  MainManager* m = MainManager::Instance();
  if (!box || !m) {
    Done();
    return;
  }
  std::string line2 = tvtexts::kOffer2;
  if (auto at = line2.find('*'); at != std::string::npos)
    line2.replace(at, 1, saffron::MathHelper::GetStringWithComma(m->AdReward_Reward));
  eng::Weak<TvMan> self(this);
  box->AskMeessage(tvtexts::kOffer1, line2, [self](bool yes) {
    TvMan* me = self.get();
    if (!me) return;
    InterestialAdManager* ads = InterestialAdManager::Instance();
    if (!yes || !ads) {
      me->refresh();
      me->Done();
      return;
    }
    // Shared because copies of the callback must see the same flag; a second report would
    // otherwise pay again.
    auto reported = std::make_shared<bool>(false);
    ads->ShowAd(
        [self, reported](AdShowResult r, const std::string&) {
          if (*reported) return;  // one outcome per advert
          *reported = true;
          TvMan* me = self.get();
          if (r == AdShowResult::Showed || r == AdShowResult::Installed) {
            // Paid first: a player who quits during the thanks has the coins.
            if (MainManager* m = MainManager::Instance()) {
              // Restarts the delay, so the refresh after the thanks turns the offer off.
              m->AdReward_LastTime = float(platform::PlayClock::Now());
              if (CoinSystem* wallet = CoinSystem::Instance()) wallet->AddCoin(m->AdReward_Reward, false);
            }
            if (me) me->Result(true);
            else StoryHost::Get().Unfreeze();
          } else if (r == AdShowResult::CancelledByUser) {
            if (me) me->Result(false);
            else StoryHost::Get().Unfreeze();
          } else if (r == AdShowResult::Failed) {
            auto closed = [self] {
              if (TvMan* me = self.get()) {
                me->refresh();
                me->Done();
              } else {
                StoryHost::Get().Unfreeze();
              }
            };
            if (MessageBox* box = MessageBox::Instance())
              box->ShowMessage(tvtexts::kFailed1, tvtexts::kFailed2, closed);
            else
              closed();
          } else {  // ReachLimit: nothing to pay or say
            if (me) me->Done();
            else StoryHost::Get().Unfreeze();
          }
        },
        "TvMan", false);
  });
}

void TvMan::Result(bool complete) {
  std::vector<std::string>& list = complete ? FullCons : NotFullCons;
  // A reference, so the draw is stored in the member belonging to the chosen list.
  int& last = complete ? lastFullConIndex : lastNotFullConIndex;
  std::string path;
  if (!list.empty()) {
    last = getRandom(last, int(list.size()));
    path = list[size_t(last)];
  }
  Play(path, [this] {
    refresh();
    Done();
  });
}

void TvMan::Done() {
  // Keeps freeze and unfreeze in pairs: a second call does nothing.
  if (!busy_) return;
  busy_ = false;
  StoryHost::Get().Unfreeze();
}
