/*
 * Turns lines of samples into 24- or 32-bit pixels through colour tables, either overwriting the
 * target or adding to it with each byte clamped at 255. Single rows go through ColorLine, reached
 * by the named kernels via Dispatch or by a pointer from SelectColorLineKernel, and are always
 * finished to the last pixel. Several 8-bit rows can be mixed in one pass by MixColor8Rows32 and
 * AddColor8Rows32, which need tables prepared by SplitColorTable8 and return how many leading
 * pixels they did, leaving the rest to the caller. The choice of instruction set depends on the
 * build, on processor tests made once, and on the shared g_forcePlain switch.
 */
#include "dataserver/display/engine/ColorMixKernels.h"

#include <atomic>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// The wide code relies on GNU target attributes and __builtin_cpu_supports, hence both conditions.
// It is compiled without raising the instruction set of the whole build, so each entry into it
// must sit behind a run-time test.
#define COLOR_MIX_WIDE 1
#endif

#include "dataserver/display/engine/PixelLineKernels.h"
#include "dataserver/foundation/ProcessorFeatures.h"

namespace {

// Nonzero switches the accelerated kernels off. It guards no other data, so relaxed loads are
// enough.
std::atomic<int> g_forcePlain{0};

// The table index of source position i.
template <bool Words, bool Half>
inline unsigned IndexAt(const void* a, const void* b, int i) {
  // Without Half, b is not read. With Half, output position i combines samples 2i and 2i + 1 of
  // both rows, so each row must hold 2n samples for n pixels; position 3 uses samples 6 and 7.
  if constexpr (Words) {
    const WORD* x = static_cast<const WORD*>(a);
    if constexpr (Half) {
      const WORD* y = static_cast<const WORD*>(b);
      return HalfIndex12(x[2 * i], x[2 * i + 1], y[2 * i], y[2 * i + 1]);
    } else {
      return Index12(x[i]);
    }
  } else {
    const BYTE* x = static_cast<const BYTE*>(a);
    if constexpr (Half) {
      const BYTE* y = static_cast<const BYTE*>(b);
      return HalfIndex8(x[2 * i], x[2 * i + 1], y[2 * i], y[2 * i + 1]);
    } else {
      return x[i];
    }
  }
}

#if defined(COLOR_MIX_WIDE)
// 8-bit samples into 32-bit pixels, 64 per step, with byte permutes: the
// table is split into its blue, green and red byte planes of 256 entries,
// each looked up with two 128-entry permutes chosen by bit 7 of the sample.
// Stores write the entry's fourth byte (0), adds add 0 to it, as the 4-pixel
// form does. Returns the number of pixels done (a multiple of 64).
#define WIDE_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi")))

// The permutes look only at the low 7 bits of each index, so both halves are looked up and bit 7
// then picks one. Sample 200 has low bits 72, which is entry 8 of plane[3] in the upper lookup,
// and its set bit 7 selects that result.
WIDE_TARGET inline __m512i Lookup256(const __m512i plane[4], __m512i index) {
  const __m512i lo = _mm512_permutex2var_epi8(plane[0], index, plane[1]);
  const __m512i hi = _mm512_permutex2var_epi8(plane[2], index, plane[3]);
  return _mm512_mask_blend_epi8(_mm512_movepi8_mask(index), lo, hi);
}

template <bool Add, bool Mirrored>
WIDE_TARGET int WideColor8Line32(BYTE* t, const BYTE* a, const DWORD* table, int n) {
  // Leaves before the table is split, since the loop below would not run even once.
  if (n < 64) return 0;
  // Byte plane c of the table: entry i's byte c, 64 entries per register.
  __m512i planes[3][4];
  // q is a quarter of the table: part[k] holds entries 64q + 16k to 64q + 16k + 15. The loads are
  // unaligned because the table is only known to be aligned for DWORD.
  for (int q = 0; q < 4; ++q) {
    __m512i part[4];
    for (int k = 0; k < 4; ++k) part[k] = _mm512_loadu_si512(table + 64 * q + 16 * k);
    for (int c = 0; c < 3; ++c) {
      // The conversion keeps the low byte of each 32-bit entry, so shifting by 8c first brings
      // byte c there. The cast leaves the upper three lanes undefined; the inserts that follow
      // fill all of them.
      __m512i bytes = _mm512_castsi128_si512(_mm512_cvtepi32_epi8(_mm512_srli_epi32(part[0], 8 * c)));
      bytes = _mm512_inserti32x4(bytes, _mm512_cvtepi32_epi8(_mm512_srli_epi32(part[1], 8 * c)), 1);
      bytes = _mm512_inserti32x4(bytes, _mm512_cvtepi32_epi8(_mm512_srli_epi32(part[2], 8 * c)), 2);
      planes[c][q] = _mm512_inserti32x4(bytes, _mm512_cvtepi32_epi8(_mm512_srli_epi32(part[3], 8 * c)), 3);
    }
  }
  // The arguments run from the highest byte down, so byte 0 receives source byte 63 and byte 63
  // receives source byte 0.
  const __m512i reverse = _mm512_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                                          21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39,
                                          40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58,
                                          59, 60, 61, 62, 63);
  const __m512i zero = _mm512_setzero_si512();
  int k = 0;
  for (; k + 64 <= n; k += 64) {
    __m512i index;
    // The mirrored block is taken from the end of the row and then reversed, so pixel k gets
    // sample n - 1 - k. With n = 100 the only step loads samples 36 to 99 and pixel 0 gets sample
    // 99.
    if constexpr (Mirrored)
      index = _mm512_permutexvar_epi8(reverse, _mm512_loadu_si512(a + (n - k - 64)));
    else
      index = _mm512_loadu_si512(a + k);
    const __m512i b = Lookup256(planes[0], index), g = Lookup256(planes[1], index);
    const __m512i r = Lookup256(planes[2], index);
    // Interleave to (b, g, r, 0) words per 128-bit lane, then put the lanes in pixel order.
    const __m512i bgLo = _mm512_unpacklo_epi8(b, g), bgHi = _mm512_unpackhi_epi8(b, g);
    const __m512i rzLo = _mm512_unpacklo_epi8(r, zero), rzHi = _mm512_unpackhi_epi8(r, zero);
    // Joining (b, g) pairs with (r, 0) pairs gives whole pixels in memory order b, g, r, 0.
    // Unpacking works within each 128-bit lane, so the pixels are not yet in sequence.
    const __m512i p0 = _mm512_unpacklo_epi16(bgLo, rzLo), p1 = _mm512_unpackhi_epi16(bgLo, rzLo);
    const __m512i p2 = _mm512_unpacklo_epi16(bgHi, rzHi), p3 = _mm512_unpackhi_epi16(bgHi, rzHi);
    // p_j lane L holds pixels 16L + 4j .. 16L + 4j + 3.
    const __m512i t01lo = _mm512_shuffle_i64x2(p0, p1, 0x44), t01hi = _mm512_shuffle_i64x2(p0, p1, 0xEE);
    const __m512i t23lo = _mm512_shuffle_i64x2(p2, p3, 0x44), t23hi = _mm512_shuffle_i64x2(p2, p3, 0xEE);
    __m512i out[4];
    // 0x88 takes lanes 0 and 2 of each operand and 0xDD lanes 1 and 3. out[0] therefore collects
    // lane 0 of p0, p1, p2 and p3, which is pixels 0 to 15, and out[1] to out[3] follow with 16
    // pixels each.
    out[0] = _mm512_shuffle_i64x2(t01lo, t23lo, 0x88);
    out[1] = _mm512_shuffle_i64x2(t01lo, t23lo, 0xDD);
    out[2] = _mm512_shuffle_i64x2(t01hi, t23hi, 0x88);
    out[3] = _mm512_shuffle_i64x2(t01hi, t23hi, 0xDD);
    BYTE* px = t + static_cast<size_t>(k) * 4;
    for (int j = 0; j < 4; ++j) {
      if constexpr (Add) out[j] = _mm512_adds_epu8(_mm512_loadu_si512(px + 64 * j), out[j]);
      _mm512_storeu_si512(px + 64 * j, out[j]);
    }
  }
  // Up to 63 pixels remain; the caller continues at k.
  return k;
}

