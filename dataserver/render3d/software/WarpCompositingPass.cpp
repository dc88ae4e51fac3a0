/*
 * Composites a volume line by line into an image of packed pixels whose top bits hold the light
 * still let through from behind. BeginProjection builds the lookup tables, resets the pixels and
 * keeps the row pointers, so it has to come before ProjectSlice. Each ProjectSlice call lays one
 * line in front of what is already there, which makes the order of calls part of the result.
 * FinishProjection converts the packed format to plain colours and drops the row pointers. One
 * channel and several channels use different pixel formats, and all three steps have to agree on
 * which is in use.
 */
#include "dataserver/render3d/software/WarpCompositingPass.h"

#include <cmath>
#include <cstdint>
#include <new>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/core/ColorConversion.h"
#include "dataserver/render3d/software/SpanWarper.h"

namespace {

// The row pair's projection: output row, first column, and the 14-bit
// weights of (current k, current k + 1, next k, next k + 1).
struct LinePlacement {
  int row, column;
  uint32_t w[4];
};

// Fails when no integer row lies between the two projected lines. The next line may project lower
// than the current one: with py0 = 7.25 and py1 = 6.25 the row is 7 and toNext is 0.75, turned
// round to 0.25. If x is whole, the weights are then 12288, 0, 4096, 0.
bool Place(const CMatrix4& m, int x0, int y0, int z0, int x1, int y1, int z1, LinePlacement& out) {
  const double px0 = m.TransformX(x0, y0, z0), py0 = m.TransformY(x0, y0, z0);
  const double px1 = m.TransformX(x1, y1, z1), py1 = m.TransformY(x1, y1, z1);
  const bool currentLower = py0 <= py1;
  const double low = currentLower ? py0 : py1, high = currentLower ? py1 : py0;
  const double row = std::ceil(low);
  if (row > high) return false;
  const double t = high > low ? (row - py0) / (py1 - py0) : 0.0;
  const double x = px0 + (px1 - px0) * t;
  const double column = std::ceil(x);
  const uint32_t fx = static_cast<uint32_t>((1.0 - (column - x)) * 65536);  // weight of sample k
  double toNext = high > low ? (row - low) / (high - low) : 0.0;             // along the pair
  if (!currentLower) toNext = 1.0 - toNext;
  const uint32_t fy = static_cast<uint32_t>(toNext * 65536);                // weight of the next line
  const uint32_t nfx = 65536 - fx, nfy = 65536 - fy;
  out.row = static_cast<int>(row);
  out.column = static_cast<int>(column);
  // Both factors are halved because 65536 * 65536 would overflow 32 bits.
  out.w[0] = ((fx >> 1) * (nfy >> 1)) >> 16;
  out.w[1] = ((nfx >> 1) * (nfy >> 1)) >> 16;
  out.w[2] = ((fx >> 1) * (fy >> 1)) >> 16;
  out.w[3] = ((nfx >> 1) * (fy >> 1)) >> 16;
  return true;
}

inline uint32_t SampleAt(const void* row, int type, int i) {
  return type == 1 ? static_cast<const BYTE*>(row)[i] : static_cast<const WORD*>(row)[i];
}

}  // namespace

CWarpCompositingPass::~CWarpCompositingPass() { delete[] m_channelTables; }

