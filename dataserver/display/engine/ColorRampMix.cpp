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

// The 32 samples of a step in two registers of 16-bit lanes, in the order
// the in-lane unpack of 32 bytes gives: lo holds pixels 0-7 and 16-23, hi
// 8-15 and 24-31; mirrored, the two halves of each register are swapped
// (StorePixels undoes both). at is the first of the 32 source positions.
template <bool Mirrored>
RAMP_TARGET __attribute__((always_inline)) inline void Samples(const void* row, bool words, size_t at, __m256i* lo,
                                                               __m256i* hi) {
  if (words) {
    const WORD* w = static_cast<const WORD*>(row) + at;
    __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w));
    __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w + 16));
    const __m256i low12 = _mm256_set1_epi16(0x0FFF);
    a = _mm256_and_si256(a, low12), b = _mm256_and_si256(b, low12);
    if constexpr (Mirrored) {
      // Pixel j takes source at + 31 - j: the words reversed in each lane.
      const __m256i reverse = _mm256_setr_epi8(14, 15, 12, 13, 10, 11, 8, 9, 6, 7, 4, 5, 2, 3, 0, 1, 14, 15, 12, 13,
                                               10, 11, 8, 9, 6, 7, 4, 5, 2, 3, 0, 1);
      a = _mm256_shuffle_epi8(a, reverse), b = _mm256_shuffle_epi8(b, reverse);
      *lo = _mm256_permute2x128_si256(a, b, 0x31);
      *hi = _mm256_permute2x128_si256(a, b, 0x20);
    } else {
      *lo = _mm256_permute2x128_si256(a, b, 0x20);
      *hi = _mm256_permute2x128_si256(a, b, 0x31);
    }
    return;
  }
  __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(static_cast<const BYTE*>(row) + at));
  if constexpr (Mirrored)
    v = _mm256_shuffle_epi8(v, _mm256_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12,
                                                11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0));
  const __m256i zero = _mm256_setzero_si256();
  *lo = _mm256_unpacklo_epi8(v, zero);
  *hi = _mm256_unpackhi_epi8(v, zero);
}

// The 16-bit sums of 32 pixels per component, lo and hi as Samples orders them.
struct Sums {
  __m256i b[2], g[2], r[2];
};

template <unsigned Components>
RAMP_TARGET __attribute__((always_inline)) inline void Feed(Sums* s, __m256i lo, __m256i hi) {
  if constexpr ((Components & 1) != 0) s->b[0] = _mm256_add_epi16(s->b[0], lo), s->b[1] = _mm256_add_epi16(s->b[1], hi);
  if constexpr ((Components & 2) != 0) s->g[0] = _mm256_add_epi16(s->g[0], lo), s->g[1] = _mm256_add_epi16(s->g[1], hi);
  if constexpr ((Components & 4) != 0) s->r[0] = _mm256_add_epi16(s->r[0], lo), s->r[1] = _mm256_add_epi16(s->r[1], hi);
}

RAMP_TARGET __attribute__((always_inline)) inline void FeedAny(Sums* s, unsigned components, __m256i lo, __m256i hi) {
  if (components & 1) Feed<1>(s, lo, hi);
  if (components & 2) Feed<2>(s, lo, hi);
  if (components & 4) Feed<4>(s, lo, hi);
}

// Pixels b g r 0 of the sums, clamped at 255 by the pack, to the 32 pixels at px.
template <bool Mirrored>
RAMP_TARGET __attribute__((always_inline)) inline void StorePixels(BYTE* px, const Sums& s) {
  const __m256i zero = _mm256_setzero_si256();
  // Bytes of pixels 0-15 | 16-31 (mirrored 16-31 | 0-15).
  const __m256i b = _mm256_packus_epi16(s.b[0], s.b[1]), g = _mm256_packus_epi16(s.g[0], s.g[1]);
  const __m256i r = _mm256_packus_epi16(s.r[0], s.r[1]);
  const __m256i bgLo = _mm256_unpacklo_epi8(b, g), bgHi = _mm256_unpackhi_epi8(b, g);
  const __m256i rzLo = _mm256_unpacklo_epi8(r, zero), rzHi = _mm256_unpackhi_epi8(r, zero);
  // Pixels 0-3 | 16-19, 4-7 | 20-23, 8-11 | 24-27, 12-15 | 28-31.
  const __m256i p0 = _mm256_unpacklo_epi16(bgLo, rzLo), p1 = _mm256_unpackhi_epi16(bgLo, rzLo);
  const __m256i p2 = _mm256_unpacklo_epi16(bgHi, rzHi), p3 = _mm256_unpackhi_epi16(bgHi, rzHi);
  constexpr int first = Mirrored ? 0x31 : 0x20, second = Mirrored ? 0x20 : 0x31;
  auto* out = reinterpret_cast<__m256i*>(px);
  _mm256_storeu_si256(out, _mm256_permute2x128_si256(p0, p1, first));
  _mm256_storeu_si256(out + 1, _mm256_permute2x128_si256(p2, p3, first));
  _mm256_storeu_si256(out + 2, _mm256_permute2x128_si256(p0, p1, second));
  _mm256_storeu_si256(out + 3, _mm256_permute2x128_si256(p2, p3, second));
}

