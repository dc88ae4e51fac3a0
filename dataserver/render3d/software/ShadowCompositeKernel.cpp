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

void ShadowCompositeKernel(const ShadowCompositeOperands& op, int count) {
  uint32_t p = 0;
  for (int i = -count; i < 0; ++i) {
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
#if defined(__SSE2__)
    // The four colour bytes times w in 16-bit lanes, the low halves shifted
    // and added to the four accumulator words.
    const __m128i bytes = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(pixel)), _mm_setzero_si128());
    const __m128i products = _mm_srli_epi16(_mm_mullo_epi16(bytes, _mm_set1_epi16(static_cast<short>(w))), 8);
    const __m128i sums =
        _mm_add_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(op.accumulatorRead + 4 * i)), products);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(op.accumulatorWrite + 4 * i), sums);
#else
    for (int k = 0; k < 4; ++k) {
      const uint32_t product = (((pixel >> (8 * k)) & 0xFF) * w) & 0xFFFF;
      op.accumulatorWrite[4 * i + k] = static_cast<WORD>(op.accumulatorRead[4 * i + k] + (product >> 8));
    }
#endif
    op.transmittanceWrite[4 * i] = static_cast<WORD>((v * (256 - g)) >> 8);
    op.lightWrite[i] = static_cast<WORD>((light * (256 - g)) >> 8);
    p = g;
  }
}
