#include <cstring>

#include "dataserver/display/engine/ColorMixKernels.h"
#include "dataserver/display/engine/StretchKernels.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define STRETCH_MIX_WIDE 1
#endif

#if defined(STRETCH_MIX_WIDE)
namespace {

#define STRETCH_MIX_TARGET __attribute__((target("avx2")))

bool StretchMixWideAvailable() {
  static const bool available = __builtin_cpu_supports("avx2");
  return available;
}

// The interpolated table indices of elements i .. i + 7 of one slot.
STRETCH_MIX_TARGET inline __m256i StretchMixIndices(const StretchMixSlot& s, __m256i weight, int i) {
  const __m256i low12 = _mm256_set1_epi32(0xFFF);
  __m256i a, b;
  if (s.words) {
    a = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(static_cast<const WORD*>(s.s0) + i)));
    b = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(static_cast<const WORD*>(s.s1) + i)));
    a = _mm256_and_si256(a, low12);
    b = _mm256_and_si256(b, low12);
  } else {
    a = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(static_cast<const BYTE*>(s.s0) + i)));
    b = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(static_cast<const BYTE*>(s.s1) + i)));
  }
  __m256i v = _mm256_add_epi32(a, _mm256_srai_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(b, a), weight), 8));
  if (s.words) v = _mm256_and_si256(v, low12);
  return v;
}

// The entries of four indices, two to a 128-bit half (cheaper than a gather
// on many processors).
STRETCH_MIX_TARGET inline __m256i StretchMixEntries(const WORD* table, const unsigned* index) {
  const auto at = [&](int j) { return reinterpret_cast<const double*>(table + 4 * static_cast<size_t>(index[j])); };
  const __m128d lo = _mm_loadh_pd(_mm_load_sd(at(0)), at(1));
  const __m128d hi = _mm_loadh_pd(_mm_load_sd(at(2)), at(3));
  return _mm256_set_m128i(_mm_castpd_si128(hi), _mm_castpd_si128(lo));
}

// Indices of two source rows at one weight for every element.
struct RowPairIndices {
  using Source = int;
  int weight;
  explicit RowPairIndices(int w) : weight(w) {}
  void Begin(int) {}
  STRETCH_MIX_TARGET __attribute__((always_inline)) inline __m256i operator()(const StretchMixSlot& s, int i) const {
    return StretchMixIndices(s, _mm256_set1_epi32(weight), i);
  }
};

// Indices of one source row expanded along a plan: element k interpolates
// from sample from[k] toward to[k]. Where the samples of a group of eight
// lie within eight of the group's base they are loaded at once and spread
// by permutes; else gathered (four bytes from each sample's start, inside
// the row's 2 * samples bytes) or, at the row's end, read one by one. A
// group of weights 0 reads no second sample.
struct PlannedIndices {
  using Source = const StretchExpandPlan*;
  const StretchExpandPlan* plan;
  STRETCH_MIX_TARGET explicit PlannedIndices(const StretchExpandPlan* p) : plan(p) {}
  // The group's state, shared by its slots.
  __m256i from{}, to{}, weight{};
  int base = 0, first = 0;
  bool still = false;

