#include "platform/AndroidIntent.h"

#include "engine/Log.h"
#include "platform/Device.h"

namespace platform {
bool StartActivity(const std::string& action, const std::string& dataUri) {
  if (dataUri.rfind("http://", 0) == 0 || dataUri.rfind("https://", 0) == 0) return OpenURL(dataUri);
  eng::Log::Info("Android intent " + action + " is not available on this platform");
  return false;
}
}  // namespace platform
