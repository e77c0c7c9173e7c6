/*
 * Loads the worker's tiers and turns time away from the game into coins waiting to be collected.
 * BuildOfflineWorker copies the tier tables into the component and Start makes the first
 * reckoning; until then reckoned_ keeps Update, the focus listener and OnTrustedTime from touching
 * coins or stamp. The coins are not saved, only the stamp and the tier: while coins wait the stamp
 * stands still, and a restart works them out again from it. ResetCoin closes the cycle by clearing
 * the coins and stamping now.
 */
#include "economy/OfflineWorker.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/DataReader.h"
#include "core/SavedValues.h"
#include "core/UserData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneValues.h"
#include "platform/Clock.h"

namespace {
constexpr const char* kAsset = "DataBases/OfflineWorker";
constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();

// Used when the asset gives no tier, so the worker still works (and the gifts' tiers 0 and 1 exist).
std::vector<OfflineWorkerTier> FallbackTiers() {
  OfflineWorkerTier a, b;
  a.InComeInHour = 60;
  a.MaxInCome = 720;
  b.InComeInHour = 120;
  b.MaxInCome = 2000;
  return {a, b};
}
}  // namespace

// ---- Tiers -------------------------------------------------------------------------------------

OfflineWorkerDB OfflineWorkerDB::FromJson(const std::string& assetName, const void* json) {
  // The caller must pass a pointer to an nlohmann::json; the void pointer keeps that type out of
  // the header.
  const auto& root = *static_cast<const nlohmann::json*>(json);
  OfflineWorkerDB db;
  datareader::Where where{assetName, "Tiers"};
  datareader::ReadFloat(root, "StreetX", db.StreetX, {assetName, "root"}, -1000);
  if (const nlohmann::json* list = datareader::FindList(root, "Tiers", where)) {
    int i = 0;
    for (const nlohmann::json& item : *list) {
      // The position advances before the object check, so messages keep the asset's numbering. A
      // skipped entry leaves no gap in Tiers: if entry 1 is not an object, entry 2 becomes tier 1.
      datareader::Where at{assetName, "Tiers[" + std::to_string(i++) + "]"};
      if (!item.is_object()) {
        datareader::Error(at, "", "is not an object");
        continue;
      }
      OfflineWorkerTier t;
      datareader::ReadString(item, "FarsiName", t.FarsiName, at);
      datareader::ReadString(item, "FarsiNameLogical", t.FarsiNameLogical, at);
      datareader::ReadIntIn(item, "InComeInHour", t.InComeInHour, at, 0, 1000000);
      datareader::ReadIntIn(item, "MaxInCome", t.MaxInCome, at, 0, 100000000);
      datareader::ReadIntIn(item, "Price", t.Price, at, 0, 100000000);
      datareader::ReadString(item, "Figure", t.Figure, at);
      datareader::ReadStrings(item, "NormalPay", t.NormalPay, at);
      datareader::ReadStrings(item, "LongTimePay", t.LongTimePay, at);
      if (const nlohmann::json* street = datareader::FindList(item, "Street", at)) {
        for (const nlohmann::json& f : *street) {
          if (!f.is_object()) continue;
          OfflineWorkerTier::StreetFigure fig;
          datareader::ReadString(f, "Glyph", fig.Glyph, at);
          datareader::ReadFloat(f, "Height", fig.Height, at, 0.1f);
          datareader::ReadFloat(f, "X", fig.X, at, -10);
          if (!fig.Glyph.empty()) t.Street.push_back(fig);
        }
      }
      std::string currency = "Gem";
      datareader::ReadString(item, "BuyWithCurrency", currency, at);
      // An unknown currency is logged but the tier is kept, with the struct's default of Gem.
      if (currency == "Coin")
        t.BuyWithCurrency = CurrencyType::Coin;
      else if (currency == "Gem")
        t.BuyWithCurrency = CurrencyType::Gem;
      else
        datareader::Error(at, "BuyWithCurrency", "is neither \"Coin\" nor \"Gem\"");
      db.Tiers.push_back(t);
    }
  }
  // The whole list is replaced, not topped up: a single valid tier is dropped too, while StreetX
  // stays as read.
  if (db.Tiers.size() < 2) {
    eng::Log::Error(assetName + ": fewer than two worker tiers; using the built-in ones");
    db.Tiers = FallbackTiers();
  }
  return db;
}

// Loads the asset on the first call and keeps it until ResetForTests or UseForTests deletes it;
// references taken earlier dangle after either.
OfflineWorkerDB& OfflineWorkerDB::Instance() {
  if (!_refrence) {
    nlohmann::json root = datareader::LoadObject(kAsset);
    _refrence = new OfflineWorkerDB(FromJson(kAsset, &root));
  }
  return *_refrence;
}