  STRETCH_MIX_TARGET __attribute__((always_inline)) inline void Begin(int i) { BeginAt(i, plan->groupBase[i / 8]); }
  // Elements i .. i + 7 from anywhere in the plan, read one by one.
  STRETCH_MIX_TARGET __attribute__((always_inline)) inline void BeginTail(int i) { BeginAt(i, kPlanSingly); }
  STRETCH_MIX_TARGET __attribute__((always_inline)) inline void BeginAt(int i, int groupBase) {
    first = i;
    base = groupBase;
    from = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(plan->from + i));
    to = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(plan->to + i));
    weight = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(plan->weight + i));
    still = _mm256_testz_si256(weight, weight);
    if (base >= 0) {
      const __m256i origin = _mm256_set1_epi32(base);
      from = _mm256_sub_epi32(from, origin);
      to = _mm256_sub_epi32(to, origin);
    }
  }
  STRETCH_MIX_TARGET __attribute__((always_inline)) inline __m256i Samples(const StretchMixSlot& s, const int* at,
                                                                           __m256i index) const {
    if (base >= 0) {
      const __m256i samples =
          s.words ? _mm256_cvtepu16_epi32(
                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(static_cast<const WORD*>(s.s0) + base)))
                  : _mm256_cvtepu8_epi32(
                        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(static_cast<const BYTE*>(s.s0) + base)));
      return _mm256_permutevar8x32_epi32(samples, index);
    }
    if (base == kPlanGather) {
      const __m256i low = _mm256_set1_epi32(s.words ? 0xFFFF : 0xFF);
      return _mm256_and_si256(low, s.words ? _mm256_i32gather_epi32(static_cast<const int*>(s.s0), index, 2)
                                           : _mm256_i32gather_epi32(static_cast<const int*>(s.s0), index, 1));
    }
    alignas(32) int v[8];
    for (int k = 0; k < 8; ++k)
      v[k] = s.words ? static_cast<const WORD*>(s.s0)[at[k]] : static_cast<const BYTE*>(s.s0)[at[k]];
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(v));
  }
  STRETCH_MIX_TARGET __attribute__((always_inline)) inline __m256i operator()(const StretchMixSlot& s, int) const {
    const __m256i low12 = _mm256_set1_epi32(0xFFF);
    __m256i a = Samples(s, plan->from + first, from);
    if (s.words) a = _mm256_and_si256(a, low12);
    if (still) return a;
    __m256i b = Samples(s, plan->to + first, to);
    if (s.words) b = _mm256_and_si256(b, low12);
    // (a 65536 + (b - a) weight) >> 16, the weights kept below 2^19 so the product fits.
    __m256i v = _mm256_add_epi32(a, _mm256_srai_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(b, a), weight), 16));
    if (s.words) v = _mm256_and_si256(v, low12);
    return v;
  }
};

template <int P, bool Mirrored, class Indices>
STRETCH_MIX_TARGET int StretchMixWide(BYTE* px, const StretchMixSlot* slots, int count, int n,
                                      typename Indices::Source source, int start) {
  Indices indices(source);
  const __m256i limit = _mm256_set1_epi16(4095);
  // packus leaves the pixels as 0 1 4 5 2 3 6 7.
  const __m256i order =
      Mirrored ? _mm256_setr_epi32(7, 6, 3, 2, 5, 4, 1, 0) : _mm256_setr_epi32(0, 1, 4, 5, 2, 3, 6, 7);
  const __m256i fourth = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i pack3 = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, 0, 1, 2, 4, 5, 6, 8, 9,
                                         10, 12, 13, 14, -1, -1, -1, -1);
  // Ramps: indices 0 1 4 5 | 2 3 6 7, then the first or second pair of a lane each word four times.
  const __m256i split = _mm256_setr_epi32(0, 1, 4, 5, 2, 3, 6, 7);
  const __m256i firstPair =
      _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5, 0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5);
  const __m256i secondPair = _mm256_add_epi8(firstPair, _mm256_set1_epi8(8));
  int i = start;
  for (; i + 8 <= n; i += 8) {
    indices.Begin(i);
    // Entries of four pixels (blue, green, red, unused words) a register.
    __m256i lo = _mm256_setzero_si256(), hi = _mm256_setzero_si256();
    for (int s = 0; s < count; ++s) {
      const __m256i index = indices(slots[s], i);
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
      _mm256_store_si256(reinterpret_cast<__m256i*>(at), index);
      lo = _mm256_adds_epu16(lo, StretchMixEntries(slots[s].table, at));
      hi = _mm256_adds_epu16(hi, StretchMixEntries(slots[s].table, at + 4));
    }
    // a >> 4 below 4096, else 255.
    lo = _mm256_srli_epi16(_mm256_min_epu16(lo, limit), 4);
    hi = _mm256_srli_epi16(_mm256_min_epu16(hi, limit), 4);
    const __m256i pixels = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(lo, hi), order);
    BYTE* d = px + static_cast<size_t>(Mirrored ? n - 8 - i : i) * P;
    if constexpr (P == 4) {
      const __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d),
                          _mm256_or_si256(_mm256_andnot_si256(fourth, pixels), _mm256_and_si256(fourth, old)));
    } else {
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

// Sixteen indices of one slot in 16-bit lanes, two source rows at one
// weight: s0 + ((s1 - s0) w >> 8), the product's two halves put together
// (the shifted product fits in 16 bits).
struct RowPairIndices16 {
  using Source = int;
  int weight;
  explicit RowPairIndices16(int w) : weight(w) {}
  void Begin(int) {}
  void BeginTail(int) {}
  STRETCH_MIX_TARGET __attribute__((always_inline)) inline __m256i operator()(const StretchMixSlot& s, int i) const {
    const __m256i low12 = _mm256_set1_epi16(0xFFF);
    __m256i a, b;
    if (s.words) {
      a = _mm256_and_si256(low12,
                           _mm256_loadu_si256(reinterpret_cast<const __m256i*>(static_cast<const WORD*>(s.s0) + i)));
      if (!weight) return a;
      b = _mm256_and_si256(low12,
                           _mm256_loadu_si256(reinterpret_cast<const __m256i*>(static_cast<const WORD*>(s.s1) + i)));
    } else {
      a = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(static_cast<const BYTE*>(s.s0) + i)));
      if (!weight) return a;
      b = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(static_cast<const BYTE*>(s.s1) + i)));
    }
    const __m256i w = _mm256_set1_epi16(static_cast<short>(weight));
    const __m256i d = _mm256_sub_epi16(b, a);
    const __m256i shifted =
        _mm256_or_si256(_mm256_slli_epi16(_mm256_mulhi_epi16(d, w), 8), _mm256_srli_epi16(_mm256_mullo_epi16(d, w), 8));
    const __m256i v = _mm256_add_epi16(a, shifted);
    return s.words ? _mm256_and_si256(v, low12) : v;
  }
};

