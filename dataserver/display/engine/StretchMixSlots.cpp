/*
 * Paints a row of blue, green, red pixels by adding up, for each slot, the table entry its
 * interpolated sample selects. The Mix functions at the end choose a source of table indices and
 * return how many elements they painted, counted from element 0; the caller has to paint the rest,
 * which is the whole row when they return 0. If all slots carry a ramp, found beforehand by
 * FindStretchMixRamp, entries are computed by multiplication sixteen at a time. Otherwise an
 * eight-element loop looks entries up, except in the near and far variants, which have no such
 * fallback.
 */
#include <cstring>

#include "dataserver/display/engine/ColorMixKernels.h"
#include "dataserver/display/engine/StretchKernels.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include "dataserver/display/engine/StretchMixIndices.h"
// Defined for x86-64 with GNU-style target attributes and builtins. Elsewhere the Mix functions
// compile to a plain return of 0 and the ramp search uses its scalar loop.
#define STRETCH_MIX_WIDE 1
#endif

#if defined(STRETCH_MIX_WIDE)
namespace {

using namespace stretchmix;

bool StretchMixWideAvailable() {
  // The processor is asked once, at the first call, and the answer kept.
  static const bool available = __builtin_cpu_supports("avx2");
  return available;
}

// The entries of four indices, two to a 128-bit half (cheaper than a gather
// on many processors).
STRETCH_MIX_TARGET inline __m256i StretchMixEntries(const WORD* table, const unsigned* index) {
  // An entry is four words, eight bytes, so it can be moved as one double; no arithmetic touches
  // it and its bits stay as they are. Index 10 reads words 40 to 43.
  const auto at = [&](int j) { return reinterpret_cast<const double*>(table + 4 * static_cast<size_t>(index[j])); };
  const __m128d lo = _mm_loadh_pd(_mm_load_sd(at(0)), at(1));
  const __m128d hi = _mm_loadh_pd(_mm_load_sd(at(2)), at(3));
  return _mm256_set_m128i(_mm_castpd_si128(hi), _mm_castpd_si128(lo));
}

// Paints elements from start in steps of eight and returns the first one not painted, leaving up
// to seven to the caller. A planned source looks up its group as i / 8, so start has to be a
// multiple of eight unless nothing is left to do.
template <int P, bool Mirrored, class Indices>
STRETCH_MIX_TARGET int StretchMixWide(BYTE* px, const StretchMixSlot* slots, int count, int n,
                                      typename Indices::Source source, int start) {
  Indices indices(source);
  // Sums are cut to 4095 before the shift by 4, so a channel ends at 255 at most instead of
  // spilling into the next byte.
  const __m256i limit = _mm256_set1_epi16(4095);
  // packus leaves the pixels as 0 1 4 5 2 3 6 7.
  const __m256i order =
      Mirrored ? _mm256_setr_epi32(7, 6, 3, 2, 5, 4, 1, 0) : _mm256_setr_epi32(0, 1, 4, 5, 2, 3, 6, 7);
  const __m256i fourth = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i pack3 = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, 0, 1, 2, 4, 5, 6, 8, 9,
                                         10, 12, 13, 14, -1, -1, -1, -1);
  // Ramps: indices 0 1 4 5 | 2 3 6 7, then the first or second pair of a lane each word four times.
  const __m256i split = _mm256_setr_epi32(0, 1, 4, 5, 2, 3, 6, 7);
  // Copies the low word of a 32-bit index over the four words of its pixel, so one multiplication
  // yields the whole entry.
  const __m256i firstPair =
      _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5, 0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5);
  const __m256i secondPair = _mm256_add_epi8(firstPair, _mm256_set1_epi8(8));
  int i = start;
  for (; i + 8 <= n; i += 8) {
    indices.Begin(i);
    // Entries of four pixels (blue, green, red, unused words) a register.
    __m256i lo = _mm256_setzero_si256(), hi = _mm256_setzero_si256();
    // Slots add into the same two registers. The additions saturate, so 40000 + 30000 stays at
    // 65535 and paints 255 rather than wrapping to a dark value.
    for (int s = 0; s < count; ++s) {
      const __m256i index = indices(slots[s], i);
      // A ramp entry is index * high + (index * low >> 16), computed here in place of the table
      // read.
      if (const StretchMixRamp* ramp = slots[s].ramp) {
        // Each index to the four words of its pixel, in the layout of the looked-up entries.
        const __m256i spread = _mm256_permutevar8x32_epi32(index, split);
        const __m256i high = _mm256_broadcastq_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(ramp->high)));
        const __m256i low = _mm256_broadcastq_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(ramp->low)));
        const __m256i a = _mm256_shuffle_epi8(spread, firstPair), b = _mm256_shuffle_epi8(spread, secondPair);
        lo = _mm256_adds_epu16(lo, _mm256_add_epi16(_mm256_mullo_epi16(a, high), _mm256_mulhi_epu16(a, low)));
        hi = _mm256_adds_epu16(hi, _mm256_add_epi16(_mm256_mullo_epi16(b, high), _mm256_mulhi_epu16(b, low)));
        continue;
      }
      alignas(32) unsigned at[8];
      // The indices go through memory because the table reads below take them as plain integers.
      _mm256_store_si256(reinterpret_cast<__m256i*>(at), index);
      lo = _mm256_adds_epu16(lo, StretchMixEntries(slots[s].table, at));
      hi = _mm256_adds_epu16(hi, StretchMixEntries(slots[s].table, at + 4));
    }
    // a >> 4 below 4096, else 255.
    lo = _mm256_srli_epi16(_mm256_min_epu16(lo, limit), 4);
    hi = _mm256_srli_epi16(_mm256_min_epu16(hi, limit), 4);
    const __m256i pixels = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(lo, hi), order);
    // Mirrored rows fill from the right: with n = 20, elements 0 to 7 go to pixels 12 to 19, and
    // the reversed order puts element 0 at pixel 19.
    BYTE* d = px + static_cast<size_t>(Mirrored ? n - 8 - i : i) * P;
    if constexpr (P == 4) {
      // The fourth byte of each destination pixel is read back and kept; only the three colour
      // bytes change.
      const __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d),
                          _mm256_or_si256(_mm256_andnot_si256(fourth, pixels), _mm256_and_si256(fourth, old)));
    } else {
      // Each half is squeezed to 12 bytes and stored as 8 + 4, exactly 24 bytes for eight pixels.
      // A full 16-byte store for the second half would reach past them, over pixels already
      // painted in a mirrored row or beyond the row's end.
      const __m256i packed = _mm256_shuffle_epi8(pixels, pack3);
      const __m128i first = _mm256_castsi256_si128(packed), second = _mm256_extracti128_si256(packed, 1);
      const unsigned firstTail = static_cast<unsigned>(_mm_extract_epi32(first, 2));
      const unsigned secondTail = static_cast<unsigned>(_mm_extract_epi32(second, 2));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(d), first);
      std::memcpy(d + 8, &firstTail, 4);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(d + 12), second);
      std::memcpy(d + 20, &secondTail, 4);
    }
  }
  return i;
}