void OfflineWorkerDB::ResetForTests() {
  delete _refrence;
  _refrence = nullptr;
}

void OfflineWorkerDB::UseForTests(OfflineWorkerDB db) {
  delete _refrence;
  _refrence = new OfflineWorkerDB(std::move(db));
}

// ---- Worker ------------------------------------------------------------------------------------

int OfflineWorker::Earnings(int64_t minutes, int perHour, int cap) {
  if (minutes <= 0 || perHour <= 0 || cap <= 0) return 0;
  // Capping the minutes keeps the product below within 64 bits: at most (2^31 - 1) squared, which
  // is less than 2^62.
  minutes = std::min<int64_t>(minutes, kInt32Max);
  // perHour * minutes / 60, halved under ten minutes, worked out exactly so that a half is a half.
  const int64_t num = int64_t(perHour) * minutes;
  const int64_t den = minutes < 10 ? 120 : 60;
  int64_t q = num / den;
  // Twice the remainder against the divisor finds a tie without fractions. At 60 an hour, 7
  // minutes give 420 / 120 = 3 remainder 60, a tie on an odd 3, so 4; 9 minutes give 4 remainder
  // 60, a tie on an even 4, which stays.
  const int64_t twice = 2 * (num % den);
  if (twice > den || (twice == den && (q & 1))) ++q;
  return int(std::min<int64_t>(q, cap));
}

void OfflineWorker::Awake() {
  _refrence = this;
  focus_ = eng::Engine::AddFocusListener([this](bool focused) { OnApplicationFocus(focused); });
}

void OfflineWorker::OnDestroy() {
  // The listener captures this, so it has to be cut before the component goes away.
  focus_.Disconnect();
  if (_refrence == this) _refrence = nullptr;
}

void OfflineWorker::OnApplicationFocus(bool focused) {
  if (!focused || !reckoned_ || coin > 0 || LastTimeInGame() == 0) return;
  // While the game runs the stamp trails the clock by at most SaveTimeStep; more than that (and a
  // minute for the rounding) is time the game spent in the background.
  const int64_t m = AbsenceMinutes();
  // With the default step of 120 seconds the limit is 2 + 1, so 3 minutes away are ignored and 4
  // are reckoned.
  if (m <= int64_t(std::ceil(SaveTimeStep / 60)) + 1) return;
  eng::Log::Info("TimeOut: " + std::to_string(m));
  coin = Earnings(m, GetInComeInHour(), GetMaxInCome());
  eng::Log::Info("Coin: " + std::to_string(coin));
  if (coin > 0) OnChanged.Invoke();
}

int OfflineWorker::fake() const {
#ifdef SAFFRON_DEV
  return fakeMinutes;
#else
  return 0;
#endif
}

// The shorter table decides, so an index clamped by it is valid in both. With empty tables the
// getters return 0, which Earnings turns into no coins.
int OfflineWorker::TierCount() const { return int(std::min(InComeInHour.size(), MaxInCome.size())); }

int OfflineWorker::WorkerIndex() const {
  return saved::UserInt(kTierKey, 0, {0, std::max(0, TierCount() - 1)});
}

void OfflineWorker::SetWorkerIndex(int index) {
  UserData::SetInt(kTierKey, std::clamp(index, 0, std::max(0, TierCount() - 1)));
}

int32_t OfflineWorker::LastTimeInGame() const { return saved::UserInt(kStampKey, 0, {0, kInt32Max}); }

void OfflineWorker::SetLastTimeInGame(int32_t minutes) { UserData::SetInt(kStampKey, std::max(0, minutes)); }

int OfflineWorker::GetInComeInHour() const {
  int i = WorkerIndex();
  return i < int(InComeInHour.size()) ? InComeInHour[size_t(i)] : 0;
}

int OfflineWorker::GetMaxInCome() const {
  int i = WorkerIndex();
  return i < int(MaxInCome.size()) ? MaxInCome[size_t(i)] : 0;
}

int32_t OfflineWorker::GetNowTime_InMinutes() const {
  double now = platform::DeviceClock::Now() + (trusted_ ? skewSeconds_ : 0);
  return int32_t(std::clamp<int64_t>(platform::LocalMinutesSinceYearOne(now), 0, kInt32Max));
}

int32_t OfflineWorker::GetNowTime_InHour() const { return GetNowTime_InMinutes() / 60; }

int64_t OfflineWorker::AbsenceMinutes() const {
  // Worked out in 64 bits so that the development offset cannot overflow the sum. Negative when
  // the clock is behind the stamp.
  return int64_t(GetNowTime_InMinutes()) + fake() - int64_t(LastTimeInGame());
}

