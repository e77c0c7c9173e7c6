#pragma once
// Reading the fields of an authored data asset. A field that is missing keeps the value the caller
// put there; a field of the wrong type or out of range keeps it too and logs one error naming the
// asset, the record and the field. Nothing here throws.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace datareader {

// "DataBases/Food/DataFood: Koobideh.addPrice" — where an error line points.
struct Where {
  std::string asset;
  std::string record;
  std::string Field(const std::string& field) const;
};

void Error(const Where& at, const std::string& field, const std::string& problem);

// Each returns true when the field was present and read.
bool ReadInt(const nlohmann::json& obj, const char* key, int& out, const Where& at, int min = 0);
bool ReadFloat(const nlohmann::json& obj, const char* key, float& out, const Where& at, float min = 0);
bool ReadBool(const nlohmann::json& obj, const char* key, bool& out, const Where& at);
bool ReadString(const nlohmann::json& obj, const char* key, std::string& out, const Where& at);
// The list under key, or nullptr when it is missing (silently) or not a list (with an error).
const nlohmann::json* FindList(const nlohmann::json& obj, const char* key, const Where& at);
// A whole number in [min, max]; anything else keeps `out` and logs.
bool ReadIntIn(const nlohmann::json& obj, const char* key, int& out, const Where& at, int min, int max);
// A list of strings; entries that are not strings are skipped with an error.
bool ReadStrings(const nlohmann::json& obj, const char* key, std::vector<std::string>& out, const Where& at);

// The asset's root object from its resource path, or an empty object (with an error line) when
// the file is missing, malformed or not an object.
nlohmann::json LoadObject(const std::string& resourcePath);

}  // namespace datareader
