#pragma once
// Resources are loaded by their resource path ("DataBases/Food/DataFood") from the assets folder.
// The folder is found next to the executable (build/assets), or set explicitly by tests and tools.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace eng {

class Resources {
 public:
  static void SetRoot(const std::string& dir);
  static const std::string& Root();  // finds the folder on first use when not set
  // Full file path for a resource path; `ext` is tried when the path has none (".json", ".png", ".wav").
  static std::string FilePath(const std::string& path, const std::string& ext = "");
  static bool Exists(const std::string& path, const std::string& ext = "");
  // Whole file as text; nullopt (with an error line) when missing.
  static std::optional<std::string> LoadText(const std::string& path, const std::string& ext = ".json");
  // Parsed JSON; nullopt (with an error line naming the path) when missing or malformed.
  static std::optional<nlohmann::json> LoadJson(const std::string& path);
};

}  // namespace eng
