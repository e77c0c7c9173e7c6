/*
 * Keeps the player's values in the enciphered preferences, each under a key built from the current
 * user name. The name itself is read from the store on every call, so LoadUser takes effect at
 * once: later calls see the new user's values, while those saved under the former name stay where
 * they were. Bools are stored through the int calls.
 */
#include "core/UserData.h"

#include "platform/Preferences.h"

using platform::SecurePrefs;
using Transaction = platform::Storage::Transaction;

namespace {
constexpr const char* kUserNameKey = "UD-UserName";

// Each call looks the name up and then touches the value inside one transaction: one round of
// file locks instead of two, and the value is never paired with a name that changed in between.
constexpr auto kRead = Transaction::Kind::Read;
constexpr auto kWrite = Transaction::Kind::Write;

// User "p1" and key "Coin" give "p1-Coin". This reads the store, so callers open their transaction
// first.
std::string Composite(const std::string& key) { return UserData::UserName() + "-" + key; }
}  // namespace

// The name needs a fixed key: one with the prefix could be found only by already knowing the name.
void UserData::LoadUser(const std::string& name) { SecurePrefs::SetString(kUserNameKey, name); }

std::string UserData::UserName() { return SecurePrefs::GetString(kUserNameKey, ""); }

void UserData::SetString(const std::string& key, const std::string& value) {
  Transaction t(kWrite);
  SecurePrefs::SetString(Composite(key), value);
}

std::string UserData::GetString(const std::string& key, const std::string& defaultValue) {
  Transaction t(kRead);
  return SecurePrefs::GetString(Composite(key), defaultValue);
}

void UserData::SetInt(const std::string& key, int32_t value) {
  Transaction t(kWrite);
  SecurePrefs::SetInt(Composite(key), value);
}

int32_t UserData::GetInt(const std::string& key, int32_t defaultValue) {
  Transaction t(kRead);
  return SecurePrefs::GetInt(Composite(key), defaultValue);
}

void UserData::SetFloat(const std::string& key, float value) {
  Transaction t(kWrite);
  SecurePrefs::SetFloat(Composite(key), value);
}

float UserData::GetFloat(const std::string& key, float defaultValue) {
  Transaction t(kRead);
  return SecurePrefs::GetFloat(Composite(key), defaultValue);
}

// No transaction here, because SetInt opens its own.
void UserData::SetBool(const std::string& key, bool value) { SetInt(key, value ? 1 : 0); }

// The default travels as 1 or 0, so a missing key gives it back unchanged.
bool UserData::GetBool(const std::string& key, bool defaultValue) { return GetInt(key, defaultValue ? 1 : 0) == 1; }

bool UserData::HasKey(const std::string& key) {
  Transaction t(kRead);
  return SecurePrefs::HasKey(Composite(key));
}
