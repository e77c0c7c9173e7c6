/*
 * Packs switches into one unsigned word and converts it to and from an int and a readable string.
 * Access by index goes through Check first, so a bad index throws before a shift is made with it.
 */
#include "core/BitwiseFlag.h"

#include <stdexcept>

namespace saffron {

void BitwiseFlag::Check(int index) {
  if (index < 0 || index >= kCount) throw std::out_of_range(std::to_string(index) + "is out of range");
}

BitwiseFlag::Reference BitwiseFlag::operator[](int index) {
  Check(index);
  return Reference(this, index);
}

bool BitwiseFlag::Get(int index) const {
  Check(index);
  return (bits_ >> index) & 1u;
}

void BitwiseFlag::Set(int index, bool value) {
  Check(index);
  if (value) {
    bits_ |= 1u << index;
  } else {
    bits_ &= ~(1u << index);
  }
}

BitwiseFlag BitwiseFlag::FromInt(int value) {
  BitwiseFlag flags;
  for (int i = 0; i < kCount; ++i) {
    // Remainder 1 only for a non-negative value; -1 for an odd negative one.
    if (value % 2 == 1) flags.bits_ |= 1u << i;
    // With 5 (binary 101) the remainders run 1, 0, 1, so flags 0 and 2 are set. The shift keeps a
    // negative value negative, so its remainder is never 1.
    value >>= 1;
  }
  return flags;
}

std::string BitwiseFlag::ToString() const {
  std::string out;
  // Room for 31 digits, the equals sign and up to ten decimal digits.
  out.reserve(kCount + 12);
  for (int i = kCount - 1; i >= 0; --i) out.push_back((bits_ >> i) & 1u ? '1' : '0');
  out.push_back('=');
  out += std::to_string(ToInt());
  return out;
}

}  // namespace saffron
