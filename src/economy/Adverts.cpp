/*
 * Shows adverts through a list of network adapters, limits how many are counted in a day and tells
 * the caller how each one ended. A request enters at the manager's ShowAd, which checks the daily
 * limit and whether an advert is already running, then picks the first enabled adapter that is
 * ready. The provider's answer comes back through that adapter's listener and Report to AdDone,
 * which clears the running mark, updates the count and calls the caller. BuildAdverts creates the
 * parts and must fill the adapter list before the manager starts.
 */
#include "economy/Adverts.h"

#include <climits>

#include "core/SavedValues.h"
#include "core/UserData.h"
#include "economy/EventCollector.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneValues.h"
#include "engine/Time.h"
#include "platform/Ads.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/Preferences.h"

namespace {
double PlayTime() { return eng::Time::unscaledTime; }
const char* YesNo(bool b) { return b ? "True" : "False"; }
}  // namespace

// ---- Adapters ----------------------------------------------------------------------------------

void AdNetworkAdapter::Start() {
  platform::AdProvider& ads = platform::Ads();
  platform::AdListener l;
  // The provider outlives the scene; a listener whose adapter is gone does nothing.
  eng::Weak<AdNetworkAdapter> self(this);
  // Each adapter hears every placement of the provider; it answers only for its own.
  l.onError = [self](const std::string& p, const std::string& reason) {
    if (AdNetworkAdapter* a = self.get(); a && a->Owns(p)) a->OnError(p, reason);
  };
  l.onInterstitialLoaded = [self](const std::string& p) {
    if (AdNetworkAdapter* a = self.get(); a && a->Owns(p)) a->OnLoaded(p);
  };
  l.onRewardedLoaded = [self](const std::string& p) {
    if (AdNetworkAdapter* a = self.get(); a && a->Owns(p)) a->OnLoaded(p);
  };
  l.onInterstitialClosed = [self](const std::string& p) {
    // Closing is matched against the placement on screen rather than against all the adapter owns.
    // Report clears showing_, so a second close event for the same show no longer matches.
    if (AdNetworkAdapter* a = self.get(); a && p == a->showing_) a->OnInterstitialClosed();
  };
  l.onRewardedClosed = [self](const std::string& p, bool rewarded) {
    if (AdNetworkAdapter* a = self.get(); a && p == a->showing_) a->OnRewardedClosed(rewarded);
  };
  // The listener is in place before Configure and Prepare, so an answer given during those calls
  // is not missed.
  listener_ = ads.AddListener(std::move(l));
  ads.Configure(AppId);
  Prepare();
}

void AdNetworkAdapter::OnDestroy() {
  // 0 means no listener, so an adapter destroyed before it started has nothing to remove.
  if (listener_) platform::Ads().RemoveListener(listener_);
  listener_ = 0;
}

void AdNetworkAdapter::Prepare() {
  platform::Ads().PrepareInterstitial(Force_ID);
  platform::Ads().PrepareRewarded(RewardAd_ID);
}

bool AdNetworkAdapter::Loaded(const std::string& placement) const {
  return !placement.empty() && platform::Ads().IsLoaded(placement);
}

// Every error is logged, but only one for the placement on screen ends the show; a failed preload
// of the other placement leaves it running.
void AdNetworkAdapter::OnError(const std::string& placement, const std::string& reason) {
  eng::Log::Info("placement: " + placement + " error: " + reason);
  // An advert that failed while on screen ends the show: its caller must not wait for ever.
  if (!showing_.empty() && placement == showing_) Report(AdShowResult::Failed, systemName);
}

void AdNetworkAdapter::Report(AdShowResult r, const std::string& name) {
  // All state is cleared before the callback runs, so the caller may ask this adapter for another
  // advert from inside it.
  showing_.clear();
  AdDoneCallback done = std::move(done_);
  // A moved-from std::function is not guaranteed to be empty, so it is emptied by hand.
  done_ = nullptr;
  Prepare();  // the next advert
  if (done) done(r, name);
}

bool AdNetworkHelper::IsAdAvailable() { return Loaded(Force_ID); }
bool AdNetworkHelper::IsRewardAdAvailable() { return Loaded(RewardAd_ID); }