HRESULT CWarpCompositingPass::BeginProjection(CMultiDimArray* output, const CRenderPropertyData* settings) {
  m_targetRows = static_cast<DWORD**>(output->GetAccessRoot());
  m_targetRowsCount = output->GetDimension(0);
  m_targetColumns = output->GetDimension(1);
  if (m_tableCount != m_channelCount) {
    // The new array is allocated before the old one is deleted, so a failure leaves tables and
    // count matching.
    auto* tables = new (std::nothrow) CDynArray<DWORD>[static_cast<size_t>(m_channelCount > 0 ? m_channelCount : 1)];
    if (!tables) return RecordOutOfMemory();
    delete[] m_channelTables;
    m_channelTables = tables;
    m_tableCount = m_channelCount;
  }
  DWORD* pixels = static_cast<DWORD*>(output->GetData());
  const size_t count = output->GetElementCount();
  if (m_channelCount == 1) {
    for (size_t i = 0; i < count; ++i) pixels[i] = 0x80000000u;
    const int c = m_channelList.GetAt(0);
    const int type = m_dataTypes.GetAt(c);
    if (type != 1 && type != 2) return RecordError(E_UNEXPECTED);
    const int n = type == 1 ? 256 : 4096;
    CDynArray<DWORD>& table = m_channelTables[0];
    const HRESULT hr = settings->BuildTransferTableArgb(table, n, c, true);
    if (hr < 0) return hr;
    DWORD* e = table.GetData();
    for (int i = 0; i < n; ++i) {
      const uint32_t alpha = e[i] >> 24;
      // Alpha 0 gives a factor of 0x8000, which lets everything through. The contribution is the
      // sample's place in the range times its opacity: i = 64 of 256 with alpha 128 gives factor
      // 16384 and contribution 4096. It stays below 0x8000 - factor or is 0, so the accumulated
      // colour cannot outgrow its 16 bits.
      const uint32_t factor = 0x8000 - alpha * 128;
      const uint32_t contribution = static_cast<uint32_t>(i) * alpha * 128 / n;
      e[i] = factor << 16 | (contribution & 0xFFFF);
    }
    return S_OK;
  }
  const DWORD background = ColorSwapRedBlue(settings->GetBackgroundColor()) | 0x80000000u;
  for (size_t i = 0; i < count; ++i) pixels[i] = background;
  for (int j = 0; j < m_channelCount; ++j) {
    CDynArray<DWORD>& table = m_channelTables[j];
    const HRESULT hr = settings->BuildTransferTableArgb(table, 4096, m_channelList.GetAt(j), true);
    if (hr < 0) return hr;
    DWORD* e = table.GetData();
    for (int i = 0; i < 4096; ++i) {
      const uint64_t alpha = e[i] >> 24;
      // Scales alpha by 128/255, so 255 becomes 128 and 100 becomes 50; the product needs 64 bits.
      e[i] = (e[i] & 0x00FFFFFFu) | static_cast<DWORD>((alpha * 2155905153u) >> 32) << 24;
    }
  }
  return S_OK;
}

// Does nothing for a row outside the image or the band, but reports an error when the two lines
// enclose no output row.
HRESULT CWarpCompositingPass::ProjectSlice(int x0, int y0, int z0, int x1, int y1, int z1,
                                           const void* const* firstRows, const void* const* secondRows, int count) {
  if (m_channelCount == 0 || count < 2) return S_OK;
  LinePlacement place;
  if (!Place(m_transformation, x0, y0, z0, x1, y1, z1, place)) return RecordError(E_UNEXPECTED);
  if (place.row < 0 || place.row >= m_targetRowsCount || !InBand(place.row)) return S_OK;
  DWORD* target = m_targetRows[place.row];
  // Columns inside the image only.
  int from = 0, to = count - 1;
  if (place.column < 0) from = -place.column;
  if (place.column + to > m_targetColumns) to = m_targetColumns - place.column;
  const uint32_t* w = place.w;
  if (m_channelCount == 1) {
    const int c = m_channelList.GetAt(0);
    const int type = m_dataTypes.GetAt(c);
    const DWORD* table = m_channelTables[0].GetData();
    const int last = m_channelTables[0].GetSize() - 1;
    const void* current = firstRows[c];
    const void* next = secondRows[c];
    for (int k = from; k < to; ++k) {
      const uint32_t sum = w[0] * SampleAt(current, type, k) + w[1] * SampleAt(current, type, k + 1) +
                           w[2] * SampleAt(next, type, k) + w[3] * SampleAt(next, type, k + 1);
      uint32_t index = sum >> 14;
      // Two-byte samples above 4095 are held at the table's last entry.
      if (index > static_cast<uint32_t>(last)) index = last;
      const DWORD entry = table[index];
      const uint32_t factor = entry >> 16, contribution = entry & 0xFFFF;
      DWORD& pixel = target[place.column + k];
      // The old colour is dimmed by the factor before the new contribution is added. Two layers of
      // factor 16384 and contribution 4096 over an empty pixel give colour 4096, then 2048 + 4096
      // = 6144, and transmittance 16384, then 8192.
      const uint32_t colour = ((factor * (pixel & 0xFFFF)) >> 15) + contribution;
      const uint32_t transmittance = (factor * (pixel >> 16)) >> 15;
      pixel = (transmittance & 0xFFFF) << 16 | (colour & 0xFFFF);
    }
    return S_OK;
  }
  // The buffer only grows and is reused from line to line. Each pixel has four value-weighted byte
  // sums and the sum of the values.
  if (m_lineAccumulator.GetSize() < 5 * count && !m_lineAccumulator.SetSize(5 * count)) return RecordOutOfMemory();
  uint32_t* acc = reinterpret_cast<uint32_t*>(m_lineAccumulator.GetData());
  for (int j = 0; j < m_channelCount; ++j) {
    const int c = m_channelList.GetAt(j);
    const int type = m_dataTypes.GetAt(c);
    const DWORD* table = m_channelTables[j].GetData();
    const void* current = firstRows[c];
    const void* next = secondRows[c];
    // One-byte samples keep four extra bits, so 255 becomes 4080 and both sample sizes can use a
    // table of 4096 entries.
    const int shift = type == 1 ? 10 : 14;
    for (int k = from; k < to; ++k) {
      uint32_t* cell = acc + 5 * k;
      // Clearing comes before the type test, so a first channel of another type still leaves zeros
      // for the rest.
      if (j == 0) cell[0] = cell[1] = cell[2] = cell[3] = cell[4] = 0;
      if (type != 1 && type != 2) continue;
      uint32_t v = (w[0] * SampleAt(current, type, k) + w[1] * SampleAt(current, type, k + 1) +
                    w[2] * SampleAt(next, type, k) + w[3] * SampleAt(next, type, k + 1)) >> shift;
      if (v > 4095) v = 4095;
      const DWORD entry = table[v];
      for (int b = 0; b < 4; ++b) cell[b] += v * ((entry >> (8 * b)) & 0xFF);
      cell[4] += v;
    }
  }
  for (int k = from; k < to; ++k) {
    const uint32_t* cell = acc + 5 * k;
    const uint32_t total = cell[4];
    uint32_t mixed[4];
    // Averages the channels by value: 3000 with alpha 128 and 1000 with alpha 0 give 384000 / 4000
    // = 96. A total of 0 leaves alpha 0, and the blend below then keeps the pixel as it was.
    for (int b = 0; b < 4; ++b) mixed[b] = total ? cell[b] / total : cell[b];
    uint32_t a = mixed[3];
    if (a > 128) a = 128;
    DWORD& pixel = target[place.column + k];
    DWORD result = 0;
    for (int b = 0; b < 3; ++b) {
      // With a = 96, a pixel byte of 100 and a mixed byte of 200 give (3200 + 19200) >> 7 = 175.
      uint32_t value = (((pixel >> (8 * b)) & 0xFF) * (128 - a) + (mixed[b] > 255 ? 255 : mixed[b]) * a) >> 7;
      result |= (value > 255 ? 255 : value) << (8 * b);
    }
    result |= (((pixel >> 24) * (128 - a)) >> 7) << 24;
    pixel = result;
  }
  return S_OK;
}

