#pragma once
// The app's own native Android plugin, reached by static calls on its Java class. On a phone the
// calls go through the Java bridge; the desktop has no plugin, so its stand-in records every call
// (and writes one log line) for tests and for a look by hand. No call returns a value.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace platform {

using NativeArg = std::variant<std::string, int32_t>;  // a Java String or a boxed Integer

struct NativeCall {
  std::string className;
  std::string method;
  std::vector<NativeArg> args;
};

class NativePlugin {
 public:
  virtual ~NativePlugin() = default;
  virtual void CallStatic(const std::string& className, const std::string& method, std::vector<NativeArg> args) = 0;
};

class RecordingNativePlugin : public NativePlugin {
 public:
  std::vector<NativeCall> calls;
  void CallStatic(const std::string& className, const std::string& method, std::vector<NativeArg> args) override;
};

// The plugin the game calls: the recording stand-in on the desktop unless replaced (nullptr
// restores it).
NativePlugin& Native();
void SetNativePlugin(std::unique_ptr<NativePlugin> plugin);

}  // namespace platform
