/*
 * Turns rows of samples into shaded, shadowed pixels in integer arithmetic. The caller classifies
 * a slice's row, composites it, repeats this for the slices from front to back and then stores the
 * finished row; composing and warping work later on whole images. Opacity is the top byte of a
 * classified pixel, and transmittance and light run from 256, untouched, down to 0. The tables
 * must be filled before the first span.
 */
#include "dataserver/render3d/software/ShadowProjectionRenderer.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/software/SpanWarper.h"

namespace {

inline int Sample(const void* row, int type, int i) {
  return type == 1 ? static_cast<const BYTE*>(row)[i] : static_cast<const WORD*>(row)[i];
}

}  // namespace

CShadowProjectionRendererBase* CShadowProjectionRenderer::NewWorkerStages() const {
  return new (std::nothrow) CShadowProjectionRenderer;
}

HRESULT CShadowProjectionRenderer::ClassifySpan(DWORD* classified, const void* const* channelRows, int count) {
  const int channels = m_activeChannels.GetSize();
  if (count < 1) return S_OK;
  if (channels == 0) {
    for (int i = 0; i < count; ++i) classified[i] = 0;
    return S_OK;
  }
  // One channel needs no mixing, and Render builds the reciprocals only from two channels on, so
  // this case must not fall through to the mix below.
  if (channels == 1) {
    const int type = m_channelTypes.GetAt(0);
    const DWORD* table = m_channelTables[0].GetData();
    const void* row = channelRows[0];
    for (int i = 0; i < count; ++i) {
      const DWORD pixel = (type == 1 || type == 2) ? table[Sample(row, type, i)] : 0;
      // A back view mirrors the row here while the caller reverses the slice order; together they
      // turn the volume half round its vertical axis.
      classified[m_backView ? count - 1 - i : i] = pixel;
    }
    return S_OK;
  }
  if (m_workRow.GetSize() < count * 5 && !m_workRow.SetSize(count * 5)) return RecordOutOfMemory();
  uint32_t* sums = reinterpret_cast<uint32_t*>(m_workRow.GetData());
  for (int i = 0; i < count * 5; ++i) sums[i] = 0;
  for (int c = 0; c < channels; ++c) {
    const int type = m_channelTypes.GetAt(c);
    if (type != 1 && type != 2) continue;
    const DWORD* table = m_channelTables[c].GetData();
    const void* row = channelRows[c];
    for (int i = 0; i < count; ++i) {
      const int s = Sample(row, type, i);
      // Byte samples are scaled to the 12-bit range so that both kinds weigh alike: 255 becomes
      // 4080.
      const uint32_t w = type == 1 ? 16u * s : static_cast<uint32_t>(s);
      const DWORD entry = table[s];
      uint32_t* cell = sums + 5 * i;
      for (int k = 0; k < 4; ++k) cell[k] += ((entry >> (8 * k)) & 0xFF) * w;
      cell[4] += w;
    }
  }
  const int* reciprocals = m_reciprocals.GetData();
  const int last = m_reciprocals.GetSize() - 1;
  for (int i = 0; i < count; ++i) {
    const uint32_t* cell = sums + 5 * i;
    const uint32_t weight = cell[4];
    // The reciprocal replaces a division and truncates. Values 200 and 100 with weights 100 and
    // 300 sum to 50000; times 65536 / 400 = 163 and shifted by 16 this gives 124, where exact
    // division gives 125. A weight of 0 comes with sums of 0 and yields 0.
    const uint64_t r = static_cast<uint32_t>(reciprocals[weight > static_cast<uint32_t>(last) ? last : weight]);
    DWORD pixel = 0;
    for (int k = 0; k < 4; ++k) pixel |= static_cast<DWORD>(((cell[k] * r) >> 16) & 0xFF) << (8 * k);
    classified[m_backView ? count - 1 - i : i] = pixel;
  }
  return S_OK;
}

