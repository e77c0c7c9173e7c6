#pragma once
// The game's command line. Keep HelpText() true: tests and tools rely on these options.
#include <optional>
#include <string>

namespace saffron {

struct Options {
  bool help = false;
  bool headless = false;
  std::string scene;  // open this scene first (empty: Core)
  std::string dataDir;
  std::optional<unsigned long long> seed;
  long frames = -1;     // stop after this many frames
  double seconds = -1;  // stop after this much engine time
  std::string screenshot;
  std::string script;
  std::string services;
  bool drawEveryFrame = false;
  bool worldOnly = false;
  bool autoplay = false;
};

// Parses argv; on a bad option returns nullopt and fills `error`.
std::optional<Options> ParseCommandLine(int argc, char** argv, std::string& error);
const char* HelpText();

}  // namespace saffron
