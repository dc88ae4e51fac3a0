#include "dataserver/render3d/software/ShadowCompositeKernel.h"

#include <cstdlib>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
const uintptr_t kPlaceholder = 0x7FFFFFFF;
}

// The template and its end label, laid out one after the other.
struct ShadowCompositeTemplateBlock {
  ShadowCompositeOperands operands;
  char end;
};
static const ShadowCompositeTemplateBlock kBlock = {
    {reinterpret_cast<const BYTE*>(kPlaceholder), reinterpret_cast<const DWORD*>(kPlaceholder),
     reinterpret_cast<const BYTE*>(kPlaceholder), reinterpret_cast<BYTE*>(kPlaceholder),
     reinterpret_cast<const BYTE*>(kPlaceholder), reinterpret_cast<const WORD*>(kPlaceholder), 0x7FFFFFFF,
     reinterpret_cast<const WORD*>(kPlaceholder), reinterpret_cast<WORD*>(kPlaceholder),
     reinterpret_cast<const WORD*>(kPlaceholder), reinterpret_cast<WORD*>(kPlaceholder),
     reinterpret_cast<const WORD*>(kPlaceholder), reinterpret_cast<WORD*>(kPlaceholder)},
    0};
const void* ShadowCompositeTemplateStart() { return &kBlock.operands; }
const void* ShadowCompositeTemplateEnd() { return &kBlock.end; }

