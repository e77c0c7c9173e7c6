#pragma once
// Registers every scene of the game under its name.
#include <string>

namespace saffron {

struct GameOptions {
  bool autoplay = false;       // a built-in player plays every shift
  bool storyAutoplay = false;  // and another one the street (the command line's --autoplay sets both)
  bool withStoryCity = true;  // tests of a build without the street turn it off
  std::string servicesUrl;
};

void RegisterScenes(const GameOptions& options);
const GameOptions& CurrentGameOptions();

}  // namespace saffron
