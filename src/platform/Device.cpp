/*
 * Opens addresses in an outside program, keeps a device id, gives the build's version and records
 * shares. OpenURL checks the address first, then gives it to the hook if one is set, or else
 * starts the opener and leaves a detached thread to wait for it. Without a hook, Share only queues
 * its answer, and TickShare has to be called for that answer to arrive.
 */
#include "platform/Device.h"

#include <sodium.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "platform/Preferences.h"

extern char** environ;

namespace platform {
namespace {

constexpr const char* kDeviceIdKey = "DeviceUniqueId";
constexpr const char* kSchemes[] = {"http", "https", "market", "bazaar", "myket", "tg"};

std::function<void(const std::string&)> g_openHook;

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Empty text passes, so the caller has to check the length itself.
bool IsHex(const std::string& s) {
  for (char c : s)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

bool IsOpenableURL(const std::string& url) {
  // An opener could take an address with a leading '-' for one of its options.
  if (url.empty() || url.size() > 4096 || url[0] == '-') return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  size_t colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return false;
  std::string scheme = Lower(url.substr(0, colon));
  for (const char* s : kSchemes) {
    if (scheme == s) {
      // Web addresses need a host after "//"; store links ("market://details?id=...") too.
      bool web = scheme == "http" || scheme == "https";
      return !web || (url.compare(colon, 3, "://") == 0 && url.size() > colon + 3);
    }
  }
  return false;
}

void SetOpenURLHook(std::function<void(const std::string&)> hook) { g_openHook = std::move(hook); }

bool OpenURL(const std::string& url) {
  if (!IsOpenableURL(url)) {
    eng::Log::Error("OpenURL: refused an address that is not a web or store link");
    return false;
  }
  if (g_openHook) {
    g_openHook(url);
    return true;
  }
  const char* setting = std::getenv("SAFFRON_URL_OPENER");
  std::string opener = setting && setting[0] ? setting : "xdg-open";
  // The argument list has to end with a null pointer, and its type wants writable characters,
  // hence the cast.
  char* argv[] = {opener.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  // Looks the opener up on PATH and returns the error number itself instead of setting errno.
  int rc = posix_spawnp(&pid, opener.c_str(), nullptr, nullptr, argv, environ);
  if (rc != 0) {
    eng::Log::Error("OpenURL: cannot start " + opener);
    return false;
  }
  // Reap the opener when it ends so it does not linger as a zombie; the game does not wait.
  std::thread([pid] {
    int status = 0;
    // A signal can interrupt the wait, which then starts again; any other result ends the thread.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

std::string DeviceUniqueId() {
  std::string id = PlayerPrefs::GetString(kDeviceIdKey, "");
  // A stored value that is not exactly 32 hex digits is replaced by a new id below.
  if (id.size() == 32 && IsHex(id)) return id;
  if (sodium_init() < 0) return id;
  unsigned char bytes[16];
  randombytes_buf(bytes, sizeof bytes);
  // 16 bytes make 32 hex digits, and the last place is for the closing null.
  char hex[33];
  sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
  id = hex;
  PlayerPrefs::SetString(kDeviceIdKey, id);
  return id;
}

std::string AppVersion() { return SAFFRON_VERSION; }

namespace {
std::function<void(const std::string&, std::function<void(bool)>)> g_shareHook;
std::vector<std::function<void()>> g_shareDue;
std::vector<ShareRecord> g_shares;
}  // namespace

const std::vector<ShareRecord>& Shares() { return g_shares; }
void ClearShares() { g_shares.clear(); }

void Share(const std::string& image, const std::string& subject, const std::string& body,
           std::function<void(bool)> result) {
  eng::Log::Info("Share: \"" + subject + "\" with " + (image.empty() ? "no picture" : image) + " (" +
                 std::to_string(body.size()) + " bytes of text)");
  // At most 64 shares are kept, so the 65th pushes out the oldest.
  if (g_shares.size() >= 64) g_shares.erase(g_shares.begin());  // a record, not a history
  g_shares.push_back({image, subject, body});
  if (g_shareHook) {
    // The hook takes over result and nothing is queued, so answering is up to the hook.
    g_shareHook(subject, std::move(result));
    return;
  }
  g_shareDue.push_back([result] {
    if (result) result(true);
  });
}

void SetShareHook(std::function<void(const std::string&, std::function<void(bool)>)> hook) {
  g_shareHook = std::move(hook);
}

void TickShare() {
  // The queue is taken out before any answer runs, so an answer that calls Share again adds to the
  // next tick's queue and not to the list being walked.
  auto due = std::move(g_shareDue);
  g_shareDue.clear();
  for (auto& fn : due) fn();
}

}  // namespace platform
