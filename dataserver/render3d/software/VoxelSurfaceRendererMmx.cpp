/*
 * Finds a threshold surface by projecting pairs of sample rows onto three images that work
 * together: the hit code of the first crossing, the value at that crossing and the last value
 * before it. ClearImages has to run before the first row, since zero in the hit image marks a
 * pixel as still open and the row stages leave closed pixels alone. The depth stage then reads all
 * three images and places the surface between the two values. ClassifyEdges turns those depths
 * into break flags, and depths and flags together feed the warp and the shading.
 */
#include "dataserver/render3d/software/VoxelSurfaceRendererMmx.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/software/VoxelSurfaceBreaks.h"

namespace {

using voxel_surface::kAll;
using voxel_surface::kNone;
using voxel_surface::Steep;

inline int16_t MultiplyHigh(int16_t x, uint16_t w) {
  return static_cast<int16_t>((static_cast<int32_t>(x) * static_cast<int32_t>(static_cast<int16_t>(w))) >> 16);
}

inline int16_t SaturatedAdd(int32_t a, int32_t b) {
  const int32_t s = a + b;
  return static_cast<int16_t>(s > 32767 ? 32767 : (s < -32768 ? -32768 : s));
}

// The sample as a signed byte in both halves of a 16-bit lane.
inline int16_t Doubled(BYTE s) {
  // Flipping the top bit maps 0..255 to -128..127 for the signed multiply: 255 becomes 0x7F7F, 128
  // becomes 0 and 0 becomes 0x8080.
  const BYTE t = s ^ 0x80;
  return static_cast<int16_t>(static_cast<uint16_t>(t) << 8 | t);
}


}  // namespace

namespace {

// trunc(v) as a 32-bit pattern; out of range gives 0x80000000, as the
// processor's own conversion does.
uint32_t TruncatedBits(long double v) {
  // The negated range test also sends a NaN down this path, so the cast below sees only values
  // that fit.
  if (!(v > -2147483648.0L && v < 2147483648.0L)) return 0x80000000u;
  return static_cast<uint32_t>(static_cast<int32_t>(v));
}

}  // namespace

// Takes the first integer row at or past the smaller projected v and splits the position on it
// into four weights. With vA = 2.25, vB = 3.25 and u = 4.5 the row is 3, t = 0.25 and the column
// 5; then ra = 8192, rb = 16384, and the weights are 2048, 2048, 6144, 6144, together 16384 or
// 1.0.
HRESULT CVoxelSurfaceRendererMmx::ComputeRowWeights(const CMatrix4& m, const double a[3], const double b[3], int* row,
                                                    int* column, uint16_t w[4]) {
  const long double uA = m.TransformX(a[0], a[1], a[2]), vA = m.TransformY(a[0], a[1], a[2]);
  const long double uB = m.TransformX(b[0], b[1], b[2]), vB = m.TransformY(b[0], b[1], b[2]);
  // No test that the row lies between the two ends: the rows of a pair are
  // one unit apart, and a row that rounding puts a hair beyond the second
  // end still takes that end's samples (a weight that truncates to 0).
  long double r, u, t;
  // In both branches t is the share of the first row. Using a bare distance for it relies on the
  // two rows projecting one unit apart.
  if (vA <= vB) {
    r = std::ceil(vA);
    u = uA + (uB - uA) * (r - vA), t = vB - r;
  } else {
    r = std::ceil(vB);
    u = uB + (uA - uB) * (r - vB), t = r - vB;
  }
  const long double c = std::ceil(u);
  constexpr long double kFar = 1073741824.0L;  // room for a column plus a span
  if (!(r > -kFar && r < kFar && c > -kFar && c < kFar)) {
    // Nowhere on the image: the caller writes nothing.
    *row = -1, *column = 0;
    w[0] = w[1] = w[2] = w[3] = 0;
    return S_OK;
  }
  const uint32_t A = TruncatedBits(t * 65536), B = TruncatedBits((u - c + 1) * 65536);
  // Halving both shares to at most 32768 keeps each product within 2^30, and the shift by 16 then
  // leaves 16384 as 1.0. Truncation can leave the four weights slightly under that sum, not over
  // it.
  const uint32_t ra = A >> 1, rb = B >> 1, ra2 = 32768 - ra, rb2 = 32768 - rb;
  w[0] = static_cast<uint16_t>((rb * ra) >> 16), w[1] = static_cast<uint16_t>((rb2 * ra) >> 16);
  w[2] = static_cast<uint16_t>((rb * ra2) >> 16), w[3] = static_cast<uint16_t>((rb2 * ra2) >> 16);
  *row = static_cast<int>(r), *column = static_cast<int>(c);
  return S_OK;
}

