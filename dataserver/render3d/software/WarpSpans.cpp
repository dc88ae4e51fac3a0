/*
 * Kernels that fill or sample one destination span of an image warp, holding no state between
 * calls. A sampler adds du and dv to u and v once per pixel, lets At turn the whole parts into a
 * pointer to the upper left neighbour, and blends that pixel with its right, lower and lower right
 * neighbours by the 16-bit fractions. SampleColorOver also reads the destination, so the span must
 * hold valid pixels before the call. The brightness it takes travels as the two halves of a
 * double, which the split and join helpers carry bit for bit.
 */
#include "dataserver/render3d/software/WarpSpans.h"

#include <cstring>

namespace {

inline uint32_t Byte(uint32_t pixel, int k) { return (pixel >> (8 * k)) & 0xFF; }

// Bilinear blend of one byte lane as the portable samplers form it.
inline uint32_t Bilinear(uint32_t s00, uint32_t s10, uint32_t s01, uint32_t s11, uint32_t fx, uint32_t fy) {
  // The two weights add up to 65536, so with byte samples the sum is at most 255 * 65536 and fits
  // 32 bits. The shift drops the fraction: 10 and 11 at fx = 65535 still give 10.
  const uint32_t top = (fx * s10 + (65536 - fx) * s00) >> 16;
  const uint32_t bottom = (fx * s11 + (65536 - fx) * s01) >> 16;
  return static_cast<uint32_t>((static_cast<uint64_t>(bottom) * fy + static_cast<uint64_t>(top) * (65536 - fy)) >> 16);
}

inline uint32_t BilinearMasked(uint32_t s00, uint32_t s10, uint32_t s01, uint32_t s11, uint32_t fx, uint32_t fy) {
  // Byte samples give a row value of at most 255, so the 9-bit mask leaves it unchanged and the
  // result equals that of Bilinear.
  const uint32_t top = ((fx * s10 + (65536 - fx) * s00) >> 16) & 0x1FF;
  const uint32_t bottom = ((fx * s11 + (65536 - fx) * s01) >> 16) & 0x1FF;
  return static_cast<uint32_t>((static_cast<uint64_t>(bottom) * fy + static_cast<uint64_t>(top) * (65536 - fy)) >> 16);
}

template <class T>
inline const T* At(const WarpSpanArgs& a, LONG u, LONG v) {
  // The stride counts elements of T, not bytes. The row is widened before the multiplication so
  // that the offset is formed in pointer width. For u = 0x00028000 the column is 2 and the
  // fraction left for the blend is 0x8000, one half.
  return static_cast<const T*>(a.source) + (u >> 16) + static_cast<ptrdiff_t>(v >> 16) * a.sourceStride;
}

template <class Pixel>
void ColorSpan(const WarpSpanArgs& a, int lanes) {
  auto* out = static_cast<uint32_t*>(a.destination);
  LONG u = a.u, v = a.v;
  for (int i = 0; i < a.count; ++i, u += a.du, v += a.dv) {
    const uint32_t* p = At<uint32_t>(a, u, v);
    const uint32_t fx = u & 0xFFFF, fy = v & 0xFFFF;
    const uint32_t p00 = p[0], p10 = p[1], p01 = p[a.sourceStride], p11 = p[a.sourceStride + 1];
    uint32_t result = 0;
    for (int k = 0; k < lanes; ++k)
      result |= Bilinear(Byte(p00, k), Byte(p10, k), Byte(p01, k), Byte(p11, k), fx, fy) << (8 * k);
    out[i] = result;
  }
}

}  // namespace

double WarpParameterDouble(DWORD low, DWORD high) {
  const uint64_t bits = static_cast<uint64_t>(high) << 32 | low;
  double value;
  // Copies the bit pattern without a numeric conversion: 1.0 is made of high 0x3FF00000 and low 0.
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void SplitWarpParameterDouble(double value, DWORD* low, DWORD* high) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  *low = static_cast<DWORD>(bits);
  *high = static_cast<DWORD>(bits >> 32);
}

void FillWords(void* destination, int count, DWORD fillValue) {
  auto* out = static_cast<uint32_t*>(destination);
  for (int i = 0; i < count; ++i) out[i] = fillValue;
}

void FillBytes(void* destination, int count, DWORD fillValue) {
  // The guard matters for a negative count, which would become a huge size_t.
  if (count > 0) std::memset(destination, static_cast<int>(fillValue & 0xFF), static_cast<size_t>(count));
}

void KeepDestination(void*, int, DWORD) {}

void SampleColor(const WarpSpanArgs& args) { ColorSpan<uint32_t>(args, 3); }

void SampleColorAlpha(const WarpSpanArgs& args) { ColorSpan<uint32_t>(args, 4); }

