#include "fcs/correlator/core/MmxTauStage.h"

#include <algorithm>
#include <cstring>

namespace correlix {
namespace {

// G[i] += sum over r < count of a[r] * b[r + 9 + i]; the products are summed
// in 32 bits while they cannot overflow there, which the bin maxima bound.
void AccumulateLags(const uint32_t* a, const uint32_t* b, size_t count, uint64_t* g) {
  uint32_t maxA = 0, maxB = 0;
  for (size_t r = 0; r < count; ++r) maxA = std::max(maxA, a[r]);
  for (size_t r = 0; r < count + 16; ++r) maxB = std::max(maxB, b[r]);
  if (maxA == 0 || maxB == 0) return;
  if (static_cast<uint64_t>(maxA) * maxB * count < (1ull << 32)) {
    uint32_t s[8] = {};
    for (size_t r = 0; r < count; ++r) {
      const uint32_t x = a[r];
      const uint32_t* y = b + r + 9;
      for (int i = 0; i < 8; ++i) s[i] += x * y[i];
    }
    for (int i = 0; i < 8; ++i) g[i] += s[i];
  } else {
    for (size_t r = 0; r < count; ++r) {
      const uint64_t x = a[r];
      if (x == 0) continue;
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
  AccumulateLags(wa, wb, count, g_);
  uint64_t sumA = 0, sumB = 0;
  for (size_t r = 0; r < count; ++r) sumA += wa[r];
  if (cross) {
    for (size_t r = 0; r < count; ++r) sumB += wb[r];
  } else {
    sumB = sumA;
  }
  sa_ += sumA;
  sb_ += sumB;
  v_ += count;

  if (next_) {
    coarseA_.clear();
    coarseB_.clear();
    for (size_t g = 0; g < count / 8; ++g) {
      if (toggle_) {
        const uint32_t* na = wa + 8 * g + 8;
        const uint32_t* nb = wb + 8 * g + 8;
        for (int i = 0; i < 8; ++i) {
          coarseA_.push_back(na[2 * i] + na[2 * i + 1]);
          if (cross) coarseB_.push_back(nb[2 * i] + nb[2 * i + 1]);
        }
      }
      toggle_ = !toggle_;
    }
    if (!coarseA_.empty()) next_->Feed(coarseA_.data(), cross ? coarseB_.data() : coarseA_.data(), coarseA_.size());
  } else if ((count / 8) % 2) {
    toggle_ = !toggle_;
  }
  std::memcpy(historyA_, wa + count, sizeof historyA_);
  if (cross) std::memcpy(historyB_, wb + count, sizeof historyB_);
}

void MmxTauStage::CutNotify() {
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