// Sixteen indices along a plan: two groups of eight packed to words.
struct PlannedIndices16 {
  using Source = const StretchExpandPlan*;
  PlannedIndices first, second;
  STRETCH_MIX_TARGET explicit PlannedIndices16(const StretchExpandPlan* p) : first(p), second(p) {}
  STRETCH_MIX_TARGET __attribute__((always_inline)) inline void Begin(int i) {
    first.Begin(i);
    second.Begin(i + 8);
  }
  STRETCH_MIX_TARGET __attribute__((always_inline)) inline void BeginTail(int i) {
    first.BeginTail(i);
    second.BeginTail(i + 8);
  }
  STRETCH_MIX_TARGET __attribute__((always_inline)) inline __m256i operator()(const StretchMixSlot& s, int i) const {
    return _mm256_permute4x64_epi64(_mm256_packus_epi32(first(s, i), second(s, i + 8)), 0xD8);
  }
};

// Sixteen indices along a plan, fetched by the shuffle plan of the slot's
// sample size where its group has one, else as PlannedIndices16 does.
struct ShuffledIndices16 {
  struct Source {
    const StretchExpandPlan* plan;
    const StretchShufflePlan* bytes;
    const StretchShufflePlan* words;
  };
  // A sample size's group: its windows, shuffles and weights, read once for all slots.
  struct Group {
    bool shuffled = false, still = false;
    size_t base0 = 0, base1 = 0;
    __m256i from0{}, from1{}, to0{}, to1{}, weight{};
  };
  Source source;
  PlannedIndices16 planned;
  Group groups[2];
  STRETCH_MIX_TARGET explicit ShuffledIndices16(Source s) : source(s), planned(s.plan) {}
  STRETCH_MIX_TARGET __attribute__((always_inline)) inline void Load(Group* g, const StretchShufflePlan* p, int group) {
    g->shuffled = p && p->base[2 * group] >= 0;
    if (!g->shuffled) return;
    const int size = p->words ? 2 : 1;
    g->base0 = static_cast<size_t>(p->base[2 * group]) * size;
    g->base1 = static_cast<size_t>(p->base[2 * group + 1]) * size;
    const __m256i* control = reinterpret_cast<const __m256i*>(p->control + static_cast<size_t>(group) * 128);
    g->from0 = _mm256_loadu_si256(control);
    g->from1 = _mm256_loadu_si256(control + 1);
    g->weight = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p->weight + 16 * group));
    g->still = _mm256_testz_si256(g->weight, g->weight);
    if (g->still) return;
    g->to0 = _mm256_loadu_si256(control + 2);
    g->to1 = _mm256_loadu_si256(control + 3);
  }
  STRETCH_MIX_TARGET __attribute__((always_inline)) inline void Begin(int i) {
    const int group = i / 16;
    Load(&groups[0], source.bytes, group);
    Load(&groups[1], source.words, group);
    if ((source.bytes && !groups[0].shuffled) || (source.words && !groups[1].shuffled)) planned.Begin(i);
  }
  STRETCH_MIX_TARGET __attribute__((always_inline)) inline void BeginTail(int i) {
    groups[0].shuffled = groups[1].shuffled = false;
    planned.BeginTail(i);
  }
  STRETCH_MIX_TARGET __attribute__((always_inline)) inline __m256i operator()(const StretchMixSlot& s, int i) const {
    const Group& g = groups[s.words ? 1 : 0];
    if (!g.shuffled) return planned(s, i);
    const BYTE* row = static_cast<const BYTE*>(s.s0);
    const __m256i first =
        _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + g.base0))),
                                _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + g.base1)), 1);
    const __m256i second = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + g.base0 + 16))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + g.base1 + 16)), 1);
    const __m256i low12 = _mm256_set1_epi16(0xFFF);
    __m256i a = _mm256_or_si256(_mm256_shuffle_epi8(first, g.from0), _mm256_shuffle_epi8(second, g.from1));
    if (s.words) a = _mm256_and_si256(a, low12);
    if (g.still) return a;
    __m256i b = _mm256_or_si256(_mm256_shuffle_epi8(first, g.to0), _mm256_shuffle_epi8(second, g.to1));
    if (s.words) b = _mm256_and_si256(b, low12);
    // (d weight) >> 16 with the weight's top bit read as 2^15, not -2^15.
    const __m256i d = _mm256_sub_epi16(b, a);
    const __m256i step =
        _mm256_add_epi16(_mm256_mulhi_epi16(d, g.weight), _mm256_and_si256(d, _mm256_srai_epi16(g.weight, 15)));
    const __m256i v = _mm256_add_epi16(a, step);
    return s.words ? _mm256_and_si256(low12, v) : v;
  }
};