void SampleShadowCanvas(const WarpSpanArgs& a) {
  auto* out = static_cast<uint32_t*>(a.destination);
  LONG u = a.u, v = a.v;
  for (int i = 0; i < a.count; ++i, u += a.du, v += a.dv) {
    const BYTE* p = At<BYTE>(a, u, v);
    const uint32_t in = BilinearMasked(p[0], p[1], p[a.sourceStride], p[a.sourceStride + 1], u & 0xFFFF, v & 0xFFFF);
    uint32_t result = 0xFF000000u;
    // Dividing by 256 instead of 255 darkens slightly: intensity 255 on a colour byte of 255 gives
    // 65025 >> 8 = 254.
    for (int k = 0; k < 3; ++k) result |= ((Byte(a.parameter, k) * in) >> 8) << (8 * k);
    out[i] = result;
  }
}

void SampleColorOver(const WarpSpanArgs& a) {
  auto* out = static_cast<uint32_t*>(a.destination);
  const double brightness = WarpParameterDouble(a.parameter2, a.parameter3);
  const double scaled = brightness * 256.0;
  // Brightness in 1/256 steps, so 1.5 becomes 384. Negative values and NaN give 0, and the upper
  // cap keeps the conversion defined and c * b well inside 64 bits.
  const uint64_t b = scaled > 0 ? (scaled < 4294967295.0 ? static_cast<uint64_t>(scaled) : 4294967295u) : 0;
  LONG u = a.u, v = a.v;
  for (int i = 0; i < a.count; ++i, u += a.du, v += a.dv) {
    const uint32_t* p = At<uint32_t>(a, u, v);
    const uint32_t fx = u & 0xFFFF, fy = v & 0xFFFF;
    const uint32_t p00 = p[0], p10 = p[1], p01 = p[a.sourceStride], p11 = p[a.sourceStride + 1];
    // The interpolated fourth byte is the share of the destination that stays: 0 replaces the old
    // colour, 255 keeps almost all of it.
    const uint32_t t = Bilinear(Byte(p00, 3), Byte(p10, 3), Byte(p01, 3), Byte(p11, 3), fx, fy);
    uint32_t result = t << 24;
    for (int k = 0; k < 3; ++k) {
      const uint64_t c = Bilinear(Byte(p00, k), Byte(p10, k), Byte(p01, k), Byte(p11, k), fx, fy);
      // The source colour is scaled by brightness alone, not by t, so the sum can pass 255 and is
      // capped before it is packed. out[i] must stay unwritten until all three lanes have read it.
      uint64_t value = ((Byte(out[i], k) * t) >> 8) + ((c * b) >> 8);
      if (value > 255) value = 255;
      result |= static_cast<uint32_t>(value) << (8 * k);
    }
    out[i] = result;
  }
}

void SampleByte(const WarpSpanArgs& a) {
  auto* out = static_cast<BYTE*>(a.destination);
  LONG u = a.u, v = a.v;
  for (int i = 0; i < a.count; ++i, u += a.du, v += a.dv) {
    const BYTE* p = At<BYTE>(a, u, v);
    out[i] = static_cast<BYTE>(BilinearMasked(p[0], p[1], p[a.sourceStride], p[a.sourceStride + 1], u & 0xFFFF, v & 0xFFFF));
  }
}

void SampleByteToInt(const WarpSpanArgs& a) {
  auto* out = static_cast<uint32_t*>(a.destination);
  LONG u = a.u, v = a.v;
  for (int i = 0; i < a.count; ++i, u += a.du, v += a.dv) {
    const BYTE* p = At<BYTE>(a, u, v);
    out[i] = BilinearMasked(p[0], p[1], p[a.sourceStride], p[a.sourceStride + 1], u & 0xFFFF, v & 0xFFFF);
  }
}

void SampleFloat(const WarpSpanArgs& a) {
  auto* out = static_cast<float*>(a.destination);
  LONG u = a.u, v = a.v;
  auto horizontal = [](float left, float right, uint32_t fx) -> int32_t {
    const double sum = static_cast<double>(fx) * right + static_cast<double>(65536 - fx) * left;
    // Toward zero, held in 32 bits, then an arithmetic shift.
    const double limited = sum > 2147483647.0 ? 2147483647.0 : (sum < -2147483648.0 ? -2147483648.0 : sum);
    // The shift leaves whole numbers, rounded down: 1 and 2 at one half give 98304 >> 16 = 1.
    // Samples beyond the 16-bit range end at 32767 or -32768.
    return static_cast<int32_t>(limited) >> 16;
  };
  for (int i = 0; i < a.count; ++i, u += a.du, v += a.dv) {
    const float* p = At<float>(a, u, v);
    const uint32_t fx = u & 0xFFFF, fy = v & 0xFFFF;
    const int64_t top = horizontal(p[0], p[1], fx);
    const int64_t bottom = horizontal(p[a.sourceStride], p[a.sourceStride + 1], fx);
    // Both row values lie in -32768..32767 and the weights add up to 65536, so the sum fits 32
    // bits before it is narrowed.
    out[i] = static_cast<float>(static_cast<int32_t>((top * (65536 - fy) + bottom * fy)) >> 16);
  }
}
