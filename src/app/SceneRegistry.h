#pragma once
// Registers every scene of the game under its name.
#include <string>

namespace saffron {

struct GameOptions {
  bool autoplay = false;
  std::string servicesUrl;
};

void RegisterScenes(const GameOptions& options);
const GameOptions& CurrentGameOptions();

}  // namespace saffron
