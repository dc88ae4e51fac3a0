#pragma once
// CMovingSum: one cell of the FCS live display: the sum of the unfinished
// display interval, the last finished interval's value and a ring of the
// last values with their sum (capacity 0 or 1: no ring). The averages of the
// display are ratios of cells, so a cell's average is its ring sum (or the
// last value without a ring). Integer cells count photons or ticks, double
// cells hold weighted correlation values. Owned by the display accumulator.
#include <cstdint>
#include <vector>

namespace yrel::hardware {

template <class T>
class CMovingSum {
 public:
  bool enabled = false;
  long tag = -1;  // channel of a cross-correlation cell; -1 unused
  T accumulator = 0;

  // last = accumulator + value; the accumulator starts again.
  void Push(T value) { PushTotal(accumulator + value); }
  // last = total (the accumulator already counted in).
  void PushTotal(T total) {
    last_ = total;
    accumulator = 0;
    if (capacity_ <= 1) return;
    if (filled_ < capacity_) {
      ring_[write_] = last_;
      sum_ += last_;
      ++filled_;
    } else {
      sum_ -= ring_[write_];
      ring_[write_] = last_;
      sum_ += last_;
    }
    if (++write_ >= capacity_) write_ = 0;
  }
  T Average() const { return capacity_ > 1 && filled_ > 0 ? sum_ : last_; }
  T Last() const { return last_; }
  uint32_t Capacity() const { return capacity_; }
  uint32_t Filled() const { return filled_; }
  // A ring of n values (zeroed when it grows); last, sum and the ring's
  // place start again, the enabled flag stays. False when memory runs out.
  bool Resize(uint32_t n) {
    try {
      if (n > ring_.size()) ring_.assign(n, T(0));
    } catch (...) {
      return false;
    }
    capacity_ = n;
    last_ = sum_ = 0;
    write_ = filled_ = 0;
    return true;
  }

 private:
  T last_ = 0, sum_ = 0;
  std::vector<T> ring_;
  uint32_t write_ = 0, filled_ = 0, capacity_ = 0;
};

}  // namespace yrel::hardware
