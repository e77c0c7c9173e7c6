/*
 * Maps resource paths to files under one assets root and reads them as text or JSON. The root is
 * searched for on first use and then cached, while SetRoot replaces it at any time for the calls
 * that follow. A failed load is logged and comes back as nullopt.
 */
#include "engine/Resources.h"

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Log.h"

namespace fs = std::filesystem;

namespace eng {
namespace {
std::string g_root;

// The environment variable wins without a check. Otherwise the first candidate holding a Fonts
// folder is taken, and the compiled-in path is the last resort.
std::string FindRoot() {
  if (const char* env = std::getenv("SAFFRON_ASSETS")) return env;
  std::vector<fs::path> candidates;
  if (char* base = SDL_GetBasePath()) {
    fs::path b(base);
    SDL_free(base);
    candidates.push_back(b / "assets");
    candidates.push_back(b / ".." / "assets");
  }
  candidates.push_back(fs::current_path() / "assets");
  for (auto& c : candidates) {
    std::error_code ec;
    if (fs::is_directory(c / "Fonts", ec)) return fs::weakly_canonical(c, ec).string();
  }
  return SAFFRON_SOURCE_ASSETS;
}
}  // namespace

void Resources::SetRoot(const std::string& dir) { g_root = dir; }

const std::string& Resources::Root() {
  if (g_root.empty()) g_root = FindRoot();
  return g_root;
}

std::string Resources::FilePath(const std::string& path, const std::string& ext) {
  fs::path p = fs::path(Root()) / path;
  // "a/b" with ".json" gives "a/b.json", while "a/b.png" keeps its own extension.
  if (!ext.empty() && !p.has_extension()) p += ext;
  return p.string();
}

bool Resources::Exists(const std::string& path, const std::string& ext) {
  std::error_code ec;
  return fs::is_regular_file(FilePath(path, ext), ec);
}

std::optional<std::string> Resources::LoadText(const std::string& path, const std::string& ext) {
  std::ifstream in(FilePath(path, ext), std::ios::binary);
  if (!in) {
    Log::Error("Resource not found: " + path);
    return std::nullopt;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::optional<nlohmann::json> Resources::LoadJson(const std::string& path) {
  auto text = LoadText(path, ".json");
  if (!text) return std::nullopt;
  // The false turns parse exceptions off, so malformed text yields a discarded value instead.
  auto j = nlohmann::json::parse(*text, nullptr, false);
  if (j.is_discarded()) {
    Log::Error("Resource is not valid JSON: " + path);
    return std::nullopt;
  }
  return j;
}

}  // namespace eng
