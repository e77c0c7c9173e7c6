#pragma once
// Analytics and remote configuration, behind one small interface.
//
//   Analytics           the static front the game calls: resource, progression, design and ad
//                       events, and remote-configuration strings by key.
//   AnalyticsBackend    where events go. The desktop stand-in (the default) appends one JSON line
//                       per event to DataDir()/analytics.jsonl and reads remote configuration from
//                       DataDir()/remote_config.json (an object of strings) when that file exists.
//   AnalyticsRecorder   an in-memory backend for tests (SetBackend(std::make_unique<...>())).
//
// Nothing here throws: a folder that cannot be written drops the event with one error line.
// Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

enum class ResourceFlow { Source, Sink };  // income, spending
enum class ProgressionStatus { Start, Complete, Fail };
enum class AdAction { Undefined, Clicked, Show, FailedShow, RewardReceived, Request, Loaded };
enum class AdType { Undefined, Video, RewardedVideo, Playable, Interstitial, OfferWall, Banner };

const char* ToString(ResourceFlow v);
const char* ToString(ProgressionStatus v);
const char* ToString(AdAction v);
const char* ToString(AdType v);

// One event as it leaves the game: "resource", "progression", "design" or "ad", and its fields.
struct AnalyticsEvent {
  std::string kind;
  nlohmann::json fields = nlohmann::json::object();
};

class AnalyticsBackend {
 public:
  virtual ~AnalyticsBackend() = default;
  virtual void Send(const AnalyticsEvent& event) = 0;
  // The remote value of key, or nothing when the configuration does not carry it.
  virtual std::optional<std::string> RemoteConfig(const std::string& key) = 0;
};

// Desktop stand-in: JSON lines in the data folder (platform::Storage::DataDir(), else the default).
class FileAnalytics : public AnalyticsBackend {
 public:
  void Send(const AnalyticsEvent& event) override;
  std::optional<std::string> RemoteConfig(const std::string& key) override;
  static std::string EventsPath();        // <data dir>/analytics.jsonl
  static std::string RemoteConfigPath();  // <data dir>/remote_config.json

 private:
  std::string loadedFrom_;
  std::map<std::string, std::string> remote_;
  bool loaded_ = false;
};

// Test double: keeps every event; remote values are set by the test.
class AnalyticsRecorder : public AnalyticsBackend {
 public:
  std::vector<AnalyticsEvent> events;
  std::map<std::string, std::string> remote;
  void Send(const AnalyticsEvent& event) override { events.push_back(event); }
  std::optional<std::string> RemoteConfig(const std::string& key) override;
  std::vector<AnalyticsEvent> OfKind(const std::string& kind) const;
};

class Analytics {
 public:
  // Marks the service started (logs once). Events sent before it are still delivered.
  static void Initialize();
  static bool IsInitialized();

  // Replaces the backend (nullptr restores the desktop stand-in). Returns the new one.
  static AnalyticsBackend* SetBackend(std::unique_ptr<AnalyticsBackend> backend);
  static AnalyticsBackend& Backend();
  // Every event also goes to the sink when one is set (tests, the automation dump); {} removes it.
  static void SetSink(std::function<void(const AnalyticsEvent&)> sink);

  static void AddResourceEvent(ResourceFlow flow, const std::string& currency, double amount,
                               const std::string& itemType, const std::string& itemId);
  static void AddProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                  const std::string& progression02 = "", const std::string& progression03 = "");
  static void AddDesignEvent(const std::string& eventId);
  static void AddDesignEvent(const std::string& eventId, float value);
  static void AddAdEvent(AdAction action, AdType type, const std::string& adSdkName, const std::string& adPlacement);

  // The remote-configuration string under key, or defaultValue when absent.
  static std::string GetRemoteConfig(const std::string& key, const std::string& defaultValue = "");
  // Values that answer before the backend's own configuration: the server's title data once
  // online. An empty map removes them.
  static void SetRemoteOverlay(std::map<std::string, std::string> values);

 private:
  static void Send(const AnalyticsEvent& event);
};

}  // namespace platform
