/*
 * Counts values in two steps: filling only increments 32-bit counters, and read-out folds these
 * into 64-bit totals before turning them into densities. Sizing builds the bin edges and the table
 * that maps small values to bins; larger values get their bin from their float bit pattern. Both
 * mappings must agree with the edges. Until a sizing succeeds, filling and read-out do nothing.
 */
#include "fcs/correlator/core/LogHistogram.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "interfaces/correlator/Correlix.h"

namespace correlix {

HRESULT LogHistogram::SetSize(uint32_t n, uint32_t a) {
  // Repeating the present size keeps the counts; a real change discards them.
  if (sized_ && n == size_) return S_OK;
  if (n != 0 && (n < 50 || n > 10000)) return CORRELIX_E_BUFFER_SIZE;
  if (a == 0) return CORRELIX_E_FATAL;
  uint32_t b = 1, p = 1;
  if (n >= a + 1) {
    // Finds the largest p whose layout fits: 2^p linear bins plus 2^(p-1) for each octave left, (a
    // - p + 2) * 2^(p-1) together. With n = 100 and a = 31, p = 2 needs 62 bins and p = 3 needs
    // 120, so p ends at 2 and b at 4.
    while (static_cast<uint64_t>(a - p + 2) * b <= n && p < a + 1) {
      b *= 2;
      ++p;
    }
  }
  p -= 1;
  std::lock_guard<std::mutex> hold(lock_);
  edges_.clear();
  totals_.clear();
  counters_.clear();
  lookup_.clear();
  sized_ = true;
  size_ = 0;
  if (n == 0) return S_OK;
  try {
    edges_.resize(n);
    if (b < n && b >= 2) {
      for (uint32_t i = 0; i <= b; ++i) edges_[i] = i;
      // Going back b / 2 bins is one octave down: for b = 4 the edges run 0 to 4, then 6, 8, 12,
      // 16.
      for (uint32_t i = b + 1; i < n; ++i) edges_[i] = 2 * edges_[i - b / 2];
    } else {
      for (uint32_t i = 0; i < n; ++i) edges_[i] = i;
    }
    // Values below `small` have their bins from the octave formula; the
    // table goes on up to kLookup with the bins the float form gives, so
    // that nearly every interval and photon count is one table increment.
    const uint32_t small = std::min(std::max(b, 64u), n);
    const uint32_t l = std::max(small, kLookup);
    lookup_.resize(l);
    for (uint32_t v = 0; v < l; ++v) {
      if (v >= small) {
        lookup_[v] = LogBin(v, p, n);
      } else if (b < small && v > b && p >= 1) {
        const uint32_t e = 31 - static_cast<uint32_t>(std::countl_zero(v));
        const uint32_t m = (v - (1u << e)) >> (e - (p - 1));
        lookup_[v] = (1u << p) + (e - p) * (1u << (p - 1)) + m;
      } else {
        lookup_[v] = v;
      }
    }
    totals_.assign(n, 0);
    counters_.assign(n + l, 0);
    lookupSize_ = l;
  } catch (const std::bad_alloc&) {
    edges_.clear();
    totals_.clear();
    counters_.clear();
    lookup_.clear();
    return E_OUTOFMEMORY;
  }
  // Set last, so a failed allocation leaves the size at 0 and the same request can be tried again.
  size_ = n;
  linear_ = b;
  power_ = p;
  return S_OK;
}

void LogHistogram::Clear() {
  std::lock_guard<std::mutex> hold(lock_);
  std::fill(totals_.begin(), totals_.end(), 0);
  std::fill(counters_.begin(), counters_.end(), 0);
}

// The bin of a value above the octave formula's range, from its
// single-precision form: 2^(m-1) bins per octave. Values beyond the top bin
// go to the last bin, which is never reported.
uint32_t LogHistogram::LogBin(uint32_t value, uint32_t m, uint32_t size) {
  if (m == 0 || value > 0x7FFFFFFFu) return size - 1;
  const float f = static_cast<float>(static_cast<int32_t>(value));
  // Less the pattern of 1.0f, the bits read as exponent, then mantissa. For value 6 and m = 2 the
  // shift leaves 5, the offset is 0, and bin 5 starts at edge 6.
  const uint32_t bits = std::bit_cast<uint32_t>(f) - 0x3F800000u;
  const uint32_t octaveAndMantissa = bits >> (24 - m);
  const int64_t bin = (int64_t{1} << m) - int64_t{m} * (int64_t{1} << (m - 1)) + octaveAndMantissa;
  return bin >= 0 && bin < size ? static_cast<uint32_t>(bin) : size - 1;
}

void LogHistogram::Fill(const uint32_t* values, size_t count) {
  std::lock_guard<std::mutex> hold(lock_);
  if (size_ == 0) return;
  uint32_t* c = counters_.data();
  const uint32_t l = lookupSize_;
#pragma GCC unroll 4
  for (size_t i = 0; i < count; ++i) {
    const uint32_t v = values[i];
    if (v < l) {
      ++c[v];
    } else {
      ++c[l + LogBin(v, power_, size_)];
    }
  }
}

uint32_t LogHistogram::ReadOut(double scale, double* positions, double* values, uint32_t capacity) {
  std::lock_guard<std::mutex> hold(lock_);
  if (size_ < 3) return 0;
  const uint32_t l = lookupSize_;
  // Zeroing the counters after folding keeps a later read-out from adding them twice.
  for (uint32_t i = 0; i < size_; ++i) totals_[i] += counters_[l + i];
  for (uint32_t v = 0; v < l; ++v) totals_[lookup_[v]] += counters_[v];
  std::fill(counters_.begin(), counters_.end(), 0);
  uint32_t points = 0;
  const uint32_t n = std::min(size_ - 2, capacity);
  for (uint32_t i = 0; i < n; ++i) {
    positions[i] = edges_[i + 1] / scale;
    // Two counts in a bin from 6 to 8 read as 1 per tick.
    values[i] = static_cast<double>(totals_[i + 1]) / (edges_[i + 2] - edges_[i + 1]);
    if (values[i] != 0) points = i + 1;
  }
  return points;
}

}  // namespace correlix
