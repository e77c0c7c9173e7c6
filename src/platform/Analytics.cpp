/*
 * Turns game events into a kind with JSON fields and passes each to an optional sink and then to
 * one backend, by default a file that grows by a line per event. Remote configuration flows the
 * other way: a lookup tries the in-memory overlay, then the backend, then the caller's default.
 * Backend, sink, overlay and started flag are shared by the whole process, and the default backend
 * is created on first use, so no set-up call has to come first.
 */
#include "platform/Analytics.h"

#include <filesystem>
#include <fstream>

#include "engine/Log.h"
#include "engine/Time.h"
#include "platform/Preferences.h"

namespace platform {
namespace {

std::unique_ptr<AnalyticsBackend> g_backend;
std::function<void(const AnalyticsEvent&)> g_sink;
// Guards only the start message; Send does not look at it.
bool g_initialized = false;

// Asked anew for each path, so when the data folder changes, later events and lookups follow it.
std::string DataFolder() {
  std::string dir = Storage::DataDir();
  return dir.empty() ? DefaultDataDir() : dir;
}

}  // namespace

// These names are written into the events, so changing one changes the data that readers of the
// file see.
const char* ToString(ResourceFlow v) { return v == ResourceFlow::Source ? "Source" : "Sink"; }

const char* ToString(ProgressionStatus v) {
  // With no default label a compiler can warn when an enumerator is added but not handled; a value
  // outside the list gets the return below.
  switch (v) {
    case ProgressionStatus::Start: return "Start";
    case ProgressionStatus::Complete: return "Complete";
    case ProgressionStatus::Fail: return "Fail";
  }
  return "Undefined";
}

const char* ToString(AdAction v) {
  switch (v) {
    case AdAction::Clicked: return "Clicked";
    case AdAction::Show: return "Show";
    case AdAction::FailedShow: return "FailedShow";
    case AdAction::RewardReceived: return "RewardReceived";
    case AdAction::Request: return "Request";
    case AdAction::Loaded: return "Loaded";
    case AdAction::Undefined: break;
  }
  return "Undefined";
}

const char* ToString(AdType v) {
  switch (v) {
    case AdType::Video: return "Video";
    case AdType::RewardedVideo: return "RewardedVideo";
    case AdType::Playable: return "Playable";
    case AdType::Interstitial: return "Interstitial";
    case AdType::OfferWall: return "OfferWall";
    case AdType::Banner: return "Banner";
    case AdType::Undefined: break;
  }
  return "Undefined";
}

// ---- Desktop stand-in ----

std::string FileAnalytics::EventsPath() { return DataFolder() + "/analytics.jsonl"; }
std::string FileAnalytics::RemoteConfigPath() { return DataFolder() + "/remote_config.json"; }

void FileAnalytics::Send(const AnalyticsEvent& event) {
  // Works on a copy, as the sink and the caller share the event. The two keys set next overwrite
  // fields of the same name, so "event" and "time" are reserved.
  nlohmann::json line = event.fields;
  line["event"] = event.kind;
  line["time"] = eng::Time::unscaledTime;
  std::string path = EventsPath();
  std::error_code ec;
  // A failure lands in ec instead of throwing, and then shows up as a file that cannot be opened.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  // Opened and closed for each event, so a line is handed to the system before Send returns.
  std::ofstream out(path, std::ios::app);
  if (!out) {
    eng::Log::Error("Analytics: cannot write " + path + "; the event is dropped");
    return;
  }
  // The -1 keeps the object on one line, as the format needs. Invalid UTF-8 is replaced, where the
  // default handling would throw.
  out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

std::optional<std::string> FileAnalytics::RemoteConfig(const std::string& key) {
  // Read once per data folder; a missing file simply means no remote values.
  std::string path = RemoteConfigPath();
  if (!loaded_ || loadedFrom_ != path) {
    // Set before reading, so a missing or malformed file is not tried again on each lookup. Edits
    // to the file are not seen until the path changes.
    loaded_ = true;
    loadedFrom_ = path;
    // Values from the previous folder must not answer for the new one.
    remote_.clear();
    std::ifstream in(path);
    if (in) {
      // With exceptions off, a syntax error yields a discarded value, which is not an object and
      // takes the same error branch.
      nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
      if (!j.is_object()) {
        eng::Log::Error("Analytics: " + path + " is not a JSON object; no remote configuration");
      } else {
        // Values that are not strings are skipped: {"a":"1","b":2} leaves only a, and b counts as
        // absent.
        for (auto& [k, v] : j.items())
          if (v.is_string()) remote_[k] = v.get<std::string>();
      }
    }
  }
  auto it = remote_.find(key);
  if (it == remote_.end()) return std::nullopt;
  return it->second;
}

// ---- Recorder ----

std::optional<std::string> AnalyticsRecorder::RemoteConfig(const std::string& key) {
  auto it = remote.find(key);
  if (it == remote.end()) return std::nullopt;
  return it->second;
}

// Returns copies in the order they were sent, so the result stays valid when more events arrive.
std::vector<AnalyticsEvent> AnalyticsRecorder::OfKind(const std::string& kind) const {
  std::vector<AnalyticsEvent> out;
  for (auto& e : events)
    if (e.kind == kind) out.push_back(e);
  return out;
}

// ---- Front ----

void Analytics::Initialize() {
  if (g_initialized) return;
  g_initialized = true;
  eng::Log::Info("Analytics: started");
}

bool Analytics::IsInitialized() { return g_initialized; }

AnalyticsBackend* Analytics::SetBackend(std::unique_ptr<AnalyticsBackend> backend) {
  // The previous backend is destroyed here, so pointers and references to it end with this call.
  g_backend = backend ? std::move(backend) : std::make_unique<FileAnalytics>();
  return g_backend.get();
}

AnalyticsBackend& Analytics::Backend() {
  if (!g_backend) g_backend = std::make_unique<FileAnalytics>();
  return *g_backend;
}

void Analytics::SetSink(std::function<void(const AnalyticsEvent&)> sink) { g_sink = std::move(sink); }

void Analytics::Send(const AnalyticsEvent& event) {
  // The sink comes first and sees the event even when the backend then drops it.
  if (g_sink) g_sink(event);
  Backend().Send(event);
}

void Analytics::AddResourceEvent(ResourceFlow flow, const std::string& currency, double amount,
                                 const std::string& itemType, const std::string& itemId) {
  // A braced list of string-and-value pairs becomes a JSON object; one entry of another shape
  // would turn it into an array.
  Send({"resource",
        {{"flow", ToString(flow)},
         {"currency", currency},
         {"amount", amount},
         {"itemType", itemType},
         {"itemId", itemId}}});
}

void Analytics::AddProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                    const std::string& progression02, const std::string& progression03) {
  nlohmann::json f = {{"status", ToString(status)}, {"progression01", progression01}};
  // Empty levels are left out rather than written as "". Each is tested alone, so an empty second
  // level with a filled third writes only the first and third.
  if (!progression02.empty()) f["progression02"] = progression02;
  if (!progression03.empty()) f["progression03"] = progression03;
  Send({"progression", std::move(f)});
}

void Analytics::AddDesignEvent(const std::string& eventId) { Send({"design", {{"eventId", eventId}}}); }

void Analytics::AddDesignEvent(const std::string& eventId, float value) {
  // The value is stored as a number; the overload without one omits the field, so absent and 0
  // stay distinct.
  Send({"design", {{"eventId", eventId}, {"value", value}}});
}

void Analytics::AddAdEvent(AdAction action, AdType type, const std::string& adSdkName, const std::string& adPlacement) {
  Send({"ad",
        {{"action", ToString(action)},
         {"adType", ToString(type)},
         {"adSdkName", adSdkName},
         {"adPlacement", adPlacement}}});
}

namespace {
// Built on first call, so it is ready even if used while other globals are still being
// initialised.
std::map<std::string, std::string>& Overlay() {
  static std::map<std::string, std::string> overlay;
  return overlay;
}
}  // namespace

std::string Analytics::GetRemoteConfig(const std::string& key, const std::string& defaultValue) {
  auto it = Overlay().find(key);
  // An overlay entry wins even when its text is empty: with "k" set to "", the result is "" and
  // not the default.
  if (it != Overlay().end()) return it->second;
  auto v = Backend().RemoteConfig(key);
  return v ? *v : defaultValue;
}

// Replaces the whole map; keys missing from the new one fall back to the backend.
void Analytics::SetRemoteOverlay(std::map<std::string, std::string> values) { Overlay() = std::move(values); }

}  // namespace platform
