/*
 * Interpolates, composites, accumulates and mixes samples in 16-bit lanes, with SSE2 where it is
 * compiled in and with scalar loops that follow the same integer steps otherwise. InterpolateLanes
 * turns two sample rows into lanes, whose scale depends on the mode; the maximum functions take
 * bytes, while the opacity, compositing and accumulation steps take values about 64 times larger.
 * The two functions for groups do interpolation and update in one pass over multiples of eight
 * pixels. No state is kept between calls: results go only into the buffers the caller passes.
 */
#include "dataserver/render3d/software/PackedLanes.h"

#include <cstring>

namespace {

#if defined(__SSE2__)
inline __m128i Load8(const void* p) { return _mm_loadl_epi64(static_cast<const __m128i*>(p)); }
inline __m128i Load16(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }

// Signed bytes (v - 128) with their bit pattern in both halves of a lane.
inline __m128i WidenBiased(__m128i bytes) {
  // The offset makes the byte signed for the signed multiplications that follow. A sample of 200
  // becomes 72, or 0x48, and the lane 0x4848 = 18504, about 72 x 256.
  const __m128i flipped = _mm_xor_si128(bytes, _mm_set1_epi8(static_cast<char>(0x80)));
  return _mm_unpacklo_epi8(flipped, flipped);
}

inline __m128i WeightedSum(__m128i a, __m128i b, __m128i c, __m128i d, const PackedWeights& w) {
  // The weights belong, in this order, to first[k], first[k + 1], second[k] and second[k + 1].
  // Each product keeps only its high half, and the sums saturate so that an excess cannot change
  // sign.
  __m128i s = _mm_mulhi_epi16(a, _mm_set1_epi16(w.w[0]));
  s = _mm_adds_epi16(s, _mm_mulhi_epi16(b, _mm_set1_epi16(w.w[1])));
  s = _mm_adds_epi16(s, _mm_mulhi_epi16(c, _mm_set1_epi16(w.w[2])));
  return _mm_adds_epi16(s, _mm_mulhi_epi16(d, _mm_set1_epi16(w.w[3])));
}

inline __m128i Lanes(const BYTE* f, const BYTE* s, int type, const PackedWeights& w, PackedLaneMode mode) {
  if (type == 1) {
    const __m128i sum = WeightedSum(WidenBiased(Load8(f)), WidenBiased(Load8(f + 1)), WidenBiased(Load8(s)),
                                    WidenBiased(Load8(s + 1)), w);
    // Takes back the offset of 128 at 64 times the sample's scale. With all the weight, 0x4000, on
    // a sample of 200, the sum is 4626 and the lane 12821, close to 200 x 64; a sample of 0 gives
    // 35, so lanes stay positive.
    if (mode == kTransparencyBias) return _mm_adds_epi16(sum, _mm_set1_epi16(0x2003));
    // The same sum of 4626 shifted by 6 is 72, and adding 128 returns the sample, 200. Limiting
    // before the addition keeps the lane within 0 to 255.
    const __m128i shifted = _mm_srai_epi16(sum, 6);
    const __m128i limited = _mm_max_epi16(_mm_min_epi16(shifted, _mm_set1_epi16(127)), _mm_set1_epi16(-128));
    return _mm_add_epi16(limited, _mm_set1_epi16(128));
  }
  // The shift by 2 makes up for the high-half product with weights around 0x4000, so the sum is
  // again on the sample's scale. It leaves room for 13 bits: 8192 would already turn negative.
  auto words = [](const BYTE* p) { return _mm_slli_epi16(Load16(p), 2); };
  const __m128i sum = WeightedSum(words(f), words(f + 2), words(s), words(s + 2), w);
  // A 12-bit sample of 4095 becomes 16380, the scale the byte samples have in this mode.
  if (mode == kTransparencyBias) return _mm_slli_epi16(sum, 2);
  const __m128i shifted = _mm_srai_epi16(sum, 4);
  return _mm_max_epi16(_mm_min_epi16(shifted, _mm_set1_epi16(255)), _mm_setzero_si128());
}
#else
inline int16_t SatAdd(int32_t a, int32_t b) {
  const int32_t s = a + b;
  return static_cast<int16_t>(s > 32767 ? 32767 : (s < -32768 ? -32768 : s));
}
// High and SatAdd do for one lane what the SSE2 path does for eight with the high-half
// multiplication and the saturating addition.
inline int16_t High(int16_t a, int16_t b) { return static_cast<int16_t>((static_cast<int32_t>(a) * b) >> 16); }
#endif

}  // namespace

