/*
 * Advances both channel clocks with every block and compares them with the next cut time. An even
 * next_ waits for a cut start, an odd one for its end. The block that reaches a start is dropped;
 * the one that reaches an end passes, after the owner is notified.
 */
#include "fcs/correlator/core/UserCut.h"

#include <numeric>

namespace correlix {

HRESULT UserCut::Reset() {
  timeA_ = timeB_ = 0;
  next_ = 0;
  a_.clear();
  b_.clear();
  return S_OK;
}

HRESULT UserCut::Process(const IntervalBlock& block) {
  // Taken before the clocks advance, so lead is the gap at the start of this block.
  const bool aAhead = timeA_ >= timeB_;
  const uint64_t lead = aAhead ? timeA_ - timeB_ : timeB_ - timeA_;
  timeA_ = std::accumulate(block.a, block.a + block.countA, timeA_);
  timeB_ = std::accumulate(block.b, block.b + block.countB, timeB_);
  bool pass = true;
  bool shorten = false;
  if (next_ < times_.size()) {
    const uint64_t t = static_cast<uint64_t>(frequency_ * times_[next_]);
    const bool reached = timeA_ >= t || timeB_ >= t;
    if (next_ % 2 == 0) {
      if (reached) {
        pass = false;
        ++next_;
      }
    } else if (!reached) {
      pass = false;
    } else {
      owner_->NotifyCut();
      ++next_;
      shorten = cross_;
    }
  }
  a_.clear();
  b_.clear();
  if (!pass) return S_OK;
  a_.assign(block.a, block.a + block.countA);
  b_.assign(block.b, block.b + block.countB);
  std::vector<uint32_t>& behind = aAhead ? b_ : a_;
  if (shorten && lead && !behind.empty()) {
    if (behind[0] <= lead) {
      behind.erase(behind.begin());
    } else {
      // With A at 1000 and B at 900, a first B interval of 250 becomes 150, counted from A's
      // position.
      behind[0] -= static_cast<uint32_t>(lead);
    }
  }
  return S_OK;
}

// The pointers refer to a_ and b_, so the next Process or Reset invalidates them.
HRESULT UserCut::GetOutput(IntervalBlock* block) {
  *block = {a_.data(), static_cast<uint32_t>(a_.size()), b_.data(), static_cast<uint32_t>(b_.size())};
  return S_OK;
}

}  // namespace correlix
