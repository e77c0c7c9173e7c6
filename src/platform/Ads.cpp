/*
 * Runs adverts on a clock of its own: work is queued with a due time, and Tick moves the clock and
 * runs what has fallen due. Prepare marks a placement loaded through that queue, Show uses the
 * mark up and hands the drawing to the presenter, and Finish queues the closing report to the
 * listeners. The scripted provider can replace the presenter with a preset outcome but shares the
 * placement list, the showing flag and Finish. The text commands at the end change the current
 * provider's settings when it is the scripted one.
 */
#include "platform/Ads.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace platform {

// ---- Base --------------------------------------------------------------------------------------

void AdProvider::Tick(double seconds) {
  // A negative, infinite or NaN step leaves the clock where it is, so time never runs backwards;
  // callbacks already due still run below.
  if (std::isfinite(seconds) && seconds > 0) now_ += seconds;
  // A callback may queue more; those wait for a later tick even when already due.
  std::vector<std::function<void()>> run;
  while (!due_.empty() && due_.front().at <= now_) {
    run.push_back(std::move(due_.front().fn));
    due_.pop_front();
  }
  for (auto& fn : run) fn();
}

int AdProvider::AddListener(AdListener listener) {
  // Ids count up and are not reused, so removing an old id twice cannot take out a newer listener.
  listeners_.emplace_back(nextId_, std::move(listener));
  return nextId_++;
}