// 32 pixels a step: every slot's terms added into 16-bit sums per
// component, which the pack to bytes clamps at 255. As the terms are not
// negative, that is what the slot-by-slot saturating adds give. The common
// shapes of a ramp (one term: the sample itself or one multiplier, feeding
// one or more components) have code of their own.
template <bool Mirrored>
RAMP_TARGET int RampMixRows(BYTE* t, const void* const* rows, const ColorRamp* const* ramps, int slots, int n) {
  const __m256i zero = _mm256_setzero_si256();
  int k = 0;
  for (; k + 32 <= n; k += 32) {
    const size_t at = static_cast<size_t>(Mirrored ? n - 32 - k : k);
    Sums sums{{zero, zero}, {zero, zero}, {zero, zero}};
    for (int s = 0; s < slots; ++s) {
      const ColorRamp& ramp = *ramps[s];
      __m256i lo, hi;
      Samples<Mirrored>(rows[s], ramp.words != 0, at, &lo, &hi);
      const __m256i m = _mm256_load_si256(reinterpret_cast<const __m256i*>(ramp.multiplier[0]));
      switch (ramp.shape) {
        case 0: break;
        case 1: Feed<1>(&sums, lo, hi); break;
        case 2: Feed<2>(&sums, lo, hi); break;
        case 3: Feed<3>(&sums, lo, hi); break;
        case 4: Feed<4>(&sums, lo, hi); break;
        case 5: Feed<5>(&sums, lo, hi); break;
        case 6: Feed<6>(&sums, lo, hi); break;
        case 7: Feed<7>(&sums, lo, hi); break;
        case 8 + 1: Feed<1>(&sums, _mm256_mulhi_epu16(lo, m), _mm256_mulhi_epu16(hi, m)); break;
        case 8 + 2: Feed<2>(&sums, _mm256_mulhi_epu16(lo, m), _mm256_mulhi_epu16(hi, m)); break;
        case 8 + 3: Feed<3>(&sums, _mm256_mulhi_epu16(lo, m), _mm256_mulhi_epu16(hi, m)); break;
        case 8 + 4: Feed<4>(&sums, _mm256_mulhi_epu16(lo, m), _mm256_mulhi_epu16(hi, m)); break;
        case 8 + 5: Feed<5>(&sums, _mm256_mulhi_epu16(lo, m), _mm256_mulhi_epu16(hi, m)); break;
        case 8 + 6: Feed<6>(&sums, _mm256_mulhi_epu16(lo, m), _mm256_mulhi_epu16(hi, m)); break;
        case 8 + 7: Feed<7>(&sums, _mm256_mulhi_epu16(lo, m), _mm256_mulhi_epu16(hi, m)); break;
        default:
          for (int i = 0; i < ramp.terms; ++i) {
            const unsigned c = ramp.components[i];
            if (ramp.multiplier[i][0]) {
              const __m256i mi = _mm256_load_si256(reinterpret_cast<const __m256i*>(ramp.multiplier[i]));
              FeedAny(&sums, c, _mm256_mulhi_epu16(lo, mi), _mm256_mulhi_epu16(hi, mi));
            } else {
              FeedAny(&sums, c, lo, hi);
            }
          }
      }
    }
    StorePixels<Mirrored>(t + static_cast<size_t>(k) * 4, sums);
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
  // One term: its components, plus 8 for a multiplier; several: 16.
  if (ramp->terms == 1) ramp->shape = static_cast<BYTE>(ramp->components[0] | (ramp->multiplier[0][0] ? 8 : 0));
  if (ramp->terms > 1) ramp->shape = 16;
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
