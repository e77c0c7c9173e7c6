/*
 * Serves every static draw of Random from one shared generator, which starts from a fixed seed
 * until Seed replaces it.
 */
#include "engine/Random.h"

#include <random>

namespace eng {
namespace {
std::mt19937_64& Gen() {
  static std::mt19937_64 g(20261223);
  return g;
}
}  // namespace

void Random::Seed(uint64_t seed) { Gen().seed(seed); }

int Random::Range(int lo, int hi) {
  if (hi <= lo) return lo;
  // The distribution includes both ends, hence hi - 1: Range(0, 3) yields 0, 1 or 2.
  return std::uniform_int_distribution<int>(lo, hi - 1)(Gen());
}

float Random::Range(float lo, float hi) {
  if (hi <= lo) return lo;
  return std::uniform_real_distribution<float>(lo, hi)(Gen());
}

uint64_t Random::Next() { return Gen()(); }

float Random::Value() { return std::uniform_real_distribution<float>(0.f, 1.f)(Gen()); }

}  // namespace eng