// Sixteen indices along a near plan: one 16-byte window a group for every
// slot of a sample size, two shuffles and the interpolation.
struct NearIndices16 {
  struct Source {
    const StretchExpandPlan* plan;
    const StretchNearPlan* bytes;
    const StretchNearPlan* words;
  };
  struct Group {
    size_t base = 0;
    bool still = false;
    __m256i from{}, to{}, weight{};
  };
  Source source;
  Group groups[2];
  STRETCH_MIX_TARGET explicit NearIndices16(Source s) : source(s) {}
  STRETCH_MIX_TARGET __attribute__((always_inline)) inline void Load(Group* g, const StretchNearPlan* p, int group) {
    if (!p) return;
    g->base = static_cast<size_t>(p->base[group]) * (p->words ? 2 : 1);
    const __m256i* control = reinterpret_cast<const __m256i*>(p->control + static_cast<size_t>(group) * 64);
    g->from = _mm256_loadu_si256(control);
    g->to = _mm256_loadu_si256(control + 1);
    g->weight = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p->weight + 16 * group));
    g->still = _mm256_testz_si256(g->weight, g->weight);
  }
  STRETCH_MIX_TARGET __attribute__((always_inline)) inline void Begin(int i) {
    Load(&groups[0], source.bytes, i / 16);
    Load(&groups[1], source.words, i / 16);
  }
  // The last sixteen are the plan's last group.
  STRETCH_MIX_TARGET __attribute__((always_inline)) inline void BeginTail(int i) {
    const int last = (source.bytes ? source.bytes : source.words)->groups - 1;
    (void)i;
    Load(&groups[0], source.bytes, last);
    Load(&groups[1], source.words, last);
  }
  STRETCH_MIX_TARGET __attribute__((always_inline)) inline __m256i operator()(const StretchMixSlot& s, int) const {
    const Group& g = groups[s.words ? 1 : 0];
    const __m256i window = _mm256_broadcastsi128_si256(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(static_cast<const BYTE*>(s.s0) + g.base)));
    const __m256i low12 = _mm256_set1_epi16(0xFFF);
    __m256i a = _mm256_shuffle_epi8(window, g.from);
    if (s.words) a = _mm256_and_si256(a, low12);
    if (g.still) return a;
    __m256i b = _mm256_shuffle_epi8(window, g.to);
    if (s.words) b = _mm256_and_si256(b, low12);
    // (d weight) >> 16 with the weight's top bit read as 2^15, not -2^15.
    const __m256i d = _mm256_sub_epi16(b, a);
    const __m256i step =
        _mm256_add_epi16(_mm256_mulhi_epi16(d, g.weight), _mm256_and_si256(d, _mm256_srai_epi16(g.weight, 15)));
    const __m256i v = _mm256_add_epi16(a, step);
    return s.words ? _mm256_and_si256(low12, v) : v;
  }
};