// Word c of a ramp's entries for sixteen indices added to its sum; a word
// the ramp leaves 0 adds 0, which costs less than a test.
template <bool Fractions>
STRETCH_MIX_TARGET __attribute__((always_inline)) inline void AddRampWord(__m256i* sum, __m256i index, __m256i high,
                                                                          __m256i low) {
  // With index 100, high 3 and low 32768 the word is 300 + 50 = 350. Where all low parts are 0,
  // the second product is left out at compile time.
  __m256i word = _mm256_mullo_epi16(index, high);
  if (Fractions) word = _mm256_add_epi16(word, _mm256_mulhi_epu16(index, low));
  *sum = _mm256_adds_epu16(*sum, word);
}

// One step of sixteen elements from i of the ramp mix (see StretchRampMixAs).
template <int P, bool Mirrored, bool Fractions, int Sizes, class Indices>
STRETCH_MIX_TARGET __attribute__((always_inline)) inline void RampMixStep(BYTE* px, const StretchMixSlot* slots,
                                                                          int count, int n, const __m256i (*high)[3],
                                                                          const __m256i (*low)[3],
                                                                          const Indices& indices, int i) {
  const __m256i limit = _mm256_set1_epi16(4095);
  const __m256i reverse = _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0);
  const __m256i fourth = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i pack3 = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, 0, 1, 2, 4, 5, 6, 8, 9,
                                         10, 12, 13, 14, -1, -1, -1, -1);
  // The sums spelled out, so they stay in registers.
  __m256i sum0 = _mm256_setzero_si256(), sum1 = sum0, sum2 = sum0;
  // The factors in high and low are per slot and colour, prepared by StretchRampMixAs; only the
  // indices change from step to step.
  for (int s = 0; s < count; ++s) {
    // A sample size known here leaves its tests out of the index fetch.
    StretchMixSlot slot = slots[s];
    // Works on a copy, so the caller's slot is unchanged. Sizes 3 keeps the slot's own flag
    // because the sizes are mixed.
    if (Sizes != 3) slot.words = Sizes == 2;
    const __m256i index = indices(slot, i);
    AddRampWord<Fractions>(&sum0, index, high[s][0], low[s][0]);
    AddRampWord<Fractions>(&sum1, index, high[s][1], low[s][1]);
    AddRampWord<Fractions>(&sum2, index, high[s][2], low[s][2]);
  }
  // a >> 4 below 4096, else 255; then blue | green << 8 and red to the pixels' dwords.
  const __m256i blue = _mm256_srli_epi16(_mm256_min_epu16(sum0, limit), 4);
  const __m256i green = _mm256_srli_epi16(_mm256_min_epu16(sum1, limit), 4);
  const __m256i red = _mm256_srli_epi16(_mm256_min_epu16(sum2, limit), 4);
  // Blue and green share a word and red takes the next, so each 32-bit pixel has its fourth byte 0
  // before it is stored.
  const __m256i blueGreen = _mm256_or_si256(blue, _mm256_slli_epi16(green, 8));
  // Lanes: pixels 0-3 | 8-11 and 4-7 | 12-15.
  const __m256i low4 = _mm256_unpacklo_epi16(blueGreen, red), high4 = _mm256_unpackhi_epi16(blueGreen, red);
  // Unpacking works within 128-bit lanes, so the lanes are regrouped here into pixels 0 to 7 and 8
  // to 15.
  __m256i first = _mm256_permute2x128_si256(low4, high4, 0x20);
  __m256i second = _mm256_permute2x128_si256(low4, high4, 0x31);
  // Reversing each eight is not enough: the halves also change places, which puts element 15 of
  // the step leftmost.
  if (Mirrored) {
    const __m256i t = _mm256_permutevar8x32_epi32(second, reverse);
    second = _mm256_permutevar8x32_epi32(first, reverse);
    first = t;
  }
  // With n = 40 and i = 16 a mirrored step covers pixels 8 to 23, element 16 landing on pixel 23.
  BYTE* d = px + static_cast<size_t>(Mirrored ? n - 16 - i : i) * P;
  const __m256i halves[2] = {first, second};
  for (int h = 0; h < 2; ++h) {
    BYTE* e = d + h * 8 * P;
    if constexpr (P == 4) {
      const __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(e));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(e),
                          _mm256_or_si256(_mm256_andnot_si256(fourth, halves[h]), _mm256_and_si256(fourth, old)));
    } else {
      // Same 12-byte squeeze and 8 + 4 stores as in StretchMixWide, so nothing beyond the eight
      // pixels is written.
      const __m256i packed = _mm256_shuffle_epi8(halves[h], pack3);
      const __m128i lo = _mm256_castsi256_si128(packed), hi = _mm256_extracti128_si256(packed, 1);
      const unsigned loTail = static_cast<unsigned>(_mm_extract_epi32(lo, 2));
      const unsigned hiTail = static_cast<unsigned>(_mm_extract_epi32(hi, 2));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(e), lo);
      std::memcpy(e + 8, &loTail, 4);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(e + 12), hi);
      std::memcpy(e + 20, &hiTail, 4);
    }
  }
}

