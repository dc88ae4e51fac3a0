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

HISTOGRAM_BINS_TARGET void WideBins(const BinRange& range, int32_t count, const float* source, const uint8_t* mask,
                                    int32_t* bins) {
  const __m256d low = _mm256_set1_pd(range.low);
  const __m256d scale = _mm256_set1_pd(range.scale);
  const __m256d last = _mm256_set1_pd(range.last);
  const __m256d top = _mm256_set1_pd(range.last - 1.0);
  const __m256i spare = _mm256_set1_epi32(range.spare);
  int32_t k = 0;
  for (; k + 8 <= count; k += 8) {
    const __m256 values = _mm256_loadu_ps(source + k);
    const __m128i lower = FourBins(_mm256_castps256_ps128(values), low, scale, last, top);
    const __m128i upper = FourBins(_mm256_extractf128_ps(values, 1), low, scale, last, top);
    const __m256i index = _mm256_inserti128_si256(_mm256_castsi128_si256(lower), upper, 1);
    long long bytes;
    std::memcpy(&bytes, mask + k, sizeof bytes);
    const __m256i unset =
        _mm256_cmpeq_epi32(_mm256_cvtepu8_epi32(_mm_cvtsi64_si128(bytes)), _mm256_setzero_si256());
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(bins + k), _mm256_blendv_epi8(index, spare, unset));
  }
  HistogramBinsPlain(range, count - k, source + k, mask + k, bins + k);
}

}  // namespace

bool HistogramBinsWide(const BinRange& range, int32_t count, const float* source, const uint8_t* mask,
                       int32_t* bins) {
  static const bool available = __builtin_cpu_supports("avx2");
  if (!available) return false;
  WideBins(range, count, source, mask, bins);
  return true;
}
#else
bool HistogramBinsWide(const BinRange&, int32_t, const float*, const uint8_t*, int32_t*) { return false; }
#endif

void HistogramBins(const BinRange& range, int32_t count, const float* source, const uint8_t* mask,
                   int32_t* bins) {
  if (!HistogramBinsWide(range, count, source, mask, bins)) HistogramBinsPlain(range, count, source, mask, bins);
}

}  // namespace vectormath
