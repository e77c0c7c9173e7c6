#pragma once
// The offline worker: a hired hand who earns coins while the game is closed.
//
// On the first frame of a run the minutes since the game was last running (the stamp) are paid at
// the tier's hourly rate, half for an absence under ten minutes, rounded half to even, up to the
// tier's cap. While the game runs and nothing waits to be collected the stamp follows the clock
// every SaveTimeStep seconds of play, so playing is not paid as absence. The crew in the street
// collects the earnings (credit first, then ResetCoin).
//
// Clocks: the device clock (platform::DeviceClock) for the stamp, the play-time clock
// (platform::PlayClock) for the refresh step. The device clock can be moved by the player, so:
//   - a clock earlier than the stamp pays nothing and restamps at once;
//   - once trusted time arrives (OnTrustedTime, or the TrustedNow provider the online time sets)
//     the waiting earnings are reckoned again against it and can only go down, and later stamps
//     are taken on trusted time (the device clock plus the skew seen when it arrived).
//
// Tiers come from assets/DataBases/OfflineWorker.json (OfflineWorkerDB). A gift or a purchase
// raises the tier through GrantTier and never lowers it; earnings waiting at the change are kept
// (the stamp stays, the crew pays them).
//
// Saved (UserData): "OWLs" (minute stamp, 0 = never ran; clamped to 0 or later) and
// "OWLs_WorkerIndex" (tier; clamped into the tables).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "economy/EconomyTypes.h"
#include "engine/Object.h"
#include "engine/Signal.h"

// One tier of the worker: what it earns, what it costs in the shop and how the crew looks.
struct OfflineWorkerTier {
  struct StreetFigure {  // one of the crew in the street
    std::string Glyph;
    float Height = 2;
    float X = 0;  // from the crew's place
  };
  std::string FarsiName;         // shaped, for the shop and the crew's sign
  std::string FarsiNameLogical;  // the same in logical order, for conversations
  int InComeInHour = 0;
  int MaxInCome = 0;
  int Price = 0;  // 0: not sold (the tier everyone starts with)
  CurrencyType BuyWithCurrency = CurrencyType::Gem;
  std::string Figure;  // the crew's picture (an emoji of the UI kit until the street has art)
  // The crew's collection conversations (resource paths); LongTimePay when the cap was reached.
  std::vector<std::string> NormalPay, LongTimePay;
  std::vector<StreetFigure> Street;
};

class OfflineWorkerDB {
 public:
  std::vector<OfflineWorkerTier> Tiers;
  float StreetX = 0;  // where the crew stands in the street

  static OfflineWorkerDB& Instance();
  static OfflineWorkerDB FromJson(const std::string& assetName, const void* json);
  static void ResetForTests();
  static void UseForTests(OfflineWorkerDB db);

 private:
  static inline OfflineWorkerDB* _refrence = nullptr;
};

class OfflineWorker : public eng::Component {
 public:
  static constexpr const char* kStampKey = "OWLs";
  static constexpr const char* kTierKey = "OWLs_WorkerIndex";

#ifdef SAFFRON_DEV
  // Development only: minutes added to every measured absence, to try the worker without waiting.
  int fakeMinutes = 0;
#endif
  float SaveTimeStep = 120;   // seconds of play between two refreshes of the stamp
  double lastTimeSave = 0;    // play-time clock at the last refresh
  std::vector<int> InComeInHour;  // per tier
  std::vector<int> MaxInCome;     // per tier

  static OfflineWorker* Instance() { return _refrence; }
  void Awake() override;
  void Start() override;  // the first frame: reckon the earnings
  void Update() override;  // keep the stamp; pick up trusted time
  void OnDestroy() override;

  int TierCount() const;
  int WorkerIndex() const;  // clamped into the tables
  void SetWorkerIndex(int index);
  int32_t LastTimeInGame() const;  // "OWLs", 0 or later
  void SetLastTimeInGame(int32_t minutes);
  int Coin() const { return coin; }
  bool IsCoinAvailble() const { return coin > 0; }
  int GetInComeInHour() const;
  int GetMaxInCome() const;
  bool Reckoned() const { return reckoned_; }

  // The earnings have been paid out: nothing waits, the stamp is now.
  void ResetCoin();
  // Raises the tier to `index`; a lower or equal tier, or one outside the tables, changes nothing.
  // Waiting earnings stay. True when the tier went up. The gift codes and the shop call this.
  bool GrantTier(int index);
  // The gifts' name for the same (category 702 grants tier 0, 703 tier 1).
  void OnSuccesfullBuy(int index) { GrantTier(index); }

  // The stamp's clock: local minutes since 0001-01-01 of the device clock, or of trusted time
  // once it is known.
  int32_t GetNowTime_InMinutes() const;
  int32_t GetNowTime_InHour() const;

  // Trusted time has arrived (seconds since the epoch): waiting earnings are reckoned again
  // against it (never upwards) and the stamp follows it from now on.
  void OnTrustedTime(double nowSeconds);
  // Set by the online time: the trusted time now, nullopt until it knows. Polled every frame
  // until it answers.
  static inline std::function<std::optional<double>()> TrustedNow;

  // Coins for `minutes` of absence at `perHour` with `cap`: none for 0 or less, half under ten
  // minutes, rounded half to even, at most cap.
  static int Earnings(int64_t minutes, int perHour, int cap);

  // The game came back to the front (a phone resumes it rather than starting it again): with
  // nothing waiting, time away longer than the stamp can trail is reckoned as at a start.
  void OnApplicationFocus(bool focused);

  // Coin or tier changed (the crew and the shop refresh).
  eng::Signal<> OnChanged;

 private:
  int64_t AbsenceMinutes() const;  // now (+ the development offset) - stamp
  int fake() const;
  bool reckoned_ = false;
  bool trusted_ = false;
  double skewSeconds_ = 0;  // trusted - device, once trusted time arrived
  int coin = 0;
  eng::Connection focus_;
  static inline OfflineWorker* _refrence = nullptr;
};

// The worker under the Core root, its tables from OfflineWorkerDB; "OfflineWorker/SaveTimeStep"
// and (development builds) "OfflineWorker/fakeMinutes" from the Core scene's values.
OfflineWorker* BuildOfflineWorker(eng::GameObject* coreRoot);
