#pragma once
// Android intents started from the current activity. On the desktop there is no activity: an
// intent with a web address opens it with the desktop's opener; anything else is logged and dropped.
#include <string>

namespace platform {
bool StartActivity(const std::string& action, const std::string& dataUri);
}
