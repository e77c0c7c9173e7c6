/*
 * Decides whether an update notice is due and whether it is forced, by comparing dotted versions
 * number by number. CheckUpdates reads the remote values, stores a valid forced version, then
 * reads the stored one back, so a forced version from an earlier run still counts when the remote
 * value is empty or broken. GetNumbers is the one validity test behind storing there, reading back
 * and comparing.
 */
#include "services/ServerUpdate.h"

#include <algorithm>
#include <cctype>

#include "core/UserData.h"
#include "engine/Log.h"
#include "platform/Analytics.h"
#include "platform/Device.h"

namespace {

constexpr const char* kLastForceKey = "GameLastForceVersion";

std::string& InstalledOverride() {
  static std::string v;
  return v;
}

std::string Trimmed(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

}  // namespace

std::optional<std::vector<int>> ServerUpdate::GetNumbers(const std::string& version) {
  const std::string v = Trimmed(version);
  if (v.empty() || v.size() > 64) return std::nullopt;
  std::vector<int> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = v.find('.', start);
    const std::string part = v.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    // At most nine digits keep n within int (999999999). The empty test also refuses "1." and
    // "1..2".
    if (part.empty() || part.size() > 9) return std::nullopt;
    int n = 0;
    for (char c : part) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + (c - '0');
    }
    out.push_back(n);
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return out;
}

// Parts compare as numbers and the first difference decides: 1.9 against 1.10 compares 9 with 10
// and gives true. Equal versions give false.
bool ServerUpdate::NewIsHigher(const std::string& currentV, const std::string& serverV) {
  const auto cur = GetNumbers(currentV);
  const auto srv = GetNumbers(serverV);
  if (!cur || !srv) return false;
  const std::size_t n = std::max(cur->size(), srv->size());
  for (std::size_t i = 0; i < n; ++i) {
    const int a = i < cur->size() ? (*cur)[i] : 0;
    const int b = i < srv->size() ? (*srv)[i] : 0;
    if (a != b) return b > a;
  }
  return false;
}

std::string ServerUpdate::LastForce() {
  const std::string v = UserData::GetString(kLastForceKey, "");
  // Only a version was ever stored here; anything else reads as none.
  if (!v.empty() && !GetNumbers(v)) {
    eng::Log::Error("ServerUpdate: the saved forced version is not a version; reading it as none");
    return "";
  }
  return v;
}

void ServerUpdate::SetLastForce(const std::string& v) { UserData::SetString(kLastForceKey, v); }

void ServerUpdate::SetInstalledVersion(const std::string& v) { InstalledOverride() = v; }

std::string ServerUpdate::InstalledVersion() {
  return InstalledOverride().empty() ? platform::AppVersion() : InstalledOverride();
}

void ServerUpdate::CheckUpdates(const std::function<void(bool, bool)>& result) {
  const std::string force = Trimmed(platform::Analytics::GetRemoteConfig("ForceUV"));
  // Only a version is kept: a broken value must not stick as a forced update.
  if (!force.empty() && GetNumbers(force)) SetLastForce(force);
  const std::string serverV = platform::Analytics::GetRemoteConfig("AvailableUV");
  const std::string installed = InstalledVersion();
  const std::string last = LastForce();
  // The comparison is strict, so installing exactly the forced version ends the forcing even
  // though the stored value remains.
  if (!last.empty() && NewIsHigher(installed, last)) {
    result(true, true);
    return;
  }
  // With ForceUV empty the optional notice stays off, whatever AvailableUV holds.
  result(!force.empty() && NewIsHigher(installed, serverV), false);
}

std::string ServerUpdate::UpdateUrl(const std::string& storeUrl) {
  std::string url = Trimmed(platform::Analytics::GetRemoteConfig("UpdateURL"));
  // The lowered copy serves only the tests; url is returned in its own letter case, since paths
  // can depend on it.
  std::string lower = url;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (url.empty() || lower == "none") return storeUrl;
  // An address from outside is only opened when it is https or a store's own scheme.
  if (lower.rfind("http://", 0) == 0 || !platform::IsOpenableURL(url)) return storeUrl;
  return url;
}