// A full weight of 16384 divides the doubled byte by 4 and the shift by 6 removes the other 64, so
// a lone sample comes back unchanged: 255 gives 32639, 8159, then 127, which flips back to 255.
BYTE CVoxelSurfaceRendererMmx::InterpolateLane(BYTE p0, BYTE p1, BYTE q0, BYTE q1, const uint16_t w[4]) {
  int16_t sum = MultiplyHigh(Doubled(p0), w[0]);
  sum = SaturatedAdd(sum, MultiplyHigh(Doubled(p1), w[1]));
  sum = SaturatedAdd(sum, MultiplyHigh(Doubled(q0), w[2]));
  sum = SaturatedAdd(sum, MultiplyHigh(Doubled(q1), w[3]));
  int v = sum >> 6;
  v = v > 127 ? 127 : (v < -128 ? -128 : v);
  return static_cast<BYTE>(static_cast<BYTE>(v) ^ 0x80);
}

// An open pixel's value goes to the below image while it is under the threshold, and to the above
// image with the hit code once it reaches it. Closed pixels are not touched again, so the crossing
// kept is the first in call order and the below image keeps the value just before it.
HRESULT CVoxelSurfaceRendererMmx::ProjectRow8(CMultiDimArray* blockHits, CMultiDimArray* above,
                                              CMultiDimArray* below, const double a[3], const double b[3],
                                              const BYTE* first, const BYTE* second, int hitCode, int threshold,
                                              int count) {
  // Each pixel reads samples k and k + 1, so count samples serve count - 1 pixels.
  const int n = count - 1;
  if (n < 1) return S_OK;
  int row, column;
  uint16_t w[4];
  const HRESULT hr = ComputeRowWeights(GetProjection(), a, b, &row, &column, w);
  if (hr < 0) return hr;
  const int rows = blockHits->GetDimension(0), columns = blockHits->GetDimension(1);
  if (row < 0 || row >= rows) return S_OK;
  const size_t base = static_cast<size_t>(row) * columns;
  BYTE* hit = static_cast<BYTE*>(blockHits->GetData()) + base;
  BYTE* at = static_cast<BYTE*>(above->GetData()) + base;
  BYTE* before = static_cast<BYTE*>(below->GetData()) + base;
  // Keeps column + k inside the image: with column = -3 the work starts at k = 3. A span wholly
  // off one side gives k1 <= k0 and neither loop runs.
  const int k0 = column < 0 ? -column : 0;
  const int k1 = column + n > columns ? columns - column : n;
  // The comparison is between bytes, so the threshold is held to 0..255 first; a bare cast would
  // wrap 256 to 0 and make every open pixel a hit.
  const BYTE code = static_cast<BYTE>(hitCode), t = static_cast<BYTE>(threshold < 0 ? 0 : (threshold > 255 ? 255 : threshold));
  int g = k0;
#if defined(__SSE2__)
  {
    BYTE* h = hit + column;
    BYTE* up = at + column;
    BYTE* low = before + column;
    const __m128i sign = _mm_set1_epi8(static_cast<char>(0x80)), zero = _mm_setzero_si128();
    const __m128i w0 = _mm_set1_epi16(static_cast<short>(w[0])), w1 = _mm_set1_epi16(static_cast<short>(w[1]));
    const __m128i w2 = _mm_set1_epi16(static_cast<short>(w[2])), w3 = _mm_set1_epi16(static_cast<short>(w[3]));
    const __m128i tv = _mm_set1_epi8(static_cast<char>(t)), cv = _mm_set1_epi8(static_cast<char>(code));
    auto lanes = [&](const BYTE* p, const __m128i& weight) {
      const __m128i x = _mm_xor_si128(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), sign);
      return _mm_mulhi_epi16(_mm_unpacklo_epi8(x, x), weight);
    };
    // The load at g + 1 ends at sample k1 at the latest, still inside the row. g stays on the
    // first pixel not done, so the scalar loop below finishes the remainder with the same
    // arithmetic.
    for (; g + 8 <= k1; g += 8) {
      const __m128i hits = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(h + g));
      const __m128i open = _mm_cmpeq_epi8(hits, zero);
      // The eight-byte load zeroes the upper half, which then compares as open, so only the low
      // eight mask bits count.
      if (!(_mm_movemask_epi8(open) & 0xFF)) continue;
      __m128i sum = _mm_adds_epi16(lanes(first + g, w0), lanes(first + g + 1, w1));
      sum = _mm_adds_epi16(sum, lanes(second + g, w2));
      sum = _mm_adds_epi16(sum, lanes(second + g + 1, w3));
      const __m128i v = _mm_xor_si128(_mm_packs_epi16(_mm_srai_epi16(sum, 6), zero), sign);
      // SSE2 has no unsigned byte >=, so max(v, t) == v does that job.
      const __m128i over = _mm_and_si128(open, _mm_cmpeq_epi8(_mm_max_epu8(v, tv), v));
      const __m128i under = _mm_andnot_si128(over, open);
      auto blend = [](const __m128i& old, const __m128i& value, const __m128i& mask) {
        return _mm_or_si128(_mm_and_si128(mask, value), _mm_andnot_si128(mask, old));
      };
      _mm_storel_epi64(reinterpret_cast<__m128i*>(h + g), blend(hits, cv, over));
      __m128i* pu = reinterpret_cast<__m128i*>(up + g);
      __m128i* pl = reinterpret_cast<__m128i*>(low + g);
      _mm_storel_epi64(pu, blend(_mm_loadl_epi64(pu), v, over));
      _mm_storel_epi64(pl, blend(_mm_loadl_epi64(pl), v, under));
    }
  }