void InterpolateLanes(uint16_t* out, const void* first, const void* second, int k, int n, int type,
                      const PackedWeights& weights, PackedLaneMode mode) {
  const int bytes = type == 2 ? 2 : 1;
  const BYTE* f = static_cast<const BYTE*>(first) + static_cast<size_t>(k) * bytes;
  const BYTE* s = static_cast<const BYTE*>(second) + static_cast<size_t>(k) * bytes;
  // The tail: n + 1 samples of each row in a zero-filled buffer.
  alignas(16) BYTE tailF[32], tailS[32];
  // A full group reads nine samples from each row, which may run past the end of a short
  // remainder. Copying n + 1 samples gives every wanted lane its right neighbour, and the lanes
  // beyond n are computed from zeros and not written out.
  if (n < 8) {
    std::memset(tailF, 0, sizeof tailF);
    std::memset(tailS, 0, sizeof tailS);
    std::memcpy(tailF, f, static_cast<size_t>(n + 1) * bytes);
    std::memcpy(tailS, s, static_cast<size_t>(n + 1) * bytes);
    f = tailF;
    s = tailS;
  }
#if defined(__SSE2__)
  alignas(16) uint16_t lanes[8];
  _mm_store_si128(reinterpret_cast<__m128i*>(lanes), Lanes(f, s, type, weights, mode));
  std::memcpy(out, lanes, sizeof(uint16_t) * static_cast<size_t>(n < 8 ? n : 8));
#else
  for (int l = 0; l < (n < 8 ? n : 8); ++l) {
    int16_t v[4];
    if (type == 1) {
      const BYTE raw[4] = {f[l], f[l + 1], s[l], s[l + 1]};
      for (int i = 0; i < 4; ++i) {
        const uint8_t b = raw[i] ^ 0x80;
        v[i] = static_cast<int16_t>(b << 8 | b);
      }
    } else {
      const WORD* fw = reinterpret_cast<const WORD*>(f);
      const WORD* sw = reinterpret_cast<const WORD*>(s);
      const WORD raw[4] = {fw[l], fw[l + 1], sw[l], sw[l + 1]};
      for (int i = 0; i < 4; ++i) v[i] = static_cast<int16_t>(raw[i] << 2);
    }
    int16_t sum = High(v[0], weights.w[0]);
    for (int i = 1; i < 4; ++i) sum = SatAdd(sum, High(v[i], weights.w[i]));
    int32_t r;
    if (type == 1) {
      if (mode == kTransparencyBias) r = SatAdd(sum, 0x2003);
      else {
        const int32_t t = sum >> 6;
        r = (t > 127 ? 127 : (t < -128 ? -128 : t)) + 128;
      }
    } else if (mode == kTransparencyBias) {
      r = static_cast<int16_t>(sum << 2);
    } else {
      const int32_t t = sum >> 4;
      r = t > 255 ? 255 : (t < 0 ? 0 : t);
    }
    out[l] = static_cast<uint16_t>(r);
  }
#endif
}

// Computes (lane x slope >> 16) + offset - threshold for eight lanes, saturating at 65535 above
// and 0 below. With slope 4096, offset 0 and threshold 100, a lane of 12800 gives 800 - 100 = 700,
// while a lane of 1000 gives 62 - 100 and ends at 0. Slope is used as a signed 16-bit number.
void OpacityLanesOf(uint16_t* alpha, const uint16_t* lanes, const OpacityRampLanes& ramp) {
#if defined(__SSE2__)
  const __m128i i = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes));
  const __m128i scaled = _mm_mulhi_epi16(i, _mm_set1_epi16(static_cast<short>(ramp.slope)));
  const __m128i raised = _mm_adds_epu16(scaled, _mm_set1_epi16(static_cast<short>(ramp.offset)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(alpha),
                   _mm_subs_epu16(raised, _mm_set1_epi16(static_cast<short>(ramp.threshold))));
#else
  for (int l = 0; l < 8; ++l) {
    const int32_t scaled = (static_cast<int16_t>(lanes[l]) * static_cast<int16_t>(ramp.slope)) >> 16;
    int32_t raised = static_cast<uint16_t>(scaled) + ramp.offset;
    if (raised > 0xFFFF) raised = 0xFFFF;
    const int32_t a = raised - ramp.threshold;
    alpha[l] = static_cast<uint16_t>(a < 0 ? 0 : a);
  }
#endif
}

