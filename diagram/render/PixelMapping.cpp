#include "diagram/render/PixelMapping.h"

#include <algorithm>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define PIXEL_MAPPING_WIDE 1
#endif

void MapPixelsScalar(const double* values, int n, double offset, double factor, int* out) {
  for (int i = 0; i < n; ++i) out[i] = FloorPixel(offset + factor * values[i]);
}

void MapEquidistantPixelsScalar(int index, int n, double first, double distance, double offset, double factor,
                                int* out) {
  for (int i = 0; i < n; ++i) out[i] = EquidistantPixel(index + i, first, distance, offset, factor);
}

namespace {

// [low, high] widened over n values; false at a NaN.
bool WidenRange(const double* values, int n, double& low, double& high) {
  for (int i = 0; i < n; ++i) {
    const double v = values[i];
    if (v != v) return false;
    low = v < low ? v : low;
    high = v > high ? v : high;
  }
  return true;
}

}  // namespace

bool ValueRangeScalar(const double* values, int n, double& low, double& high) {
  low = high = values[0];
  return WidenRange(values, n, low, high);
}

bool RunsUpScalar(const double* values, int n) {
  for (int i = 0; i + 1 < n; ++i)
    if (!(values[i] <= values[i + 1])) return false;
  return true;
}

#ifdef PIXEL_MAPPING_WIDE
namespace {

// Four values to pixels. Multiply and add stay two roundings (no fused
// form), as in the scalar form. max(low, v) and min(high, v) hand back v
// when it is NaN, which the truncation turns into INT_MIN as the scalar cast
// does; between the clamps floor and truncate-then-step-down agree.
__attribute__((target("avx2"))) inline __m128i MapFour(__m256d v, __m256d o, __m256d f, __m256d low, __m256d high) {
  const __m256d a = _mm256_add_pd(o, _mm256_mul_pd(f, v));
  return _mm256_cvttpd_epi32(_mm256_floor_pd(_mm256_min_pd(high, _mm256_max_pd(low, a))));
}

}  // namespace

__attribute__((target("avx2"))) void MapPixelsWide(const double* values, int n, double offset, double factor,
                                                   int* out) {
  const __m256d o = _mm256_set1_pd(offset), f = _mm256_set1_pd(factor);
  const __m256d low = _mm256_set1_pd(-1e9), high = _mm256_set1_pd(1e9);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m128i a = MapFour(_mm256_loadu_pd(values + i), o, f, low, high);
    const __m128i b = MapFour(_mm256_loadu_pd(values + i + 4), o, f, low, high);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_set_m128i(b, a));
  }
  MapPixelsScalar(values + i, n - i, offset, factor, out + i);
}

// The index converts exactly; the value is rounded after the product and
// after the sum, as in the scalar form.
__attribute__((target("avx2"))) void MapEquidistantPixelsWide(int index, int n, double first, double distance,
                                                              double offset, double factor, int* out) {
  const __m256d o = _mm256_set1_pd(offset), f = _mm256_set1_pd(factor);
  const __m256d d = _mm256_set1_pd(distance), s = _mm256_set1_pd(first);
  const __m256d low = _mm256_set1_pd(-1e9), high = _mm256_set1_pd(1e9);
  const __m128i lanes = _mm_setr_epi32(0, 1, 2, 3), four = _mm_set1_epi32(4);
  __m128i k = _mm_add_epi32(_mm_set1_epi32(index), lanes);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m128i a = MapFour(_mm256_add_pd(_mm256_mul_pd(_mm256_cvtepi32_pd(k), d), s), o, f, low, high);
    k = _mm_add_epi32(k, four);
    const __m128i b = MapFour(_mm256_add_pd(_mm256_mul_pd(_mm256_cvtepi32_pd(k), d), s), o, f, low, high);
    k = _mm_add_epi32(k, four);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_set_m128i(b, a));
  }
  MapEquidistantPixelsScalar(index + i, n - i, first, distance, offset, factor, out + i);
}

