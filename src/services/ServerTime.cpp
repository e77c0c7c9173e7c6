/*
 * Obtains a trusted timestamp, carries it forward and turns it into Iran days and text. GetTime
 * answers from the cached value while it is fresh; otherwise FetchUctTime asks the web service
 * and, when that fails or its body does not parse, the cloud function. Within GetTime a fetched
 * value goes through Accept, which sets the state TrustedNow reads, before the caller's callback
 * sees it. Replies that arrive after the component is gone are dropped.
 */
#include "services/ServerTime.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

#include "engine/Log.h"
#include "platform/Backend.h"
#include "platform/Web.h"
#include "services/ServerSystem.h"

namespace {

// The service's answer is one small number; anything longer is not it.
constexpr std::size_t kTimeBodyCap = 64;
// Far enough for any date (year 33658), near enough that adding offsets never overflows.
constexpr int64_t kLimitMs = 1000000000000000LL;

}  // namespace

double ServerTime::Monotonic() const {
  if (monotonic) return monotonic();
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::optional<int64_t> ServerTime::TrustedNow() const {
  if (!hasTime) return std::nullopt;
  // The clamp keeps a clock reading below syncTime from moving the result before serverTime. With
  // serverTime 1000 and 2.5 s elapsed the result is 3500.
  const double elapsed = std::max(0.0, Monotonic() - syncTime);
  return serverTime + static_cast<int64_t>(elapsed * 1000);
}

// Stores all three fields before raising the signal, so a listener that calls TrustedNow already
// gets the new time.
void ServerTime::Accept(int64_t ms) {
  serverTime = ms;
  syncTime = Monotonic();
  hasTime = true;
  OnTrustedTime.Invoke(ms);
}

void ServerTime::GetTime(std::function<void(int64_t)> result, std::function<void(const std::string&)> Error) {
  if (hasTime && Monotonic() - syncTime < kCacheSeconds) {
    // Computed before deferring, so the callback gets the time of the call, not of its delivery.
    const int64_t now = *TrustedNow();
    platform::Web::Defer([result = std::move(result), now] {
      if (result) result(now);
    });
    return;
  }
  FetchUctTime(
      [this, result = std::move(result)](int64_t t) {
        // Accept runs only here, so a direct FetchUctTime call leaves the cache as it was. Using
        // this unchecked relies on FetchUctTime testing alive_ before it calls onDone.
        Accept(t);
        if (result) result(t);
      },
      std::move(Error));
}

void ServerTime::FetchUctTime(std::function<void(int64_t)> onDone, std::function<void(const std::string&)> onError) {
  ServerSystem* session = ServerSystem::Instance();
  if (!session || session->CurrentState != ServerSystem::State::Online) {
    // The device's clock is no trusted time: say there is none rather than pass it off as one.
    platform::Web::Defer([onError = std::move(onError)] {
      if (onError) onError("offline: no trusted time");
    });
    return;
  }
  auto alive = std::weak_ptr<int>(alive_);
  platform::Web::Get(
      platform::Services::TimeServiceUrl(),
      [alive, onDone = std::move(onDone), onError = std::move(onError)](const platform::WebAnswer& w) mutable {
        if (alive.expired()) return;
        if (w.Ok()) {
          if (auto ms = ParseServiceBody(w.body)) {
            if (onDone) onDone(*ms);
            return;
          }
        }
        // Reached on a failed request and on an unparsable body alike; the callbacks are still
        // unmoved here, because the success path has returned.
        platform::Backend().ExecuteCloudFunction(
            "getUTC", nullptr,
            [alive, onDone = std::move(onDone), onError = std::move(onError)](const platform::BackendAnswer& a) {
              if (alive.expired()) return;
              if (!a.ok) {
                if (onError) onError(a.error);
                return;
              }
              if (auto ms = ParseFunctionResult(a.functionResult)) {
                if (onDone) onDone(*ms);
              } else if (onError) {
                onError("unknown error");
              }
            });
      },
      8, kTimeBodyCap);
}

std::optional<int64_t> ServerTime::ParseServiceBody(const std::string& body) {
  std::size_t b = 0, e = body.size();
  while (b < e && (body[b] == ' ' || body[b] == '\n' || body[b] == '\r' || body[b] == '\t')) ++b;
  while (e > b && (body[e - 1] == ' ' || body[e - 1] == '\n' || body[e - 1] == '\r' || body[e - 1] == '\t')) --e;
  bool negative = b < e && body[b] == '-';
  if (negative) ++b;
  // Sixteen digits can hold kLimitMs and cannot overflow int64_t in the loop; a lone minus sign
  // counts as empty.
  if (b == e || e - b > 16) return std::nullopt;
  int64_t v = 0;
  for (std::size_t i = b; i < e; ++i) {
    if (body[i] < '0' || body[i] > '9') return std::nullopt;
    v = v * 10 + (body[i] - '0');
  }
  if (v > kLimitMs) return std::nullopt;
  return negative ? -v : v;
}

std::optional<int64_t> ServerTime::ParseFunctionResult(const nlohmann::json& result) {
  if (!result.is_object() || !result.contains("messageValue")) return std::nullopt;
  const nlohmann::json& v = result["messageValue"];
  // Stays NaN when the value is neither number nor text, so the finite check below rejects it.
  double ms = std::numeric_limits<double>::quiet_NaN();
  if (v.is_number()) {
    ms = v.get<double>();
  } else if (v.is_string()) {
    const std::string s = v.get<std::string>();
    if (s.size() > 32) return std::nullopt;
    char* end = nullptr;
    ms = std::strtod(s.c_str(), &end);
    // The whole text must be consumed: "12ab" stops at the a and is refused.
    if (end == s.c_str() || *end != '\0') return std::nullopt;
  }
  if (!std::isfinite(ms) || std::fabs(ms) > static_cast<double>(kLimitMs)) {
    return std::nullopt;
  }
  return static_cast<int64_t>(ms);
}

int32_t ServerTime::IranDay(int64_t ms) {
  const int64_t local = ms + kIranOffsetMs;
  const int64_t day = 86400000LL;
  // Integer division truncates toward zero, so negative times are shifted first to round down:
  // local -1 gives -86400000 / 86400000 = -1, not 0.
  return static_cast<int32_t>(local >= 0 ? local / day : (local - day + 1) / day);
}

std::string ServerTime::IranTimeString(int64_t ms) {
  const std::time_t secs = static_cast<std::time_t>((ms + kIranOffsetMs) / 1000);
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[80];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}