// Mixes all slots for 64 pixels in registers and touches the target once per block. Needs at least
// one slot: when not adding, sum has no value until slot 0 sets it.
template <bool Add, bool Mirrored>
WIDE_TARGET int WideMixRows(BYTE* t, const BYTE* const* rows, const ColorBytePlanes* const* tables, int slots,
                            int n) {
  const __m512i reverse = _mm512_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                                          21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39,
                                          40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58,
                                          59, 60, 61, 62, 63);
  const __m512i zero = _mm512_setzero_si512();
  int k = 0;
  for (; k + 64 <= n; k += 64) {
    BYTE* px = t + static_cast<size_t>(k) * 4;
    __m512i sum[4];
    // Adding starts from the pixels already in the target, so slot 0 is then added like the
    // others.
    if constexpr (Add)
      for (int j = 0; j < 4; ++j) sum[j] = _mm512_loadu_si512(px + 64 * j);
    for (int s = 0; s < slots; ++s) {
      const BYTE* a = rows[s];
      __m512i index;
      if constexpr (Mirrored)
        index = _mm512_permutexvar_epi8(reverse, _mm512_loadu_si512(a + (n - k - 64)));
      else
        index = _mm512_loadu_si512(a + k);
      __m512i plane[3][4];
      // These are aligned loads: the planes of each table must start on a 64-byte boundary, or the
      // load faults.
      for (int c = 0; c < 3; ++c)
        for (int q = 0; q < 4; ++q) plane[c][q] = _mm512_load_si512(tables[s]->plane[c] + 64 * q);
      const __m512i b = Lookup256(plane[0], index), g = Lookup256(plane[1], index), r = Lookup256(plane[2], index);
      const __m512i bgLo = _mm512_unpacklo_epi8(b, g), bgHi = _mm512_unpackhi_epi8(b, g);
      const __m512i rzLo = _mm512_unpacklo_epi8(r, zero), rzHi = _mm512_unpackhi_epi8(r, zero);
      const __m512i p0 = _mm512_unpacklo_epi16(bgLo, rzLo), p1 = _mm512_unpackhi_epi16(bgLo, rzLo);
      const __m512i p2 = _mm512_unpacklo_epi16(bgHi, rzHi), p3 = _mm512_unpackhi_epi16(bgHi, rzHi);
      const __m512i t01lo = _mm512_shuffle_i64x2(p0, p1, 0x44), t01hi = _mm512_shuffle_i64x2(p0, p1, 0xEE);
      const __m512i t23lo = _mm512_shuffle_i64x2(p2, p3, 0x44), t23hi = _mm512_shuffle_i64x2(p2, p3, 0xEE);
      const __m512i out[4] = {_mm512_shuffle_i64x2(t01lo, t23lo, 0x88), _mm512_shuffle_i64x2(t01lo, t23lo, 0xDD),
                              _mm512_shuffle_i64x2(t01hi, t23hi, 0x88), _mm512_shuffle_i64x2(t01hi, t23hi, 0xDD)};
      // When storing, slot 0 replaces the sum instead of adding to it. Since no addend is
      // negative, clamping after each slot gives the same bytes as clamping the full total once,
      // in any slot order.
      for (int j = 0; j < 4; ++j) sum[j] = s == 0 && !Add ? out[j] : _mm512_adds_epu8(sum[j], out[j]);
    }
    for (int j = 0; j < 4; ++j) _mm512_storeu_si512(px + 64 * j, sum[j]);
  }
  return k;
}