void AdNetworkHelper::ShowAd(AdDoneCallback done, bool /*isForce*/) {
  if (!Loaded(RewardAd_ID) || !showing_.empty()) {
    if (done) done(AdShowResult::Failed, systemName);
    return;
  }
  // The callback and showing_ are set before Show, so an answer given inside that call already
  // finds them.
  done_ = std::move(done);
  showing_ = RewardAd_ID;
  platform::Ads().Show(RewardAd_ID);
}

void AdNetworkHelper::OnRewardedClosed(bool rewarded) {
  Report(rewarded ? AdShowResult::Showed : AdShowResult::CancelledByUser, systemName);
}

bool NewAdNetworkHelper::IsAdAvailable() { return isAvailble_force || isAvailble_reward; }
bool NewAdNetworkHelper::IsRewardAdAvailable() { return isAvailble_reward; }

void NewAdNetworkHelper::ShowAd(AdDoneCallback done, bool isForce) {
  const std::string& placement = isForce ? Force_ID : RewardAd_ID;
  // Loaded is asked about the exact placement because IsAdAvailable is true when either kind is
  // ready: with only the rewarded advert loaded, a forced request fails here.
  if (!IsAdAvailable() || !Loaded(placement) || !showing_.empty()) {
    if (done) done(AdShowResult::Failed, systemName);
    return;
  }
  done_ = std::move(done);
  showing_ = placement;
  // The flag drops as the advert is handed over and is raised again by OnLoaded.
  if (isForce)
    isAvailble_force = false;
  else
    isAvailble_reward = false;
  platform::Ads().Show(placement);
}

void NewAdNetworkHelper::OnLoaded(const std::string& placement) {
  if (placement == RewardAd_ID) isAvailble_reward = true;
  if (placement == Force_ID) isAvailble_force = true;
}

void NewAdNetworkHelper::OnError(const std::string& placement, const std::string& reason) {
  // The flags are lowered before the base call, which may report to the caller and prepare the
  // next advert. Done afterwards, this could wipe out a load announced in the meantime.
  if (placement == RewardAd_ID) isAvailble_reward = false;
  if (placement == Force_ID) isAvailble_force = false;
  AdNetworkAdapter::OnError(placement, reason);
}

void NewAdNetworkHelper::OnRewardedClosed(bool rewarded) {
  // Closing before the reward is earned is a cancel, which AdDone does not count towards the day.
  Report(rewarded ? AdShowResult::Showed : AdShowResult::CancelledByUser, systemName);
}

// An interstitial has no reward to earn, so closing it counts as a full show.
void NewAdNetworkHelper::OnInterstitialClosed() { Report(AdShowResult::Showed, systemName); }

// ---- Daily count -------------------------------------------------------------------------------

void AdTiming::OnDestroy() {
  if (_refrence == this) _refrence = nullptr;
}

int32_t AdTiming::Today() const {
  // TrustedDay is asked first; when it is not set, or has no day to give, the device's own date is
  // used.
  if (TrustedDay)
    if (auto day = TrustedDay()) return *day;
  return platform::DeviceClock::Today();
}

// A negative limit is taken as 0, so the range passed on never has its upper bound below its lower
// one.
int32_t AdTiming::Count() const { return saved::UserInt(kCountKey, 0, {0, LimitCount < 0 ? 0 : LimitCount}); }
int32_t AdTiming::LastDay() const { return saved::UserInt(kLastDayKey, 0, {0, INT32_MAX}); }

void AdTiming::Refresh() {
  int32_t today = Today();
  // Only a later day starts a new count: a clock set back, then forward again, lands on a day
  // already counted.
  if (today > LastDay()) {
    // With 100 stored, day 99 or 100 leaves the count alone, while day 101 is stored and sets the
    // count to 0.
    UserData::SetInt(kLastDayKey, today);
    UserData::SetInt(kCountKey, 0);
  }
}

bool AdTiming::CanPlay() {
  Refresh();
  // With a limit of 10, a count of 9 allows one more advert and a count of 10 refuses. A limit of
  // 0 refuses every one.
  return Count() < LimitCount;
}

