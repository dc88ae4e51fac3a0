#pragma once
// The index sources of the wide stretch mix (StretchMixSlots.cpp only):
// for the slots of a step, the table indices of its elements, eight in
// 32-bit lanes or sixteen in 16-bit lanes, from two source rows at one
// weight or from one row along an expansion plan. Begin(i) readies the
// step from element i for all slots; BeginTail(i) a last step that starts
// where no group of the plan does.
#include <immintrin.h>

#include <cstddef>

#include "dataserver/display/engine/StretchKernels.h"

#define STRETCH_MIX_TARGET __attribute__((target("avx2")))

namespace stretchmix {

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

// a + ((b - a) weight >> 16) in 16-bit lanes, the weight's top bit read as
// 2^15, not -2^15; cut to 12 bits for word samples.
STRETCH_MIX_TARGET __attribute__((always_inline)) inline __m256i PlannedStep(__m256i a, __m256i b, __m256i weight,
                                                                             bool words) {
  const __m256i d = _mm256_sub_epi16(b, a);
  const __m256i step =
      _mm256_add_epi16(_mm256_mulhi_epi16(d, weight), _mm256_and_si256(d, _mm256_srai_epi16(weight, 15)));
  const __m256i v = _mm256_add_epi16(a, step);
  return words ? _mm256_and_si256(_mm256_set1_epi16(0xFFF), v) : v;
}

// A group of a shuffle plan for one sample size: two 32-byte windows, their
// shuffles and weights, read once for all slots of that size.
struct TwoWindowGroup {
  size_t base0 = 0, base1 = 0;
  bool still = false;
  __m256i from0{}, from1{}, to0{}, to1{}, weight{};
  STRETCH_MIX_TARGET __attribute__((always_inline)) inline void Load(const StretchShufflePlan* p, int group) {
    const int size = p->words ? 2 : 1;
    base0 = static_cast<size_t>(p->base[2 * group]) * size;
    base1 = static_cast<size_t>(p->base[2 * group + 1]) * size;
    const __m256i* control = reinterpret_cast<const __m256i*>(p->control + static_cast<size_t>(group) * 128);
    from0 = _mm256_loadu_si256(control);
    from1 = _mm256_loadu_si256(control + 1);
    weight = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p->weight + 16 * group));
    still = _mm256_testz_si256(weight, weight);
    if (still) return;
    to0 = _mm256_loadu_si256(control + 2);
    to1 = _mm256_loadu_si256(control + 3);
  }
  STRETCH_MIX_TARGET __attribute__((always_inline)) inline __m256i operator()(const StretchMixSlot& s) const {
    const BYTE* row = static_cast<const BYTE*>(s.s0);
    const __m256i first = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + base0))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + base1)), 1);
    const __m256i second = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + base0 + 16))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + base1 + 16)), 1);
    const __m256i low12 = _mm256_set1_epi16(0xFFF);
    __m256i a = _mm256_or_si256(_mm256_shuffle_epi8(first, from0), _mm256_shuffle_epi8(second, from1));
    if (s.words) a = _mm256_and_si256(a, low12);
    if (still) return a;
    __m256i b = _mm256_or_si256(_mm256_shuffle_epi8(first, to0), _mm256_shuffle_epi8(second, to1));
    if (s.words) b = _mm256_and_si256(b, low12);
    return PlannedStep(a, b, weight, s.words);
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
  Source source;
  PlannedIndices16 planned;
  TwoWindowGroup groups[2];
  bool shuffled[2] = {};
  STRETCH_MIX_TARGET explicit ShuffledIndices16(Source s) : source(s), planned(s.plan) {}
  STRETCH_MIX_TARGET __attribute__((always_inline)) inline void Load(int size, const StretchShufflePlan* p, int group) {
    shuffled[size] = p && p->base[2 * group] >= 0;
    if (shuffled[size]) groups[size].Load(p, group);
  }
  STRETCH_MIX_TARGET __attribute__((always_inline)) inline void Begin(int i) {
    const int group = i / 16;
    Load(0, source.bytes, group);
    Load(1, source.words, group);
    if ((source.bytes && !shuffled[0]) || (source.words && !shuffled[1])) planned.Begin(i);
  }
  STRETCH_MIX_TARGET __attribute__((always_inline)) inline void BeginTail(int i) {
    shuffled[0] = shuffled[1] = false;
    planned.BeginTail(i);
  }
  STRETCH_MIX_TARGET __attribute__((always_inline)) inline __m256i operator()(const StretchMixSlot& s, int i) const {
    const int size = s.words ? 1 : 0;
    return shuffled[size] ? groups[size](s) : planned(s, i);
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
    return PlannedStep(a, b, g.weight, s.words);
  }
};

// Sixteen indices along a far plan: every group from two 32-byte windows.
struct FarIndices16 {
  struct Source {
    const StretchExpandPlan* plan;
    const StretchShufflePlan* bytes;
    const StretchShufflePlan* words;
  };
  Source source;
  TwoWindowGroup groups[2];
  STRETCH_MIX_TARGET explicit FarIndices16(Source s) : source(s) {}
  STRETCH_MIX_TARGET __attribute__((always_inline)) inline void Load(TwoWindowGroup* g, const StretchShufflePlan* p,
                                                                     int group) {
    if (p) g->Load(p, group);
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
    return groups[s.words ? 1 : 0](s);
  }
};

}  // namespace stretchmix
