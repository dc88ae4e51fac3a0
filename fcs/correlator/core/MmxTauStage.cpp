#include "fcs/correlator/core/MmxTauStage.h"

#include <algorithm>
#include <cstring>

#include "fcs/correlator/core/VectorVariants.h"

namespace correlix {
namespace {

// G[i] += sum over r < count of a[r] * b[r + 9 + i], count a multiple of 8;
// also the sums of a and b over the reference bins.
// Groups of 8 reference bins that are all empty (low count rates, early
// stages) are passed over; the products are summed in 32 bits while the bin
// maxima rule out an overflow there. Lane j of acc[i] sums the reference bins
// r = j (mod 8): parts of the same exact sum.
CORRELIX_VECTOR_VARIANTS
void AccumulateLags(const uint32_t* a, const uint32_t* b, size_t count, uint64_t* g, uint64_t* sumA,
                    uint64_t* sumB) {
  uint32_t maxA = 0;
  uint64_t sum = 0;
  for (size_t r = 0; r < count; ++r) {
    maxA = std::max(maxA, a[r]);
    sum += a[r];
  }
  *sumA = sum;
  uint32_t maxB = maxA;
  if (b != a) {
    maxB = 0;
    sum = 0;
    for (size_t r = 0; r < count; ++r) {
      maxB = std::max(maxB, b[r]);
      sum += b[r];
    }
  }
  *sumB = sum;
  for (size_t r = count; r < count + 16; ++r) maxB = std::max(maxB, b[r]);
  if (maxA == 0 || maxB == 0) return;
  if (static_cast<uint64_t>(maxA) * maxB * count < (1ull << 32)) {
    Lanes32x8 acc[8] = {};
    for (size_t r0 = 0; r0 < count; r0 += 8) {
      uint64_t w[4];
      std::memcpy(w, a + r0, sizeof w);
      if (!(w[0] | w[1] | w[2] | w[3])) continue;
      Lanes32x8 x;
      std::memcpy(&x, a + r0, sizeof x);
      for (int i = 0; i < 8; ++i) {
        Lanes32x8 y;
        std::memcpy(&y, b + r0 + 9 + i, sizeof y);
        acc[i] += x * y;
      }
    }
    for (int i = 0; i < 8; ++i) {
      uint32_t s = 0;
      for (int j = 0; j < 8; ++j) s += acc[i][j];
      g[i] += s;
    }
  } else {
    for (size_t r = 0; r < count; ++r) {
      const uint64_t x = a[r];
      if (!x) continue;
      const uint32_t* y = b + r + 9;
      for (int i = 0; i < 8; ++i) g[i] += x * y[i];
    }
  }
}

}  // namespace

void MmxTauStage::Feed(const uint32_t* a, const uint32_t* b, size_t count) {
  if (count == 0) return;
  const bool cross = a != b;
  // Window: the 16 bins of the two previous groups, then the new ones.
  workA_.resize(16 + count);
  std::memcpy(workA_.data(), historyA_, sizeof historyA_);
  std::memcpy(workA_.data() + 16, a, count * sizeof(uint32_t));
  const uint32_t* wa = workA_.data();
  const uint32_t* wb = wa;
  if (cross) {
    workB_.resize(16 + count);
    std::memcpy(workB_.data(), historyB_, sizeof historyB_);
    std::memcpy(workB_.data() + 16, b, count * sizeof(uint32_t));
    wb = workB_.data();
  }
  // The reference bins are the oldest 8 of each 24-bin window.
  uint64_t sumA = 0, sumB = 0;
  AccumulateLags(wa, wb, count, g_, &sumA, &sumB);
  sa_ += sumA;
  sb_ += sumB;
  v_ += count;

  // Every second group, the newest 16 bins become 8 bins of the next stage;
  // they wait until a batch is worth the next stage's call.
  const size_t groups = count / 8;
  if (next_) {
    if (cross != pendingCross_) FeedNext();
    pendingCross_ = cross;
    const size_t first = toggle_ ? 0 : 1;
    const size_t emitted = (groups - first + 1) / 2;
    const size_t held = coarseA_.size();
    coarseA_.resize(held + 8 * emitted);
    if (cross) coarseB_.resize(held + 8 * emitted);
    for (size_t e = 0; e < emitted; ++e) {
      const size_t g = first + 2 * e;
      const uint32_t* na = wa + 8 * g + 8;
      uint32_t* oa = coarseA_.data() + held + 8 * e;
      for (int i = 0; i < 8; ++i) oa[i] = na[2 * i] + na[2 * i + 1];
      if (cross) {
        const uint32_t* nb = wb + 8 * g + 8;
        uint32_t* ob = coarseB_.data() + held + 8 * e;
        for (int i = 0; i < 8; ++i) ob[i] = nb[2 * i] + nb[2 * i + 1];
      }
    }
    if (coarseA_.size() >= kBatch) FeedNext();
  }
  if (groups % 2) toggle_ = !toggle_;
  std::memcpy(historyA_, wa + count, sizeof historyA_);
  if (cross) std::memcpy(historyB_, wb + count, sizeof historyB_);
}

void MmxTauStage::FeedNext() {
  if (coarseA_.empty()) return;
  next_->Feed(coarseA_.data(), pendingCross_ ? coarseB_.data() : coarseA_.data(), coarseA_.size());
  coarseA_.clear();
  coarseB_.clear();
}

void MmxTauStage::Flush() {
  if (!next_) return;
  FeedNext();
  next_->Flush();
}

void MmxTauStage::CutNotify() {
  // The held bins came before the cut.
  if (next_) FeedNext();
  if (v_ >= checkpoint_.v + 24) {
    v_ -= 16;
    std::memcpy(checkpoint_.g, g_, sizeof g_);
    checkpoint_.sa = sa_;
    checkpoint_.sb = sb_;
    checkpoint_.v = v_;
  } else {
    std::memcpy(g_, checkpoint_.g, sizeof g_);
    sa_ = checkpoint_.sa;
    sb_ = checkpoint_.sb;
    v_ = checkpoint_.v;
  }
  std::memset(historyA_, 0, sizeof historyA_);
  std::memset(historyB_, 0, sizeof historyB_);
  toggle_ = false;
  if (next_) next_->CutNotify();
}

}  // namespace correlix