namespace {

// One column of the kernel; p is the previous column's opacity.
inline void CompositeColumn(const ShadowCompositeOperands& op, int i, uint32_t& p) {
  const uint32_t g = op.classifiedOpacityRead[4 * i];
  const int a = op.aboveRead[i];
  const int b = op.behindRead[i];
  op.aboveWrite[i] = static_cast<BYTE>(g);
  const int dx = static_cast<int>(p) - static_cast<int>(g), dy = a - static_cast<int>(g), dz = b - static_cast<int>(g);
  const uint32_t e = static_cast<uint32_t>(std::abs(dx + dz));
  const uint32_t q = op.gradientTable[dx * dx + dy * dy + dz * dz];
  const uint32_t v = op.transmittanceRead[4 * i];
  const uint32_t light = op.lightRead[i];
  uint32_t w = ((q * e + op.ambient) * g) >> 16;
  w = (w * light * v) >> 16;
  const DWORD pixel = op.classifiedRead[i];
  for (int k = 0; k < 4; ++k) {
    const uint32_t product = (((pixel >> (8 * k)) & 0xFF) * w) & 0xFFFF;
    op.accumulatorWrite[4 * i + k] = static_cast<WORD>(op.accumulatorRead[4 * i + k] + (product >> 8));
  }
  op.transmittanceWrite[4 * i] = static_cast<WORD>((v * (256 - g)) >> 8);
  op.lightWrite[i] = static_cast<WORD>((light * (256 - g)) >> 8);
  p = g;
}

#if defined(__SSE2__)
// (a b) >> 8 of two unsigned 16-bit lanes whose product is below 2^24.
inline __m128i ProductShift8(__m128i a, __m128i b) {
  return _mm_or_si128(_mm_slli_epi16(_mm_mulhi_epu16(a, b), 8), _mm_srli_epi16(_mm_mullo_epi16(a, b), 8));
}

// Eight columns from i on in 16-bit lanes. False (nothing written) when a
// lane leaves the range in which 16-bit lanes give the 32-bit results: a
// light or transmittance above 256, or a shade q e + h above 65535.
inline bool CompositeEight(const ShadowCompositeOperands& op, int i, uint32_t& p) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i limit = _mm_set1_epi16(256);
  const __m128i light = _mm_loadu_si128(reinterpret_cast<const __m128i*>(op.lightRead + i));
  // The accumulators of the eight columns, two per register; the
  // transmittances are their fourth words (saturated to 32767 by the packs,
  // which keeps a word above 256 above it).
  __m128i old[4];
  for (int r = 0; r < 4; ++r)
    old[r] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(op.accumulatorRead + 4 * i + 8 * r));
  const __m128i v = _mm_packs_epi32(_mm_packs_epi32(_mm_srli_epi64(old[0], 48), _mm_srli_epi64(old[1], 48)),
                                    _mm_packs_epi32(_mm_srli_epi64(old[2], 48), _mm_srli_epi64(old[3], 48)));
  if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_or_si128(_mm_subs_epu16(light, limit), _mm_subs_epu16(v, limit)),
                                        zero)) != 0xFFFF)
    return false;
  const __m128i pixels0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(op.classifiedRead + i));
  const __m128i pixels1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(op.classifiedRead + i + 4));
  const __m128i g = _mm_packs_epi32(_mm_srli_epi32(pixels0, 24), _mm_srli_epi32(pixels1, 24));
  const __m128i prev = _mm_insert_epi16(_mm_slli_si128(g, 2), static_cast<int>(p), 0);
  const __m128i a = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(op.aboveRead + i)), zero);
  const __m128i b = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(op.behindRead + i)), zero);
  const __m128i dx = _mm_sub_epi16(prev, g), dy = _mm_sub_epi16(a, g), dz = _mm_sub_epi16(b, g);
  // Squares below 65026 each; their sum in 32 bits.
  const __m128i sx = _mm_mullo_epi16(dx, dx), sy = _mm_mullo_epi16(dy, dy), sz = _mm_mullo_epi16(dz, dz);
  const __m128i lo = _mm_add_epi32(_mm_add_epi32(_mm_unpacklo_epi16(sx, zero), _mm_unpacklo_epi16(sy, zero)),
                                   _mm_unpacklo_epi16(sz, zero));
  const __m128i hi = _mm_add_epi32(_mm_add_epi32(_mm_unpackhi_epi16(sx, zero), _mm_unpackhi_epi16(sy, zero)),
                                   _mm_unpackhi_epi16(sz, zero));
  alignas(16) uint32_t index[8];
  _mm_store_si128(reinterpret_cast<__m128i*>(index), lo);
  _mm_store_si128(reinterpret_cast<__m128i*>(index + 4), hi);
  const WORD* table = op.gradientTable;
  const __m128i q = _mm_set_epi16(static_cast<short>(table[index[7]]), static_cast<short>(table[index[6]]),
                                  static_cast<short>(table[index[5]]), static_cast<short>(table[index[4]]),
                                  static_cast<short>(table[index[3]]), static_cast<short>(table[index[2]]),
                                  static_cast<short>(table[index[1]]), static_cast<short>(table[index[0]]));
  const __m128i s = _mm_add_epi16(dx, dz);
  const __m128i e = _mm_max_epi16(s, _mm_sub_epi16(zero, s));
  const __m128i h = _mm_set1_epi16(static_cast<short>(op.ambient));
  const __m128i qe = _mm_mullo_epi16(q, e);
  const __m128i shade = _mm_add_epi16(qe, h);
  // q e and q e + h must fit 16 bits (the ambient term as well).
  const __m128i wide = _mm_or_si128(_mm_mulhi_epu16(q, e), _mm_xor_si128(_mm_adds_epu16(qe, h), shade));
  if (op.ambient > 0xFFFF || _mm_movemask_epi8(_mm_cmpeq_epi16(wide, zero)) != 0xFFFF) return false;
  const __m128i w1 = _mm_mulhi_epu16(shade, g);                       // (shade g) >> 16, at most 254
  const __m128i w = _mm_mulhi_epu16(_mm_mullo_epi16(w1, light), v);  // (w1 light v) >> 16
  const __m128i keep = _mm_sub_epi16(limit, g);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(op.lightWrite + i), ProductShift8(light, keep));
  const __m128i nv = ProductShift8(v, keep);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(op.aboveWrite + i), _mm_packus_epi16(g, g));
  // Each column's w over its four words; word 3 then takes the new transmittance.
  const __m128i w2 = _mm_unpacklo_epi16(w, w), w3 = _mm_unpackhi_epi16(w, w);
  const __m128i wq[4] = {_mm_unpacklo_epi32(w2, w2), _mm_unpackhi_epi32(w2, w2), _mm_unpacklo_epi32(w3, w3),
                         _mm_unpackhi_epi32(w3, w3)};
  const __m128i v2 = _mm_unpacklo_epi16(nv, nv), v3 = _mm_unpackhi_epi16(nv, nv);
  const __m128i vq[4] = {_mm_unpacklo_epi32(v2, v2), _mm_unpackhi_epi32(v2, v2), _mm_unpacklo_epi32(v3, v3),
                         _mm_unpackhi_epi32(v3, v3)};
  const __m128i bytes[4] = {_mm_unpacklo_epi8(pixels0, zero), _mm_unpackhi_epi8(pixels0, zero),
                            _mm_unpacklo_epi8(pixels1, zero), _mm_unpackhi_epi8(pixels1, zero)};
  const __m128i word3 = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  for (int r = 0; r < 4; ++r) {
    const __m128i sum = _mm_add_epi16(old[r], _mm_srli_epi16(_mm_mullo_epi16(bytes[r], wq[r]), 8));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(op.accumulatorWrite + 4 * i + 8 * r),
                     _mm_or_si128(_mm_andnot_si128(word3, sum), _mm_and_si128(word3, vq[r])));
  }
  p = static_cast<uint32_t>(_mm_extract_epi16(g, 7));
  return true;
}
#endif

}  // namespace

void ShadowCompositeKernel(const ShadowCompositeOperands& op, int count) {
  uint32_t p = 0;
  int i = -count;
#if defined(__SSE2__)
  // The transmittance words are the accumulators' fourth words: the eight
  // columns read and write them as one block.
  if (op.transmittanceRead == op.accumulatorRead + 3 && op.transmittanceWrite == op.accumulatorWrite + 3)
    for (; i + 8 <= 0; i += 8)
      if (!CompositeEight(op, i, p))
        for (int j = i; j < i + 8; ++j) CompositeColumn(op, j, p);
#endif
  for (; i < 0; ++i) CompositeColumn(op, i, p);
}
