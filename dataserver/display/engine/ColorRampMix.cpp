#include "dataserver/display/engine/ColorRampMix.h"

#include <cstring>

#include "dataserver/display/engine/ColorMixKernels.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define COLOR_RAMP_AVX2 1
#define RAMP_TARGET __attribute__((target("avx2")))
#endif

namespace {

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

// The sums are kept as bytes, added with saturation: the terms are not
// negative, so that is min(255, sum), what the slot-by-slot saturating adds
// of the plain loops give. A step is 64 pixels, two registers of 32 bytes
// per component; mirrored, the two 16-pixel halves of each register are
// swapped, which the in-lane byte reversal leaves and StorePixels undoes.
struct Sums {
  __m256i b[2], g[2], r[2];
};

template <unsigned Components>
RAMP_TARGET __attribute__((always_inline)) inline void Feed(Sums* s, __m256i v0, __m256i v1) {
  if constexpr ((Components & 1) != 0) s->b[0] = _mm256_adds_epu8(s->b[0], v0), s->b[1] = _mm256_adds_epu8(s->b[1], v1);
  if constexpr ((Components & 2) != 0) s->g[0] = _mm256_adds_epu8(s->g[0], v0), s->g[1] = _mm256_adds_epu8(s->g[1], v1);
  if constexpr ((Components & 4) != 0) s->r[0] = _mm256_adds_epu8(s->r[0], v0), s->r[1] = _mm256_adds_epu8(s->r[1], v1);
}

RAMP_TARGET __attribute__((always_inline)) inline void FeedAny(Sums* s, unsigned components, __m256i v0, __m256i v1) {
  if (components & 1) Feed<1>(s, v0, v1);
  if (components & 2) Feed<2>(s, v0, v1);
  if (components & 4) Feed<4>(s, v0, v1);
}

RAMP_TARGET __attribute__((always_inline)) inline __m256i ReverseInLanes() {
  return _mm256_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5,
                          4, 3, 2, 1, 0);
}

// The 64 samples of bytes from source position at (the first of them) in
// the order of the sums.
template <bool Mirrored>
RAMP_TARGET __attribute__((always_inline)) inline void ByteSamples(const BYTE* row, size_t at, __m256i* v0,
                                                                   __m256i* v1) {
  const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + at));
  const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + at + 32));
  if constexpr (Mirrored) {
    // Pixel j takes source at + 63 - j.
    *v0 = _mm256_shuffle_epi8(b, ReverseInLanes()), *v1 = _mm256_shuffle_epi8(a, ReverseInLanes());
  } else {
    *v0 = a, *v1 = b;
  }
}

// The high words of sample x multiplier for 32 bytes, as bytes in their order.
RAMP_TARGET __attribute__((always_inline)) inline __m256i ScaleBytes(__m256i v, __m256i m) {
  const __m256i zero = _mm256_setzero_si256();
  return _mm256_packus_epi16(_mm256_mulhi_epu16(_mm256_unpacklo_epi8(v, zero), m),
                             _mm256_mulhi_epu16(_mm256_unpackhi_epi8(v, zero), m));
}

// The same for 32 words at w (their low 12 bits), in natural order or
// reversed (mirrored, halves swapped as the sums hold them). The pack
// interleaves the lanes, words 0-7, 16-23 | 8-15, 24-31: when every slot
// is of words the sums keep that order (Interleaved) and StorePixels
// takes it into account, else it is put right here.
template <bool Mirrored, bool Interleaved>
RAMP_TARGET __attribute__((always_inline)) inline __m256i ScaleWords(const WORD* w, __m256i m) {
  const __m256i low12 = _mm256_set1_epi16(0x0FFF);
  const __m256i a = _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(w)), low12);
  const __m256i b = _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(w + 16)), low12);
  __m256i v = _mm256_packus_epi16(_mm256_mulhi_epu16(a, m), _mm256_mulhi_epu16(b, m));
  if constexpr (!Interleaved) v = _mm256_permute4x64_epi64(v, 0xD8);
  if constexpr (Mirrored) return _mm256_shuffle_epi8(v, ReverseInLanes());
  return v;
}

