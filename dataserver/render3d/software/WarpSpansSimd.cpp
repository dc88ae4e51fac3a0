// The packed samplers: each destination pixel's four bytes in four 16-bit
// lanes, multiplied keeping the high 16 bits of signed products, as the SIMD
// render objects' presentation forms them. SSE2 on x86-64, the same lanes in
// plain integers elsewhere.
#include "dataserver/render3d/software/WarpSpans.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Address of the upper left neighbour, with column, row and stride taken as signed 16-bit numbers.
// The shifted u and v always fit; the stride must not exceed 32767, or it would turn negative
// here.
inline const uint32_t* TopLeft(const WarpSpanArgs& a, LONG u, LONG v) {
  const int32_t x = static_cast<int16_t>(u >> 16);
  const int32_t y = static_cast<int16_t>(v >> 16);
  const int32_t stride = static_cast<int16_t>(a.sourceStride);
  return static_cast<const uint32_t*>(a.source) + (x + y * stride);
}

#if defined(__SSE2__)
// The four neighbours widened to (b * 257) >> 1 and interpolated: the lanes S
// before the final shift (0..2047).
inline __m128i InterpolatedLanes(const uint32_t* p, int stride, LONG u, LONG v) {
  const __m128i zero = _mm_setzero_si128();
  // Each 8-byte load takes two adjacent pixels and needs no alignment. Interleaving with zero puts
  // every byte in a 16-bit lane of its own.
  const __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
  const __m128i bottom = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + stride)), zero);
  // (b * 257) >> 1 == (b << 8 | b) >> 1
  const __m128i et = _mm_srli_epi16(_mm_or_si128(_mm_slli_epi16(top, 8), top), 1);
  // The halving keeps the widened value in the positive signed range: 255 becomes 65535 >> 1 =
  // 32767, which the signed multiplication below can take.
  const __m128i eb = _mm_srli_epi16(_mm_or_si128(_mm_slli_epi16(bottom, 8), bottom), 1);
  // Fractions are cut to 14 bits, so a weight pair adds up to 0x4000 and each weight, 0x4000
  // included, fits a signed 16-bit lane.
  const short fx = static_cast<short>((u & 0xFFFF) >> 2), fy = static_cast<short>((v & 0xFFFF) >> 2);
  const short nfx = static_cast<short>(0x4000 - fx), nfy = static_cast<short>(0x4000 - fy);
  // lanes 0..3 left pixel, 4..7 right pixel
  const __m128i wx = _mm_set_epi16(fx, fx, fx, fx, nfx, nfx, nfx, nfx);
  // Keeping the high half of a product with weights of scale 0x4000 divides by four. A byte of 255
  // at fraction 0 goes 32767, 8191 here, then 2047 after the vertical step.
  const __m128i pt = _mm_mulhi_epi16(et, wx);
  const __m128i pb = _mm_mulhi_epi16(eb, wx);
  // Moves the right pixel's products down onto the left pixel's and adds them. Only the lower four
  // lanes are meaningful from here on, and the callers use just those.
  const __m128i rowTop = _mm_add_epi16(pt, _mm_srli_si128(pt, 8));
  const __m128i rowBottom = _mm_add_epi16(pb, _mm_srli_si128(pb, 8));
  return _mm_add_epi16(_mm_mulhi_epi16(rowTop, _mm_set1_epi16(nfy)), _mm_mulhi_epi16(rowBottom, _mm_set1_epi16(fy)));
}
#else
struct Lanes {
  int32_t v[4];
};
// Same result as one lane of the signed high multiplication. The largest product here, 32767 *
// 0x4000, fits 32 bits.
inline int32_t High(int32_t a, int32_t b) { return (a * b) >> 16; }
inline Lanes InterpolatedLanesScalar(const uint32_t* p, int stride, LONG u, LONG v) {
  const int32_t fx = (u & 0xFFFF) >> 2, fy = (v & 0xFFFF) >> 2;
  Lanes out{};
  for (int k = 0; k < 4; ++k) {
    auto e = [k](uint32_t pixel) { return static_cast<int32_t>((((pixel >> (8 * k)) & 0xFF) * 257) >> 1); };
    const int32_t top = High(e(p[0]), 0x4000 - fx) + High(e(p[1]), fx);
    const int32_t bottom = High(e(p[stride]), 0x4000 - fx) + High(e(p[stride + 1]), fx);
    out.v[k] = High(top, 0x4000 - fy) + High(bottom, fy);
  }
  return out;
}
#endif

}  // namespace

