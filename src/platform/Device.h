#pragma once
// Device services: opening addresses in the desktop's opener, the device id, the app version.
#include <functional>
#include <string>
#include <vector>

namespace platform {

// Opens an http, https or store address (market:, bazaar:, myket:, tg:) without waiting for the
// opener. Anything else, or an address with spaces, control characters or a leading '-', is
// refused with an error line. The opener is `xdg-open`, or the program named by the setting
// SAFFRON_URL_OPENER; it gets the address as its one argument, never through a shell.
// Returns true when the opener was started (or the test hook took the address).
bool OpenURL(const std::string& url);
bool IsOpenableURL(const std::string& url);
// Tests catch addresses here instead of starting a program; pass {} to remove.
void SetOpenURLHook(std::function<void(const std::string&)> hook);

// The share sheet. The desktop has none: the call is recorded (a log line, and the hook when a test
// set one) and reported as shared. result runs later on the main thread, never inside the call.
void Share(const std::string& image, const std::string& subject, const std::string& body,
           std::function<void(bool)> result);
// What the desktop's share sheet was given, oldest first (the game's record of its shares).
struct ShareRecord {
  std::string image;  // the attached picture's file, or empty
  std::string subject;
  std::string body;
};
const std::vector<ShareRecord>& Shares();
void ClearShares();
// Tests catch shares here and answer them; pass {} to remove.
void SetShareHook(std::function<void(const std::string& subject, std::function<void(bool)> result)> hook);
// Runs the share answers that are due (the game calls it once a frame).
void TickShare();

// A random id made on first use and kept in the plain preferences ("DeviceUniqueId").
std::string DeviceUniqueId();

// The version name of this build ("0.1.0").
std::string AppVersion();

}  // namespace platform
