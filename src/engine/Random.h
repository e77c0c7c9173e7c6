#pragma once
// The one seedable random generator of the game.
#include <cstdint>
#include <random>

namespace eng {

class Random {
 public:
  static void Seed(uint64_t seed);
  static int Range(int minInclusive, int maxExclusive);  // returns min when the range is empty
  static float Range(float minInclusive, float maxInclusive);
  static float Value();    // [0, 1)
  static uint64_t Next();  // a raw draw (seeds for streams)
};

// A generator of its own, for a piece whose draws must not shift everyone else's (particles):
// seeded from the one generator, so a seeded run still repeats.
class RandomStream {
 public:
  explicit RandomStream(uint64_t seed = 1) : g_(seed) {}
  void Seed(uint64_t seed) { g_.seed(seed); }
  float Range(float lo, float hi) { return hi <= lo ? lo : std::uniform_real_distribution<float>(lo, hi)(g_); }

 private:
  std::mt19937_64 g_;
};

}  // namespace eng
