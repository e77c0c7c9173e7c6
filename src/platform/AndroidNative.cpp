/*
 * Keeps the one plugin that native calls go to, in a slot filled by Native() on demand or by
 * SetNativePlugin.
 */
#include "platform/AndroidNative.h"

#include "engine/Log.h"

namespace platform {

namespace {
std::unique_ptr<NativePlugin>& Plugin() {
  static std::unique_ptr<NativePlugin> p;
  return p;
}
}  // namespace

void RecordingNativePlugin::CallStatic(const std::string& className, const std::string& method,
                                       std::vector<NativeArg> args) {
  eng::Log::Info("Native: " + className + "." + method + " with " + std::to_string(args.size()) + " argument" +
                 (args.size() == 1 ? "" : "s"));
  calls.push_back({className, method, std::move(args)});
}

NativePlugin& Native() {
  if (!Plugin()) Plugin() = std::make_unique<RecordingNativePlugin>();
  return *Plugin();
}

// Destroys the plugin held until now, so references taken from Native() earlier dangle; after
// nullptr the next Native() call starts an empty record.
void SetNativePlugin(std::unique_ptr<NativePlugin> plugin) { Plugin() = std::move(plugin); }

}  // namespace platform