void SampleColorMmx(const WarpSpanArgs& a) {
  auto* out = static_cast<uint32_t*>(a.destination);
  LONG u = a.u, v = a.v;
  for (int i = 0; i < a.count; ++i, u += a.du, v += a.dv) {
    const uint32_t* p = TopLeft(a, u, v);
#if defined(__SSE2__)
    // The lanes carry three extra bits, so 2047 >> 3 gives 255. Packing clamps to 0..255, and the
    // low 32 bits hold the finished pixel.
    const __m128i s = _mm_srai_epi16(InterpolatedLanes(p, a.sourceStride, u, v), 3);
    out[i] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(s, s)));
#else
    const Lanes s = InterpolatedLanesScalar(p, a.sourceStride, u, v);
    uint32_t result = 0;
    for (int k = 0; k < 4; ++k) {
      int32_t b = s.v[k] >> 3;
      b = b < 0 ? 0 : (b > 255 ? 255 : b);
      result |= static_cast<uint32_t>(b) << (8 * k);
    }
    out[i] = result;
#endif
  }
}

void SampleShadowCanvasMmx(const WarpSpanArgs& a) {
  auto* out = static_cast<uint32_t*>(a.destination);
  const BYTE* source = static_cast<const BYTE*>(a.source);
  LONG u = a.u, v = a.v;
  // floor(d * f / 32768) with d a signed difference: an arithmetic shift.
  auto step = [](int32_t from, int32_t to, int32_t f) { return from + (((to - from) * f) >> 15); };
  for (int i = 0; i < a.count; ++i, u += a.du, v += a.dv) {
    const BYTE* p = source + (u >> 16) + static_cast<ptrdiff_t>(v >> 16) * a.sourceStride;
    // Fractions of 15 bits match the shift by 15 in step. Since they stay below 32768, each step
    // ends between its two inputs, so the value converted to unsigned below is never negative.
    const int32_t fx = (u & 0xFFFF) >> 1, fy = (v & 0xFFFF) >> 1;
    const int32_t top = step(p[0], p[1], fx);
    const int32_t bottom = step(p[a.sourceStride], p[a.sourceStride + 1], fx);
    const uint32_t in = static_cast<uint32_t>(step(top, bottom, fy));
    uint32_t result = 0xFF000000u;
    for (int k = 0; k < 3; ++k) result |= ((in * ((a.parameter >> (8 * k)) & 0xFF)) >> 8) << (8 * k);
    out[i] = result;
  }
}

void SampleColorOverMmx(const WarpSpanArgs& a) {
  auto* out = static_cast<uint32_t*>(a.destination);
  // A factor of 4 or more does not fit 16 bits: it is kept wide, so such
  // brightness values brighten instead of wrapping.
  const double scaled = WarpParameterDouble(a.parameter2, a.parameter3) * 8192.0;
  // Scale 8192 fits the unshifted lanes: at brightness 1 a lane of 2047 gives (2047 * 8192) >> 16
  // = 255. Negative values and NaN give 0.
  const int64_t g = scaled > 0 ? (scaled < 2147483647.0 ? static_cast<int64_t>(scaled) : 2147483647) : 0;
  LONG u = a.u, v = a.v;
  for (int i = 0; i < a.count; ++i, u += a.du, v += a.dv) {
    const uint32_t* p = TopLeft(a, u, v);
    int32_t lanes[4];
#if defined(__SSE2__)
    const __m128i s = InterpolatedLanes(p, a.sourceStride, u, v);
    alignas(16) int16_t words[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(words), s);
    for (int k = 0; k < 4; ++k) lanes[k] = words[k];
#else
    const Lanes s = InterpolatedLanesScalar(p, a.sourceStride, u, v);
    for (int k = 0; k < 4; ++k) lanes[k] = s.v[k];
#endif
    const int64_t t = lanes[3];
    // Multiplying by 8192 and keeping the high part is a division by 8, so the fourth lane's 2047
    // is stored as 255.
    uint32_t result = static_cast<uint32_t>((t * 8192) >> 16) << 24;
    for (int k = 0; k < 3; ++k) {
      const int64_t old = (out[i] >> (8 * k)) & 0xFF;
      // The old byte is widened to 13 bits to match the 11-bit lane t: 255 becomes 8191, and (8191
      // * 2047) >> 16 gives 255 again. A full fourth lane therefore keeps the destination byte,
      // while the source adds its own share by brightness.
      int64_t value = ((((old * 257) >> 3) * t) >> 16) + ((lanes[k] * g) >> 16);
      if (value > 255) value = 255;
      if (value < 0) value = 0;
      result |= static_cast<uint32_t>(value) << (8 * k);
    }
    out[i] = result;
  }
}
