/*
 * Reads typed fields out of parsed JSON, checking type and range before the caller's variable is
 * touched. The Read functions return false without a message when the key is absent, and report a
 * bad value through Error, which has Where::Field build the path to it. A caller can therefore put
 * its default in the variable first and ignore the result. LoadObject supplies the root object to
 * read from.
 */
#include "core/DataReader.h"

#include <cmath>
#include <limits>
#include <sstream>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace datareader {
namespace {
std::string Show(float v) {
  // A stream prints 0.6 as "0.6", where std::to_string would give "0.600000".
  std::ostringstream ss;
  ss << v;
  return ss.str();
}
}  // namespace

std::string Where::Field(const std::string& field) const {
  std::string s = asset;
  if (!record.empty()) s += ": " + record;
  // The separator depends on the record: asset A, record R and field f give "A: R.f", but without
  // a record the result is "A: f".
  if (!field.empty()) s += (record.empty() ? ": " : ".") + field;
  return s;
}

void Error(const Where& at, const std::string& field, const std::string& problem) {
  eng::Log::Error(at.Field(field) + " " + problem);
}

bool ReadInt(const nlohmann::json& obj, const char* key, int& out, const Where& at, int min) {
  // On a value that is not an object, find also yields end, so a wrong parent reads as a missing
  // key.
  auto it = obj.find(key);
  if (it == obj.end()) return false;
  // Whole numbers only, and only those an int holds: a price of 1e12 must not wrap around.
  double v = 0;
  // A float without a fraction counts as whole: 20.0 is read as 20, while 20.5 is refused.
  if (it->is_number_integer() || it->is_number_unsigned() ||
      (it->is_number_float() && std::trunc(it->get<double>()) == it->get<double>())) {
    v = it->get<double>();
  } else {
    Error(at, key, "is not a whole number; using " + std::to_string(out));
    return false;
  }
  // Compared as a double, which holds each int exactly, so the cast below only sees values that
  // fit. With the default min of 0, -1 is refused; a field that may be negative needs a lower min.
  if (v < min || v > std::numeric_limits<int>::max()) {
    Error(at, key, "is out of range; using " + std::to_string(out));
    return false;
  }
  out = static_cast<int>(v);
  return true;
}

bool ReadFloat(const nlohmann::json& obj, const char* key, float& out, const Where& at, float min) {
  auto it = obj.find(key);
  if (it == obj.end()) return false;
  if (!it->is_number()) {
    Error(at, key, "is not a number; using " + Show(out));
    return false;
  }
  double v = it->get<double>();
  // The upper bound catches numbers such as 1e39, which are finite as a double but too large for a
  // float.
  if (!std::isfinite(v) || v < min || v > std::numeric_limits<float>::max()) {
    Error(at, key, "is out of range; using " + Show(out));
    return false;
  }
  out = static_cast<float>(v);
  return true;
}

bool ReadBool(const nlohmann::json& obj, const char* key, bool& out, const Where& at) {
  auto it = obj.find(key);
  if (it == obj.end()) return false;
  if (!it->is_boolean()) {
    Error(at, key, "is not true or false");
    return false;
  }
  out = it->get<bool>();
  return true;
}

bool ReadString(const nlohmann::json& obj, const char* key, std::string& out, const Where& at) {
  auto it = obj.find(key);
  if (it == obj.end()) return false;
  if (!it->is_string()) {
    Error(at, key, "is not a string");
    return false;
  }
  out = it->get<std::string>();
  return true;
}

bool ReadStrings(const nlohmann::json& obj, const char* key, std::vector<std::string>& out, const Where& at) {
  auto it = obj.find(key);
  if (it == obj.end()) return false;
  if (!it->is_array()) {
    Error(at, key, "is not a list");
    return false;
  }
  // Cleared only after the type check, so a wrong type leaves the caller's strings alone, while an
  // empty list does empty them and still counts as read.
  out.clear();
  for (const auto& e : *it) {
    if (e.is_string()) {
      out.push_back(e.get<std::string>());
    } else {
      // One bad entry does not fail the list: ["a", 3, "b"] gives a and b, one error and a true
      // result.
      Error(at, key, "has an entry that is not a string; skipped");
    }
  }
  return true;
}

const nlohmann::json* FindList(const nlohmann::json& obj, const char* key, const Where& at) {
  auto it = obj.find(key);
  if (it == obj.end()) return nullptr;
  if (!it->is_array()) {
    Error(at, key, "is not a list");
    return nullptr;
  }
  // Points into obj, so it is valid only while obj lives and that entry is not removed.
  return &*it;
}

bool ReadIntIn(const nlohmann::json& obj, const char* key, int& out, const Where& at, int min, int max) {
  // The local copy keeps a value above max away from out, since ReadInt checks only the lower
  // bound and the int range. Starting it from out also makes ReadInt's messages name the value
  // that is really kept. With max 10, a 12 passes ReadInt and is refused below.
  int v = out;
  if (!ReadInt(obj, key, v, at, min)) return false;
  if (v > max) {
    Error(at, key, "is out of range; using " + std::to_string(out));
    return false;
  }
  out = v;
  return true;
}

nlohmann::json LoadObject(const std::string& resourcePath) {
  auto j = eng::Resources::LoadJson(resourcePath);  // logs a missing or malformed file itself
  // With an empty object the readers simply find no keys, so callers need no separate failure
  // path.
  if (!j) return nlohmann::json::object();
  if (!j->is_object()) {
    eng::Log::Error("Resource is not a JSON object: " + resourcePath);
    return nlohmann::json::object();
  }
  return *j;
}

}  // namespace datareader
