#pragma once
// The advertising layer: what the game's advert adapters speak, and the providers behind it.
//
//   AdProvider          configure with an app id; prepare an interstitial or a rewarded advert for
//                       a placement; ask whether a placement is loaded; show it; listeners for the
//                       loaded, closed and error callbacks; native adverts (headline and icon).
//   HouseAdProvider     the desktop's: every placement loads at once and is shown by the game
//                       itself (the house advert, through SetPresenter) as a full-screen picture
//                       with a countdown and a close control; its native advert is a house one.
//   ScriptedAdProvider  headless runs and tests: outcomes, load delays and fill are set by the
//                       test or an automation line ("ad ..."); every show is recorded.
//
// Callbacks never arrive inside the call that caused them: they wait for the next Tick, which the
// game calls once a frame, as an SDK's callbacks arrive later on the main thread.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct AdListener {
  std::function<void(const std::string& placement, const std::string& reason)> onError;
  std::function<void(const std::string& placement)> onInterstitialLoaded;
  std::function<void(const std::string& placement)> onInterstitialClosed;
  std::function<void(const std::string& placement)> onRewardedLoaded;
  std::function<void(const std::string& placement, bool rewarded)> onRewardedClosed;
};

// How a shown advert ended.
enum class AdOutcome { Shown, Cancelled, Failed };

class NativeAd {
 public:
  virtual ~NativeAd() = default;
  virtual void Load() = 0;
  virtual bool IsLoaded() const = 0;
  virtual std::string Headline() const = 0;  // logical-order text
  virtual std::string Icon() const = 0;      // a sprite ("emoji:..." or a resource path)
  virtual void RecordClick() = 0;
  std::function<void()> onLoaded;  // set before Load
};

class AdProvider {
 public:
  virtual ~AdProvider() = default;
  virtual std::string Name() const = 0;
  virtual void Configure(const std::string& appId) = 0;
  virtual void PrepareInterstitial(const std::string& placement) = 0;
  virtual void PrepareRewarded(const std::string& placement) = 0;
  virtual bool IsLoaded(const std::string& placement) const = 0;
  virtual void Show(const std::string& placement) = 0;
  virtual std::unique_ptr<NativeAd> CreateNative(const std::string& placement) = 0;
  // Runs the callbacks that are due; seconds of real time since the last call.
  virtual void Tick(double seconds);

  int AddListener(AdListener listener);
  void RemoveListener(int id);

 protected:
  // Queues a callback to run `delay` seconds from now (at a Tick, never inside the caller).
  void Later(double delay, std::function<void()> fn);
  void EachListener(const std::function<void(const AdListener&)>& fn);

 private:
  struct Due {
    double at;
    std::function<void()> fn;
  };
  std::vector<std::pair<int, AdListener>> listeners_;
  int nextId_ = 1;
  std::deque<Due> due_;
  double now_ = 0;
};

// What the game draws for a house advert: the placement, whether it is rewarded, and the call
// that reports how it ended. Set by the game when it starts; without one a house show fails.
using AdPresenter =
    std::function<void(const std::string& placement, bool rewarded, std::function<void(AdOutcome)> done)>;
void SetAdPresenter(AdPresenter presenter);

class HouseAdProvider : public AdProvider {
 public:
  std::string Name() const override { return "house"; }
  void Configure(const std::string&) override {}
  void PrepareInterstitial(const std::string& placement) override { Prepare(placement, false); }
  void PrepareRewarded(const std::string& placement) override { Prepare(placement, true); }
  bool IsLoaded(const std::string& placement) const override;
  void Show(const std::string& placement) override;
  std::unique_ptr<NativeAd> CreateNative(const std::string& placement) override;

  // ---- Set by tests and scripts (the scripted provider) ----
  bool fill = true;            // false: every prepare ends in an error ("no fill")
  double loadDelay = 0;        // seconds from prepare to loaded
  std::string nativeHeadline;  // logical order; the house line when empty

 protected:
  struct Placement {
    std::string id;
    bool rewarded = false;
    bool loaded = false;
  };
  Placement* Find(const std::string& id);
  void Prepare(const std::string& placement, bool rewarded);
  // Reports an end the way an SDK does: closed (with the reward flag) or an error.
  void Finish(const std::string& placement, AdOutcome outcome);
  std::vector<Placement> placements_;
  bool showing_ = false;
};

// Like the house provider, but a show ends by the script: the next queued outcome (else
// nextDefault) after showSeconds. With `present` the house advert is drawn as well and its close
// control ends the show, as on the desktop.
class ScriptedAdProvider : public HouseAdProvider {
 public:
  std::string Name() const override { return "scripted"; }
  void Show(const std::string& placement) override;

  bool present = false;
  double showSeconds = 0;
  AdOutcome nextDefault = AdOutcome::Shown;
  std::deque<AdOutcome> outcomes;
  std::vector<std::string> shows;  // placements shown, in order
};

// The provider the game's adapters use; the desktop's house provider until replaced.
AdProvider& Ads();
// Replaces the provider (nullptr restores the house provider); returns the new one. Adapters made
// before the change keep listening to the old one, so set it before the Core scene loads.
AdProvider* SetAdProvider(std::unique_ptr<AdProvider> provider);
// The scripted provider when it is the current one, else nullptr.
ScriptedAdProvider* ScriptedAds();

// "ad ..." automation lines (scripted provider only): `ad next shown|cancelled|failed`,
// `ad fill on|off`, `ad load <seconds>`, `ad show <seconds>`, `ad present on|off`. Returns the error for a bad line,
// empty when done.
std::string RunAdCommand(const std::vector<std::string>& args);

}  // namespace platform