#endif
  for (; g < k1; g += 8) {
    const int end = g + 8 < k1 ? g + 8 : k1;
    BYTE* h = hit + column;
    bool open = false;
    for (int k = g; k < end; ++k) open = open || !h[k];
    if (!open) continue;
    BYTE lanes[8];
    for (int k = g; k < end; ++k) lanes[k - g] = InterpolateLane(first[k], first[k + 1], second[k], second[k + 1], w);
    for (int k = g; k < end; ++k) {
      if (h[k]) continue;
      const BYTE v = lanes[k - g];
      if (v >= t) h[k] = code, at[column + k] = v;
      else before[column + k] = v;
    }
  }
  return S_OK;
}

// Follows the open, above and below rules of ProjectRow8, but a value must exceed the threshold
// here, while there an equal one is enough.
HRESULT CVoxelSurfaceRendererMmx::ProjectRow16(CMultiDimArray* hits, CMultiDimArray* above, CMultiDimArray* below,
                                               const double a[3], const double b[3], const WORD* first,
                                               const WORD* second, int hitCode, int threshold, int count) {
  const int n = count - 1;
  if (n < 1) return S_OK;
  int row, column;
  uint16_t w[4];
  const HRESULT hr = ComputeRowWeights(GetProjection(), a, b, &row, &column, w);
  if (hr < 0) return hr;
  const int rows = hits->GetDimension(0), columns = hits->GetDimension(1);
  if (row < 0 || row >= rows) return S_OK;
  const size_t base = static_cast<size_t>(row) * columns + column;
  WORD* hit = static_cast<WORD*>(hits->GetData()) + base;
  WORD* at = static_cast<WORD*>(above->GetData()) + base;
  WORD* before = static_cast<WORD*>(below->GetData()) + base;
  const int k0 = column < 0 ? -column : 0;
  const int k1 = column + n > columns ? columns - column : n;
  for (int k = k0; k < k1; ++k) {
    if (hit[k]) continue;
    // With weights adding up to at most 16384, even four samples of 65535 stay below 2^30; the
    // shift by 14 removes the weights' scale.
    const uint32_t v = (first[k] * w[0] + first[k + 1] * w[1] + second[k] * w[2] + second[k + 1] * w[3]) >> 14;
    if (static_cast<int>(v) > threshold) hit[k] = static_cast<WORD>(hitCode), at[k] = static_cast<WORD>(v);
    else before[k] = static_cast<WORD>(v);
  }
  return S_OK;
}