// Slots whose tables are all ramps, sixteen elements a step: each colour
// word's sum over the slots in a register of its own. Fractions: some ramp
// has a fraction. A rest of fewer than sixteen is done as the last sixteen,
// its first pixels painted twice with the same bytes. Returns the elements
// done: all of them, or none below 16.
// Sizes: every slot's rows bytes (1), words (2), or some of each (3).
template <int P, bool Mirrored, bool Fractions, int Sizes, class Indices>
STRETCH_MIX_TARGET int StretchRampMixAs(BYTE* px, const StretchMixSlot* slots, int count, int n,
                                        typename Indices::Source source) {
  // The factor arrays have room for eight slots; StretchRampMix turns away larger counts before
  // coming here.
  constexpr int kSlots = 8;
  __m256i high[kSlots][3], low[kSlots][3];
  for (int s = 0; s < count; ++s)
    for (int c = 0; c < 3; ++c) {
      high[s][c] = _mm256_set1_epi16(static_cast<short>(slots[s].ramp->high[c]));
      low[s][c] = _mm256_set1_epi16(static_cast<short>(slots[s].ramp->low[c]));
    }
  if (n < 16) return 0;
  Indices indices(source);
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    indices.Begin(i);
    RampMixStep<P, Mirrored, Fractions, Sizes>(px, slots, count, n, high, low, indices, i);
  }
  // For n = 37 the steps at 0 and 16 leave five elements, so the last step runs from 21 to 36.
  // Since 21 starts no group of a plan, BeginTail is needed instead of Begin. Painting 21 to 31
  // again is harmless because the colours are computed afresh, not added to the pixels.
  if (i < n) {
    indices.BeginTail(n - 16);
    RampMixStep<P, Mirrored, Fractions, Sizes>(px, slots, count, n, high, low, indices, n - 16);
  }
  return n;
}

