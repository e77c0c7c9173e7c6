#include "core/UserData.h"

#include "platform/Preferences.h"

namespace {
constexpr const char* kUserNameKey = "UD-UserName";

std::string Composite(const std::string& key) { return UserData::UserName() + "-" + key; }
}  // namespace

void UserData::LoadUser(const std::string& name) { platform::SecurePrefs::SetString(kUserNameKey, name); }

std::string UserData::UserName() { return platform::SecurePrefs::GetString(kUserNameKey, ""); }

void UserData::SetString(const std::string& key, const std::string& value) {
  platform::SecurePrefs::SetString(Composite(key), value);
}

std::string UserData::GetString(const std::string& key, const std::string& defaultValue) {
  return platform::SecurePrefs::GetString(Composite(key), defaultValue);
}

void UserData::SetInt(const std::string& key, int32_t value) { platform::SecurePrefs::SetInt(Composite(key), value); }

int32_t UserData::GetInt(const std::string& key, int32_t defaultValue) {
  return platform::SecurePrefs::GetInt(Composite(key), defaultValue);
}

void UserData::SetFloat(const std::string& key, float value) {
  platform::SecurePrefs::SetFloat(Composite(key), value);
}

float UserData::GetFloat(const std::string& key, float defaultValue) {
  return platform::SecurePrefs::GetFloat(Composite(key), defaultValue);
}

void UserData::SetBool(const std::string& key, bool value) { SetInt(key, value ? 1 : 0); }

bool UserData::GetBool(const std::string& key, bool defaultValue) {
  return GetInt(key, defaultValue ? 1 : 0) == 1;
}
