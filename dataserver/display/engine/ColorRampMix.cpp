#include "dataserver/display/engine/ColorRampMix.h"

#include <cstring>

#include "dataserver/display/engine/ColorMixKernels.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define COLOR_RAMP_AVX2 1
#define RAMP_TARGET __attribute__((target("avx2")))
#endif

namespace {

constexpr int kMaxRampSlots = 128;  // 128 x 255 stays below the pack's signed limit of 32767

// Multipliers on a 16.16 scale, 65536 standing for the sample itself.
// For an 8-bit component c < 255, K = ceil(c * 65536 / 255): the error
// x * (K - c * 65536 / 255) / 65536 stays below 255 / 65536, less than the
// 1 / 255 a fraction of c * x / 255 is at least away from the next whole
// number, so floor(x * K / 65536) = floor(c * x / 255).
unsigned ByteMultiplier(unsigned c) { return c == 255 ? 65536 : (c * 65536 + 254) / 255; }
// A 12-bit component c scales by floor(c * 65536 / 4080); entry 4080 holds
// c - 1 below a full component (65536 * c leaves 256 * c mod 4080), c at 0 and 255.
unsigned WordMultiplier(unsigned at4080, unsigned at4095) {
  if (!at4095) return 0;
  const unsigned c = at4080 < 255 ? at4080 + 1 : 255;
  return c * 65536 / 4080;
}

// Nonzero when an entry differs from the arithmetic form; kept free of
// branches so that the loop runs in vectors.
__attribute__((always_inline)) inline unsigned Mismatch(const DWORD* table, unsigned count, unsigned kb,
                                                        unsigned kg, unsigned kr) {
  unsigned bad = 0;
  for (unsigned x = 0; x < count; ++x) {
    const unsigned want = ((x * kb) >> 16) | ((x * kg) >> 16) << 8 | ((x * kr) >> 16) << 16;
    bad |= table[x] ^ want;
  }
  return bad;
}

#if defined(COLOR_RAMP_AVX2)
RAMP_TARGET unsigned WideMismatch(const DWORD* table, unsigned count, unsigned kb, unsigned kg, unsigned kr) {
  return Mismatch(table, count, kb, kg, kr);
}

bool Avx2Available() {
  static const bool available = __builtin_cpu_supports("avx2");
  return available;
}

// Sixteen samples of slot s from position at (the first of the 16 pixels'
// sources, reversed when mirrored) in 16-bit lanes, in pixel order.
template <bool Mirrored>
RAMP_TARGET inline __m256i Samples(const void* row, const ColorRamp& ramp, size_t at) {
  if (ramp.words) {
    __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(static_cast<const WORD*>(row) + at));
    if constexpr (Mirrored) {
      const __m256i reverse = _mm256_setr_epi8(14, 15, 12, 13, 10, 11, 8, 9, 6, 7, 4, 5, 2, 3, 0, 1, 14, 15, 12, 13,
                                               10, 11, 8, 9, 6, 7, 4, 5, 2, 3, 0, 1);
      v = _mm256_permute4x64_epi64(_mm256_shuffle_epi8(v, reverse), 0x4E);
    }
    return _mm256_and_si256(v, _mm256_set1_epi16(0x0FFF));
  }
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(static_cast<const BYTE*>(row) + at));
  if constexpr (Mirrored) v = _mm_shuffle_epi8(v, _mm_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0));
  return _mm256_cvtepu8_epi16(v);
}

// Adds the term to the sums of the components it feeds.
RAMP_TARGET inline void AddTerm(__m256i* b, __m256i* g, __m256i* r, unsigned components, __m256i v) {
  switch (components) {
    case 1: *b = _mm256_add_epi16(*b, v); break;
    case 2: *g = _mm256_add_epi16(*g, v); break;
    case 4: *r = _mm256_add_epi16(*r, v); break;
    case 7:
      *b = _mm256_add_epi16(*b, v), *g = _mm256_add_epi16(*g, v), *r = _mm256_add_epi16(*r, v);
      break;
    default:
      if (components & 1) *b = _mm256_add_epi16(*b, v);
      if (components & 2) *g = _mm256_add_epi16(*g, v);
      if (components & 4) *r = _mm256_add_epi16(*r, v);
  }
}

// Pixels b g r 0 of 16-bit sums, clamped at 255 by the pack, to 16 pixels at px.
RAMP_TARGET inline void StorePixels(BYTE* px, __m256i b, __m256i g, __m256i r) {
  // Per 128-bit lane: bytes b g (r 0), interleaved to b r / g 0, then to b g r 0.
  const __m256i bg = _mm256_packus_epi16(b, g), rz = _mm256_packus_epi16(r, _mm256_setzero_si256());
  const __m256i br = _mm256_unpacklo_epi8(bg, rz), gz = _mm256_unpackhi_epi8(bg, rz);
  const __m256i lo = _mm256_unpacklo_epi8(br, gz), hi = _mm256_unpackhi_epi8(br, gz);
  // lo: pixels 0-3 and 8-11, hi: 4-7 and 12-15.
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(px), _mm256_permute2x128_si256(lo, hi, 0x20));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(px + 32), _mm256_permute2x128_si256(lo, hi, 0x31));
}