HRESULT CShadowProjectionRenderer::CompositeSpan(WORD* accumulators, WORD* lightRow, const DWORD* classified,
                                                 BYTE* opacityAbove, const BYTE* opacityBehind, int count) {
  const uint32_t h = static_cast<uint32_t>((1.0 - m_shadingWeight) * 65024);
  const WORD* gradients = m_gradients.GetData();
  int p = 0;
  for (int i = 0; i < count; ++i) {
    const DWORD pixel = classified[i];
    const int g = static_cast<int>(pixel >> 24);
    const int a = opacityAbove[i];
    // The old value is this column's opacity in the previous row and the new one serves the next
    // row, so the read must come first.
    opacityAbove[i] = static_cast<BYTE>(g);
    const int b = opacityBehind[i];
    const int dz = b - g, dy = a - g, dx = p - g;
    const uint32_t q = gradients[dz * dz + dy * dy + dx * dx];
    // |dz + dx| is at most sqrt(2) times the gradient's length, so the table's factor 45971.968
    // keeps the shade within 65024 and l8 within 254.
    const uint32_t shade = h + q * static_cast<uint32_t>(std::abs(dz + dx));
    const uint32_t l8 = shade >> 8;
    WORD* cell = accumulators + 4 * i;
    const uint32_t v = cell[3];
    // At most 256 * 256 * 255, so the product with a shaded colour below 256 still fits 32 bits.
    // With v and light 256, g 128, colour 200 and l8 254, the cell gains (198 * 8388608) >> 24 =
    // 99.
    const uint32_t o = v * lightRow[i] * static_cast<uint32_t>(g);
    for (int k = 0; k < 3; ++k) {
      const uint32_t c = (pixel >> (8 * k)) & 0xFF;
      cell[k] = static_cast<WORD>(cell[k] + ((((l8 * c) >> 8) * o) >> 24));
    }
    cell[3] = static_cast<WORD>((v * (256 - g)) >> 8);
    lightRow[i] = static_cast<WORD>((lightRow[i] * static_cast<uint32_t>(256 - g)) >> 8);
    p = g;
  }
  return S_OK;
}

HRESULT CShadowProjectionRenderer::StoreRow(DWORD* imageRow, BYTE* shadowRow, const WORD* accumulators,
                                            const WORD* lightRow, int count) {
  for (int i = 0; i < count; ++i) {
    const WORD* cell = accumulators + 4 * i;
    DWORD pixel = 0;
    for (int k = 0; k < 3; ++k) pixel |= static_cast<DWORD>(cell[k] > 255 ? 255 : cell[k]) << (8 * k);
    // Transmittance 256 is stored as 128, since 256 does not fit a byte; ComposeImage makes up for
    // the halving.
    pixel |= static_cast<DWORD>(cell[3] < 512 ? cell[3] >> 1 : 255) << 24;
    imageRow[i] = pixel;
    shadowRow[i] = static_cast<BYTE>(lightRow[i] >> 1);
  }
  return S_OK;
}

HRESULT CShadowProjectionRenderer::ComposeImage(CMultiDimArray* output, const CMultiDimArray& colourImage,
                                                const CMultiDimArray& shadowImage, int canvas, double brightness,
                                                DWORD background) {
  auto smaller = [](int a, int b) { return a < b ? a : b; };
  const int rows = smaller(output->GetDimension(0), smaller(colourImage.GetDimension(0), shadowImage.GetDimension(0)));
  const int cols = smaller(output->GetDimension(1), smaller(colourImage.GetDimension(1), shadowImage.GetDimension(1)));
  if (rows <= 0 || cols <= 0) return S_OK;
  DWORD** out = static_cast<DWORD**>(output->GetAccessRoot());
  DWORD** in = static_cast<DWORD**>(colourImage.GetAccessRoot());
  BYTE** shade = static_cast<BYTE**>(shadowImage.GetAccessRoot());
  uint64_t bg[3];
  for (int k = 0; k < 3; ++k) bg[k] = (background >> (8 * k)) & 0xFF;
  auto factor = [](double value) -> uint64_t {
    return value > 0 ? (value < 1.8e19 ? static_cast<uint64_t>(value) : UINT64_C(18000000000000000000)) : 0;
  };
  const uint64_t b8 = factor(brightness * 256), b16 = factor(brightness * 65536);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      const DWORD pixel = in[r][c];
      const uint64_t t = pixel >> 24;
      DWORD result = out[r][c] & 0xFF000000u;
      for (int k = 0; k < 3; ++k) {
        const uint64_t ck = (pixel >> (8 * k)) & 0xFF;
        uint64_t value;
        if (!canvas) {
          // With t at 128 the factor 2 t is 256, so an empty pixel gives the background unchanged.
          const uint64_t sum = b8 * ck + 2 * bg[k] * t;
          value = sum >= 65536 ? 255 : sum >> 8;
        } else {
          // Both t and the shade are halved, hence the 4: 4 * 128 * 128 = 65536 leaves an
          // unshadowed background as it is.
          const uint64_t sum = 4 * t * shade[r][c] * bg[k] + b16 * ck;
          value = sum >= 16777216 ? 255 : sum >> 16;
        }
        result |= static_cast<DWORD>(value) << (8 * k);
      }
      out[r][c] = result;
    }
  }
  return S_OK;
}

HRESULT CShadowProjectionRenderer::WarpToSurface(CDibSurface* surface, const CMultiDimArray& image,
                                                 const CMatrix4& transformation, DWORD background) {
  CSpanWarper warper(FillWords, SampleColor);
  warper.WarpOntoSurface(surface, image, transformation, background);
  return S_OK;
}