// All slots, 4 pixels a step, for processors without byte permutes: each
// slot's spread entry is added into a 64-bit sum per pixel, and the pack to
// bytes clamps every lane at 255. As the entries are not negative, that is
// the value the slot-by-slot saturating adds give; the sums stay below 32768
// (the pack's signed limit) for up to 128 slots.
#define MIX8_TARGET __attribute__((target("avx2")))

// 128 slots of 255 add up to 32640, which still fits a signed 16-bit lane. 129 would reach 32895,
// which the pack would read as negative and turn into 0 instead of 255.
constexpr int kMaxSpreadSlots = 128;

// The sums are kept in general registers, each entry added straight from
// the table; vector inserts per entry would leave the load ports the
// bottleneck.
#if defined(__clang__)
#define MIX8_SCALAR_SUMS
#else
#define MIX8_SCALAR_SUMS __attribute__((optimize("no-tree-slp-vectorize", "no-tree-vectorize")))
#endif

// Adding, the four pixels already there are spread into the sums first
// (their fourth bytes with them, to which the entries add 0).
template <bool Add>
inline MIX8_TARGET void StoreSpreadSums(BYTE* px, const unsigned long long* sum) {
  // Arguments run from the highest lane down, so sum[0] lands at the lowest address as the first
  // pixel.
  __m256i v = _mm256_set_epi64x(static_cast<long long>(sum[3]), static_cast<long long>(sum[2]),
                                static_cast<long long>(sum[1]), static_cast<long long>(sum[0]));
  // Widening the 16 target bytes to words gives the same lane layout as the spread entries: four
  // words per pixel, in byte order.
  if constexpr (Add)
    v = _mm256_add_epi16(v, _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(px))));
  // Packing the two 128-bit halves as separate operands keeps the pixels in order; a 256-bit pack
  // would work within each lane and interleave them.
  _mm_storeu_si128(reinterpret_cast<__m128i*>(px),
                   _mm_packus_epi16(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1)));
}

