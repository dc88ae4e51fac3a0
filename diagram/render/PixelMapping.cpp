#include "diagram/render/PixelMapping.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define PIXEL_MAPPING_WIDE 1
#endif

void MapPixelsScalar(const double* values, int n, double offset, double factor, int* out) {
  for (int i = 0; i < n; ++i) out[i] = FloorPixel(offset + factor * values[i]);
}

#ifdef PIXEL_MAPPING_WIDE
// Multiply and add stay two roundings (no fused form), as in the scalar form.
// max(low, v) and min(high, v) hand back v when it is NaN, which the
// truncation turns into INT_MIN as the scalar cast does; between the clamps
// floor and truncate-then-step-down agree.
__attribute__((target("avx2"))) void MapPixelsWide(const double* values, int n, double offset, double factor,
                                                   int* out) {
  const __m256d o = _mm256_set1_pd(offset), f = _mm256_set1_pd(factor);
  const __m256d low = _mm256_set1_pd(-1e9), high = _mm256_set1_pd(1e9);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256d a = _mm256_add_pd(o, _mm256_mul_pd(f, _mm256_loadu_pd(values + i)));
    __m256d b = _mm256_add_pd(o, _mm256_mul_pd(f, _mm256_loadu_pd(values + i + 4)));
    a = _mm256_floor_pd(_mm256_min_pd(high, _mm256_max_pd(low, a)));
    b = _mm256_floor_pd(_mm256_min_pd(high, _mm256_max_pd(low, b)));
    const __m256i both = _mm256_set_m128i(_mm256_cvttpd_epi32(b), _mm256_cvttpd_epi32(a));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), both);
  }
  MapPixelsScalar(values + i, n - i, offset, factor, out + i);
}

bool HasWidePixelMapping() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#else
void MapPixelsWide(const double* values, int n, double offset, double factor, int* out) {
  MapPixelsScalar(values, n, offset, factor, out);
}
bool HasWidePixelMapping() { return false; }
#endif

void MapPixels(const double* values, int n, double offset, double factor, int* out) {
  if (HasWidePixelMapping())
    MapPixelsWide(values, n, offset, factor, out);
  else
    MapPixelsScalar(values, n, offset, factor, out);
}
