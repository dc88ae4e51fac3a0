#pragma once
// Stage 1 of a module's chain: histograms of the photon intervals of inputs
// A and B (B once it has been sized). Positions read out in seconds once a
// block has been seen, in ticks before. Owned by the module's distributor.
#include <atomic>

#include "fcs/correlator/core/ChainStage.h"
#include "fcs/correlator/core/LogHistogram.h"

namespace correlix {

class IntervalHistogramStage : public ChainStage {
 public:
  static constexpr uint32_t kBits = 31;

  HRESULT Process(const uint32_t* a, uint32_t countA, const uint32_t* b, uint32_t countB) override;
  void SetFrequency(float hertz) { frequency_ = hertz; }
  HRESULT SetSize(int input, uint32_t bins);
  LogHistogram& Histogram(int input) { return input == 0 ? a_ : b_; }
  bool Enabled(int input) const { return input == 0 || enabledB_; }
  double Scale() const { return scale_; }
  void Clear();

 private:
  float frequency_ = 14745600.0f;
  std::atomic<double> scale_{1.0};  // read by read-outs on other threads
  bool enabledB_ = false;
  LogHistogram a_, b_;
};

}  // namespace correlix
