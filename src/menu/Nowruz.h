#pragma once
// The Nowruz gift: while the backend's title data switches the season on ("Nowruz" among the
// session's gift flags), a button on the menu hands out EYDI coins once a day, at most
// kMaxCollections times in all.
//
// Saved (plain preferences, each holding the negated value; a missing key reads 0):
//   "ngcf"  minus how many gifts were collected (0..21)
//   "lgcf"  minus the day of the year (1..366) of the last collection; 0 = none
// The day is the trusted day of the online time once it is known, else the device's: moving the
// phone's clock does not pay twice. The coins are paid before the message shows, so quitting
// with the message open loses nothing and cannot pay again.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Signal.h"

class Nowruz : public eng::Component {
 public:
  static constexpr int32_t EYDI = 500;
  static constexpr int32_t kMaxCollections = 21;
  static constexpr const char* kCountKey = "ngcf";
  static constexpr const char* kDayKey = "lgcf";

  eng::GameObject* _eydiObj = nullptr;

  // The switched-on gift flags, or nullopt until they have been read: the session's
  // (ServerSystem::Gifts) unless a test sets its own here.
  static inline std::function<std::optional<std::vector<std::string>>()> GiftFlags;
  // Raised when test flags change; the session's OnGiftEvent is heard as well (the flags may
  // come after the menu started).
  static eng::Signal<>& GiftFlagsRead();

  static int32_t gcf();
  static void set_gcf(int32_t count);
  static int32_t lgcf();
  static void set_lgcf(int32_t day);
  // Today's day of the year (1..366), by the trusted day when known (AdTiming::TrustedDay, which
  // the Core scene fills from the session's trusted time).
  static int32_t Today();
  // The day of the year (1..366) of a day counted from 1970-01-01.
  static int32_t DayOfYear(int32_t daysSinceEpoch);
  static bool SeasonIsOn();

  void Start() override;
  void OnDestroy() override;
  void OnEydiClick();
  // Shows the button exactly when the season is on, today has not been collected and fewer than
  // kMaxCollections were.
  void Refresh();

 private:
  eng::Connection flagsRead_;
  eng::Connection serverFlags_;
  eng::Connection trustedTime_;
};