// Up to four slots, 4 pixels a step, with the row and table pointers held in
// registers. Source position of pixel k + j is k + j, or
// n - 1 - k - j = (n - 4 - k) + (3 - j).
template <int Slots, bool Add, bool Mirrored>
MIX8_TARGET MIX8_SCALAR_SUMS int SpreadMixFewRows(BYTE* t, const BYTE* const* rows,
                                                  const ColorBytePlanes* const* tables, int n) {
  const BYTE* r[Slots];
  const unsigned long long* e[Slots];
#pragma GCC unroll 4
  for (int s = 0; s < Slots; ++s) r[s] = rows[s], e[s] = tables[s]->spread;
  int k = 0;
  for (; k + 4 <= n; k += 4) {
    // Start of the four source samples. Mirrored with n = 10 and k = 0 this is 6, and pixel 0
    // reads sample 6 + 3 = 9.
    const size_t at = static_cast<size_t>(Mirrored ? n - 4 - k : k);
    // Each sample loaded by itself: with four slots, shifting loaded words
    // apart keeps the integer units busier than the loads are.
    unsigned long long sum[4];
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j) {
      const size_t q = at + static_cast<size_t>(Mirrored ? 3 - j : j);
      // Slot 0 starts the sum, so sum needs no clearing and Slots must be at least 1. Each entry
      // keeps its colours 16 bits apart, so one 64-bit add sums all of them without a carry
      // between colours.
      sum[j] = e[0][r[0][q]];
#pragma GCC unroll 4
      for (int s = 1; s < Slots; ++s) sum[j] += e[s][r[s][q]];
    }
    StoreSpreadSums<Add>(t + static_cast<size_t>(k) * 4, sum);
  }
  // Up to 3 pixels remain for the caller.
  return k;
}

// Any number of slots, 4 pixels a step.
template <bool Add, bool Mirrored>
MIX8_TARGET MIX8_SCALAR_SUMS int SpreadMixRows(BYTE* t, const BYTE* const* rows,
                                               const ColorBytePlanes* const* tables, int slots, int n) {
  int k = 0;
  for (; k + 4 <= n; k += 4) {
    unsigned long long sum[4] = {};
    const size_t at = static_cast<size_t>(Mirrored ? n - 4 - k : k);
    for (int s = 0; s < slots; ++s) {
      // Four samples are read as one word; on this little-endian platform byte j is sample at + j.
      // The byte swap for mirrored lines brings sample at + 3 = n - 1 - k to the low byte, which
      // feeds pixel k.
      unsigned w;
      std::memcpy(&w, rows[s] + at, 4);
      if constexpr (Mirrored) w = __builtin_bswap32(w);
      const unsigned long long* e = tables[s]->spread;
#pragma GCC unroll 4
      for (int j = 0; j < 4; ++j) sum[j] += e[(w >> (8 * j)) & 0xFF];
    }
    StoreSpreadSums<Add>(t + static_cast<size_t>(k) * 4, sum);
  }
  return k;
}

// One to four slots get a version with the slot count fixed at compile time, so its inner loops
// can unroll fully. Other counts take the general loop, with the same result.
template <bool Add, bool Mirrored>
int SpreadMix(BYTE* t, const BYTE* const* rows, const ColorBytePlanes* const* tables, int slots, int n) {
  switch (slots) {
    case 1: return SpreadMixFewRows<1, Add, Mirrored>(t, rows, tables, n);
    case 2: return SpreadMixFewRows<2, Add, Mirrored>(t, rows, tables, n);
    case 3: return SpreadMixFewRows<3, Add, Mirrored>(t, rows, tables, n);
    case 4: return SpreadMixFewRows<4, Add, Mirrored>(t, rows, tables, n);
    default: return SpreadMixRows<Add, Mirrored>(t, rows, tables, slots, n);
  }
}