// Nothing more to add to the ramps' sums.
struct NoTerms {
  static constexpr bool kAdds = false;
  __m128i operator()(int) const { return __m128i{}; }
};

// The two 16-byte lanes of the I-th pixel register of StoreHalf to their 4-pixel
// groups in the 32 pixels at out, pixels first .. first + 31 of the step.
// The high lane goes out by an extracting store, which takes no shuffle
// port, so the lane order is fixed here rather than by cross-lane permutes.
// Mirrored, the lanes hold each other's groups. Terms gives the bytes to
// add, with saturation, to the group at a pixel of the step.
template <bool Mirrored, bool Interleaved, int I, class Terms>
RAMP_TARGET __attribute__((always_inline)) inline void StoreGroups(BYTE* out, __m256i v, int first,
                                                                   const Terms& terms) {
  constexpr int natural = Interleaved ? (I & 1) * 16 + (I >> 1) * 64 : I * 16;
  constexpr int other = natural + (Interleaved ? 32 : 64);
  constexpr int lo = Mirrored ? other : natural, hi = Mirrored ? natural : other;
  if constexpr (Terms::kAdds)
    v = _mm256_adds_epu8(v, _mm256_set_m128i(terms(first + hi / 4), terms(first + lo / 4)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + lo), _mm256_castsi256_si128(v));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + hi), _mm256_extracti128_si256(v, 1));
}

// Pixels b g r 0 of one half of the sums to the 32 pixels at px.
template <bool Mirrored, bool Interleaved, class Terms>
RAMP_TARGET __attribute__((always_inline)) inline void StoreHalf(BYTE* px, __m256i b, __m256i g, __m256i r, int first,
                                                                 const Terms& terms) {
  const __m256i zero = _mm256_setzero_si256();
  // Bytes of pixels 0-15 | 16-31 of the half, or interleaved 0-7, 16-23 |
  // 8-15, 24-31 (mirrored the two halves swapped).
  const __m256i bgLo = _mm256_unpacklo_epi8(b, g), bgHi = _mm256_unpackhi_epi8(b, g);
  const __m256i rzLo = _mm256_unpacklo_epi8(r, zero), rzHi = _mm256_unpackhi_epi8(r, zero);
  // Pixels 0-3 | 16-19, 4-7 | 20-23, 8-11 | 24-27, 12-15 | 28-31; or
  // interleaved 0-3 | 8-11, 4-7 | 12-15, 16-19 | 24-27, 20-23 | 28-31.
  StoreGroups<Mirrored, Interleaved, 0>(px, _mm256_unpacklo_epi16(bgLo, rzLo), first, terms);
  StoreGroups<Mirrored, Interleaved, 1>(px, _mm256_unpackhi_epi16(bgLo, rzLo), first, terms);
  StoreGroups<Mirrored, Interleaved, 2>(px, _mm256_unpacklo_epi16(bgHi, rzHi), first, terms);
  StoreGroups<Mirrored, Interleaved, 3>(px, _mm256_unpackhi_epi16(bgHi, rzHi), first, terms);
}

// Pixels b g r 0 of the sums to the 64 pixels at px.
template <bool Mirrored, bool Interleaved, class Terms = NoTerms>
RAMP_TARGET __attribute__((always_inline)) inline void StorePixels(BYTE* px, const Sums& s,
                                                                   const Terms& terms = Terms()) {
  StoreHalf<Mirrored, Interleaved>(px, s.b[0], s.g[0], s.r[0], 0, terms);
  StoreHalf<Mirrored, Interleaved>(px + 128, s.b[1], s.g[1], s.r[1], 32, terms);
}

// Shapes of the dispatch: a ramp's shape, plus 32 for words.
constexpr unsigned kWordShapes = 32;

