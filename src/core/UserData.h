#pragma once
// The player's saved values: enciphered, every key prefixed by the user name ("-Coin" for the
// default empty name). Static, no state of its own: every call goes straight to the store.
#include <cstdint>
#include <string>

class UserData {
 public:
  // Stores the name (enciphered, under "UD-UserName" without prefix); later keys use it.
  static void LoadUser(const std::string& name);
  static std::string UserName();  // "" until a user is loaded

  static void SetString(const std::string& key, const std::string& value);
  static std::string GetString(const std::string& key, const std::string& defaultValue);
  static void SetInt(const std::string& key, int32_t value);
  static int32_t GetInt(const std::string& key, int32_t defaultValue);
  static void SetFloat(const std::string& key, float value);
  static float GetFloat(const std::string& key, float defaultValue);
  // Stored as 1 or 0; true only when the stored integer is exactly 1.
  static void SetBool(const std::string& key, bool value);
  static bool GetBool(const std::string& key, bool defaultValue);
  static bool HasKey(const std::string& key);
};
