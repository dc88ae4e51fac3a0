/*
 * Sorts the photon counts of fixed-width time bins into one histogram per input. Process turns the
 * bin time into ticks and Count passes the completed bins on, while the binning state lasts from
 * block to block until Clear.
 */
#include "fcs/correlator/core/DensityHistogramStage.h"

#include <cmath>

namespace correlix {

uint32_t DensityHistogramStage::RangeBits(float hertz) {
  // The factor turns log10 into log2: 14745600 Hz gives 27.14 + 1, cut to 28 bits.
  return static_cast<uint32_t>(std::log10(10.0 * hertz) * 3.321928084 + 1);
}

HRESULT DensityHistogramStage::SetSize(int input, uint32_t bins) {
  // Stays set when B is later sized to 0; Process therefore checks the size as well.
  if (input == 1 && bins != 0) enabledB_ = true;
  return Histogram(input).SetSize(bins, RangeBits(frequency_));
}

HRESULT DensityHistogramStage::SetFrequency(float hertz) {
  frequency_ = hertz;
  for (int input = 0; input < 2; ++input) {
    LogHistogram& h = Histogram(input);
    if (!h.Sized()) continue;
    const uint32_t size = h.Size();
    HRESULT hr = h.SetSize(0, RangeBits(hertz));
    if (SUCCEEDED(hr) && size) hr = h.SetSize(size, RangeBits(hertz));
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

void DensityHistogramStage::Clear() {
  a_.Clear();
  b_.Clear();
  binning_[0] = PhotonBinning{};
  binning_[1] = PhotonBinning{};
}

void DensityHistogramStage::Count(LogHistogram& h, PhotonBinning& binning, const uint32_t* intervals, uint32_t count,
                                  uint64_t width) {
  if (!binning.started) binning.Restart(width);
  uint32_t scratch[64];
  size_t next = 0;
  // A full batch of 64 leaves this true, so another round follows; with exactly 64 completed bins
  // the second round finds none and skips Fill.
  bool more = true;
  while (more) {
    int done = 0;
    uint32_t completed = 0;
    while (done < 64 && (more = binning.NextBin(intervals, count, &next, &completed))) scratch[done++] = completed;
    if (done) h.Fill(scratch, static_cast<size_t>(done));
  }
}

HRESULT DensityHistogramStage::Process(const uint32_t* a, uint32_t countA, const uint32_t* b, uint32_t countB) {
  const float product = binTime_ * frequency_;
  uint64_t width = product > 1 ? static_cast<uint64_t>(product) : 1;
  if (a_.Size() && a) Count(a_, binning_[0], a, countA, width);
  if (enabledB_ && b_.Size() && b) Count(b_, binning_[1], b, countB, width);
  return S_OK;
}

}  // namespace correlix