// The sums of the 64 sources from position at, each slot by the code of its
// shape. Interleaved: every slot is of words.
template <bool Mirrored, bool Interleaved>
RAMP_TARGET __attribute__((always_inline)) inline Sums RampSums(const void* const* rows, const ColorRamp* const* ramps,
                                                                int slots, size_t at) {
  const __m256i zero = _mm256_setzero_si256();
  Sums sums{{zero, zero}, {zero, zero}, {zero, zero}};
  for (int s = 0; s < slots; ++s) {
    const ColorRamp& ramp = *ramps[s];
    const BYTE* bytes = static_cast<const BYTE*>(rows[s]);
    const WORD* words = static_cast<const WORD*>(rows[s]);  // offset by at only for words
    const __m256i m = _mm256_load_si256(reinterpret_cast<const __m256i*>(ramp.multiplier[0]));
    __m256i v0, v1;
    switch (ramp.shape | (ramp.words ? kWordShapes : 0)) {
#define RAMP_BYTES_ITSELF(c) \
  case c:                    \
    ByteSamples<Mirrored>(bytes, at, &v0, &v1); \
    Feed<c>(&sums, v0, v1);  \
    break;
#define RAMP_BYTES_SCALED(c)                                                      \
  case 8 + c:                                                                     \
    ByteSamples<Mirrored>(bytes, at, &v0, &v1);                                   \
    Feed<c>(&sums, ScaleBytes(v0, m), ScaleBytes(v1, m));                         \
    break;
#define RAMP_WORDS_SCALED(c)                                                \
  case kWordShapes + 8 + c:                                                 \
    Feed<c>(&sums, ScaleWords<Mirrored, Interleaved>(words + at + (Mirrored ? 32 : 0), m), \
            ScaleWords<Mirrored, Interleaved>(words + at + (Mirrored ? 0 : 32), m));       \
    break;
      RAMP_BYTES_ITSELF(1) RAMP_BYTES_ITSELF(2) RAMP_BYTES_ITSELF(3) RAMP_BYTES_ITSELF(4)
      RAMP_BYTES_ITSELF(5) RAMP_BYTES_ITSELF(6) RAMP_BYTES_ITSELF(7)
      RAMP_BYTES_SCALED(1) RAMP_BYTES_SCALED(2) RAMP_BYTES_SCALED(3) RAMP_BYTES_SCALED(4)
      RAMP_BYTES_SCALED(5) RAMP_BYTES_SCALED(6) RAMP_BYTES_SCALED(7)
      RAMP_WORDS_SCALED(1) RAMP_WORDS_SCALED(2) RAMP_WORDS_SCALED(3) RAMP_WORDS_SCALED(4)
      RAMP_WORDS_SCALED(5) RAMP_WORDS_SCALED(6) RAMP_WORDS_SCALED(7)
#undef RAMP_BYTES_ITSELF
#undef RAMP_BYTES_SCALED
#undef RAMP_WORDS_SCALED
      case 0:
      case kWordShapes:
        break;
      default:
        // Several terms (words never take the sample itself: their multipliers are at most 4096).
        if (!ramp.words) ByteSamples<Mirrored>(bytes, at, &v0, &v1);
        for (int i = 0; i < ramp.terms; ++i) {
          const __m256i mi = _mm256_load_si256(reinterpret_cast<const __m256i*>(ramp.multiplier[i]));
          if (ramp.words)
            FeedAny(&sums, ramp.components[i],
                    ScaleWords<Mirrored, Interleaved>(words + at + (Mirrored ? 32 : 0), mi),
                    ScaleWords<Mirrored, Interleaved>(words + at + (Mirrored ? 0 : 32), mi));
          else if (ramp.multiplier[i][0])
            FeedAny(&sums, ramp.components[i], ScaleBytes(v0, mi), ScaleBytes(v1, mi));
          else
            FeedAny(&sums, ramp.components[i], v0, v1);
        }
    }
  }
  return sums;
}