void CompositeLanesOf(WORD* intensity, WORD* transmittance, const uint16_t* lanes, int n,
                      const OpacityRampLanes& ramp) {
  // OpacityLanesOf works on eight lanes whatever n is, so the input is padded with zeros here and
  // n may be at most 8.
  alignas(16) uint16_t in[8] = {0}, alpha[8];
  std::memcpy(in, lanes, sizeof(uint16_t) * static_cast<size_t>(n));
  for (uint16_t& lane : in)
    if (lane <= ramp.empty) lane = 0;
  OpacityLanesOf(alpha, in, ramp);
#if defined(__SSE2__)
  alignas(16) uint16_t c[8] = {0}, t[8] = {0};
  std::memcpy(c, intensity, sizeof(uint16_t) * static_cast<size_t>(n));
  std::memcpy(t, transmittance, sizeof(uint16_t) * static_cast<size_t>(n));
  const __m128i a = _mm_load_si128(reinterpret_cast<const __m128i*>(alpha));
  // An alpha of 1024 is full opacity. The subtraction saturates, so a larger alpha keeps nothing
  // of the old value instead of wrapping round.
  const __m128i keep = _mm_subs_epu16(_mm_set1_epi16(1024), a);
  const __m128i iv = _mm_load_si128(reinterpret_cast<const __m128i*>(in));
  const __m128i cv = _mm_load_si128(reinterpret_cast<const __m128i*>(c));
  const __m128i tv = _mm_load_si128(reinterpret_cast<const __m128i*>(t));
  // The new sample lies over what is stored, so slices have to arrive back to front. The high half
  // divides by 65536 and the shift by 6 returns 64, which makes a factor of 1024 count as one. A
  // stored 8000 and a sample of 12800 with alpha 700 give (39 + 136) x 64 = 11200; a transmittance
  // of 0x4000 drops to 5184. The six low bits of both results are 0.
  const __m128i nc = _mm_slli_epi16(_mm_add_epi16(_mm_mulhi_epi16(cv, keep), _mm_mulhi_epi16(iv, a)), 6);
  const __m128i nt = _mm_slli_epi16(_mm_mulhi_epi16(tv, keep), 6);
  _mm_store_si128(reinterpret_cast<__m128i*>(c), nc);
  _mm_store_si128(reinterpret_cast<__m128i*>(t), nt);
  std::memcpy(intensity, c, sizeof(uint16_t) * static_cast<size_t>(n));
  std::memcpy(transmittance, t, sizeof(uint16_t) * static_cast<size_t>(n));
#else
  for (int l = 0; l < n; ++l) {
    const int32_t keep = alpha[l] >= 1024 ? 0 : 1024 - alpha[l];
    auto high = [](int32_t x, int32_t y) {
      return (static_cast<int32_t>(static_cast<int16_t>(x)) * static_cast<int16_t>(y)) >> 16;
    };
    intensity[l] = static_cast<WORD>((high(intensity[l], keep) + high(in[l], alpha[l])) << 6);
    transmittance[l] = static_cast<WORD>(high(transmittance[l], keep) << 6);
  }
#endif
}