// Sixteen indices along a far plan: every group from two 32-byte windows.
struct FarIndices16 {
  struct Source {
    const StretchExpandPlan* plan;
    const StretchShufflePlan* bytes;
    const StretchShufflePlan* words;
  };
  struct Group {
    size_t base0 = 0, base1 = 0;
    bool still = false;
    __m256i from0{}, from1{}, to0{}, to1{}, weight{};
  };
  Source source;
  Group groups[2];
  STRETCH_MIX_TARGET explicit FarIndices16(Source s) : source(s) {}
  STRETCH_MIX_TARGET __attribute__((always_inline)) inline void Load(Group* g, const StretchShufflePlan* p, int group) {
    if (!p) return;
    const int size = p->words ? 2 : 1;
    g->base0 = static_cast<size_t>(p->base[2 * group]) * size;
    g->base1 = static_cast<size_t>(p->base[2 * group + 1]) * size;
    const __m256i* control = reinterpret_cast<const __m256i*>(p->control + static_cast<size_t>(group) * 128);
    g->from0 = _mm256_loadu_si256(control);
    g->from1 = _mm256_loadu_si256(control + 1);
    g->to0 = _mm256_loadu_si256(control + 2);
    g->to1 = _mm256_loadu_si256(control + 3);
    g->weight = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p->weight + 16 * group));
    g->still = _mm256_testz_si256(g->weight, g->weight);
  }
  STRETCH_MIX_TARGET __attribute__((always_inline)) inline void Begin(int i) {
    Load(&groups[0], source.bytes, i / 16);
    Load(&groups[1], source.words, i / 16);
  }
  // The last sixteen are the plan's last group.
  STRETCH_MIX_TARGET __attribute__((always_inline)) inline void BeginTail(int) {
    const int last = (source.bytes ? source.bytes : source.words)->groups - 1;
    Load(&groups[0], source.bytes, last);
    Load(&groups[1], source.words, last);
  }
  STRETCH_MIX_TARGET __attribute__((always_inline)) inline __m256i operator()(const StretchMixSlot& s, int) const {
    const Group& g = groups[s.words ? 1 : 0];
    const BYTE* row = static_cast<const BYTE*>(s.s0);
    const __m256i first =
        _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + g.base0))),
                                _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + g.base1)), 1);
    const __m256i second = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + g.base0 + 16))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + g.base1 + 16)), 1);
    const __m256i low12 = _mm256_set1_epi16(0xFFF);
    __m256i a = _mm256_or_si256(_mm256_shuffle_epi8(first, g.from0), _mm256_shuffle_epi8(second, g.from1));
    if (s.words) a = _mm256_and_si256(a, low12);
    if (g.still) return a;
    __m256i b = _mm256_or_si256(_mm256_shuffle_epi8(first, g.to0), _mm256_shuffle_epi8(second, g.to1));
    if (s.words) b = _mm256_and_si256(b, low12);
    const __m256i d = _mm256_sub_epi16(b, a);
    const __m256i step =
        _mm256_add_epi16(_mm256_mulhi_epi16(d, g.weight), _mm256_and_si256(d, _mm256_srai_epi16(g.weight, 15)));
    const __m256i v = _mm256_add_epi16(a, step);
    return s.words ? _mm256_and_si256(low12, v) : v;
  }
};

