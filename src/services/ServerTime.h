#pragma once
// Trusted time: the maker's time service, else the backend's "getUTC" cloud function; one answer
// kept for an hour and advanced by the device's monotonic clock in between (moving the device's
// date does not move it). Sits beside the session, which holds it in MyServerTime.
//
// Times are milliseconds since 1970-01-01 00:00 UTC. Iran Standard Time (UTC+03:30, no daylight
// saving) is what the game's days are counted in: IranDay / IranTimeString.
//
// The device's own time is never handed out as if it were fetched: without a session or an answer
// the error callback runs and TrustedNow() stays empty.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Object.h"
#include "engine/Signal.h"

class ServerTime : public eng::Component {
 public:
  static constexpr int64_t kIranOffsetMs = 12600LL * 1000;  // +03:30
  static constexpr double kCacheSeconds = 3600;

  // The last trusted time received, and the monotonic clock's reading when it came.
  int64_t serverTime = 0;
  double syncTime = 0;
  bool hasTime = false;

  // Delivers the trusted time: the cached one advanced, or a fresh fetch once the cache is an hour
  // old. Either callback runs later, on the main thread, never inside the call.
  void GetTime(std::function<void(int64_t)> result, std::function<void(const std::string&)> Error);
  // Fetches without the cache.
  void FetchUctTime(std::function<void(int64_t)> onDone, std::function<void(const std::string&)> onError);

  // The trusted time now, when one has been received in this run.
  std::optional<int64_t> TrustedNow() const;
  // Raised every time a fetched time arrives (the offline worker reckons again by it).
  eng::Signal<int64_t> OnTrustedTime;

  // Whole days since 1970-01-01 in Iran time; "YYYY-MM-DD HH:MM:SS" in Iran time.
  static int32_t IranDay(int64_t ms);
  static std::string IranTimeString(int64_t ms);
  // The time service's body ("1735099200000"): a whole number of milliseconds, nothing else.
  static std::optional<int64_t> ParseServiceBody(const std::string& body);
  // The cloud function's result: {"messageValue": number or numeric text}.
  static std::optional<int64_t> ParseFunctionResult(const nlohmann::json& result);

  // Seconds of a clock that only goes forward; tests replace it.
  std::function<double()> monotonic;

 private:
  double Monotonic() const;
  void Accept(int64_t ms);
  // Answers in flight hold a weak copy: a session gone meanwhile is not called.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