// Adds one channel's eight pixels to running sums: v to values, and the colour bytes and alpha,
// each weighted by v, to the four planes. Brighter samples thus count for more when MixChannelSums
// divides later. With assign the old contents are overwritten, so the first channel needs no
// cleared buffers. Eight lanes are read and written in every call.
void AccumulateChannelLanes(WORD* values, uint32_t* const* sums, const uint16_t* lanes, const uint16_t* alpha,
                            DWORD colour, bool assign) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  // Brings lanes down to 0 to 255 and, below, alpha from 1024 to 256. The largest terms are then
  // 254 x 255 and 256 x 255, which still fit 16 unsigned bits, so the low-half products are
  // complete.
  const __m128i v = _mm_srli_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes)), 6);
  const __m128i a = _mm_srli_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(alpha)), 2);
  __m128i terms[4];
  for (int k = 0; k < 3; ++k) {
    const __m128i c = _mm_set1_epi16(static_cast<short>((colour >> (8 * k)) & 0xFF));
    terms[k] = _mm_mullo_epi16(_mm_srli_epi16(_mm_mullo_epi16(c, v), 8), v);
  }
  terms[3] = _mm_mullo_epi16(a, v);
  __m128i* valuesOut = reinterpret_cast<__m128i*>(values);
  _mm_storeu_si128(valuesOut, assign ? v : _mm_add_epi16(_mm_loadu_si128(valuesOut), v));
  for (int k = 0; k < 4; ++k) {
    __m128i* out = reinterpret_cast<__m128i*>(sums[k]);
    // Interleaving with zeros widens the unsigned terms to 32 bits, which the sums over several
    // channels need.
    __m128i low = _mm_unpacklo_epi16(terms[k], zero), high = _mm_unpackhi_epi16(terms[k], zero);
    if (!assign) {
      low = _mm_add_epi32(low, _mm_loadu_si128(out));
      high = _mm_add_epi32(high, _mm_loadu_si128(out + 1));
    }
    _mm_storeu_si128(out, low);
    _mm_storeu_si128(out + 1, high);
  }
#else
  for (int l = 0; l < 8; ++l) {
    const uint32_t v = lanes[l] >> 6, a = alpha[l] >> 2;
    const uint32_t terms[4] = {static_cast<uint16_t>(((colour & 0xFF) * v) >> 8) * v,
                               static_cast<uint16_t>((((colour >> 8) & 0xFF) * v) >> 8) * v,
                               static_cast<uint16_t>((((colour >> 16) & 0xFF) * v) >> 8) * v, a * v};
    values[l] = static_cast<WORD>(assign ? v : values[l] + v);
    for (int k = 0; k < 4; ++k) sums[k][l] = assign ? terms[k] : sums[k][l] + terms[k];
  }
#endif
}

namespace {

// Scales the sums by r, then blends the mean colour over the old pixel with w as its weight out of
// 256. Suppose v = 200 with colour byte 255 and full alpha, so the sums are 39800 and 51200, and r
// is 327: the colour is 198, w is 255, and over an old byte of 40 the result is (198 x 255 + 40)
// >> 8 = 197. The top byte is only multiplied by keep.
inline DWORD MixOne(uint32_t r, uint32_t s0, uint32_t s1, uint32_t s2, uint32_t s3, DWORD old) {
  const uint32_t w = (r * s3) >> 16, keep = 256 - w;
  auto mix = [&](uint32_t sum, int b) {
    const uint32_t value = ((r * sum) >> 16) * w + ((old >> (8 * b)) & 0xFF) * keep;
    return (value > 0xFFFF ? 0xFFu : value >> 8) << (8 * b);
  };
  return mix(s0, 0) | mix(s1, 1) | mix(s2, 2) | ((((old >> 24) & 0xFF) * keep) >> 8) << 24;
}

#if defined(__SSE2__)
// (a b) >> 16 of four 32-bit lanes whose products stay below 2^48.
inline __m128i ProductShift16(__m128i a, __m128i b) {
  const __m128i even = _mm_srli_epi64(_mm_mul_epu32(a, b), 16);
  // The 32-bit multiplication uses just lanes 0 and 2, so lanes 1 and 3 are moved down, multiplied
  // and then put back above the even results.
  const __m128i odd = _mm_srli_epi64(_mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32)), 16);
  return _mm_or_si128(_mm_and_si128(even, _mm_set_epi32(0, -1, 0, -1)), _mm_slli_epi64(odd, 32));
}
#endif

}  // namespace

