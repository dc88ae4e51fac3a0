#pragma once
// A histogram with linear bins for small values and a fixed number of bins
// per octave above them, for intervals (ticks) and photon counts. Filled with
// 32-bit fast counters and a lookup table; the 64-bit totals are brought up to
// date at read-out. Owned by a histogram stage; Fill and ReadOut take the
// lock, so a read-out may come from another thread.
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/com/HResult.h"

namespace correlix {

class LogHistogram {
 public:
  // Re-lays the histogram for `bins` bins (0 or 50..10000) over `bits` bits of value range.
  HRESULT SetSize(uint32_t bins, uint32_t bits);
  uint32_t Size() const { return size_; }
  bool Sized() const { return sized_; }
  void Clear();
  void Fill(const uint32_t* values, size_t count);
  // Bins 1..n-2: positions edge / scale and counts per unit of bin width,
  // at most `capacity` of them; returns the points up to the last non-zero one.
  uint32_t ReadOut(double scale, double* positions, double* values, uint32_t capacity);

  uint32_t LinearBins() const { return linear_; }
  const std::vector<double>& Edges() const { return edges_; }

 private:
  // Values below this many are counted by value and binned at read-out.
  static constexpr uint32_t kLookup = 1024;
  static uint32_t LogBin(uint32_t value, uint32_t power, uint32_t size);

  std::mutex lock_;
  bool sized_ = false;
  uint32_t size_ = 0;
  uint32_t linear_ = 0;  // b = 2^p linear bins
  uint32_t power_ = 0;   // p
  uint32_t lookupSize_ = 0;
  std::vector<double> edges_;
  std::vector<uint64_t> totals_;
  std::vector<uint32_t> counters_;  // lookupSize_ small values, then one per bin
  std::vector<uint32_t> lookup_;
};

}  // namespace correlix
