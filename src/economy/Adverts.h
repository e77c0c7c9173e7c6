#pragma once
// Adverts: the manager every advert goes through, the daily count, and the adapters over the
// advertising layer (platform/Ads.h).
//
//   InterestialAdManager   ShowAd(done, place, isForce) is the one way to show an advert: the daily
//                          limit first, then the first enabled adapter that can show the kind asked
//                          for (rewarded unless isForce); analytics for the request and the outcome.
//   AdTiming               adverts watched today, against LimitCount. A day is a whole day of the
//                          device clock; a day earlier than the last counted one is not a new day,
//                          so moving the clock back and forth does not reset the count.
//   AdNetworkHelper / NewAdNetworkHelper   the two adapters (placements AppId, RewardAd_ID, Force_ID).
//
// Saved: UserData "Ad_AdLastDay", "Ad_AdCount"; plain "adsdisbled" (bit i switches off adapter i)
// and "IAOR" (1 while an advert is on screen).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/BitwiseFlag.h"
#include "economy/EconomyTypes.h"
#include "engine/Object.h"
#include "engine/Signal.h"

using AdDoneCallback = std::function<void(AdShowResult, const std::string&)>;

class InterestialAdSystemBase : public eng::Component {
 public:
  std::string systemName;
  bool ManualEnabled = true;
  bool systemEnabled = true;  // from "adsdisbled"
  bool isAvailable = false;   // not read
  bool IsEnabled() const { return ManualEnabled && systemEnabled; }

  virtual bool IsAdAvailable() = 0;
  virtual bool IsRewardAdAvailable() = 0;
  virtual void ShowAd(AdDoneCallback done, bool isForce) = 0;
};

// What both adapters share: the placements, the provider's listener, and preparing again after
// an advert closed (a shown advert is gone; the next one must be asked for).
class AdNetworkAdapter : public InterestialAdSystemBase {
 public:
  std::string AppId, RewardAd_ID, Force_ID;
  void Start() override;
  void OnDestroy() override;

 protected:
  virtual void OnLoaded(const std::string& placement) {}
  virtual void OnError(const std::string& placement, const std::string& reason);
  virtual void OnRewardedClosed(bool rewarded) = 0;
  virtual void OnInterstitialClosed() {}
  bool Loaded(const std::string& placement) const;
  bool Owns(const std::string& placement) const {
    return !placement.empty() && (placement == Force_ID || placement == RewardAd_ID);
  }
  void Prepare();
  void Report(AdShowResult r, const std::string& name);  // runs and forgets `done_`
  AdDoneCallback done_;
  std::string showing_;  // the placement on screen

 private:
  int listener_ = 0;
};

class AdNetworkHelper : public AdNetworkAdapter {
 public:
  bool IsAdAvailable() override;
  bool IsRewardAdAvailable() override;
  void ShowAd(AdDoneCallback done, bool isForce) override;

 protected:
  void OnRewardedClosed(bool rewarded) override;
};

class NewAdNetworkHelper : public AdNetworkAdapter {
 public:
  bool isAvailble_reward = false;
  bool isAvailble_force = false;
  bool IsAdAvailable() override;
  bool IsRewardAdAvailable() override;
  void ShowAd(AdDoneCallback done, bool isForce) override;

 protected:
  void OnLoaded(const std::string& placement) override;
  void OnError(const std::string& placement, const std::string& reason) override;
  void OnRewardedClosed(bool rewarded) override;
  void OnInterstitialClosed() override;
};

class AdTiming : public eng::Component {
 public:
  int LimitCount = 10;
  static constexpr const char* kLastDayKey = "Ad_AdLastDay";
  static constexpr const char* kCountKey = "Ad_AdCount";

  static AdTiming* Instance() { return _refrence; }
  void Awake() override { _refrence = this; }
  void Start() override { Refresh(); }
  void OnDestroy() override;

  bool CanPlay();
  void AdPlayed();
  void Refresh();
  // The day the count belongs to: the trusted day when the online time knows it, else the device
  // clock's day.
  int32_t Today() const;
  int32_t Count() const;    // "Ad_AdCount", clamped to 0..LimitCount
  int32_t LastDay() const;  // "Ad_AdLastDay", clamped to 0 or later

  // Set by the online time once it knows the day (days since 1970-01-01); nullopt until then.
  static inline std::function<std::optional<int32_t>()> TrustedDay;

 private:
  static inline AdTiming* _refrence = nullptr;
};

class InterestialAdManager : public eng::Component {
 public:
  bool isTestMode = false;
  std::vector<InterestialAdSystemBase*> adSystems;  // priority order
  eng::Signal<AdShowResult, const std::string&> OnAdCompleted;
  AdDoneCallback doneMethod;
  saffron::BitwiseFlag flags;
  bool inited = false;
  bool TimingAd = false;
  int TimeToShow = 300;
  double lastTime = 0;
  bool currentAdIsForce = false;
  std::string currentAdPlace;

  static constexpr const char* kDisabledKey = "adsdisbled";
  static constexpr const char* kRunningKey = "IAOR";

  static InterestialAdManager* Instance() { return _instance; }
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void ShowAd(AdDoneCallback done, const std::string& place, bool isForce);
  bool IsAdAvailable();
  bool IsRewardAdAvailable();
  void SetDisabledSystems(int number);
  bool IsAdOnRunning() const;
  // The adapter's report of the advert it showed.
  void AdDone(AdShowResult result, const std::string& systemName);

 private:
  void _SetDisabledSystems(int number);
  bool Held() const;  // the gap between adverts is not over
  bool Available(bool rewarded);
  std::string currentSystem_;
  static inline InterestialAdManager* _instance = nullptr;
};

// The advert manager, the day counter and the adapters under the Core root (desktop: one house
// adapter of each kind over the current provider).
InterestialAdManager* BuildAdverts(eng::GameObject* coreRoot);
