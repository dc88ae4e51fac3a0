#pragma once
// The bleach region as the unit keeps it (C_SET_BLEACH_MASK): entries in
// number order, each `repeat` frame rows of up to six (off, on) pairs of
// scan positions; the entry of repeat 0 ends the mask. Rows count from the
// frame's first line; entry 0 starts a new mask.
#include <cstdint>
#include <vector>

namespace yrel::instrument {

class BleachMask {
 public:
  static constexpr int kPairs = 6;
  // The positions [from, to) of a row lit by the bleach.
  struct Run {
    int row;
    uint32_t from, to;
  };

  // One entry: the repeat in the low 16 bits of the first word, the pair
  // count in the high 16; each pair word the off count low, the on count high.
  void Set(int number, uint32_t repeatAndCount, const uint32_t pairs[kPairs]);
  void Clear() { entries_.clear(); }
  // The runs row by row; none until the mask is ended.
  std::vector<Run> Runs() const;
  // The rows from the first lit one to the last (0 without runs).
  int RowSpan() const;

 private:
  struct Entry {
    bool set = false;
    uint32_t repeat = 0, count = 0;
    uint32_t pairs[kPairs] = {};
  };
  std::vector<Entry> entries_;
};

}  // namespace yrel::instrument
