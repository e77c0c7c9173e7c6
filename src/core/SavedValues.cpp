/*
 * Reads integers from the plain preferences or from UserData and passes whatever comes back,
 * defaults included, through one shared Clamp.
 */
#include "core/SavedValues.h"

#include <algorithm>

#include "core/UserData.h"
#include "engine/Log.h"
#include "platform/Preferences.h"

namespace saved {

int32_t Clamp(const std::string& key, int32_t value, Range range) {
  // std::clamp is undefined when the maximum lies below the minimum, so an inverted range
  // collapses to its minimum: {5, 2} becomes {5, 5}.
  if (range.max < range.min) range.max = range.min;
  if (value >= range.min && value <= range.max) return value;
  const int32_t clamped = std::clamp(value, range.min, range.max);
  eng::Log::Error("Saves: \"" + key + "\" holds " + std::to_string(value) + ", outside " + std::to_string(range.min) +
                  ".." + std::to_string(range.max) + "; using " + std::to_string(clamped));
  return clamped;
}

int32_t PlainInt(const std::string& key, int32_t defaultValue, Range range) {
  return Clamp(key, platform::PlayerPrefs::GetInt(key, defaultValue), range);
}

int32_t UserInt(const std::string& key, int32_t defaultValue, Range range) {
  return Clamp(key, UserData::GetInt(key, defaultValue), range);
}

}  // namespace saved
