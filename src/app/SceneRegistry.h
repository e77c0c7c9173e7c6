#pragma once
// Registers every scene of the game under its name.
#include <string>

namespace saffron {

struct GameOptions {
  bool autoplay = false;
  bool withStoryCity = true;  // tests of a build without the street turn it off
  std::string servicesUrl;
};

void RegisterScenes(const GameOptions& options);
const GameOptions& CurrentGameOptions();

}  // namespace saffron
