/*
 * Tells wall time and play time, and turns times into local day and minute counts.
 * DeviceClock::Now adds one shared offset to the system time or to a fixed one, and Today counts
 * days from that sum, so moving the offset moves the day too. RunClockCommand checks a script line
 * and passes the move on to Advance.
 */
#include "platform/Clock.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "engine/Time.h"

namespace platform {
namespace {
double g_offset = 0;
std::optional<double> g_fixed;
std::optional<double> g_playFixed;
// Days from 0001-01-01 to 1970-01-01 in the proleptic Gregorian calendar.
constexpr int64_t kDaysYearOneToEpoch = 719162;
}  // namespace

double PlayClock::Now() { return g_playFixed ? *g_playFixed : eng::Time::unscaledTime; }

void PlayClock::SetFixed(std::optional<double> seconds) { g_playFixed = seconds; }

int64_t LocalMinutesSinceYearOne(double seconds) {
  if (!std::isfinite(seconds)) return 0;
  std::time_t t = std::time_t(std::floor(seconds));
  std::tm local{};
  localtime_r(&t, &local);
  // Seconds since the epoch as the local wall clock reads them.
  const int64_t wall = int64_t(t) + int64_t(local.tm_gmtoff);
  // Rounds down before 1970 too: wall -1 gives -((1 + 59) / 60) = -1, where plain division would
  // give 0.
  const int64_t minutes = kDaysYearOneToEpoch * 1440 + (wall >= 0 ? wall / 60 : -((-wall + 59) / 60));
  return minutes < 0 ? 0 : minutes;
}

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
  // Years are counted from March here, which puts the leap day last; January and February belong
  // to the year before.
  y -= m <= 2;
  int era = (y >= 0 ? y : y - 399) / 400;
  unsigned yoe = unsigned(y - era * 400);
  unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 1970-01-01 gives era 4, yoe 369, doy 306 and doe 135080, so 584388 + 135080 - 719468 = 0.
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
  // Refuses text with no number, trailing characters as in "5s", and sizes above 1e9; for "days"
  // the limit applies before the multiplication.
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