// Checks whether the sixteen-element path applies and picks the leanest instance of it. The result
// is n or 0, never a part of the row.
template <int P, bool Mirrored, class Indices>
STRETCH_MIX_TARGET int StretchRampMix(BYTE* px, const StretchMixSlot* slots, int count, int n,
                                      typename Indices::Source source) {
  if (count > 8) return 0;
  bool fractions = false;
  int sizes = 0;
  for (int s = 0; s < count; ++s) {
    // One slot without a ramp sends the whole mix elsewhere, since this path has no table lookup.
    if (!slots[s].ramp) return 0;
    for (int c = 0; c < 3; ++c) fractions = fractions || slots[s].ramp->low[c];
    // Bit 1 stands for byte rows and bit 2 for word rows, so a byte slot beside a word slot gives
    // 3.
    sizes |= slots[s].words ? 2 : 1;
  }
  if (sizes == 1)
    return fractions ? StretchRampMixAs<P, Mirrored, true, 1, Indices>(px, slots, count, n, source)
                     : StretchRampMixAs<P, Mirrored, false, 1, Indices>(px, slots, count, n, source);
  if (sizes == 2)
    return fractions ? StretchRampMixAs<P, Mirrored, true, 2, Indices>(px, slots, count, n, source)
                     : StretchRampMixAs<P, Mirrored, false, 2, Indices>(px, slots, count, n, source);
  return fractions ? StretchRampMixAs<P, Mirrored, true, 3, Indices>(px, slots, count, n, source)
                   : StretchRampMixAs<P, Mirrored, false, 3, Indices>(px, slots, count, n, source);
}

}  // namespace
#endif

#if defined(STRETCH_MIX_WIDE)
namespace {
// Whether entries 0 .. last (last + 1 a multiple of 4) follow the ramp, four
// entries a step, the fourth words left out.
STRETCH_MIX_TARGET bool RampHoldsWide(const WORD* table, unsigned last, const StretchMixRamp& r) {
  const __m256i high = _mm256_broadcastq_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r.high)));
  const __m256i low = _mm256_broadcastq_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r.low)));
  const __m256i colour = _mm256_set1_epi64x(0x0000FFFFFFFFFFFFll);
  const __m256i step = _mm256_set1_epi16(4);
  // Each index fills the four words of its entry, so a register checks entries 0 to 3 and the step
  // of 4 moves on to 4 to 7.
  __m256i index = _mm256_setr_epi16(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3);
  __m256i differ = _mm256_setzero_si256();
  // Differences are gathered over the whole table and tested once at the end; for last = 255 that
  // is 64 steps.
  for (unsigned i = 0; i <= last; i += 4) {
    const __m256i expected = _mm256_add_epi16(_mm256_mullo_epi16(index, high), _mm256_mulhi_epu16(index, low));
    const __m256i actual = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(table + 4 * i));
    differ = _mm256_or_si256(differ, _mm256_xor_si256(expected, actual));
    index = _mm256_add_epi16(index, step);
  }
  return _mm256_testz_si256(differ, colour);
}
}  // namespace
#endif

