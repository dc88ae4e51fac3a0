/*
 * Blends the samples of a volume row into pixels, composites them into colour and light with
 * packed arithmetic, and warps the finished image onto the surface. The top byte of each pixel
 * from ClassifySpan is the opacity that CompositeSpan works with. CompositeSpan writes the current
 * row addresses into this object's kernel copy before running it, so two threads must not
 * composite through one object; NewWorkerStages supplies a separate one.
 */
#include "dataserver/render3d/software/ShadowProjectionRendererMmx.h"

#include <cstdint>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/software/ShadowCompositeKernel.h"
#include "dataserver/render3d/software/SpanWarper.h"

CShadowProjectionRendererBase* CShadowProjectionRendererMmx::NewWorkerStages() const {
  // Null when memory runs out, as this allocation does not throw. The new object has none of this
  // one's stage tables; they must be copied in before its first span.
  return new (std::nothrow) CShadowProjectionRendererMmx;
}

HRESULT CShadowProjectionRendererMmx::ClassifySpan(DWORD* classified, const void* const* channelRows, int count) {
  if (count < 1) return S_OK;
  const int channels = m_activeChannels.GetSize();
  if (channels == 0) {
    for (int i = 0; i < count; ++i) classified[i] = 0;
    return S_OK;
  }
  if (channels == 1) {
    const int type = m_channelTypes.GetAt(0);
    const DWORD* table = m_channelTables[0].GetData();
    if (type == 1) {
      const BYTE* row = static_cast<const BYTE*>(channelRows[0]);
      // The back view mirrors the row by reading from its far end: with count 4, output 0 takes
      // sample 3.
      if (m_backView)
        for (int j = 0; j < count; ++j) classified[j] = table[row[count - 1 - j]];
      else
        for (int j = 0; j < count; ++j) classified[j] = table[row[j]];
    } else if (type == 2) {
      const WORD* row = static_cast<const WORD*>(channelRows[0]);
      if (m_backView)
        for (int j = 0; j < count; ++j) classified[j] = table[row[count - 1 - j]];
      else
        for (int j = 0; j < count; ++j) classified[j] = table[row[j]];
    } else {
      for (int j = 0; j < count; ++j) classified[j] = 0;
    }
    return S_OK;
  }
  if (m_workRow.GetSize() < count * 6 && !m_workRow.SetSize(count * 6)) return RecordOutOfMemory();
  // Six words per column: b0 w, b2 w, b1 w, b3 w, w, w; the first channel
  // stores, the others add (32-bit wrapping).
  int32_t* sums = m_workRow.GetData();
  // The work row can still hold sums of an earlier call, so the first usable channel must
  // overwrite them. A flag decides this rather than c == 0, because channels of other types are
  // skipped.
  bool first = true;
  for (int c = 0; c < channels; ++c) {
    const int type = m_channelTypes.GetAt(c);
    if (type != 1 && type != 2) continue;
    const DWORD* table = m_channelTables[c].GetData();
    const BYTE* bytesRow = static_cast<const BYTE*>(channelRows[c]);
    const WORD* wordsRow = static_cast<const WORD*>(channelRows[c]);
    for (int i = 0; i < count; ++i) {
      const int s = type == 1 ? bytesRow[i] : wordsRow[i];
      // The sample is also its channel's weight, so brighter channels dominate the blend. A byte
      // of 255 weighs 4080, while a word counts as it is.
      const int w = type == 1 ? s * 16 : s;
      const DWORD e = table[s];
      int32_t* cell = sums + 6 * i;
#if defined(__SSE2__)
      // (b0, b2, b1, b3) as 32-bit lanes against w: one multiply-add per lane.
      const __m128i zero = _mm_setzero_si128();
      // Each lane has a table byte in its low half and zero in its high half, so the multiply-add
      // yields just byte times w. The shuffle swaps b1 and b2; the packing into pixel swaps them
      // back.
      const __m128i bytes = _mm_unpacklo_epi16(
          _mm_shufflelo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(e)), zero), _MM_SHUFFLE(3, 1, 2, 0)),
          zero);
      const __m128i products = _mm_madd_epi16(bytes, _mm_set1_epi32(w & 0xFFFF));
      __m128i* lanes = reinterpret_cast<__m128i*>(cell);
      _mm_storeu_si128(lanes, first ? products : _mm_add_epi32(_mm_loadu_si128(lanes), products));
