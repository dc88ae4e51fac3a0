#pragma once
// Stage 3 of a module's chain: histograms of the number of photons per bin of
// a fixed time (the photon-count histogram) for input A and, once switched
// on, input B. Owned by the module's distributor.
#include "fcs/correlator/core/ChainStage.h"
#include "fcs/correlator/core/LogHistogram.h"
#include "fcs/correlator/core/PhotonBinning.h"

namespace correlix {

class DensityHistogramStage : public ChainStage {
 public:
  HRESULT Process(const uint32_t* a, uint32_t countA, const uint32_t* b, uint32_t countB) override;
  // Re-lays both histograms for the new range.
  HRESULT SetFrequency(float hertz);
  void SetBinTime(float seconds) { binTime_ = seconds; }
  float BinTime() const { return binTime_; }
  HRESULT SetSize(int input, uint32_t bins);
  LogHistogram& Histogram(int input) { return input == 0 ? a_ : b_; }
  bool Enabled(int input) const { return input == 0 || enabledB_; }
  void Clear();
  // Bits of value range: a bin of 10 s at the tick frequency.
  static uint32_t RangeBits(float hertz);

 private:
  void Count(LogHistogram& h, PhotonBinning& binning, const uint32_t* intervals, uint32_t count, uint64_t width);

  float frequency_ = 14745600.0f;
  float binTime_ = 1e-4f;
  bool enabledB_ = false;
  LogHistogram a_, b_;
  PhotonBinning binning_[2];
};

}  // namespace correlix
