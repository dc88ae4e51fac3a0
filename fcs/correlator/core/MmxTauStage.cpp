#include "fcs/correlator/core/MmxTauStage.h"

#include <algorithm>
#include <cstring>

#include "fcs/correlator/core/MmxKernels.h"

namespace correlix {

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
    // The emitted groups' 16 bins follow each other in the window.
    const size_t from = 8 * first + 8;
    PairSums(wa + from, 8 * emitted, coarseA_.data() + held);
    if (cross) PairSums(wb + from, 8 * emitted, coarseB_.data() + held);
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
