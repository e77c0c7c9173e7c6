#pragma once
// Saved integers read back into the range their owner can write. Every owner reads each of its
// integer keys through one of these, in the one getter that owns the key, before the value is
// used: a hand-edited or damaged save can then neither mint coins nor overflow the arithmetic
// built on it. A value outside the range logs one error line naming the key and is clamped.
// (Booleans need none of this: they read true only at exactly 1.)
#include <cstdint>
#include <string>

namespace saved {

struct Range {
  int32_t min;
  int32_t max;
};

// value clamped into range, with the error line when it was outside.
int32_t Clamp(const std::string& key, int32_t value, Range range);
// A plain preference ("CountNotAvailableItem") read and clamped.
int32_t PlainInt(const std::string& key, int32_t defaultValue, Range range);
// A UserData value ("Coin") read and clamped.
int32_t UserInt(const std::string& key, int32_t defaultValue, Range range);

}  // namespace saved
