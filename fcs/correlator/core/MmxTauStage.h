#pragma once
// One multiple-tau stage of the packed engine: bins of 8 * 2^s ticks, lags of
// 9 to 16 stage bins. The bins for the next stage are handed on in batches, so
// the later stages' sums are current only after Flush. Owned by its
// MmxCorrelation; the engine's lock covers it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace correlix {

class MmxTauStage {
 public:
  explicit MmxTauStage(std::unique_ptr<MmxTauStage> next) : next_(std::move(next)) {}
  // Enters `count` bins (a multiple of 8) of A and B; b may equal a.
  void Feed(const uint32_t* a, const uint32_t* b, size_t count);
  // The same without the copy: the bins are first written to Input(false,
  // 0, count) and, in cross correlation, to Input(true, 0, count); the room
  // stays valid until the next Input or Enter.
  uint32_t* Input(bool b, size_t at, size_t count);
  void Enter(size_t count, bool cross);
  // A cut: keep a stretch of at least 24 bins, else fall back to the last checkpoint.
  void CutNotify();
  // Hands the held bins on through all later stages.
  void Flush();

  const uint64_t* Sums() const { return g_; }
  uint64_t SumA() const { return sa_; }
  uint64_t SumB() const { return sb_; }
  uint64_t Bins() const { return v_; }
  MmxTauStage* Next() const { return next_.get(); }

 private:
  struct Checkpoint {
    uint64_t g[8] = {};
    uint64_t sa = 0, sb = 0, v = 0;
  };
  uint64_t g_[8] = {};
  uint64_t sa_ = 0, sb_ = 0, v_ = 0;
  static constexpr size_t kBatch = 512;  // bins held for the next stage

  void FeedNext();

  Checkpoint checkpoint_;
  uint32_t historyA_[16] = {};  // the two previous groups
  uint32_t historyB_[16] = {};
  bool toggle_ = false;
  bool pendingCross_ = false;
  // The window: 16 bins of history, then the new bins. The bins emitted
  // for the next stage wait in its window; held_ counts them.
  std::vector<uint32_t> workA_, workB_;
  size_t held_ = 0;
  std::unique_ptr<MmxTauStage> next_;
};

}  // namespace correlix