// Tells whether a colour table is a straight ramp from zero and, if so, stores the factors that
// reproduce it exactly. The ramp is written only on success, and a null table gives false.
bool FindStretchMixRamp(const WORD* table, bool words, StretchMixRamp* ramp) {
  if (!table) return false;
  // Word samples are cut to 12 bits when indices are formed, so their tables are checked over 4096
  // entries, byte tables over 256.
  const unsigned last = words ? 4095 : 255;
  StretchMixRamp r{};
  // From the last entry: floor(i * top / last) for every i is ceil(top 2^16 / last) on a 16.16 scale.
  for (int c = 0; c < 3; ++c) {
    const unsigned long long top = table[4 * last + c];
    // Adding last - 1 rounds the quotient up. For top = 100 and last = 255 it is 25701, so high is
    // 0 and low 25701; entry 255 then gives 6553755 >> 16 = 100, where rounding down could fall
    // one short.
    const unsigned long long m = (top * 65536 + last - 1) / last;
    if (m >> 32) return false;
    r.high[c] = static_cast<WORD>(m >> 16);
    r.low[c] = static_cast<WORD>(m);
  }
#if defined(STRETCH_MIX_WIDE)
  // The wide check wraps to 16 bits just as the scalar loop does, so both give the same verdict.
  if (UseAcceleratedKernels() && StretchMixWideAvailable()) {
    if (!RampHoldsWide(table, last, r)) return false;
    *ramp = r;
    return true;
  }
#endif
  for (unsigned i = 0; i <= last; ++i)
    for (int c = 0; c < 3; ++c) {
      // The same formula the painting loops use. A single differing colour word rejects the ramp,
      // while the fourth word is not compared.
      const WORD v = static_cast<WORD>(i * r.high[c] + ((i * r.low[c]) >> 16));
      if (v != table[4 * i + c]) return false;
    }
  *ramp = r;
  return true;
}

namespace {
// Common gate of the Mix functions: at least one slot, three or four bytes a pixel, acceleration
// switched on and a processor with AVX2.
bool WideMixUsable(int count, int bpp) {
#if defined(STRETCH_MIX_WIDE)
  return count >= 1 && (bpp == 3 || bpp == 4) && UseAcceleratedKernels() && StretchMixWideAvailable();
#else
  (void)count, (void)bpp;
  return false;
#endif
}

#if defined(STRETCH_MIX_WIDE)
// Sixteen elements a step where every table is a ramp, then eight.
template <int P, bool Mirrored, class Indices, class Indices16>
int MixWideAs(BYTE* px, const StretchMixSlot* slots, int count, int n, typename Indices::Source source) {
  // The first pass returns n or 0, so the second either has nothing left or paints from element 0.
  // With n = 12 the first pass does nothing, the second paints eight, and four remain for the
  // caller.
  const int done = StretchRampMix<P, Mirrored, Indices16>(px, slots, count, n, source);
  return StretchMixWide<P, Mirrored, Indices>(px, slots, count, n, source, done);
}
// Turns the run-time pixel size and direction into template arguments, so the inner loops carry no
// tests for them.
template <class Indices, class Indices16>
int MixWide(BYTE* px, int bpp, bool mirrored, const StretchMixSlot* slots, int count, int n,
            typename Indices::Source source) {
  if (bpp == 4)
    return mirrored ? MixWideAs<4, true, Indices, Indices16>(px, slots, count, n, source)
                    : MixWideAs<4, false, Indices, Indices16>(px, slots, count, n, source);
  return mirrored ? MixWideAs<3, true, Indices, Indices16>(px, slots, count, n, source)
                  : MixWideAs<3, false, Indices, Indices16>(px, slots, count, n, source);
}
template <int P, bool Mirrored>
int MixShuffledAs(BYTE* px, const StretchMixSlot* slots, int count, const ShuffledIndices16::Source& source) {
  const int n = source.plan->n;
  // The shuffle plans serve the ramp pass alone; if it declines, the eight-element loop needs just
  // the expansion plan inside the source.
  const int done = StretchRampMix<P, Mirrored, ShuffledIndices16>(px, slots, count, n, source);
  return StretchMixWide<P, Mirrored, PlannedIndices>(px, slots, count, n, source.plan, done);
}
#endif
}  // namespace

// Blends two source rows, s0 and s1 of each slot, at the single weight w out of 256, then paints n
// elements. Samples 100 and 200 at w = 128 give index 100 + (100 * 128 >> 8) = 150.
int MixStretchSlots(BYTE* px, int bpp, bool mirrored, const StretchMixSlot* slots, int count, int w, int n) {
  if (!WideMixUsable(count, bpp)) return 0;
#if defined(STRETCH_MIX_WIDE)
  // The weight is passed as the index source, so n comes before w here, the reverse of this
  // function's own order.
  return MixWide<RowPairIndices, RowPairIndices16>(px, bpp, mirrored, slots, count, n, w);
#else
  (void)px, (void)mirrored, (void)slots, (void)w, (void)n;
  return 0;
#endif
}