void MixChannelSums(DWORD* out, const WORD* values, const uint32_t* const* sums, const uint32_t* reciprocals,
                    uint32_t last, int n) {
  // Shared by both loops: the scalar one finishes the last one to three pixels, or takes them all
  // when SSE2 is absent.
  int k = 0;
#if defined(__SSE2__)
  const __m128i byteMask = _mm_set1_epi32(0xFF), limit = _mm_set1_epi32(255), full = _mm_set1_epi32(256);
  for (; k + 4 <= n; k += 4) {
    // The accumulated value selects the reciprocal; values beyond the table use its last entry, so
    // reciprocals must hold last + 1 entries.
    const __m128i r = _mm_set_epi32(
        static_cast<int>(reciprocals[values[k + 3] > last ? last : values[k + 3]]),
        static_cast<int>(reciprocals[values[k + 2] > last ? last : values[k + 2]]),
        static_cast<int>(reciprocals[values[k + 1] > last ? last : values[k + 1]]),
        static_cast<int>(reciprocals[values[k] > last ? last : values[k]]));
    auto plane = [&](int b) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums[b] + k)); };
    const __m128i w = ProductShift16(r, plane(3));
    const __m128i keep = _mm_sub_epi32(full, w);
    const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + k));
    // colour x W + old x keep as one multiply-add of the 16-bit halves.
    const __m128i weights = _mm_or_si128(w, _mm_slli_epi32(keep, 16));
    // The old top byte sits in the high half of each lane, opposite keep, and the low half is 0,
    // so the multiply-add yields just old x keep.
    __m128i result = _mm_slli_epi32(_mm_srli_epi32(_mm_madd_epi16(_mm_slli_epi32(_mm_srli_epi32(old, 24), 16), weights), 8), 24);
    for (int b = 0; b < 3; ++b) {
      const __m128i colour = ProductShift16(r, plane(b));
      const __m128i previous = _mm_and_si128(_mm_srli_epi32(old, 8 * b), byteMask);
      const __m128i value = _mm_madd_epi16(_mm_or_si128(colour, _mm_slli_epi32(previous, 16)), weights);
      const __m128i byte = _mm_min_epi16(_mm_srli_epi32(value, 8), limit);  // high halves are 0 on both sides
      result = _mm_or_si128(result, _mm_slli_epi32(byte, 8 * b));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), result);
  }
#endif
  for (; k < n; ++k)
    out[k] = MixOne(reciprocals[values[k] > last ? last : values[k]], sums[0][k], sums[1][k], sums[2][k], sums[3][k],
                    out[k]);
}

void MaximumLanes(BYTE* maxima, const uint16_t* lanes, int n, int lower, int upper) {
  // Comparisons on values offset by -128 as signed bytes, as unsigned ones.
  for (int l = 0; l < n; ++l) {
    const int v = lanes[l];
    // The limits are inclusive and an equal value is simply written again. Lanes must come from
    // the kMaximumSample mode, whose 0 to 255 range the byte cast relies on.
    if (v < lower || v > upper || v < maxima[l]) continue;
    maxima[l] = static_cast<BYTE>(v);
  }
}

// Handles groups x 8 pixels and reads one sample more than that from each row. maxima already
// points at the first pixel to update, whereas k only advances the sample rows.
void MaximumGroups(BYTE* maxima, const void* first, const void* second, int k, int groups, int type,
                   const PackedWeights& weights, int lower, int upper) {
#if defined(__SSE2__)
  const PackedWeights w = weights;  // a local copy: the byte stores below cannot change it
  const int bytes = type == 2 ? 2 : 1;
  const BYTE* f = static_cast<const BYTE*>(first) + static_cast<size_t>(k) * bytes;
  const BYTE* s = static_cast<const BYTE*>(second) + static_cast<size_t>(k) * bytes;
  const __m128i low = _mm_set1_epi16(static_cast<short>(lower)), high = _mm_set1_epi16(static_cast<short>(upper));
  for (int n = 0; n < groups; ++n, f += 8 * bytes, s += 8 * bytes, maxima += 8) {
    const __m128i v = Lanes(f, s, type, w, kMaximumSample);
    // Widened with zeros, the stored bytes are non-negative words, so the signed comparisons below
    // order them correctly.
    const __m128i d = _mm_unpacklo_epi8(Load8(maxima), _mm_setzero_si128());
    const __m128i outside = _mm_or_si128(_mm_cmplt_epi16(v, low), _mm_cmpgt_epi16(v, high));
    // A set lane keeps the stored maximum: the sample is outside the thresholds or smaller. SSE2
    // has no blend by mask, so the two sources are masked apart and joined. Stored 90 with samples
    // 120, 80 and 250 under an upper limit of 240 becomes 120, 90 and 90.
    const __m128i keep = _mm_or_si128(outside, _mm_cmplt_epi16(v, d));
    const __m128i result = _mm_or_si128(_mm_and_si128(keep, d), _mm_andnot_si128(keep, v));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(maxima), _mm_packus_epi16(result, result));
  }