void AdTiming::AdPlayed() {
  // The day may have turned while the advert was on screen; it then counts towards the new day.
  Refresh();
  int32_t c = Count();
  if (c < LimitCount) UserData::SetInt(kCountKey, c + 1);
}

// ---- Manager -----------------------------------------------------------------------------------

void InterestialAdManager::Awake() {
  // The first manager to wake keeps the slot; a later one does not replace it.
  if (!_instance) _instance = this;
}

void InterestialAdManager::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

void InterestialAdManager::Start() {
  // This lets the first advert through without a wait: at 300, lastTime is -300, so the hold ends
  // at play time 0.
  lastTime = -double(TimeToShow);
  // An advert that was on screen when the game last stopped has ended with it.
  platform::PlayerPrefs::SetInt(kRunningKey, 0);
  // The mask has just been read, so it is only applied here and not written back.
  _SetDisabledSystems(saved::PlainInt(kDisabledKey, 0, {0, INT32_MAX}));
}

// The advert layer's and the share sheet's answers arrive here, once a frame on the main thread.
void InterestialAdManager::Update() {
  platform::Ads().Tick(eng::Time::unscaledDeltaTime);
  platform::TickShare();
}

void InterestialAdManager::SetDisabledSystems(int number) {
  // A negative number is stored as 0, which disables no adapter.
  if (number < 0) number = 0;
  platform::PlayerPrefs::SetInt(kDisabledKey, number);
  _SetDisabledSystems(number);
}

void InterestialAdManager::_SetDisabledSystems(int number) {
  // Bit i set turns adapter i off: 5, binary 101, disables the first and the third. A non-negative
  // int has 31 usable bits, so adapters from index 31 on stay enabled and the shift stays below
  // the width of an int.
  for (size_t i = 0; i < adSystems.size(); ++i)
    if (adSystems[i]) adSystems[i]->systemEnabled = i >= 31 || ((number >> i) & 1) == 0;
}

bool InterestialAdManager::IsAdOnRunning() const { return platform::PlayerPrefs::GetInt(kRunningKey, 0) == 1; }

// With TimeToShow at 300, a rewarded advert started at play time 1000 holds the next request until
// 1300.
bool InterestialAdManager::Held() const { return TimingAd && PlayTime() < lastTime + TimeToShow; }

bool InterestialAdManager::Available(bool rewarded) {
  if (Held()) return false;
  bool any = false;
  // The loop goes on after a ready adapter is found, so that the log shows the state of each one.
  for (InterestialAdSystemBase* s : adSystems) {
    if (!s) continue;
    bool ready = rewarded ? s->IsRewardAdAvailable() : s->IsAdAvailable();
    eng::Log::Info(std::string(rewarded ? "AD-Reward  name: " : "AD-  name: ") + s->systemName + ", enable: " +
                   YesNo(s->IsEnabled()) + (rewarded ? ", IsRewardAdAvailable: " : ", isAvailable: ") + YesNo(ready));
    if (s->IsEnabled() && ready) any = true;
  }
  return any;
}

bool InterestialAdManager::IsAdAvailable() { return Available(false); }
bool InterestialAdManager::IsRewardAdAvailable() { return Available(true); }