namespace {

// The depth kernels' arithmetic: single-precision tables R[k] = 1/k (R[0]
// = 0) and T[i] = c - i, the row's start carried along by one column step
// per pixel, each depth (T[u] R[a - u] + hit) sz + o.
template <class V>
HRESULT TableDepths(float* depth, const CMultiDimArray& hits, const CMultiDimArray& above,
                    const CMultiDimArray& below, int columns, int rows, int slices, double threshold,
                    const CViewGeometry& geometry, int n) {
  double sx, sy, sz;
  const HRESULT hr = CVoxelSurfaceRendererBase::ComputeDepthGradient(&sx, &sy, &sz, geometry);
  if (hr < 0) return hr;
  CDynArray<float> reciprocal, remainder;
  if (!reciprocal.SetSize(2 * n) || !remainder.SetSize(n)) return RecordOutOfMemory();
  const double c = threshold * (n - 1);
  // The pointer r below is moved to the middle of this table so that it accepts negative
  // differences. Entry 0 is 0, so two equal values place the surface exactly at the hit code
  // instead of dividing by zero.
  for (int i = -n; i < n; ++i) *reciprocal.ElementAt(i + n) = i ? static_cast<float>(1.0 / i) : 0.0f;
  for (int i = 0; i < n; ++i) *remainder.ElementAt(i) = static_cast<float>(c - i);
  const float* r = reciprocal.GetData() + n;
  const float* t = remainder.GetData();
  // Centres the depths, so that the middle of the volume comes out as 0.
  const double d0 = -0.5 * ((slices - 1) * sz + columns * sx + rows * sy);
  // Codes are read as 16-bit words for both sample sizes, so the byte image ProjectRow8 fills
  // cannot be passed in as it is.
  const WORD* hit = static_cast<const WORD*>(hits.GetData());
  const V* at = static_cast<const V*>(above.GetData());
  const V* before = static_cast<const V*>(below.GetData());
  for (int row = 0; row < rows; ++row) {
    double o = d0 + row * sy;
    for (int col = 0; col < columns; ++col, o += sx) {
      const size_t i = static_cast<size_t>(row) * columns + col;
      if (!hit[i]) {
        depth[i] = CVoxelSurfaceRendererBase::kNoSurface;
        continue;
      }
      // Two-byte values past the tables' range are held at their end.
      const int a = at[i] < n ? at[i] : n - 1, u = before[i] < n ? before[i] : n - 1;
      // The table product is (c - u) / (a - u), the threshold's place between the two values. With
      // c = 127.5, u = 100 and a = 155 it is 27.5 / 55 = 0.5, so hit code 7 gives slice position
      // 7.5.
      depth[i] = static_cast<float>((static_cast<double>(t[u]) * r[a - u] + hit[i]) * sz + o);
    }
  }
  return S_OK;
}

}  // namespace

HRESULT CVoxelSurfaceRendererMmx::ComputeDepth8(float* depth, const CMultiDimArray& hits, const CMultiDimArray& above,
                                                const CMultiDimArray& below, int columns, int rows, int slices,
                                                double threshold, const CViewGeometry& geometry) {
  return TableDepths<BYTE>(depth, hits, above, below, columns, rows, slices, threshold, geometry, 256);
}

HRESULT CVoxelSurfaceRendererMmx::ComputeDepth16(float* depth, const CMultiDimArray& hits,
                                                 const CMultiDimArray& above, const CMultiDimArray& below,
                                                 int columns, int rows, int slices, double threshold,
                                                 const CViewGeometry& geometry) {
  return TableDepths<WORD>(depth, hits, above, below, columns, rows, slices, threshold, geometry, 4096);
}

HRESULT CVoxelSurfaceRendererMmx::ClearImages(CMultiDimArray* hits, CMultiDimArray* above, CMultiDimArray* below) {
  for (CMultiDimArray* image : {hits, above, below})
    if (image && image->GetData()) std::memset(image->GetData(), 0, image->GetElementCount() * image->GetElementSize());
  return S_OK;
}