#else
  for (int n = 0; n < groups; ++n, k += 8, maxima += 8) {
    uint16_t lanes[8];
    InterpolateLanes(lanes, first, second, k, 8, type, weights, kMaximumSample);
    MaximumLanes(maxima, lanes, 8, lower, upper);
  }
#endif
}

// Gives the same result as InterpolateLanes followed by CompositeLanesOf, without storing lanes in
// between. A remainder of fewer than eight pixels can go through those two, so a change to the
// arithmetic has to be made in both places or a seam appears inside a row.
void CompositeGroups(WORD* intensity, WORD* transmittance, const void* first, const void* second, int k, int groups,
                     int type, const PackedWeights& weights, const OpacityRampLanes& ramp) {
#if defined(__SSE2__)
  const PackedWeights w = weights;
  const int bytes = type == 2 ? 2 : 1;
  const BYTE* f = static_cast<const BYTE*>(first) + static_cast<size_t>(k) * bytes;
  const BYTE* s = static_cast<const BYTE*>(second) + static_cast<size_t>(k) * bytes;
  const __m128i slope = _mm_set1_epi16(static_cast<short>(ramp.slope));
  const __m128i offset = _mm_set1_epi16(static_cast<short>(ramp.offset));
  const __m128i threshold = _mm_set1_epi16(static_cast<short>(ramp.threshold));
  const __m128i opaque = _mm_set1_epi16(1024);
  const __m128i empty = _mm_set1_epi16(static_cast<short>(ramp.empty));
  for (int n = 0; n < groups; ++n, f += 8 * bytes, s += 8 * bytes, intensity += 8, transmittance += 8) {
    const __m128i sampled = Lanes(f, s, type, w, kTransparencyBias);
    // Samples at or below the empty limit are set to 0 and add no intensity. Their alpha is still
    // computed, as offset - threshold with a floor of 0, so such a pixel stays untouched apart
    // from rounding only while the offset does not exceed the threshold.
    const __m128i in = _mm_and_si128(sampled, _mm_cmpgt_epi16(sampled, empty));
    const __m128i a = _mm_subs_epu16(_mm_adds_epu16(_mm_mulhi_epi16(in, slope), offset), threshold);
    const __m128i keep = _mm_subs_epu16(opaque, a);
    __m128i* c = reinterpret_cast<__m128i*>(intensity);
    __m128i* t = reinterpret_cast<__m128i*>(transmittance);
    // Both old values are loaded before either store, and unaligned access is used because the
    // first pixel can be at any column.
    const __m128i cv = _mm_loadu_si128(c), tv = _mm_loadu_si128(t);
    _mm_storeu_si128(c, _mm_slli_epi16(_mm_add_epi16(_mm_mulhi_epi16(cv, keep), _mm_mulhi_epi16(in, a)), 6));
    _mm_storeu_si128(t, _mm_slli_epi16(_mm_mulhi_epi16(tv, keep), 6));
  }
#else
  for (int n = 0; n < groups; ++n, k += 8, intensity += 8, transmittance += 8) {
    uint16_t lanes[8];
    InterpolateLanes(lanes, first, second, k, 8, type, weights, kTransparencyBias);
    CompositeLanesOf(intensity, transmittance, lanes, 8, ramp);
  }
#endif
}
