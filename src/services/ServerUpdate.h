#pragma once
// The update notice's decision: the installed version against the remote configuration's
// "ForceUV" (the lowest version still playable) and "AvailableUV" (the newest). The last forced
// version seen is kept ("GameLastForceVersion" through UserData) so a forced update stays in force
// offline. ServerSystem::CheckForUpdate shows the notice.
#include <functional>
#include <optional>
#include <string>
#include <vector>

class ServerUpdate {
 public:
  // result(haveUpdate, force). Runs at once.
  static void CheckUpdates(const std::function<void(bool haveUpdate, bool force)>& result);
  // True when serverV is newer than currentV. The shorter of the two is padded with zeros
  // ("1.2" against "1.2.1" is older); a text that is not a version is never newer.
  static bool NewIsHigher(const std::string& currentV, const std::string& serverV);
  // "1.4.2" -> {1, 4, 2}; nothing when a part is empty, not decimal digits or too large.
  static std::optional<std::vector<int>> GetNumbers(const std::string& version);

  static std::string LastForce();
  static void SetLastForce(const std::string& v);
  // The version this build reports as installed (tests set it; "" = the build's own).
  static void SetInstalledVersion(const std::string& v);
  static std::string InstalledVersion();
  // Where the notice sends the player: remote "UpdateURL", unless empty or "none" (any case,
  // blanks around ignored); then storeUrl.
  static std::string UpdateUrl(const std::string& storeUrl);
};
