#include "diagram/render/PixelMapping.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define PIXEL_MAPPING_WIDE 1
#endif

void MapPixelsScalar(const double* values, int n, double offset, double factor, int* out) {
  for (int i = 0; i < n; ++i) out[i] = FloorPixel(offset + factor * values[i]);
}

void MapEquidistantPixelsScalar(int index, int n, double first, double distance, double offset, double factor,
                                int* out) {
  for (int i = 0; i < n; ++i) {
    const double value = static_cast<double>(index + i) * distance + first;
    out[i] = FloorPixel(offset + factor * value);
  }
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
