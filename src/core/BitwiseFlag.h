#pragma once
// BitwiseFlag: 31 boolean flags (indices 0..30) packed into one non-negative int, so a set of
// switches fits in one preference. All flags start false. An index outside 0..30 throws
// std::out_of_range ("31is out of range"), on get and on set alike.
#include <cstdint>
#include <string>

namespace saffron {

class BitwiseFlag {
 public:
  static constexpr int kCount = 31;

  // What `flags[i]` yields on a mutable set, so that `flags[i] = true` works.
  class Reference {
   public:
    Reference& operator=(bool value) {
      owner_->Set(index_, value);
      return *this;
    }
    // Copies the bit, not the reference: assigning a bit to itself leaves it as it is.
    Reference& operator=(const Reference& other) {  // NOLINT(bugprone-unhandled-self-assignment)
      return *this = static_cast<bool>(other);
    }
    operator bool() const { return owner_->Get(index_); }

   private:
    friend class BitwiseFlag;
    Reference(BitwiseFlag* owner, int index) : owner_(owner), index_(index) {}
    BitwiseFlag* owner_;
    int index_;
  };

  BitwiseFlag() = default;

  // --- Indexer ---
  bool operator[](int index) const { return Get(index); }
  Reference operator[](int index);
  bool Get(int index) const;
  void Set(int index, bool value);

  // --- Packing ---
  // Sum of 2^i over the set flags (flag 0 is the lowest bit).
  int ToInt() const { return static_cast<int>(bits_); }
  // Flag i from bit i, lowest first; a negative value sets none.
  static BitwiseFlag FromInt(int value);
  void ResetAll() { bits_ = 0; }
  // Flags 30 down to 0 as "1"/"0", then "=" and ToInt().
  std::string ToString() const;

  bool operator==(const BitwiseFlag&) const = default;

 private:
  static void Check(int index);
  std::uint32_t bits_ = 0;  // bit 31 is never set
};

}  // namespace saffron