// 32 pixels a step (two halves of 16 in 16-bit lanes): every slot's terms
// added into 16-bit sums per component, which the pack to bytes clamps at
// 255. As the terms are not negative, that is what the slot-by-slot
// saturating adds give. The last 16 pixels of a row take one half.
template <bool Mirrored>
RAMP_TARGET int RampMixRows(BYTE* t, const void* const* rows, const ColorRamp* const* ramps, int slots, int n) {
  const __m256i zero = _mm256_setzero_si256();
  int k = 0;
  for (; k + 32 <= n; k += 32) {
    // Mirrored, the first half's 16 sources end at n - k, the second's at n - k - 16.
    const size_t at0 = static_cast<size_t>(Mirrored ? n - 16 - k : k);
    const size_t at1 = static_cast<size_t>(Mirrored ? n - 32 - k : k + 16);
    __m256i b0 = zero, g0 = zero, r0 = zero, b1 = zero, g1 = zero, r1 = zero;
    for (int s = 0; s < slots; ++s) {
      const ColorRamp& ramp = *ramps[s];
      const __m256i x0 = Samples<Mirrored>(rows[s], ramp, at0), x1 = Samples<Mirrored>(rows[s], ramp, at1);
      for (int i = 0; i < ramp.terms; ++i) {
        const unsigned c = ramp.components[i];
        if (ramp.multiplier[i][0]) {
          const __m256i m = _mm256_load_si256(reinterpret_cast<const __m256i*>(ramp.multiplier[i]));
          AddTerm(&b0, &g0, &r0, c, _mm256_mulhi_epu16(x0, m));
          AddTerm(&b1, &g1, &r1, c, _mm256_mulhi_epu16(x1, m));
        } else {
          AddTerm(&b0, &g0, &r0, c, x0);
          AddTerm(&b1, &g1, &r1, c, x1);
        }
      }
    }
    BYTE* px = t + static_cast<size_t>(k) * 4;
    StorePixels(px, b0, g0, r0);
    StorePixels(px + 64, b1, g1, r1);
  }
  if (k + 16 <= n) {
    const size_t at = static_cast<size_t>(Mirrored ? n - 16 - k : k);
    __m256i b = zero, g = zero, r = zero;
    for (int s = 0; s < slots; ++s) {
      const ColorRamp& ramp = *ramps[s];
      const __m256i x = Samples<Mirrored>(rows[s], ramp, at);
      for (int i = 0; i < ramp.terms; ++i) {
        const __m256i m = _mm256_load_si256(reinterpret_cast<const __m256i*>(ramp.multiplier[i]));
        AddTerm(&b, &g, &r, ramp.components[i], ramp.multiplier[i][0] ? _mm256_mulhi_epu16(x, m) : x);
      }
    }
    StorePixels(t + static_cast<size_t>(k) * 4, b, g, r);
    k += 16;
  }
  return k;
}
#endif

}  // namespace

bool RecognizeColorRamp(const DWORD* table, bool words, ColorRamp* ramp) {
  const auto component = [&](unsigned x, int c) { return (table[x] >> (8 * c)) & 0xFF; };
  unsigned k[3];
  for (int c = 0; c < 3; ++c)
    k[c] = words ? WordMultiplier(component(4080, c), component(4095, c)) : ByteMultiplier(component(255, c));
  const unsigned count = words ? 4096 : 256;
  unsigned bad;
#if defined(COLOR_RAMP_AVX2)
  if (Avx2Available())
    bad = WideMismatch(table, count, k[0], k[1], k[2]);
  else
#endif
    bad = Mismatch(table, count, k[0], k[1], k[2]);
  if (bad) return false;
  std::memset(ramp, 0, sizeof(*ramp));
  ramp->words = words;
  for (int c = 0; c < 3; ++c) {
    if (!k[c]) continue;
    int i = 0;
    while (i < ramp->terms && (ramp->multiplier[i][0] ? ramp->multiplier[i][0] : 65536u) != k[c]) ++i;
    if (i == ramp->terms) {
      ++ramp->terms;
      for (WORD& m : ramp->multiplier[i]) m = static_cast<WORD>(k[c] & 0xFFFF);
    }
    ramp->components[i] = static_cast<BYTE>(ramp->components[i] | 1 << c);
  }
  return true;
}

bool CanMixColorRamps() {
#if defined(COLOR_RAMP_AVX2)
  return UseAcceleratedKernels() && Avx2Available();
#else
  return false;
#endif
}

int MixColorRamps32(BYTE* target, const void* const* rows, const ColorRamp* const* ramps, int slots, int n,
                    bool mirrored) {
#if defined(COLOR_RAMP_AVX2)
  if (slots < 1 || slots > kMaxRampSlots || !CanMixColorRamps()) return 0;
  return mirrored ? RampMixRows<true>(target, rows, ramps, slots, n) : RampMixRows<false>(target, rows, ramps, slots, n);
#else
  (void)target, (void)rows, (void)ramps, (void)slots, (void)n, (void)mirrored;
  return 0;
#endif
}
