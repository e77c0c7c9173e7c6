#pragma once
// The one seedable random generator of the game.
#include <cstdint>

namespace eng {

class Random {
 public:
  static void Seed(uint64_t seed);
  static int Range(int minInclusive, int maxExclusive);  // returns min when the range is empty
  static float Range(float minInclusive, float maxInclusive);
  static float Value();  // [0, 1)
};

}  // namespace eng