void OfflineWorker::ResetCoin() {
  // Listeners hear of a reset only if it cleared something, so a caller that invokes OnChanged
  // itself after a reset without coins signals once.
  const bool had = coin != 0;
  coin = 0;
  lastTimeSave = platform::PlayClock::Now();
  SetLastTimeInGame(GetNowTime_InMinutes());
  if (had) OnChanged.Invoke();
}

void OfflineWorker::Start() {
  if (TrustedNow && !trusted_)
    if (auto t = TrustedNow()) {
      // A value that is not finite leaves trusted_ false, so the skew is not used and Update goes
      // on polling.
      skewSeconds_ = *t - platform::DeviceClock::Now();
      trusted_ = std::isfinite(skewSeconds_);
    }
  reckoned_ = true;
  if (LastTimeInGame() == 0) {  // the first run: the worker starts now
    ResetCoin();
    eng::Log::Info("OfflineWorker: first run, the stamp is set");
    return;
  }
  const int64_t m = AbsenceMinutes();
  eng::Log::Info("TimeOut: " + std::to_string(m));
  if (m <= 0) {
    // A clock earlier than the stamp: nothing is earned, and the stamp starts again from now.
    ResetCoin();
  } else {
    // The stamp is left alone here: with a result of 0 Update moves it, and with coins waiting it
    // stays until ResetCoin.
    coin = Earnings(m, GetInComeInHour(), GetMaxInCome());
  }
  eng::Log::Info("Coin: " + std::to_string(coin));
  OnChanged.Invoke();
}

void OfflineWorker::Update() {
  if (!trusted_ && TrustedNow)
    if (auto t = TrustedNow()) OnTrustedTime(*t);
  if (!reckoned_ || coin > 0) return;  // waiting earnings keep the stamp where it was
  const double now = platform::PlayClock::Now();
  if (now > lastTimeSave + SaveTimeStep) {
    lastTimeSave = now;
    SetLastTimeInGame(GetNowTime_InMinutes());
  }
}

void OfflineWorker::OnTrustedTime(double nowSeconds) {
  if (!std::isfinite(nowSeconds)) return;
  skewSeconds_ = nowSeconds - platform::DeviceClock::Now();
  trusted_ = true;
  if (!reckoned_) return;  // the first frame reckons on it
  if (coin > 0) {
    const int64_t m = AbsenceMinutes();
    const int again = Earnings(m, GetInComeInHour(), GetMaxInCome());
    if (again < coin) {
      eng::Log::Info("OfflineWorker: trusted time gives " + std::to_string(again) + " instead of " +
                     std::to_string(coin));
      coin = again;
      // coin is already 0, so ResetCoin only restamps and does not signal; the Invoke below is the
      // single one.
      if (coin == 0) ResetCoin();
      OnChanged.Invoke();
    }
    return;
  }
  // Nothing waits: the stamp moves onto trusted time at once.
  lastTimeSave = platform::PlayClock::Now();
  SetLastTimeInGame(GetNowTime_InMinutes());
}

bool OfflineWorker::GrantTier(int index) {
  if (index < 0 || index >= TierCount()) {
    eng::Log::Error("OfflineWorker: there is no tier " + std::to_string(index));
    return false;
  }
  if (index <= WorkerIndex()) return false;  // a gift never lowers the worker
  // Raised before the first frame, the tier also sets the rate and cap for the absence Start is
  // about to reckon.
  SetWorkerIndex(index);
  eng::Log::Info("OfflineWorker: tier " + std::to_string(index));
  // Earnings waiting stay waiting (the crew pays them); with none, the new tier starts now. Before
  // the first frame the stamp must stay: the absence is not reckoned yet.
  if (reckoned_ && coin == 0) ResetCoin();
  OnChanged.Invoke();
  return true;
}

OfflineWorker* BuildOfflineWorker(eng::GameObject* coreRoot) {
  auto* obj = eng::GameObject::Create("OfflineWorker", coreRoot);
  auto* worker = obj->AddComponent<OfflineWorker>();
  // The tables must be filled before the first frame, because Start reads the rate and the cap
  // from them.
  for (const OfflineWorkerTier& t : OfflineWorkerDB::Instance().Tiers) {
    worker->InComeInHour.push_back(t.InComeInHour);
    worker->MaxInCome.push_back(t.MaxInCome);
  }
  if (eng::Scene* scene = coreRoot->scene()) {
    const eng::SceneValues values(*scene);
    worker->SaveTimeStep = values.Number("OfflineWorker/SaveTimeStep", 120, 1, 3600);
#ifdef SAFFRON_DEV
    worker->fakeMinutes = values.Int("OfflineWorker/fakeMinutes", 0, -100000, 100000);
#endif
  }
  return worker;
}