// The static is set on the first call and reused, so the processor is asked once.
bool SpreadKernelsAvailable() {
  static const bool available = __builtin_cpu_supports("avx2");
  return available;
}

// The three features tested match those named in WIDE_TARGET. If a kernel gains another feature
// there, it must be tested here too, or processors without it would hit an illegal instruction.
bool WideKernelsAvailable() {
  static const bool available = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                                __builtin_cpu_supports("avx512vbmi");
  return available;
}
#endif

// The sum is formed in unsigned, where it cannot wrap: 200 + 100 gives 300 and is clamped to 255.
inline BYTE AddSat(BYTE p, unsigned e) {
  const unsigned s = p + e;
  return static_cast<BYTE>(s > 255 ? 255 : s);
}

// Writes three bytes in either pixel size, so a 32-bit pixel keeps its fourth byte here.
template <bool Add, int P>
inline void PlainPixel(BYTE* px, DWORD e) {
  if constexpr (Add) {
    px[0] = AddSat(px[0], e & 0xFF);
    px[1] = AddSat(px[1], (e >> 8) & 0xFF);
    px[2] = AddSat(px[2], (e >> 16) & 0xFF);
  } else {
    px[0] = static_cast<BYTE>(e);
    px[1] = static_cast<BYTE>(e >> 8);
    px[2] = static_cast<BYTE>(e >> 16);
  }
}

// k counts the pixels done and is carried through the stages: blocks of 64 where the wide form
// applies, then groups of four, then single pixels. Each stage resumes where the one before
// stopped, so a line of any length is completed; n of 0 writes nothing.
template <bool Add, bool Words, bool Half, bool Mirrored, int P, bool Accelerated>
void ColorLine(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  int k = 0;
#if defined(COLOR_MIX_WIDE)
  // The rest continues in groups of four at source position n - 1 - k (mirrored) or k.
  if constexpr (Accelerated && !Words && !Half && P == 4)
    if (WideKernelsAvailable()) k = WideColor8Line32<Add, Mirrored>(t, static_cast<const BYTE*>(a), table, n);
#endif
#if defined(__SSE2__)
  if constexpr (Accelerated) {
    for (; k + 4 <= n; k += 4) {
      // The four indices step forward from k, or backward from n - 1 - k when mirrored, so e0 to
      // e3 are in target order either way.
      const DWORD e0 = table[IndexAt<Words, Half>(a, b, Mirrored ? n - 1 - k : k)];
      const DWORD e1 = table[IndexAt<Words, Half>(a, b, Mirrored ? n - 2 - k : k + 1)];
      const DWORD e2 = table[IndexAt<Words, Half>(a, b, Mirrored ? n - 3 - k : k + 2)];
      const DWORD e3 = table[IndexAt<Words, Half>(a, b, Mirrored ? n - 4 - k : k + 3)];
      BYTE* px = t + k * P;
      if constexpr (P == 4) {
        // e0 goes into the lowest lane and so becomes the first pixel in memory.
        const __m128i v = _mm_set_epi32(static_cast<int>(e3), static_cast<int>(e2), static_cast<int>(e1),
                                        static_cast<int>(e0));
        if constexpr (Add)
          _mm_storeu_si128(reinterpret_cast<__m128i*>(px),
                           _mm_adds_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(px)), v));
        else
          _mm_storeu_si128(reinterpret_cast<__m128i*>(px), v);
      } else {
        // Four entries packed into 12 bytes; exact because every fourth byte is 0.
        unsigned long long lo = e0 | (static_cast<unsigned long long>(e1) << 24) |
                                (static_cast<unsigned long long>(e2) << 48);
        // lo has room for only two bytes of e2, so its third byte starts hi, followed by the three
        // bytes of e3. In the target, byte 8 is the last byte of the third pixel and bytes 9 to 11
        // are the fourth.
        unsigned hi = (e2 >> 16) | (e3 << 8);
        if constexpr (Add) {
          unsigned long long c0;
          unsigned c1;
          // Reads exactly the 12 bytes of these four pixels; a 16-byte load could run past the end
          // of the line.
          std::memcpy(&c0, px, 8);
          std::memcpy(&c1, px + 8, 4);
          // The top four bytes of both operands are 0, since hi and c1 are unsigned and widen with
          // zeros. Only the lower 12 bytes carry pixels.
          const __m128i s = _mm_adds_epu8(_mm_set_epi64x(static_cast<long long>(c1), static_cast<long long>(c0)),
                                          _mm_set_epi64x(static_cast<long long>(hi), static_cast<long long>(lo)));
          lo = static_cast<unsigned long long>(_mm_cvtsi128_si64(s));
          hi = static_cast<unsigned>(_mm_cvtsi128_si32(_mm_srli_si128(s, 8)));
        }
        // Writing 8 and then 4 bytes keeps the store inside the four pixels, so the next one is
        // not disturbed.
        std::memcpy(px, &lo, 8);
        std::memcpy(px + 8, &hi, 4);
      }
    }
  }
