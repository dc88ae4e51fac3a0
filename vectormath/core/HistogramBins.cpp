#include "vectormath/core/HistogramBins.h"

#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define HISTOGRAM_BINS_WIDE 1
#endif

namespace vectormath {

void HistogramBinsPlain(const BinRange& range, int32_t count, const float* source, const uint8_t* mask,
                        int32_t* bins) {
  for (int32_t k = 0; k < count; ++k) {
    // Compared in double, so a huge value cannot overflow the bin;
    // not-a-number fails both comparisons and lands in bin 0.
    const double bin = (static_cast<double>(source[k]) - range.low) * range.scale;
    const double clamped = bin >= range.last ? range.last - 1.0 : (bin >= 0.0 ? bin : 0.0);
    const int32_t index = static_cast<int32_t>(clamped);
    bins[k] = mask[k] ? index : range.spare;
  }
}

#if defined(HISTOGRAM_BINS_WIDE)
namespace {

#define HISTOGRAM_BINS_TARGET __attribute__((target("avx2")))

// The same steps as the plain loop on four lanes: ordered comparisons are
// false for not-a-number, so it keeps 0 as there.
HISTOGRAM_BINS_TARGET inline __m128i FourBins(__m128 values, __m256d low, __m256d scale, __m256d last,
                                              __m256d top) {
  const __m256d bin = _mm256_mul_pd(_mm256_sub_pd(_mm256_cvtps_pd(values), low), scale);
  const __m256d zero = _mm256_setzero_pd();
  __m256d clamped = _mm256_blendv_pd(zero, bin, _mm256_cmp_pd(bin, zero, _CMP_GE_OQ));
  clamped = _mm256_blendv_pd(clamped, top, _mm256_cmp_pd(bin, last, _CMP_GE_OQ));
  return _mm256_cvttpd_epi32(clamped);
}

// The range in four-lane registers.
struct WideRange {
  __m256d low, scale, last, top;
  __m256i spare;
};

HISTOGRAM_BINS_TARGET inline WideRange Widen(const BinRange& range) {
  return {_mm256_set1_pd(range.low), _mm256_set1_pd(range.scale), _mm256_set1_pd(range.last),
          _mm256_set1_pd(range.last - 1.0), _mm256_set1_epi32(range.spare)};
}

// The bins of the eight elements from `source` and `mask`.
HISTOGRAM_BINS_TARGET inline __m256i EightBins(const WideRange& r, const float* source, const uint8_t* mask) {
  const __m256 values = _mm256_loadu_ps(source);
  const __m128i lower = FourBins(_mm256_castps256_ps128(values), r.low, r.scale, r.last, r.top);
  const __m128i upper = FourBins(_mm256_extractf128_ps(values, 1), r.low, r.scale, r.last, r.top);
  const __m256i index = _mm256_inserti128_si256(_mm256_castsi128_si256(lower), upper, 1);
  long long bytes;
  std::memcpy(&bytes, mask, sizeof bytes);
  const __m256i unset = _mm256_cmpeq_epi32(_mm256_cvtepu8_epi32(_mm_cvtsi64_si128(bytes)), _mm256_setzero_si256());
  return _mm256_blendv_epi8(index, r.spare, unset);
}

HISTOGRAM_BINS_TARGET void WideBins(const BinRange& range, int32_t count, const float* source, const uint8_t* mask,
                                    int32_t* bins) {
  const WideRange r = Widen(range);
  int32_t k = 0;
  for (; k + 8 <= count; k += 8)
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(bins + k), EightBins(r, source + k, mask + k));
  HistogramBinsPlain(range, count - k, source + k, mask + k, bins + k);
}

// Two slots packed in one 64-bit lane.
inline void CountPair(int32_t* tables, long long pair) {
  const uint64_t slots = static_cast<uint64_t>(pair);
  ++tables[static_cast<uint32_t>(slots)];
  ++tables[slots >> 32];
}

// Counts the bins of eight elements while the next eight are found, so the
// stream's loads are in flight during the counter updates. Lane j counts in
// table j: repeated bins in neighbouring elements do not wait on each other.
HISTOGRAM_BINS_TARGET void WideCount(const BinRange& range, int32_t count, const float* source,
                                     const uint8_t* mask, int32_t* tables, std::size_t stride) {
  const WideRange r = Widen(range);
  const int32_t s = static_cast<int32_t>(stride);
  const __m256i offsets = _mm256_setr_epi32(0, s, 2 * s, 3 * s, 4 * s, 5 * s, 6 * s, 7 * s);
  const int32_t steps = count / 8;
  if (steps > 0) {
    __m256i next = EightBins(r, source, mask);
    for (int32_t step = 0; step < steps; ++step) {
      const __m256i current = _mm256_add_epi32(next, offsets);
      if (step + 1 < steps) next = EightBins(r, source + 8 * (step + 1), mask + 8 * (step + 1));
      const __m128i lower = _mm256_castsi256_si128(current);
      const __m128i upper = _mm256_extracti128_si256(current, 1);
      CountPair(tables, _mm_cvtsi128_si64(lower));
      CountPair(tables, _mm_extract_epi64(lower, 1));
      CountPair(tables, _mm_cvtsi128_si64(upper));
      CountPair(tables, _mm_extract_epi64(upper, 1));
    }
  }
  int32_t tail[8];
  const int32_t done = 8 * steps;
  HistogramBinsPlain(range, count - done, source + done, mask + done, tail);
  for (int32_t k = 0; k < count - done; ++k) ++tables[tail[k]];
}

bool WideAvailable() {
  static const bool available = __builtin_cpu_supports("avx2");
  return available;
}

}  // namespace

bool HistogramCountWide(const BinRange& range, int32_t count, const float* source, const uint8_t* mask,
                        int32_t* tables, std::size_t stride) {
  if (!WideAvailable()) return false;
  WideCount(range, count, source, mask, tables, stride);
  return true;
}

bool HistogramBinsWide(const BinRange& range, int32_t count, const float* source, const uint8_t* mask,
                       int32_t* bins) {
  if (!WideAvailable()) return false;
  WideBins(range, count, source, mask, bins);
  return true;
}
#else
bool HistogramBinsWide(const BinRange&, int32_t, const float*, const uint8_t*, int32_t*) { return false; }
bool HistogramCountWide(const BinRange&, int32_t, const float*, const uint8_t*, int32_t*, std::size_t) {
  return false;
}
#endif

void HistogramBins(const BinRange& range, int32_t count, const float* source, const uint8_t* mask,
                   int32_t* bins) {
  if (!HistogramBinsWide(range, count, source, mask, bins)) HistogramBinsPlain(range, count, source, mask, bins);
}

}  // namespace vectormath
