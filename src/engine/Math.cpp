/*
 * Reads hex colour text two digits at a time into 0..1 channels: "#ff0000" gives {1, 0, 0, 1}.
 */
#include "engine/Math.h"

#include <cstdlib>

namespace eng {

Color Color::FromHex(const std::string& hex) {
  if ((hex.size() != 7 && hex.size() != 9) || hex[0] != '#') return White();
  auto byte = [&](int i) { return std::strtol(hex.substr(1 + i * 2, 2).c_str(), nullptr, 16) / 255.0f; };
  return {byte(0), byte(1), byte(2), hex.size() == 9 ? byte(3) : 1.0f};
}

}  // namespace eng