// 64 pixels a step. Sources are read forwards; mirrored, target pixels
// n - 64 - k .. n - 1 - k take sources k .. k + 63.
template <bool Mirrored, bool Interleaved>
RAMP_TARGET int RampMixRows(BYTE* t, const void* const* rows, const ColorRamp* const* ramps, int slots, int n) {
  int k = 0;
  for (; k + 64 <= n; k += 64)
    StorePixels<Mirrored, Interleaved>(t + static_cast<size_t>(Mirrored ? n - 64 - k : k) * 4,
                                       RampSums<Mirrored, Interleaved>(rows, ramps, slots, static_cast<size_t>(k)));
  return k;
}

// The spread entries e[i0] and e[i1] in the two halves of a vector, each
// loaded straight into it.
RAMP_TARGET __attribute__((always_inline)) inline __m128i EntryPair(const unsigned long long* e, unsigned i0,
                                                                     unsigned i1) {
  const __m128i lo = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(e + i0));
  return _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(lo), reinterpret_cast<const double*>(e + i1)));
}

// The entries of 8-bit slots of any table (split by SplitColorTable8) for
// the group of four pixels at pixel q of the step from source k: spread
// entries summed in 16-bit lanes, up to 128 slots below the pack's signed
// limit, then packed to bytes with saturation. As all terms are not
// negative, adding those bytes to the ramps' with saturation gives
// min(255, sum of all), what the slot-by-slot adds give. Slots: their
// number, held in registers, or 0 for any number.
template <int Slots, bool Mirrored>
struct TableTerms {
  static constexpr bool kAdds = true;
  static constexpr int kHeld = Slots > 0 ? Slots : 1;
  const BYTE* row[kHeld];
  const unsigned long long* entries[kHeld];
  const BYTE* const* rows;
  const ColorBytePlanes* const* tables;
  int slots;
  size_t k;

  RAMP_TARGET __attribute__((always_inline)) inline __m128i operator()(int q) const {
    // Pixel q + j takes source k + q + j, mirrored k + 63 - q - j = (k + 60 - q) + (3 - j).
    const size_t at = Mirrored ? k + 60 - static_cast<size_t>(q) : k + static_cast<size_t>(q);
    if constexpr (Slots > 0) {
      // The four samples of a slot read at once and shifted apart: the
      // loads of the entries keep the load ports busy enough. Pixels 0 and
      // 1 are summed in one vector, 2 and 3 in the other.
      __m128i sum01 = _mm_setzero_si128(), sum23 = _mm_setzero_si128();
#pragma GCC unroll 4
      for (int s = 0; s < Slots; ++s) {
        unsigned w;
        std::memcpy(&w, row[s] + at, 4);
        if constexpr (Mirrored) w = __builtin_bswap32(w);
        sum01 = _mm_add_epi16(sum01, EntryPair(entries[s], w & 0xFF, (w >> 8) & 0xFF));
        sum23 = _mm_add_epi16(sum23, EntryPair(entries[s], (w >> 16) & 0xFF, w >> 24));
      }
      return _mm_packus_epi16(sum01, sum23);
    } else {
      unsigned long long sum[4] = {};
      for (int j = 0; j < 4; ++j) {
        const size_t p = at + static_cast<size_t>(Mirrored ? 3 - j : j);
        for (int s = 0; s < slots; ++s) sum[j] += tables[s]->spread[rows[s][p]];
      }
      const __m128i lo = _mm_insert_epi64(_mm_cvtsi64_si128(static_cast<long long>(sum[0])),
                                          static_cast<long long>(sum[1]), 1);
      const __m128i hi = _mm_insert_epi64(_mm_cvtsi64_si128(static_cast<long long>(sum[2])),
                                          static_cast<long long>(sum[3]), 1);
      return _mm_packus_epi16(lo, hi);
    }
  }
};

// The sums are kept in general registers; the vectoriser would move them
// through vector inserts per entry.
#if defined(__clang__)
#define RAMP_SCALAR_SUMS
#else
#define RAMP_SCALAR_SUMS __attribute__((optimize("no-tree-slp-vectorize", "no-tree-vectorize")))
#endif

