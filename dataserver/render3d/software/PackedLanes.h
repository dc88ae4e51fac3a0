#pragma once
// The packed 16-bit lanes of the SIMD mode 3 and mode 5 objects: eight
// samples of a row pair at a time. Products keep the high 16 bits of signed
// 16 x 16-bit multiplications, sums saturate as signed 16-bit values, the
// opacity ramp uses unsigned saturation. SSE2 on x86-64; a tail of fewer
// than eight samples goes through a zero-filled buffer.
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/base/WinTypes.h"
#include "platform/com/HResult.h"

// What an interpolated lane becomes.
enum PackedLaneMode {
  kTransparencyBias,   // Q14: one-byte + 0x2003, two-byte << 2
  kMaximumSample,      // 0..255: one-byte >> 6 and + 128, two-byte >> 4
};

struct PackedWeights {
  int16_t w[4];  // first k, first k + 1, second k, second k + 1 (Q14)
};

inline PackedWeights MakePackedWeights(const uint16_t* w) {
  return PackedWeights{{static_cast<int16_t>(w[0]), static_cast<int16_t>(w[1]), static_cast<int16_t>(w[2]),
                        static_cast<int16_t>(w[3])}};
}

// Lanes 0..n-1 of samples k .. k + n - 1 of the two rows (one or two bytes
// per sample); the rows hold samples k .. k + n.
void InterpolateLanes(uint16_t* out, const void* first, const void* second, int k, int n, int type,
                      const PackedWeights& weights, PackedLaneMode mode);

// Q10 opacity of eight Q14 lanes through the ramp (slope, offset, threshold).
// The compositing of one channel takes a lane at or below `empty` as the
// empty sample 0: a one-byte channel's empty neighbourhood interpolates to
// its bias (about 35), which must not count as opacity.
struct OpacityRampLanes {
  uint16_t slope, offset, threshold;
  uint16_t empty = 0;
};
template <class Ramp>
inline OpacityRampLanes RampLanes(const Ramp& r) {
  return OpacityRampLanes{r.slope, r.offset, r.threshold};
}
void OpacityLanesOf(uint16_t* alpha, const uint16_t* lanes, const OpacityRampLanes& ramp);
template <class Ramp>
inline void OpacityLanes(uint16_t* alpha, const uint16_t* lanes, const Ramp& ramp) {
  OpacityLanesOf(alpha, lanes, RampLanes(ramp));
}

// One channel: n lanes composited in front of the accumulated intensity and
// transmittance words.
void CompositeLanesOf(WORD* intensity, WORD* transmittance, const uint16_t* lanes, int n,
                      const OpacityRampLanes& ramp);
template <class Ramp>
inline void CompositeLanes(WORD* intensity, WORD* transmittance, const uint16_t* lanes, int n, const Ramp& ramp) {
  CompositeLanesOf(intensity, transmittance, lanes, n, RampLanes(ramp));
}

// One channel's share of the value-weighted mix of several channels, eight
// lanes: with V = lane >> 6 and A = alpha >> 2, the value sums get V (16-bit)
// and the 32-bit sums the colour terms ((byte k of colour x V) >> 8) x V for
// k = 0, 1, 2 and the weight term A x V; `assign` stores instead of adding.
void AccumulateChannelLanes(WORD* values, uint32_t* const* sums, const uint16_t* lanes, const uint16_t* alpha,
                            DWORD colour, bool assign);

// The mix of up to 257 channels in front of n output pixels: with R the
// reciprocal of a sample's value sum, W = (R x weight sum) >> 16 and colour k
// = (R x sum k) >> 16 (each at most 255), byte k becomes min(0xFFFF, colour k
// x W + old x (256 - W)) >> 8 and the fourth byte (old x (256 - W)) >> 8.
// out, values and the four sum planes start at the first of the n samples.
void MixChannelSums(DWORD* out, const WORD* values, const uint32_t* const* sums, const uint32_t* reciprocals,
                    uint32_t last, int n);

// n maxima raised by the lanes that lie within lower..upper.
void MaximumLanes(BYTE* maxima, const uint16_t* lanes, int n, int lower, int upper);

// Asks for the row that follows `row` in memory (the pass's next row pair
// usually reads it: the rows of a slice lie one after the other); a hint
// only, it reads nothing.
inline void PrefetchFollowingRow(const void* row, int bytes) {
  const BYTE* next = static_cast<const BYTE*>(row) + bytes;
  for (int b = 0; b < bytes; b += 64) __builtin_prefetch(next + b);
}

// Byte-wise sum with saturation at 255.
inline DWORD SaturatedByteSum(DWORD a, DWORD b) {
  DWORD out = 0;
  for (int k = 0; k < 4; ++k) {
    const uint32_t s = ((a >> (8 * k)) & 0xFF) + ((b >> (8 * k)) & 0xFF);
    out |= (s > 255 ? 255u : s) << (8 * k);
  }
  return out;
}

// Groups of eight whole lanes, samples k .. k + 8 groups of both rows (they
// exist), straight from the rows into the destination from its sample k on:
// the same arithmetic as the lane functions above.
void MaximumGroups(BYTE* maxima, const void* first, const void* second, int k, int groups, int type,
                   const PackedWeights& weights, int lower, int upper);
void CompositeGroups(WORD* intensity, WORD* transmittance, const void* first, const void* second, int k, int groups,
                     int type, const PackedWeights& weights, const OpacityRampLanes& ramp);