// Word c of a ramp's entries for sixteen indices added to its sum; a word
// the ramp leaves 0 adds 0, which costs less than a test.
template <bool Fractions>
STRETCH_MIX_TARGET __attribute__((always_inline)) inline void AddRampWord(__m256i* sum, __m256i index, __m256i high,
                                                                          __m256i low) {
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
  for (int s = 0; s < count; ++s) {
    // A sample size known here leaves its tests out of the index fetch.
    StretchMixSlot slot = slots[s];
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
  const __m256i blueGreen = _mm256_or_si256(blue, _mm256_slli_epi16(green, 8));
  // Lanes: pixels 0-3 | 8-11 and 4-7 | 12-15.
  const __m256i low4 = _mm256_unpacklo_epi16(blueGreen, red), high4 = _mm256_unpackhi_epi16(blueGreen, red);
  __m256i first = _mm256_permute2x128_si256(low4, high4, 0x20);
  __m256i second = _mm256_permute2x128_si256(low4, high4, 0x31);
  if (Mirrored) {
    const __m256i t = _mm256_permutevar8x32_epi32(second, reverse);
    second = _mm256_permutevar8x32_epi32(first, reverse);
    first = t;
  }
  BYTE* d = px + static_cast<size_t>(Mirrored ? n - 16 - i : i) * P;
  const __m256i halves[2] = {first, second};
  for (int h = 0; h < 2; ++h) {
    BYTE* e = d + h * 8 * P;
    if constexpr (P == 4) {
      const __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(e));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(e),
                          _mm256_or_si256(_mm256_andnot_si256(fourth, halves[h]), _mm256_and_si256(fourth, old)));
    } else {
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
  if (i < n) {
    indices.BeginTail(n - 16);
    RampMixStep<P, Mirrored, Fractions, Sizes>(px, slots, count, n, high, low, indices, n - 16);
  }
  return n;
}

template <int P, bool Mirrored, class Indices>
STRETCH_MIX_TARGET int StretchRampMix(BYTE* px, const StretchMixSlot* slots, int count, int n,
                                      typename Indices::Source source) {
  if (count > 8) return 0;
  bool fractions = false;
  int sizes = 0;
  for (int s = 0; s < count; ++s) {
    if (!slots[s].ramp) return 0;
    for (int c = 0; c < 3; ++c) fractions = fractions || slots[s].ramp->low[c];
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

bool FindStretchMixRamp(const WORD* table, bool words, StretchMixRamp* ramp) {
  if (!table) return false;
  const unsigned last = words ? 4095 : 255;
  StretchMixRamp r{};
  // From the last entry: floor(i * top / last) for every i is ceil(top 2^16 / last) on a 16.16 scale.
  for (int c = 0; c < 3; ++c) {
    const unsigned long long top = table[4 * last + c];
    const unsigned long long m = (top * 65536 + last - 1) / last;
    if (m >> 32) return false;
    r.high[c] = static_cast<WORD>(m >> 16);
    r.low[c] = static_cast<WORD>(m);
  }
  for (unsigned i = 0; i <= last; ++i)
    for (int c = 0; c < 3; ++c) {
      const WORD v = static_cast<WORD>(i * r.high[c] + ((i * r.low[c]) >> 16));
      if (v != table[4 * i + c]) return false;
    }
  *ramp = r;
  return true;
}

namespace {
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
  const int done = StretchRampMix<P, Mirrored, Indices16>(px, slots, count, n, source);
  return StretchMixWide<P, Mirrored, Indices>(px, slots, count, n, source, done);
}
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
  const int done = StretchRampMix<P, Mirrored, ShuffledIndices16>(px, slots, count, n, source);
  return StretchMixWide<P, Mirrored, PlannedIndices>(px, slots, count, n, source.plan, done);
}
#endif
}  // namespace

int MixStretchSlots(BYTE* px, int bpp, bool mirrored, const StretchMixSlot* slots, int count, int w, int n) {
  if (!WideMixUsable(count, bpp)) return 0;
#if defined(STRETCH_MIX_WIDE)
  return MixWide<RowPairIndices, RowPairIndices16>(px, bpp, mirrored, slots, count, n, w);
#else
  (void)px, (void)mirrored, (void)slots, (void)w, (void)n;
  return 0;
#endif
}

int MixShuffledSlots(BYTE* px, int bpp, bool mirrored, const StretchMixSlot* slots, int count,
                     const StretchExpandPlan& plan, const StretchShufflePlan* bytes, const StretchShufflePlan* words) {
  if (!WideMixUsable(count, bpp)) return 0;
#if defined(STRETCH_MIX_WIDE)
  const ShuffledIndices16::Source source{&plan, bytes, words};
  if (bpp == 4)
    return mirrored ? MixShuffledAs<4, true>(px, slots, count, source) : MixShuffledAs<4, false>(px, slots, count, source);
  return mirrored ? MixShuffledAs<3, true>(px, slots, count, source) : MixShuffledAs<3, false>(px, slots, count, source);
#else
  (void)px, (void)mirrored, (void)slots, (void)plan, (void)bytes, (void)words;
  return 0;
#endif
}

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

int MixFarSlots(BYTE* px, int bpp, bool mirrored, const StretchMixSlot* slots, int count,
                const StretchExpandPlan& plan, const StretchShufflePlan* bytes, const StretchShufflePlan* words) {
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