// Marks the sides on which a pixel's surface breaks off: 0x04 and 0x08 towards the previous and
// next column, 0x01 and 0x02 towards the previous and next row. The row pass assigns flags and the
// later passes only add bits, so their order matters.
HRESULT CVoxelSurfaceRendererMmx::ClassifyEdges(BYTE* f, float* z, int n, int m) {
  if (n < 4 || m < 4) {
    std::memset(f, kAll, static_cast<size_t>(n) * m);
    return S_OK;
  }
  const float empty = kNoSurface;
  auto none = [&](size_t i) { return z[i] == empty; };
  for (int c = 0; c < n; ++c) {
    f[c] = kAll, z[c] = empty;
    f[static_cast<size_t>(m - 1) * n + c] = kAll, z[static_cast<size_t>(m - 1) * n + c] = empty;
  }
  for (int r = 1; r < m - 1; ++r) {
    BYTE* fr = f + static_cast<size_t>(r) * n;
    float* zr = z + static_cast<size_t>(r) * n;
    const size_t base = static_cast<size_t>(r) * n;
    zr[0] = empty;
    fr[0] = kAll;
    if (none(base + 1)) fr[1] = kAll, fr[2] = 0x04;
    else fr[1] = 0x04, fr[2] = 0;
    // Each step assigns fr[k + 1] before the next one adds bits to it, so the flags need no
    // clearing beforehand.
    for (int k = 2; k <= n - 2; ++k) {
      if (none(base + k)) {
        fr[k - 1] |= 0x08, fr[k] = kAll, fr[k + 1] = 0x04;
        continue;
      }
      fr[k + 1] = 0;
      const double dl = static_cast<double>(zr[k - 1]) - zr[k - 2], dr = static_cast<double>(zr[k]) - zr[k - 1];
      // Steps of opposite sign make pixel k - 1 a peak or a dip. Depths 10, 14, 11 give 4 * -3 =
      // -12 and cut it off on both sides; 10, 12, 9 give -6 and pass.
      if (dl * dr < -8) fr[k - 1] |= 0x0C;
      if (Steep(dr, static_cast<double>(zr[k + 1]) - zr[k], dl)) fr[k - 1] |= 0x08, fr[k] |= 0x04;
    }
    fr[n - 1] |= kAll;
    zr[n - 1] = empty;
  }
  // Rows 1 and m - 2 touch the emptied border rows. This has to follow the row pass, which would
  // overwrite the bits.
  for (int c = 0; c < n; ++c) {
    f[static_cast<size_t>(n) + c] |= 0x01;
    f[static_cast<size_t>(m - 2) * n + c] |= 0x02;
  }
  for (int r = 4; r < m; ++r)
    for (int c = 0; c < n; ++c) {
      // The row tests again, now down a column, with i3 to i0 standing for rows r - 3 to r.
      const size_t i3 = static_cast<size_t>(r - 3) * n + c, i2 = i3 + n, i1 = i2 + n, i0 = i1 + n;
      if (none(i3)) {
        f[i2] |= 0x01;
        if (none(i0)) f[i1] |= 0x02;
        continue;
      }
      if (none(i0)) f[i1] |= 0x02;
      const double dl = static_cast<double>(z[i2]) - z[i3], dr = static_cast<double>(z[i1]) - z[i2];
      if (dl * dr < -8) f[i2] |= 0x03;
      if (Steep(dr, static_cast<double>(z[i0]) - z[i1], dl)) f[i2] |= 0x02, f[i1] |= 0x01;
    }
  return S_OK;
}

HRESULT CVoxelSurfaceRendererMmx::WarpDepth(CMultiDimArray* target, const CMultiDimArray& depths,
                                            const CMultiDimArray& flags, int index, const CMatrix4& matrix) {
  // This and ShadeSurface only forward with a final true, so their differences from the plain
  // object have to be looked for in Warp and Shade.
  return Warp(target, depths, flags, index, matrix, true);
}

HRESULT CVoxelSurfaceRendererMmx::ShadeSurface(CDibSurface* surface, CMultiDimArray* zBuffer,
                                               const CMultiDimArray& depth, const CMultiDimArray& flags,
                                               DWORD background, const CDynArray<DWORD>& table,
                                               const CMatrix4& matrix) {
  return Shade(surface, zBuffer, depth, flags, background, table, matrix, true);
}
