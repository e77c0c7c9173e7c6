#include "platform/Clock.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>

namespace platform {
namespace {
double g_offset = 0;
std::optional<double> g_fixed;
}  // namespace

double DeviceClock::Now() {
  double base =
      g_fixed ? *g_fixed : std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  return base + g_offset;
}

int32_t DeviceClock::DayOf(double seconds) {
  if (!std::isfinite(seconds)) return 0;
  std::time_t t = std::time_t(std::floor(seconds));
  std::tm local{};
  localtime_r(&t, &local);
  // The local calendar date counted as days from 1970-01-01 (days_from_civil).
  int y = local.tm_year + 1900;
  unsigned m = unsigned(local.tm_mon + 1), d = unsigned(local.tm_mday);
  y -= m <= 2;
  int era = (y >= 0 ? y : y - 399) / 400;
  unsigned yoe = unsigned(y - era * 400);
  unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  long days = long(era) * 146097 + long(doe) - 719468;
  return days < 0 ? 0 : int32_t(days);
}

int32_t DeviceClock::Today() { return DayOf(Now()); }

void DeviceClock::Advance(double seconds) {
  if (std::isfinite(seconds)) g_offset += seconds;
}

void DeviceClock::SetFixed(std::optional<double> seconds) { g_fixed = seconds; }

void DeviceClock::Reset() {
  g_offset = 0;
  g_fixed.reset();
}

std::string RunClockCommand(const std::vector<std::string>& args) {
  const char* form = "the form is 'clock advance <seconds>' or 'clock days <n>'";
  if (args.size() != 2) return form;
  char* end = nullptr;
  double v = std::strtod(args[1].c_str(), &end);
  if (end == args[1].c_str() || *end || !std::isfinite(v) || std::fabs(v) > 1e9) return form;
  if (args[0] == "advance")
    DeviceClock::Advance(v);
  else if (args[0] == "days")
    DeviceClock::Advance(v * 86400.0);
  else
    return form;
  return "";
}

}  // namespace platform