// Eight values a step in two sets of lanes; the last step overlaps the one
// before it when n is no multiple of eight (a value seen twice changes
// neither end). NaN is looked for apart, as the vector minimum and maximum
// pass it by.
__attribute__((target("avx2"))) bool ValueRangeWide(const double* values, int n, double& low, double& high) {
  if (n < 8) return ValueRangeScalar(values, n, low, high);
  __m256d lows = _mm256_loadu_pd(values), highs = lows, lows2 = lows, highs2 = lows;
  __m256d nan = _mm256_setzero_pd();
  for (int i = 0;; i += 8) {
    i = std::min(i, n - 8);
    const __m256d a = _mm256_loadu_pd(values + i), b = _mm256_loadu_pd(values + i + 4);
    lows = _mm256_min_pd(lows, a), highs = _mm256_max_pd(highs, a);
    lows2 = _mm256_min_pd(lows2, b), highs2 = _mm256_max_pd(highs2, b);
    nan = _mm256_or_pd(nan, _mm256_or_pd(_mm256_cmp_pd(a, a, _CMP_UNORD_Q), _mm256_cmp_pd(b, b, _CMP_UNORD_Q)));
    if (i + 8 == n) break;
  }
  if (_mm256_movemask_pd(nan) != 0) return false;
  lows = _mm256_min_pd(lows, lows2), highs = _mm256_max_pd(highs, highs2);
  __m128d l = _mm_min_pd(_mm256_castpd256_pd128(lows), _mm256_extractf128_pd(lows, 1));
  __m128d h = _mm_max_pd(_mm256_castpd256_pd128(highs), _mm256_extractf128_pd(highs, 1));
  l = _mm_min_sd(l, _mm_unpackhi_pd(l, l)), h = _mm_max_sd(h, _mm_unpackhi_pd(h, h));
  low = _mm_cvtsd_f64(l), high = _mm_cvtsd_f64(h);
  return true;
}

// Four pairs of neighbours a step, each value loaded once in each of two
// places; "not less or equal" is true at a NaN as well.
__attribute__((target("avx2"))) bool RunsUpWide(const double* values, int n) {
  __m256d wrong = _mm256_setzero_pd();
  int i = 0;
  for (; i + 9 <= n; i += 8) {
    const __m256d a = _mm256_loadu_pd(values + i), b = _mm256_loadu_pd(values + i + 1);
    const __m256d c = _mm256_loadu_pd(values + i + 4), d = _mm256_loadu_pd(values + i + 5);
    wrong = _mm256_or_pd(wrong, _mm256_or_pd(_mm256_cmp_pd(a, b, _CMP_NLE_UQ), _mm256_cmp_pd(c, d, _CMP_NLE_UQ)));
  }
  return _mm256_movemask_pd(wrong) == 0 && RunsUpScalar(values + i, n - i);
}

bool HasWidePixelMapping() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#else
void MapPixelsWide(const double* values, int n, double offset, double factor, int* out) {
  MapPixelsScalar(values, n, offset, factor, out);
}
void MapEquidistantPixelsWide(int index, int n, double first, double distance, double offset, double factor,
                              int* out) {
  MapEquidistantPixelsScalar(index, n, first, distance, offset, factor, out);
}
bool ValueRangeWide(const double* values, int n, double& low, double& high) {
  return ValueRangeScalar(values, n, low, high);
}
bool RunsUpWide(const double* values, int n) { return RunsUpScalar(values, n); }
bool HasWidePixelMapping() { return false; }
#endif

void MapPixels(const double* values, int n, double offset, double factor, int* out) {
  if (HasWidePixelMapping())
    MapPixelsWide(values, n, offset, factor, out);
  else
    MapPixelsScalar(values, n, offset, factor, out);
}

void MapEquidistantPixels(int index, int n, double first, double distance, double offset, double factor, int* out) {
  if (HasWidePixelMapping())
    MapEquidistantPixelsWide(index, n, first, distance, offset, factor, out);
  else
    MapEquidistantPixelsScalar(index, n, first, distance, offset, factor, out);
}

bool ValueRange(const double* values, int n, double& low, double& high) {
  return HasWidePixelMapping() ? ValueRangeWide(values, n, low, high) : ValueRangeScalar(values, n, low, high);
}

bool RunsUp(const double* values, int n) {
  return HasWidePixelMapping() ? RunsUpWide(values, n) : RunsUpScalar(values, n);
}
