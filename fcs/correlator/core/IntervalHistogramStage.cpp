/*
 * Forwards a block's two interval arrays to separate histograms, skipping absent or empty ones.
 */
#include "fcs/correlator/core/IntervalHistogramStage.h"

namespace correlix {

HRESULT IntervalHistogramStage::SetSize(int input, uint32_t bins) {
  if (input == 1) enabledB_ = true;
  return Histogram(input).SetSize(bins, kBits);
}

void IntervalHistogramStage::Clear() {
  a_.Clear();
  b_.Clear();
}

HRESULT IntervalHistogramStage::Process(const uint32_t* a, uint32_t countA, const uint32_t* b, uint32_t countB) {
  // Set even for an empty block; Clear does not put it back to 1.0.
  scale_ = frequency_;
  if (a && countA) a_.Fill(a, countA);
  if (enabledB_ && b && countB) b_.Fill(b, countB);
  return S_OK;
}

}  // namespace correlix