#else
      const int32_t p[4] = {static_cast<int32_t>(e & 0xFF) * w, static_cast<int32_t>((e >> 16) & 0xFF) * w,
                            static_cast<int32_t>((e >> 8) & 0xFF) * w, static_cast<int32_t>(e >> 24) * w};
      for (int k = 0; k < 4; ++k) cell[k] = first ? p[k] : static_cast<int32_t>(static_cast<uint32_t>(cell[k]) + p[k]);
#endif
      cell[4] = first ? w : static_cast<int32_t>(static_cast<uint32_t>(cell[4]) + w);
      cell[5] = cell[4];
    }
    first = false;
  }
  if (first)
    for (int i = 0; i < count * 6; ++i) sums[i] = 0;
  const int* reciprocals = m_reciprocals.GetData();
  const uint32_t last = static_cast<uint32_t>(m_reciprocals.GetSize() - 1);
  for (int i = 0; i < count; ++i) {
    const int32_t* cell = sums + 6 * i;
    const uint32_t weight = static_cast<uint32_t>(cell[4]);
    // A table factor and a 16-bit shift replace division by the weight sum, and 64 bits keep the
    // product from overflowing. A column whose samples are all 0 has zero sums and gives pixel 0
    // whatever the factor.
    const uint64_t r = static_cast<uint32_t>(reciprocals[weight > last ? last : weight]);
    auto byte = [r](int32_t sum) { return static_cast<DWORD>(((static_cast<uint32_t>(sum) * r) >> 16) & 0xFF); };
    const DWORD pixel = byte(cell[0]) | byte(cell[2]) << 8 | byte(cell[1]) << 16 | byte(cell[3]) << 24;
    classified[m_backView ? count - 1 - i : i] = pixel;
  }
  return S_OK;
}

HRESULT CShadowProjectionRendererMmx::CompositeSpan(WORD* accumulators, WORD* lightRow, const DWORD* classified,
                                                    BYTE* opacityAbove, const BYTE* opacityBehind, int count) {
  void* copy = m_kernel.GetExecutableCopy(ShadowCompositeTemplateStart(), ShadowCompositeTemplateEnd());
  if (!copy) return RecordError(E_UNEXPECTED);
  using Ops = ShadowCompositeOperands;
  const BYTE* classifiedBytes = reinterpret_cast<const BYTE*>(classified);
  // The addresses point to row ends, not starts, so the count here must equal the one passed to
  // the kernel. The + 3 selects the top byte of a pixel or the fourth word, the transmittance, of
  // an accumulator.
  PatchOperand(copy, &Ops::classifiedOpacityRead, classifiedBytes + 4 * count + 3);
  PatchOperand(copy, &Ops::classifiedRead, classified + count);
  PatchOperand(copy, &Ops::aboveRead, opacityAbove + count);
  PatchOperand(copy, &Ops::aboveWrite, opacityAbove + count);
  PatchOperand(copy, &Ops::behindRead, opacityBehind + count);
  PatchOperand(copy, &Ops::gradientTable, m_gradients.GetData());
  // A shading weight of 0.25 gives 0.75 * 65024 = 48768; a weight of 1 leaves no ambient part.
  PatchOperand(copy, &Ops::ambient, static_cast<uint32_t>((1.0 - m_shadingWeight) * 65024));
  PatchOperand(copy, &Ops::lightRead, lightRow + count);
  PatchOperand(copy, &Ops::lightWrite, lightRow + count);
  PatchOperand(copy, &Ops::accumulatorRead, accumulators + 4 * count);
  PatchOperand(copy, &Ops::accumulatorWrite, accumulators + 4 * count);
  PatchOperand(copy, &Ops::transmittanceRead, accumulators + 4 * count + 3);
  PatchOperand(copy, &Ops::transmittanceWrite, accumulators + 4 * count + 3);
  ShadowCompositeKernel(*static_cast<const Ops*>(copy), count);
  return S_OK;
}

HRESULT CShadowProjectionRendererMmx::WarpToSurface(CDibSurface* surface, const CMultiDimArray& image,
                                                    const CMatrix4& transformation, DWORD background) {
  // Uses no member of the object, so warping depends on neither the stage tables nor the kernel
  // copy.
  CSpanWarper warper(FillWords, SampleColorMmx);
  warper.WarpOntoSurface(surface, image, transformation, background);
  return S_OK;
}