#endif
  // Finishes what the stages above left, or does the whole line in the plain variant.
  for (; k < n; ++k)
    PlainPixel<Add, P>(t + k * P, table[IndexAt<Words, Half>(a, b, Mirrored ? n - 1 - k : k)]);
}

// The switch is read on each call, so ForcePlainKernels takes effect from the next line drawn
// through a named kernel.
template <bool Add, bool Words, bool Half, bool Mirrored, int P>
void Dispatch(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  if (UseAcceleratedKernels())
    ColorLine<Add, Words, Half, Mirrored, P, true>(t, a, b, table, n);
  else
    ColorLine<Add, Words, Half, Mirrored, P, false>(t, a, b, table, n);
}

}  // namespace

// When this is false the row mixers return 0 and write nothing, so the caller has to go slot by
// slot.
bool CanMixColorRows() {
#if defined(COLOR_MIX_WIDE)
  return UseAcceleratedKernels() && (WideKernelsAvailable() || SpreadKernelsAvailable());
#else
  return false;
#endif
}

// True when the 64-pixel form will run. It finishes multiples of 64 pixels with no upper limit on
// slots, while the spread form finishes multiples of 4 and has the limit.
bool MixesColorRowsByPermutes() {
#if defined(COLOR_MIX_WIDE)
  return CanMixColorRows() && WideKernelsAvailable();
#else
  return false;
#endif
}

// Prepares one 256-entry table for both row mixers: byte planes for the permutes and spread
// entries for the 64-bit sums. The fourth byte of an entry is dropped.
void SplitColorTable8(const DWORD* table, ColorBytePlanes* planes) {
  for (int i = 0; i < 256; ++i) {
    for (int c = 0; c < 3; ++c) planes->plane[c][i] = static_cast<BYTE>(table[i] >> (8 * c));
    // Widened to 64 bits before shifting, as the third byte moves up to bit 32. Entry 0x00C08040
    // becomes 0x000000C000800040, one colour per 16-bit lane.
    const unsigned long long e = table[i];
    planes->spread[i] = (e & 0xFF) | (e & 0xFF00) << 8 | (e & 0xFF0000) << 16;
  }
}

namespace {

template <bool Add>
int MixColor8Rows32Of(BYTE* target, const BYTE* const* rows, const ColorBytePlanes* const* planes, int slots, int n,
                      bool mirrored) {
#if defined(COLOR_MIX_WIDE)
  // Zero slots are refused here because the kernels take their starting value from slot 0.
  if (slots < 1 || !CanMixColorRows()) return 0;
  // The wide form clamps bytes after every slot, so the slot limit below does not concern it.
  if (WideKernelsAvailable())
    return mirrored ? WideMixRows<Add, true>(target, rows, planes, slots, n)
                    : WideMixRows<Add, false>(target, rows, planes, slots, n);
  // Adding, the pixel already there takes one slot's share of the sums' room.
  if (slots > kMaxSpreadSlots - (Add ? 1 : 0)) return 0;
  return mirrored ? SpreadMix<Add, true>(target, rows, planes, slots, n)
                  : SpreadMix<Add, false>(target, rows, planes, slots, n);
#else
  (void)target, (void)rows, (void)planes, (void)slots, (void)n, (void)mirrored;
  return 0;
#endif
}

}  // namespace

