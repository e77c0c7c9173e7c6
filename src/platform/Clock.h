#pragma once
// The device clock: wall time as the phone would tell it, behind one seam so tests and scripts can
// set or move it. Game code reads days and seconds here, never the system clock.
//
// Days are whole days since 1970-01-01 in local time, so the 1st of January follows the 31st of
// December as the next day (a day of the year would start again at 1).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class DeviceClock {
 public:
  // Seconds since the epoch (UTC), with the offset applied.
  static double Now();
  // Whole local days since 1970-01-01.
  static int32_t Today();
  // Local day of a given time (seconds since the epoch).
  static int32_t DayOf(double seconds);

  // Moves the clock by `seconds` (negative goes back); offsets add up. Scripts and tests.
  static void Advance(double seconds);
  // Stops the clock at `seconds` since the epoch (tests); nullopt lets it run again.
  static void SetFixed(std::optional<double> seconds);
  // Back to the system clock with no offset.
  static void Reset();
};

// The play-time clock: seconds of this run (the engine's unscaled time, so a paused game and slow
// motion still count as time spent playing, and a headless run counts its simulated seconds).
// It restarts at every launch. Tests may stop it at a value.
class PlayClock {
 public:
  static double Now();
  static void SetFixed(std::optional<double> seconds);  // nullopt follows the engine again
};

// Whole minutes of the device's local time since 0001-01-01 00:00 for a time in seconds since the
// epoch (the offline worker's stamp). Local, so it is the minute the phone's own clock shows.
int64_t LocalMinutesSinceYearOne(double seconds);

// "clock ..." automation lines: `clock advance <seconds>` and `clock days <n>` (either may be
// negative). Returns the error for a bad line, empty when done.
std::string RunClockCommand(const std::vector<std::string>& args);

}  // namespace platform