void InterestialAdManager::ShowAd(AdDoneCallback done, const std::string& place, bool isForce) {
  AdTiming* timing = AdTiming::Instance();
  // Without an AdTiming there is no daily limit.
  if (timing && !timing->CanPlay()) {
    if (done) done(AdShowResult::ReachLimit, "");
    return;
  }
  // This test comes before the place and kind are stored, because AdDone still needs those of the
  // advert on screen.
  if (doneMethod) {  // one advert at a time; the one on screen keeps its caller
    if (done) done(AdShowResult::Failed, "");
    return;
  }
  currentAdPlace = place;
  currentAdIsForce = isForce;
  // Every place asks for a rewarded advert unless it forces an interstitial; the adapter chosen
  // must be able to show that kind.
  const bool rewarded = !isForce;
  InterestialAdSystemBase* chosen = nullptr;
  if (Available(rewarded)) {
    // The first match wins, so the order of adSystems is the order of priority.
    for (InterestialAdSystemBase* s : adSystems)
      if (s && s->IsEnabled() && (rewarded ? s->IsRewardAdAvailable() : s->IsAdAvailable())) {
        chosen = s;
        break;
      }
  }
  if (!chosen) {
    eng::Log::Info("Ad not available");
    if (done) done(AdShowResult::Failed, "");
    return;
  }
  // A forced advert does not start the wait, though Held applies to both kinds while it lasts.
  if (!isForce) lastTime = PlayTime();
  // The callback, name and running mark are set before the adapter is called: it may refuse at
  // once, and AdDone ignores an answer that finds no callback.
  doneMethod = std::move(done);
  currentSystem_ = chosen->systemName;
  platform::PlayerPrefs::SetInt(kRunningKey, 1);
  EventCollector::RequestForWatchAd(chosen->systemName, place, rewarded);
  // The manager may be destroyed before the answer comes, so the callback holds it weakly.
  eng::Weak<InterestialAdManager> self(this);
  chosen->ShowAd(
      [self](AdShowResult r, const std::string& name) {
        if (InterestialAdManager* m = self.get()) m->AdDone(r, name);
      },
      isForce);
}

void InterestialAdManager::AdDone(AdShowResult result, const std::string& systemName) {
  if (!doneMethod) return;  // an adapter that reports twice pays once
  platform::PlayerPrefs::SetInt(kRunningKey, 0);
  // An adapter that gives no name is reported under the one chosen in ShowAd.
  std::string name = systemName.empty() ? currentSystem_ : systemName;
  // Counted before the caller runs, so a reward paid in the callback is already on today's count.
  if (result == AdShowResult::Showed || result == AdShowResult::Installed)
    if (AdTiming* t = AdTiming::Instance()) t->AdPlayed();
  AdDoneCallback done = std::move(doneMethod);
  // Emptied before the caller runs, so a second report arriving during the callback is ignored.
  doneMethod = nullptr;
  // The asking caller hears first, then the OnAdCompleted listeners, then the event record.
  done(result, name);
  OnAdCompleted.Invoke(result, name);
  EventCollector::WatchedAd(name, currentAdPlace, !currentAdIsForce, result);
}

// ---- Building ----------------------------------------------------------------------------------

InterestialAdManager* BuildAdverts(eng::GameObject* coreRoot) {
  auto* root = eng::GameObject::Create("Adverts", coreRoot);
  eng::Scene* scene = coreRoot->scene();
  auto num = [scene](const std::string& path, int def, int min, int max) {
    // Without a scene the built-in default is used; coreRoot itself must not be null.
    return scene ? eng::SceneValues(*scene).Int(path, def, min, max) : def;
  };
  auto* timing = root->AddComponent<AdTiming>();
  timing->LimitCount = num("AdTiming/LimitCount", 10, 0, 1000);
  auto* manager = root->AddComponent<InterestialAdManager>();
  manager->TimingAd = num("InterestialAdManager/TimingAd", 0, 0, 1) == 1;
  manager->TimeToShow = num("InterestialAdManager/TimeToShow", 300, 0, 86400);
  // Two networks in priority order; on the desktop both speak to the house provider.
  auto* first = eng::GameObject::Create("NewAdNetwork", root)->AddComponent<NewAdNetworkHelper>();
  first->systemName = "HouseNew";
  first->AppId = "saffron-house";
  first->RewardAd_ID = "house_reward";
  first->Force_ID = "house_interstitial";
  auto* second = eng::GameObject::Create("AdNetwork", root)->AddComponent<AdNetworkHelper>();
  second->systemName = "House";
  second->AppId = "saffron-house";
  // These placement names differ from the first adapter's because every adapter hears every event,
  // and the name decides which one answers.
  second->RewardAd_ID = "house_reward_2";
  second->Force_ID = "house_interstitial_2";
  // The position here is also the bit number in the stored disabled mask: bit 0 is HouseNew, bit 1
  // is House. Putting an adapter in front would make a saved mask apply to different ones.
  manager->adSystems = {first, second};
  return manager;
}