// Overwrites the target with the clamped sum of all slots. The result counts pixels from the left
// of the target, so with 0 <= k < n returned, a mirrored caller goes on at pixel k with sample n -
// 1 - k.
int MixColor8Rows32(BYTE* target, const BYTE* const* rows, const ColorBytePlanes* const* planes, int slots, int n,
                    bool mirrored) {
  return MixColor8Rows32Of<false>(target, rows, planes, slots, n, mirrored);
}

// As MixColor8Rows32, but the pixels already in the target count as one more addend. They must
// therefore hold valid content beforehand.
int AddColor8Rows32(BYTE* target, const BYTE* const* rows, const ColorBytePlanes* const* planes, int slots, int n,
                    bool mirrored) {
  return MixColor8Rows32Of<true>(target, rows, planes, slots, n, mirrored);
}

// Answers for the current moment: nonzero only in an SSE2 build, with the processor test passed
// and the plain switch off.
int UseAcceleratedKernels() {
#if defined(__SSE2__)
  return IsMmxAvailable() && !g_forcePlain.load(std::memory_order_relaxed);
#else
  return 0;
#endif
}

// Returns the previous setting, so a caller can put it back afterwards. Any nonzero argument is
// stored as 1.
int ForcePlainKernels(int plain) { return g_forcePlain.exchange(plain ? 1 : 0); }

// The named kernels.
void ColorStore8Line24(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  // The template arguments are, in order, Add, Words, Half, Mirrored and the bytes per pixel; each
  // name below spells out one combination.
  Dispatch<false, false, false, false, 3>(t, a, b, table, n);
}
void ColorStore8Line32(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<false, false, false, false, 4>(t, a, b, table, n);
}
void ColorStore8MirroredLine24(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<false, false, false, true, 3>(t, a, b, table, n);
}
void ColorStore8MirroredLine32(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<false, false, false, true, 4>(t, a, b, table, n);
}
// Half lines count n in output pixels and read 2n samples from both a and b; the full-width
// kernels ignore b.
void ColorStore8HalfLine24(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<false, false, true, false, 3>(t, a, b, table, n);
}
void ColorStore8HalfLine32(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<false, false, true, false, 4>(t, a, b, table, n);
}
// Mirroring works on whole sample pairs: with n = 100, pixel 0 comes from samples 198 and 199 of
// both rows.
void ColorStore8HalfMirroredLine24(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<false, false, true, true, 3>(t, a, b, table, n);
}
void ColorStore8HalfMirroredLine32(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<false, false, true, true, 4>(t, a, b, table, n);
}
// From here a and b are read as WORD samples, so the rows take two bytes per sample.
void ColorStore16Line24(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<false, true, false, false, 3>(t, a, b, table, n);
}
void ColorStore16Line32(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<false, true, false, false, 4>(t, a, b, table, n);
}
void ColorStore16MirroredLine24(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<false, true, false, true, 3>(t, a, b, table, n);
}
void ColorStore16MirroredLine32(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<false, true, false, true, 4>(t, a, b, table, n);
}
void ColorStore16HalfLine24(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<false, true, true, false, 3>(t, a, b, table, n);
}
void ColorStore16HalfLine32(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<false, true, true, false, 4>(t, a, b, table, n);
}
void ColorStore16HalfMirroredLine24(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<false, true, true, true, 3>(t, a, b, table, n);
}
void ColorStore16HalfMirroredLine32(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<false, true, true, true, 4>(t, a, b, table, n);
}
// The adding kernels read the target first, so it must already hold pixels, for instance from a
// storing kernel.
void ColorAdd8Line24(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<true, false, false, false, 3>(t, a, b, table, n);
}
void ColorAdd8Line32(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<true, false, false, false, 4>(t, a, b, table, n);
}
void ColorAdd8MirroredLine24(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<true, false, false, true, 3>(t, a, b, table, n);
}
void ColorAdd8MirroredLine32(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<true, false, false, true, 4>(t, a, b, table, n);
}
void ColorAdd8HalfLine24(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<true, false, true, false, 3>(t, a, b, table, n);
}
void ColorAdd8HalfLine32(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<true, false, true, false, 4>(t, a, b, table, n);
}
void ColorAdd8HalfMirroredLine24(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<true, false, true, true, 3>(t, a, b, table, n);
}
void ColorAdd8HalfMirroredLine32(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<true, false, true, true, 4>(t, a, b, table, n);
}
void ColorAdd16Line24(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<true, true, false, false, 3>(t, a, b, table, n);
}
void ColorAdd16Line32(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<true, true, false, false, 4>(t, a, b, table, n);
}
void ColorAdd16MirroredLine24(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<true, true, false, true, 3>(t, a, b, table, n);
}
void ColorAdd16MirroredLine32(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<true, true, false, true, 4>(t, a, b, table, n);
}
void ColorAdd16HalfLine24(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<true, true, true, false, 3>(t, a, b, table, n);
}
void ColorAdd16HalfLine32(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<true, true, true, false, 4>(t, a, b, table, n);
}
void ColorAdd16HalfMirroredLine24(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<true, true, true, true, 3>(t, a, b, table, n);
}
void ColorAdd16HalfMirroredLine32(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<true, true, true, true, 4>(t, a, b, table, n);
}