template <int Slots, bool Mirrored, bool Interleaved>
RAMP_TARGET RAMP_SCALAR_SUMS int RampTableMixRows(BYTE* t, const void* const* rows, const ColorRamp* const* ramps,
                                                  int slots, const BYTE* const* tableRows,
                                                  const ColorBytePlanes* const* tables, int tableSlots, int n) {
  TableTerms<Slots, Mirrored> terms;
  for (int s = 0; s < terms.kHeld; ++s) terms.row[s] = tableRows[s], terms.entries[s] = tables[s]->spread;
  terms.rows = tableRows;
  terms.tables = tables;
  terms.slots = tableSlots;
  int k = 0;
  for (; k + 64 <= n; k += 64) {
    terms.k = static_cast<size_t>(k);
    StorePixels<Mirrored, Interleaved>(t + static_cast<size_t>(Mirrored ? n - 64 - k : k) * 4,
                                       RampSums<Mirrored, Interleaved>(rows, ramps, slots, static_cast<size_t>(k)),
                                       terms);
  }
  return k;
}

template <bool Mirrored, bool Interleaved>
int RampTableMix(BYTE* t, const void* const* rows, const ColorRamp* const* ramps, int slots,
                 const BYTE* const* tableRows, const ColorBytePlanes* const* tables, int tableSlots, int n) {
  switch (tableSlots) {
    case 1: return RampTableMixRows<1, Mirrored, Interleaved>(t, rows, ramps, slots, tableRows, tables, 1, n);
    case 2: return RampTableMixRows<2, Mirrored, Interleaved>(t, rows, ramps, slots, tableRows, tables, 2, n);
    case 3: return RampTableMixRows<3, Mirrored, Interleaved>(t, rows, ramps, slots, tableRows, tables, 3, n);
    case 4: return RampTableMixRows<4, Mirrored, Interleaved>(t, rows, ramps, slots, tableRows, tables, 4, n);
    default:
      return RampTableMixRows<0, Mirrored, Interleaved>(t, rows, ramps, slots, tableRows, tables, tableSlots, n);
  }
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
  if (slots < 1 || !CanMixColorRamps()) return 0;
  bool words = true;
  for (int s = 0; s < slots; ++s) words = words && ramps[s]->words;
  if (words)
    return mirrored ? RampMixRows<true, true>(target, rows, ramps, slots, n)
                    : RampMixRows<false, true>(target, rows, ramps, slots, n);
  return mirrored ? RampMixRows<true, false>(target, rows, ramps, slots, n)
                  : RampMixRows<false, false>(target, rows, ramps, slots, n);
#else
  (void)target, (void)rows, (void)ramps, (void)slots, (void)n, (void)mirrored;
  return 0;
#endif
}

int MixColorRampsAndTables32(BYTE* target, const void* const* rows, const ColorRamp* const* ramps, int slots,
                             const BYTE* const* tableRows, const ColorBytePlanes* const* tables, int tableSlots, int n,
                             bool mirrored) {
#if defined(COLOR_RAMP_AVX2)
  if (slots < 1 || tableSlots < 1 || tableSlots > kMaxTableSlots || !CanMixColorRamps()) return 0;
  bool words = true;
  for (int s = 0; s < slots; ++s) words = words && ramps[s]->words;
  if (words)
    return mirrored ? RampTableMix<true, true>(target, rows, ramps, slots, tableRows, tables, tableSlots, n)
                    : RampTableMix<false, true>(target, rows, ramps, slots, tableRows, tables, tableSlots, n);
  return mirrored ? RampTableMix<true, false>(target, rows, ramps, slots, tableRows, tables, tableSlots, n)
                  : RampTableMix<false, false>(target, rows, ramps, slots, tableRows, tables, tableSlots, n);
#else
  (void)target, (void)rows, (void)ramps, (void)slots, (void)tableRows, (void)tables, (void)tableSlots, (void)n,
      (void)mirrored;
  return 0;
#endif
}
