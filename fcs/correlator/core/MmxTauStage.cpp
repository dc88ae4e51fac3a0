#include "fcs/correlator/core/MmxTauStage.h"

#include <algorithm>
#include <cstring>

#include "fcs/correlator/core/MmxKernels.h"

namespace correlix {

uint32_t* MmxTauStage::Input(bool b, size_t at, size_t count) {
  std::vector<uint32_t>& work = b ? workB_ : workA_;
  // Never shrunk: the bins written so far stay, and nothing is filled twice.
  if (work.size() < 16 + at + count) work.resize(16 + at + count);
  return work.data() + 16 + at;
}

void MmxTauStage::Feed(const uint32_t* a, const uint32_t* b, size_t count) {
  if (count == 0) return;
  const bool cross = a != b;
  std::memcpy(Input(false, 0, count), a, count * sizeof(uint32_t));
  if (cross) std::memcpy(Input(true, 0, count), b, count * sizeof(uint32_t));
  Enter(count, cross);
}

void MmxTauStage::Enter(size_t count, bool cross) {
  if (count == 0) return;
  // Window: the 16 bins of the two previous groups, then the new ones.
  uint32_t* wa = workA_.data();
  std::memcpy(wa, historyA_, sizeof historyA_);
  const uint32_t* wb = wa;
  if (cross) {
    std::memcpy(workB_.data(), historyB_, sizeof historyB_);
    wb = workB_.data();
  }
  // The reference bins are the oldest 8 of each 24-bin window.
  uint64_t sumA = 0, sumB = 0;
  AccumulateLags(wa, wb, count, g_, &sumA, &sumB);
  sa_ += sumA;
  sb_ += sumB;
  v_ += count;

  // Every second group, the newest 16 bins become 8 bins of the next stage,
  // written straight into its window; they wait there until a batch is
  // worth the next stage's call.
  const size_t groups = count / 8;
  if (next_) {
    if (cross != pendingCross_) FeedNext();
    pendingCross_ = cross;
    const size_t first = toggle_ ? 0 : 1;
    const size_t emitted = (groups - first + 1) / 2;
    // The emitted groups' 16 bins follow each other in the window.
    const size_t from = 8 * first + 8;
    PairSums(wa + from, 8 * emitted, next_->Input(false, held_, 8 * emitted));
    if (cross) PairSums(wb + from, 8 * emitted, next_->Input(true, held_, 8 * emitted));
    held_ += 8 * emitted;
    if (held_ >= kBatch) FeedNext();
  }
  if (groups % 2) toggle_ = !toggle_;
  std::memcpy(historyA_, wa + count, sizeof historyA_);
  if (cross) std::memcpy(historyB_, wb + count, sizeof historyB_);
}

void MmxTauStage::FeedNext() {
  if (held_ == 0) return;
  const size_t count = held_;
  held_ = 0;
  next_->Enter(count, pendingCross_);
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