namespace {
// The flat list fills the five dimensions with the last one varying fastest, so an entry's
// position is 16 add + 8 words + 4 half + 2 mirrored + (bpp == 4). Add, mirrored and 4 bytes gives
// 19, the entry <true, false, false, true, 4>. Reordering lines would silently return the wrong
// kernel.
template <bool Accelerated>
ColorLineKernel Pick(bool add, bool words, bool half, bool mirrored, int bpp) {
  static const ColorLineKernel table[2][2][2][2][2] = {
      ColorLine<false, false, false, false, 3, Accelerated>,
      ColorLine<false, false, false, false, 4, Accelerated>,
      ColorLine<false, false, false, true, 3, Accelerated>,
      ColorLine<false, false, false, true, 4, Accelerated>,
      ColorLine<false, false, true, false, 3, Accelerated>,
      ColorLine<false, false, true, false, 4, Accelerated>,
      ColorLine<false, false, true, true, 3, Accelerated>,
      ColorLine<false, false, true, true, 4, Accelerated>,
      ColorLine<false, true, false, false, 3, Accelerated>,
      ColorLine<false, true, false, false, 4, Accelerated>,
      ColorLine<false, true, false, true, 3, Accelerated>,
      ColorLine<false, true, false, true, 4, Accelerated>,
      ColorLine<false, true, true, false, 3, Accelerated>,
      ColorLine<false, true, true, false, 4, Accelerated>,
      ColorLine<false, true, true, true, 3, Accelerated>,
      ColorLine<false, true, true, true, 4, Accelerated>,
      ColorLine<true, false, false, false, 3, Accelerated>,
      ColorLine<true, false, false, false, 4, Accelerated>,
      ColorLine<true, false, false, true, 3, Accelerated>,
      ColorLine<true, false, false, true, 4, Accelerated>,
      ColorLine<true, false, true, false, 3, Accelerated>,
      ColorLine<true, false, true, false, 4, Accelerated>,
      ColorLine<true, false, true, true, 3, Accelerated>,
      ColorLine<true, false, true, true, 4, Accelerated>,
      ColorLine<true, true, false, false, 3, Accelerated>,
      ColorLine<true, true, false, false, 4, Accelerated>,
      ColorLine<true, true, false, true, 3, Accelerated>,
      ColorLine<true, true, false, true, 4, Accelerated>,
      ColorLine<true, true, true, false, 3, Accelerated>,
      ColorLine<true, true, true, false, 4, Accelerated>,
      ColorLine<true, true, true, true, 3, Accelerated>,
      ColorLine<true, true, true, true, 4, Accelerated>};
  // The flags index as 0 or 1. Every bpp other than 4 selects the 3-byte kernel.
  return table[add][words][half][mirrored][bpp == 4];
}
}  // namespace

// Takes the caller's choice as it is, without looking at g_forcePlain or the MMX test. The
// accelerated variant still tests for the wide instructions itself on each line.
ColorLineKernel SelectColorLineKernelOf(bool accelerated, bool add, bool words, bool half, bool mirrored, int bpp) {
  return accelerated ? Pick<true>(add, words, half, mirrored, bpp) : Pick<false>(add, words, half, mirrored, bpp);
}

// The switch is read now, not when the kernel runs: a pointer obtained earlier keeps its variant
// after ForcePlainKernels, unlike the named kernels.
ColorLineKernel SelectColorLineKernel(bool add, bool words, bool half, bool mirrored, int bpp) {
  return SelectColorLineKernelOf(UseAcceleratedKernels() != 0, add, words, half, mirrored, bpp);
}