HRESULT CWarpCompositingPass::FinishProjection(CMultiDimArray* output, const CRenderPropertyData* settings) {
  DWORD* pixels = static_cast<DWORD*>(output->GetData());
  const size_t count = output->GetElementCount();
  if (m_channelCount == 1) {
    CDynArray<DWORD> table;
    const HRESULT hr = settings->BuildTransferTableArgb(table, 256, m_channelList.GetAt(0), true);
    if (hr < 0) return hr;
    const DWORD background = ColorSwapRedBlue(settings->GetBackgroundColor());
    for (size_t i = 0; i < count; ++i) {
      const uint32_t colour = pixels[i] & 0xFFFF, t = pixels[i] >> 16;
      // The accumulated colour is an index in steps of 128, not yet a colour: 6144 picks entry 48.
      // That entry is added to the background scaled by the transmittance.
      uint32_t index = colour / 128;
      if (index > 255) index = 255;
      const DWORD e = table.GetAt(static_cast<int>(index));
      DWORD result = 0;
      for (int b = 0; b < 3; ++b) {
        uint32_t value = ((((background >> (8 * b)) & 0xFF) * t) >> 15) + ((e >> (8 * b)) & 0xFF);
        result |= (value > 255 ? 255 : value) << (8 * b);
      }
      result |= ((t * 255) >> 15) << 24;
      pixels[i] = result;
    }
  } else if (m_channelCount > 1) {
    for (size_t i = 0; i < count; ++i) {
      // Widens the 7-bit transmittance to a full byte, 128 becoming 255, so the top byte means the
      // same as in the one-channel case.
      const uint32_t t = ((pixels[i] >> 24) * 255) >> 7;
      pixels[i] = (pixels[i] & 0x00FFFFFFu) | (t > 255 ? 255 : t) << 24;
    }
  } else {
    const DWORD background = ColorSwapRedBlue(settings->GetBackgroundColor()) | 0xFF000000u;
    for (size_t i = 0; i < count; ++i) pixels[i] = background;
  }
  // The row pointers belong to the output image, so they are not kept beyond the projection.
  m_targetRows = nullptr;
  return S_OK;
}

HRESULT CWarpCompositingPass::WarpToSurface(CDibSurface* surface, const CMultiDimArray& image, const CMatrix4& matrix,
                                            DWORD fillColour) {
  CSpanWarper warper(FillWords, SampleColorAlpha);
  warper.WarpOntoSurface(surface, image, matrix, fillColour);
  return S_OK;
}

// Returns null when memory runs out. The new object starts without tables or target rows;
// BeginProjection is what fills them.
CSliceRenderer* CWarpCompositingPass::NewWorkerStages() const { return new (std::nothrow) CWarpCompositingPass; }