void AdProvider::RemoveListener(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void AdProvider::Later(double delay, std::function<void()> fn) {
  // A negative or NaN delay becomes 0, which means the next Tick.
  Due d{now_ + std::max(0.0, delay), std::move(fn)};
  // The queue stays sorted by due time, which lets Tick look only at its front. Entries with equal
  // times keep their calling order: a new 2 put into 1, 2, 2, 3 goes just before the 3.
  auto at = std::upper_bound(due_.begin(), due_.end(), d.at, [](double t, const Due& x) { return t < x.at; });
  due_.insert(at, std::move(d));
}

void AdProvider::EachListener(const std::function<void(const AdListener&)>& fn) {
  // A listener removed during the round is still called in it, and one added waits for the next
  // event.
  auto copy = listeners_;  // a listener may remove itself
  for (const auto& l : copy) fn(l.second);
}

namespace {
AdPresenter g_presenter;
}

void SetAdPresenter(AdPresenter presenter) { g_presenter = std::move(presenter); }

// ---- House -------------------------------------------------------------------------------------

HouseAdProvider::Placement* HouseAdProvider::Find(const std::string& id) {
  // The pointer leads into a vector, so it holds only until Prepare adds another placement.
  for (auto& p : placements_)
    if (p.id == id) return &p;
  return nullptr;
}

void HouseAdProvider::Prepare(const std::string& placement, bool rewarded) {
  if (placement.empty()) return;
  Placement* p = Find(placement);
  if (!p) {
    placements_.push_back({placement, rewarded, false});
    p = &placements_.back();
  }
  // The latest call decides the kind, which Finish reads to choose the closing callback.
  p->rewarded = rewarded;
  if (p->loaded) return;
  // The callback captures the id and looks the placement up again, because the vector may have
  // moved by then.
  Later(loadDelay, [this, placement, rewarded] {
    Placement* q = Find(placement);
    // Two prepares during one load delay queue two loads; once the first succeeds, the second ends
    // here without a second report.
    if (!q || q->loaded) return;
    // Read when the load ends, so a change of fill during the delay still counts.
    if (!fill) {
      EachListener([&](const AdListener& l) {
        if (l.onError) l.onError(placement, "no fill");
      });
      return;
    }
    q->loaded = true;
    EachListener([&](const AdListener& l) {
      if (rewarded && l.onRewardedLoaded) l.onRewardedLoaded(placement);
      if (!rewarded && l.onInterstitialLoaded) l.onInterstitialLoaded(placement);
    });
  });
}

bool HouseAdProvider::IsLoaded(const std::string& placement) const {
  for (const auto& p : placements_)
    if (p.id == placement) return p.loaded;
  return false;
}

void HouseAdProvider::Finish(const std::string& placement, AdOutcome outcome) {
  // Cleared before the report is queued, so a new show can be accepted before listeners hear of
  // this end.
  showing_ = false;
  Placement* p = Find(placement);
  bool rewarded = p && p->rewarded;
  Later(0, [this, placement, rewarded, outcome] {
    EachListener([&](const AdListener& l) {
      if (outcome == AdOutcome::Failed) {
        if (l.onError) l.onError(placement, "the advert could not be shown");
      } else if (rewarded) {
        // The reward is granted only for Shown; Cancelled closes with false. Interstitials report
        // both the same way.
        if (l.onRewardedClosed) l.onRewardedClosed(placement, outcome == AdOutcome::Shown);
      } else if (l.onInterstitialClosed) {
        l.onInterstitialClosed(placement);
      }
    });
  });
}

void HouseAdProvider::Show(const std::string& placement) {
  Placement* p = Find(placement);
  if (!p || !p->loaded || showing_) {
    Later(0, [this, placement] {
      EachListener([&](const AdListener& l) {
        if (l.onError) l.onError(placement, "not loaded");
      });
    });
    return;
  }
  p->loaded = false;  // an advert is shown once; the adapter prepares the next
  // The load is already used up here, so a show without a presenter needs a new prepare.
  if (!g_presenter) {
    Finish(placement, AdOutcome::Failed);
    return;
  }
  // Set before the presenter runs, since it may report the end at once; setting it afterwards
  // would undo the clearing in Finish and block later shows.
  showing_ = true;
  g_presenter(placement, p->rewarded, [this, placement](AdOutcome o) { Finish(placement, o); });
}

namespace {
class HouseNative : public NativeAd {
 public:
  HouseNative(std::string placement, std::string headline, bool fill)
      : placement_(std::move(placement)), headline_(std::move(headline)), fill_(fill) {}
  void Load() override {
    // The house advert is at hand; without fill it never loads (the slot stays hidden).
    loaded_ = fill_;
    // Runs inside Load itself, without waiting for a Tick.
    if (fill_ && onLoaded) onLoaded();
  }
  bool IsLoaded() const override { return loaded_; }
  std::string Headline() const override { return headline_; }
  std::string Icon() const override { return "emoji:🍛"; }
  void RecordClick() override {
    eng::Log::Info("Ads: native advert '" + placement_ + "' clicked");
    ++clicks;
  }
  int clicks = 0;

 private:
  std::string placement_, headline_;
  bool fill_;
  bool loaded_ = false;
};
}  // namespace

// The advert copies fill now; later changes to it reach only adverts created afterwards.
std::unique_ptr<NativeAd> HouseAdProvider::CreateNative(const std::string& placement) {
  std::string headline = nativeHeadline.empty() ? "زعفرون رو به دوستات بگو!" : nativeHeadline;
  return std::make_unique<HouseNative>(placement, headline, fill);
}

// ---- Scripted ----------------------------------------------------------------------------------

void ScriptedAdProvider::Show(const std::string& placement) {
  Placement* p = Find(placement);
  if (!p || !p->loaded || showing_) {
    HouseAdProvider::Show(placement);  // reports the error the same way
    return;
  }
  // Only accepted shows are recorded; refused ones have returned above.
  shows.push_back(placement);
  // In this mode the presenter decides the end, so no queued outcome is consumed.
  if (present) {
    HouseAdProvider::Show(placement);
    return;
  }
  p->loaded = false;
  showing_ = true;
  // With Failed queued and nextDefault Shown, the first show fails and the second is shown.
  AdOutcome o = nextDefault;
  if (!outcomes.empty()) {
    o = outcomes.front();
    outcomes.pop_front();
  }
  // Finish queues its report in turn, so even with showSeconds 0 one Tick ends the show and the
  // following one tells the listeners.
  Later(showSeconds, [this, placement, o] { Finish(placement, o); });
}

// ---- Current provider --------------------------------------------------------------------------

namespace {
std::unique_ptr<AdProvider> g_provider;
}

AdProvider& Ads() {
  if (!g_provider) g_provider = std::make_unique<HouseAdProvider>();
  return *g_provider;
}

AdProvider* SetAdProvider(std::unique_ptr<AdProvider> provider) {
  // The old provider is destroyed with its listeners and queued callbacks, so no reference from an
  // earlier Ads() may be kept across this call.
  g_provider = provider ? std::move(provider) : std::make_unique<HouseAdProvider>();
  return g_provider.get();
}

ScriptedAdProvider* ScriptedAds() { return dynamic_cast<ScriptedAdProvider*>(&Ads()); }

std::string RunAdCommand(const std::vector<std::string>& a) {
  ScriptedAdProvider* s = ScriptedAds();
  if (!s) return "'ad' needs the scripted advert provider (a --headless run)";
  // The whole word must be a number from 0 to 3600: "2.5" passes, "2.5s" does not. A refused word
  // leaves the setting unchanged.
  auto seconds = [](const std::string& w, double& out) {
    char* end = nullptr;
    double d = std::strtod(w.c_str(), &end);
    if (end == w.c_str() || *end || !std::isfinite(d) || d < 0 || d > 3600) return false;
    out = d;
    return true;
  };
  auto onOff = [](const std::string& w, bool& out) {
    if (w != "on" && w != "off") return false;
    out = w == "on";
    return true;
  };
  if (a.size() == 2 && a[0] == "next") {
    if (a[1] == "shown")
      s->outcomes.push_back(AdOutcome::Shown);
    else if (a[1] == "cancelled")
      s->outcomes.push_back(AdOutcome::Cancelled);
    else if (a[1] == "failed")
      s->outcomes.push_back(AdOutcome::Failed);
    else
      return "the form is 'ad next shown|cancelled|failed'";
    return "";
  }
  if (a.size() == 2 && a[0] == "fill") return onOff(a[1], s->fill) ? "" : "the form is 'ad fill on|off'";
  if (a.size() == 2 && a[0] == "present") return onOff(a[1], s->present) ? "" : "the form is 'ad present on|off'";
  // The delay is read when a load is queued, so loads already waiting keep their old time.
  if (a.size() == 2 && a[0] == "load") return seconds(a[1], s->loadDelay) ? "" : "the form is 'ad load <seconds>'";
  if (a.size() == 2 && a[0] == "show") return seconds(a[1], s->showSeconds) ? "" : "the form is 'ad show <seconds>'";
  return "the form is 'ad next|fill|present|load|show <value>'";
}

}  // namespace platform
