/*
 * Counts the photons of each input in time bins and keeps the counts in a trace of fixed length.
 * Process hands the blocks to Update, which doubles the bin width whenever the trace is full, and
 * ReadOut scales the sums back to one base interval. One lock guards the traces throughout.
 */
#include "fcs/correlator/core/CountRateStage.h"

#include <algorithm>
#include <cmath>

namespace correlix {

// An unchanged size keeps the counts gathered so far; another size drops them, and a failed
// allocation leaves the input without a trace.
HRESULT CountRateStage::SetSize(int input, uint32_t points) {
  std::lock_guard<std::mutex> hold(lock_);
  Trace& t = trace_[input];
  if (t.points.size() == points) return S_OK;
  t = Trace{};
  try {
    t.points.assign(points, 0.0);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

void CountRateStage::Clear() {
  std::lock_guard<std::mutex> hold(lock_);
  for (Trace& t : trace_) {
    std::fill(t.points.begin(), t.points.end(), 0.0);
    t.binning = PhotonBinning{};
    t.halvings = 0;
    t.filled = 0;
  }
}

void CountRateStage::Update(Trace& t, const uint32_t* intervals, uint32_t count, uint64_t baseWidth) {
  if (!t.binning.started) t.binning.Restart(baseWidth);
  const size_t n = t.points.size();
  size_t next = 0;
  uint32_t completed = 0;
  while (t.binning.NextBin(intervals, count, &next, &completed)) {
    t.points[t.filled++] = completed;
    if (t.filled == n) {
      for (size_t j = 0; j < n / 2; ++j) t.points[j] = t.points[2 * j] + t.points[2 * j + 1];
      std::fill(t.points.begin() + static_cast<std::ptrdiff_t>(n / 2), t.points.end(), 0.0);
      t.filled = static_cast<uint32_t>(n / 2);
      ++t.halvings;
      // The bin now open must span two old widths like the merged points, so its end moves before
      // the width doubles.
      t.binning.binEnd += t.binning.width;
      t.binning.width *= 2;
    }
  }
}

HRESULT CountRateStage::Process(const uint32_t* a, uint32_t countA, const uint32_t* b, uint32_t countB) {
  const float product = integrationTime_ * frequency_;
  const uint64_t width = product > 0 ? static_cast<uint64_t>(product) : 0;
  if (width == 0) return S_OK;
  std::lock_guard<std::mutex> hold(lock_);
  if (!trace_[0].points.empty() && a) Update(trace_[0], a, countA, width);
  if (!trace_[1].points.empty() && b) Update(trace_[1], b, countB, width);
  return S_OK;
}

uint32_t CountRateStage::ReadOut(int input, double* times, double* values, uint32_t capacity) {
  std::lock_guard<std::mutex> hold(lock_);
  const Trace& t = trace_[input];
  const uint32_t n = std::min(t.filled, capacity);
  // After 2 halvings a point covers 4 base intervals: point 0 ends at 4 * integrationTime_, and a
  // sum of 20 reads as 5.
  const double scale = std::ldexp(1.0, static_cast<int>(t.halvings));
  for (uint32_t i = 0; i < n; ++i) {
    times[i] = (i + 1) * scale * integrationTime_;
    values[i] = t.points[i] / scale;
  }
  return n;
}

}  // namespace correlix
