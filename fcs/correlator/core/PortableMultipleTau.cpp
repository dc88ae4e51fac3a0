/*
 * Sorts photon intervals into bins, groups the finished bins in fours and correlates each block
 * with the one before it. Process calls Bin, then Feed for stage 0; Feed calls itself for the next
 * stage with two blocks merged into one, so each stage runs half as often as the one before.
 * Incomplete blocks and open bins carry over between calls.
 */
#include "fcs/correlator/core/PortableMultipleTau.h"

#include <algorithm>

namespace correlix {

void PortableMultipleTau::Configure(uint32_t binTicks, int stages, bool cross) {
  // A width of 0 would keep the loop in Bin from ever passing a photon.
  binTicks_ = std::max<uint32_t>(binTicks, 1);
  cross_ = cross;
  stages_.assign(static_cast<size_t>(std::max(stages, 0)), Stage{});
  Clear();
}

void PortableMultipleTau::Clear() {
  for (Stage& s : stages_) s = Stage{};
  clockA_ = clockB_ = 0;
  endA_ = endB_ = binTicks_;
  inBinA_ = inBinB_ = 0;
  binsA_.clear();
  binsB_.clear();
}

int PortableMultipleTau::ValidStages() const {
  int n = 0;
  while (n < static_cast<int>(stages_.size()) && stages_[n].blocks > 0) ++n;
  return n;
}

// A photon belongs to the current bin while its position does not pass the bin's end.
void PortableMultipleTau::Bin(const uint32_t* intervals, uint32_t count, uint64_t& clock, uint64_t& binEnd,
                              uint32_t& inBin, std::vector<double>& done) {
  for (uint32_t i = 0; i < count; ++i) {
    clock += intervals[i];
    // Empty bins are stored too: with 10 ticks per bin, a photon at 10 falls in the first bin, and
    // a next one at 35 closes three bins with counts 1, 0, 0.
    while (clock > binEnd) {
      done.push_back(inBin);
      inBin = 0;
      binEnd += binTicks_;
    }
    ++inBin;
  }
}

void PortableMultipleTau::Feed(size_t index, const double* y, const double* yb) {
  Stage& s = stages_[index];
  // The first block has no predecessor, so it only becomes history and stays out of the sums.
  if (!s.started) {
    std::copy(y, y + 4, s.historyA);
    std::copy(yb, yb + 4, s.historyB);
    s.started = true;
    s.pair = true;
    return;
  }
  const double* x = s.historyA;
  const double* xb = s.historyB;
  s.acc[3] += x[0] * yb[0] + x[1] * yb[1] + x[2] * yb[2] + x[3] * yb[3];
  s.acc[2] += x[0] * xb[3] + x[1] * yb[0] + x[2] * yb[1] + x[3] * yb[2];
  // Lags 1 and 2 of a later stage equal lags 2 and 4 of the stage before it, so they are skipped.
  if (index == 0) {
    s.acc[1] += x[0] * xb[2] + x[1] * xb[3] + x[2] * yb[0] + x[3] * yb[1];
    s.acc[0] += x[0] * xb[1] + x[1] * xb[2] + x[2] * xb[3] + x[3] * yb[0];
  }
  // Must run before the history is overwritten, since x and xb point into it.
  if (s.pair && index + 1 < stages_.size()) {
    const double ca[4] = {x[0] + x[1], x[2] + x[3], y[0] + y[1], y[2] + y[3]};
    const double cb[4] = {xb[0] + xb[1], xb[2] + xb[3], yb[0] + yb[1], yb[2] + yb[3]};
    Feed(index + 1, ca, cross_ ? cb : ca);
  }
  s.pair = !s.pair;
  std::copy(y, y + 4, s.historyA);
  std::copy(yb, yb + 4, s.historyB);
  s.sumA += y[0] + y[1] + y[2] + y[3];
  s.sumB += yb[0] + yb[1] + yb[2] + yb[3];
  s.blocks += 1;
  // Mean product over product of means across 4K bins; one photon in every bin gives 4 * 1 / (4 *
  // 4) * 4 = 1 for K = 1.
  if (s.sumA != 0 && s.sumB != 0)
    for (int i = 0; i < 4; ++i) s.values[i] = 4 * s.blocks / (s.sumA * s.sumB) * s.acc[i];
}

void PortableMultipleTau::Process(const uint32_t* a, uint32_t countA, const uint32_t* b, uint32_t countB) {
  if (stages_.empty()) return;
  Bin(a, countA, clockA_, endA_, inBinA_, binsA_);
  if (cross_) Bin(b, countB, clockB_, endB_, inBinB_, binsB_);
  std::vector<double>& bb = cross_ ? binsB_ : binsA_;
  // In cross mode the channel with more finished bins keeps its surplus for the next call.
  const size_t blocks = std::min(binsA_.size(), bb.size()) / 4;
  for (size_t k = 0; k < blocks; ++k) Feed(0, binsA_.data() + 4 * k, bb.data() + 4 * k);
  binsA_.erase(binsA_.begin(), binsA_.begin() + static_cast<std::ptrdiff_t>(4 * blocks));
  if (cross_) binsB_.erase(binsB_.begin(), binsB_.begin() + static_cast<std::ptrdiff_t>(4 * blocks));
}

}  // namespace correlix