// Expands one row per slot along the plan. Either shuffle plan may be null: slots of that sample
// size then take their indices from the expansion plan.
int MixShuffledSlots(BYTE* px, int bpp, bool mirrored, const StretchMixSlot* slots, int count,
                     const StretchExpandPlan& plan, const StretchShufflePlan* bytes, const StretchShufflePlan* words) {
  if (!WideMixUsable(count, bpp)) return 0;
#if defined(STRETCH_MIX_WIDE)
  const ShuffledIndices16::Source source{&plan, bytes, words};
  if (bpp == 4)
    return mirrored ? MixShuffledAs<4, true>(px, slots, count, source)
                    : MixShuffledAs<4, false>(px, slots, count, source);
  return mirrored ? MixShuffledAs<3, true>(px, slots, count, source)
                  : MixShuffledAs<3, false>(px, slots, count, source);
#else
  (void)px, (void)mirrored, (void)slots, (void)plan, (void)bytes, (void)words;
  return 0;
#endif
}

// Returns plan.n or 0: without a ramp in each slot, with more than eight slots or with fewer than
// sixteen elements nothing is painted. The plan of each sample size among the slots must be given,
// as a null one leaves its group empty and there is no fallback to the expansion plan.
int MixNearSlots(BYTE* px, int bpp, bool mirrored, const StretchMixSlot* slots, int count,
                 const StretchExpandPlan& plan, const StretchNearPlan* bytes, const StretchNearPlan* words) {
  if (!WideMixUsable(count, bpp)) return 0;
#if defined(STRETCH_MIX_WIDE)
  const NearIndices16::Source source{&plan, bytes, words};
  const int n = plan.n;
  if (bpp == 4)
    return mirrored ? StretchRampMix<4, true, NearIndices16>(px, slots, count, n, source)
                    : StretchRampMix<4, false, NearIndices16>(px, slots, count, n, source);
  return mirrored ? StretchRampMix<3, true, NearIndices16>(px, slots, count, n, source)
                  : StretchRampMix<3, false, NearIndices16>(px, slots, count, n, source);
#else
  (void)px, (void)mirrored, (void)slots, (void)plan, (void)bytes, (void)words;
  return 0;
#endif
}

// Works like MixNearSlots, with the same all-or-nothing result and the same need for a plan per
// sample size, but each group draws on two 32-byte windows of the row instead of one of 16 bytes.
int MixFarSlots(BYTE* px, int bpp, bool mirrored, const StretchMixSlot* slots, int count, const StretchExpandPlan& plan,
                const StretchShufflePlan* bytes, const StretchShufflePlan* words) {
  if (!WideMixUsable(count, bpp)) return 0;
#if defined(STRETCH_MIX_WIDE)
  const FarIndices16::Source source{&plan, bytes, words};
  const int n = plan.n;
  if (bpp == 4)
    return mirrored ? StretchRampMix<4, true, FarIndices16>(px, slots, count, n, source)
                    : StretchRampMix<4, false, FarIndices16>(px, slots, count, n, source);
  return mirrored ? StretchRampMix<3, true, FarIndices16>(px, slots, count, n, source)
                  : StretchRampMix<3, false, FarIndices16>(px, slots, count, n, source);
#else
  (void)px, (void)mirrored, (void)slots, (void)plan, (void)bytes, (void)words;
  return 0;
#endif
}

// Needs no plan but the expansion plan, and accepts slots with or without ramps. With n = 20 and
// one slot lacking a ramp it returns 16, and the caller paints the last four.
int MixExpandedSlots(BYTE* px, int bpp, bool mirrored, const StretchMixSlot* slots, int count,
                     const StretchExpandPlan& plan) {
  if (!WideMixUsable(count, bpp)) return 0;
#if defined(STRETCH_MIX_WIDE)
  return MixWide<PlannedIndices, PlannedIndices16>(px, bpp, mirrored, slots, count, plan.n, &plan);
#else
  (void)px, (void)mirrored, (void)slots, (void)plan;
  return 0;
#endif
}
