#pragma once
// The automatic cut: finds bursts of intensity (blocks whose mean interval is
// well below the running mean) and drops them together with the block before,
// telling the stages at each discontinuity. Keeps the cut list in channel-A
// ticks and the share of dropped photons. Passes each large block on one block
// late. Owned by a module; the feeding thread only, read-outs between blocks.
#include <vector>

#include "fcs/correlator/core/BlockFilter.h"

namespace correlix {

class AutoCut : public BlockFilter {
 public:
  static constexpr uint32_t kSmallBlock = 2048;

  AutoCut(CutListener* owner, bool cross) : owner_(owner), cross_(cross) {}

  HRESULT Process(const IntervalBlock& block) override;
  HRESULT GetOutput(IntervalBlock* block) override;
  HRESULT Reset() override;
  // The block still held back, for the end of a measurement.
  IntervalBlock Release();

  void SetFactors(uint32_t leftHigh, uint32_t rightHigh, uint32_t leftLow, uint32_t rightLow);
  // Cut boundaries (start, end, ...) in ticks of channel A.
  const std::vector<uint64_t>& Cuts() const { return cuts_; }
  uint64_t PhotonsSeen() const { return seen_; }
  uint64_t PhotonsDropped() const { return dropped_; }

 private:
  struct Channel {
    uint32_t mean = 0;  // running mean interval, ticks; 0 = none yet
    uint32_t blocks = 0;
    uint64_t straddleSum = 0;  // second half of the last large block
    uint32_t straddleCount = 0;
    uint64_t time = 0;
    uint64_t shorten = 0;  // to take off the next first interval
    std::vector<uint32_t> current, released;
  };
  bool Burst(Channel& ch, uint64_t firstHalf, uint64_t sum, uint32_t count, uint64_t* straddleMean);
  void UpdateMean(Channel& ch, uint64_t blockMean, uint64_t straddleMean);
  void AlignTimes();

  CutListener* owner_;
  bool cross_;
  uint32_t leftHigh_ = 20, rightHigh_ = 13, leftLow_ = 20, rightLow_ = 18;
  Channel a_, b_;
  uint64_t lastLengthA_ = 0;
  bool inCut_ = false;
  std::vector<uint64_t> cuts_;
  uint64_t seen_ = 0, dropped_ = 0;
};

}  // namespace correlix
