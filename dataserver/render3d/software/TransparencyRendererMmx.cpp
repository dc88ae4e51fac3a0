/*
 * Projects pairs of volume rows onto an intermediate image and composites each pair in front of
 * what is already there. BeginProjection prepares the targets, ramps and cached matrix rows that
 * ProjectSlice relies on, and FinishProjection turns the result into final pixels and drops the
 * per-render state, so the three must run in that order. One channel collects intensity and
 * transmittance in 16-bit accumulators that become colours only at the end. Several channels are
 * blended straight into the output pixels, whose top byte meanwhile holds the share of background
 * still visible.
 */
#include "dataserver/render3d/software/TransparencyRendererMmx.h"

#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <new>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/foundation/ProcessorFeatures.h"
#include "dataserver/render3d/core/ColorConversion.h"
#include "dataserver/render3d/software/PackedLanes.h"
#include "dataserver/render3d/software/SpanWarper.h"

// Offset 0.25 and maximum 0.75 give an offset term of 65536 + 256 - 768 = 65024, which leaves 512
// steps (maximum minus offset in Q10) below 65536, and a threshold of 65024 - 256 = 64768. The
// threshold is taken from the offset term after clamping, so the two stay consistent when that
// term hits a limit.
CTransparencyRendererMmx::OpacityRamp CTransparencyRendererMmx::MakeOpacityRamp(double offset, double ascent,
                                                                               double maximum) {
  OpacityRamp ramp{};
  const double slope = ascent * 4096;
  const int64_t s = std::isfinite(slope) ? static_cast<int64_t>(slope) : -1;
  // The unsigned comparison catches both ends: the -1 that stands for a non-finite slope becomes a
  // huge number and is held to 0x7FFF, just like an ascent of 8 (32768).
  ramp.slope = static_cast<uint64_t>(s) > 0x7FFF ? 0x7FFF : static_cast<uint16_t>(s);
  auto clamp16 = [](double v) -> uint16_t {
    // Written as a negation so that NaN also gives 0 instead of reaching the cast.
    if (!(v > 0)) return 0;
    return v > 65535 ? 65535 : static_cast<uint16_t>(v);
  };
  const double f = 65536 + offset * 1024 - maximum * 1024;
  ramp.offset = clamp16(f);
  ramp.threshold = clamp16(static_cast<double>(clamp16(f)) - offset * 1024);
  return ramp;
}

// Transforms the start of both rows and picks the output row g at or just above the lower one.
// Here e is the x position on row g, and d is the first row's weight, measured as the distance of
// g from the second row. The x step is not divided by the rows' distance in y, so e is exact when
// the pair projects one output row apart.
bool CTransparencyRendererMmx::PlaceRowPair(int x0, int y0, int z0, int x1, int y1, int z1, RowPair& out) const {
  const double px0 = m_rowX[0] * x0 + m_rowX[1] * y0 + m_rowX[2] * z0 + m_rowX[3];
  const double py0 = m_rowY[0] * x0 + m_rowY[1] * y0 + m_rowY[2] * z0 + m_rowY[3];
  const double px1 = m_rowX[0] * x1 + m_rowX[1] * y1 + m_rowX[2] * z1 + m_rowX[3];
  const double py1 = m_rowY[0] * x1 + m_rowY[1] * y1 + m_rowY[2] * z1 + m_rowY[3];
  double g, e, d;
  if (py1 < py0) {
    g = std::ceil(py1);
    e = px1 + (px0 - px1) * (g - py1);
    d = g - py1;
  } else {
    g = std::ceil(py0);
    e = px0 + (px1 - px0) * (g - py0);
    d = py1 - g;
  }
  // The negated tests reject NaN as well, and the limits of 2e9 keep the casts to int below in
  // range.
  if (!(d >= 0 && d <= 1) || !(g > -2e9 && g < 2e9) || !(e > -2e9 && e < 2e9)) return false;
  const double f = std::ceil(e);
  const uint32_t h = static_cast<uint32_t>(d * 65536);
  // For e = 10.25 and d = 0.5, column 11 lies three quarters of the way from sample 0 to sample 1:
  // j = 8192, k = 16384, and the weights are 2048, 6144, 2048 and 6144, together 0x4000. Halving
  // to 15 bits keeps the products within 32 bits and lets a full weight come out as 0x4000.
  const uint32_t jp = static_cast<uint32_t>((1 + e - f) * 65536);
  const uint32_t j = jp >> 1, k = h >> 1;
  out.row = static_cast<int>(g);
  out.column = static_cast<int>(f);
  out.w[0] = static_cast<uint16_t>((j * k) >> 16);
  out.w[1] = static_cast<uint16_t>((k * (0x8000 - j)) >> 16);
  out.w[2] = static_cast<uint16_t>((j * (0x8000 - k)) >> 16);
  out.w[3] = static_cast<uint16_t>(((0x8000 - j) * (0x8000 - k)) >> 16);
  return true;
}

// The pointers change only after both blocks are large enough, so a failed allocation leaves the
// pair as it was. The copies last until the next call with the same scratch, so a channel must be
// used up before the next one is aligned.
void CTransparencyRendererMmx::AlignRows(const void*& first, const void*& second, int count, int bytes,
                                         CDynArray<BYTE>& scratchA, CDynArray<BYTE>& scratchB) {
  if (!IsProcessorFamily15()) return;
  const int length = count * bytes;
  if (scratchA.GetSize() < length + 16 && !scratchA.SetSize(length + 16)) return;
  if (scratchB.GetSize() < length + 16 && !scratchB.SetSize(length + 16)) return;
  auto aligned = [](CDynArray<BYTE>& block) {
    const uintptr_t p = reinterpret_cast<uintptr_t>(block.GetData());
    return reinterpret_cast<BYTE*>((p + 7) & ~static_cast<uintptr_t>(7));
  };
  BYTE* a = aligned(scratchA);
  BYTE* b = aligned(scratchB);
  std::memcpy(a, first, static_cast<size_t>(length));
  std::memcpy(b, second, static_cast<size_t>(length));
  first = a;
  second = b;
}

HRESULT CTransparencyRendererMmx::BeginProjection(CMultiDimArray* output, const CRenderPropertyData* settings) {
  m_outputRows = static_cast<DWORD**>(output->GetAccessRoot());
  m_outputRowCount = output->GetDimension(0);
  m_outputColumns = output->GetDimension(1);
  DWORD* pixels = static_cast<DWORD*>(output->GetData());
  const size_t count = output->GetElementCount();
  const COLORREF background = settings->GetBackgroundColor();
  if (m_channelCount == 0) {
    const DWORD fill = ColorSwapRedBlue(background);
    for (size_t i = 0; i < count; ++i) pixels[i] = fill;
  } else if (m_channelCount == 1) {
    // Ten columns become 16, and an image without columns still gets 8. Each row pair starts with
    // no intensity and a transmittance of 0x4000, that is 1.0.
    const int width = (m_outputColumns + 7) & ~7;
    if (!m_accumulators.Create(2, 2, m_outputRowCount * 2, width > 0 ? width : 8)) return RecordOutOfMemory();
    WORD** rows = static_cast<WORD**>(m_accumulators.GetAccessRoot());
    for (int r = 0; r < m_outputRowCount; ++r) {
      for (int c = 0; c < width; ++c) rows[2 * r][c] = 0, rows[2 * r + 1][c] = 0x4000;
    }
  } else {
    const int entries = m_channelCount * 65536;
    // The table depends on nothing but the index, so it is kept between renders and only grows.
    // Entry 0 is set by hand to avoid dividing by zero.
    if (m_reciprocals.GetSize() < entries) {
      if (!m_reciprocals.SetSize(entries)) return RecordOutOfMemory();
      uint32_t* r = m_reciprocals.GetData();
      r[0] = 0x10000;
      for (int i = 1; i < entries; ++i) r[i] = 0x10000u / static_cast<uint32_t>(i);
    }
    // Brightness must change the channels but not the background. Above 1, FinishProjection
    // multiplies everything by b, so the background is divided by b beforehand; up to 1, only the
    // channel colours are scaled. The top byte starts at 128, meaning the background is fully
    // visible.
    const double b = settings->GetBrightness();
    const DWORD fill = (b > 1 ? ScaleColorForDib(background, 1 / b) : ColorSwapRedBlue(background)) | 0x80000000u;
    for (size_t i = 0; i < count; ++i) pixels[i] = fill;
    for (int i = 0; i < m_channelCount; ++i) {
      const int c = m_channelList.GetAt(i);
      if (!m_channelColours.SetAtGrow(c, ScaleColorForDib(settings->GetChannelColor(c), b < 1 ? b : 1)))
        return RecordOutOfMemory();
    }
  }
  for (int i = 0; i < m_channelCount; ++i) {
    const int c = m_channelList.GetAt(i);
    if (!m_ramps.SetAtGrow(c, MakeOpacityRamp(settings->GetTransparencyOffset(c), settings->GetTransparencyAscent(c),
                                              settings->GetTransparencyMaximum(c))))
      return RecordOutOfMemory();
  }
  // PlaceRowPair reads only these copies, so they have to be renewed for every render.
  for (int k = 0; k < 4; ++k) m_rowX[k] = m_transformation.GetElement(0, k), m_rowY[k] = m_transformation.GetElement(1, k);
  return S_OK;
}

// The row tables are indexed by data channel, not by position in the channel list. Each output
// column needs two neighbouring samples, so count samples fill at most count - 1 columns. A pair
// that misses the image is skipped with S_OK.
HRESULT CTransparencyRendererMmx::ProjectSlice(int x0, int y0, int z0, int x1, int y1, int z1,
                                               const void* const* firstRows, const void* const* secondRows,
                                               int count) {
  if (count < 2 || m_channelCount == 0) return S_OK;
  RowPair pair;
  if (!PlaceRowPair(x0, y0, z0, x1, y1, z1, pair)) return S_OK;
  if (pair.row < 0 || pair.row >= m_outputRowCount || !InBand(pair.row)) return S_OK;
  // Samples k in [from, to) land on columns F + k inside the image.
  int from = 0, to = count - 1;
  // With column -3, 20 samples and 10 output columns, from becomes 3 and to drops from 19 to 13:
  // samples 3 to 12 land on columns 0 to 9.
  if (pair.column < 0) from = -pair.column;
  if (pair.column + to > m_outputColumns) to = m_outputColumns - pair.column;
  if (from >= to) return S_OK;
  const PackedWeights weights = MakePackedWeights(pair.w);
  if (m_channelCount == 1) {
    const int c = m_channelList.GetAt(0);
    const int type = m_dataTypes.GetAt(c);
    if (type != 1 && type != 2) return S_OK;
    const void* first = firstRows[c];
    const void* second = secondRows[c];
    // Must come before AlignRows, which may point second at the scratch copy, where no following
    // row exists.
    PrefetchFollowingRow(second, count * type);
    AlignRows(first, second, count, type, m_scratchA, m_scratchB);
    WORD** rows = static_cast<WORD**>(m_accumulators.GetAccessRoot());
    WORD* intensity = rows[2 * pair.row] + pair.column;
    WORD* transmittance = rows[2 * pair.row + 1] + pair.column;
    const OpacityRamp ramp = m_ramps.GetAt(c);
    OpacityRampLanes lanesRamp = RampLanes(ramp);
    // The largest value an all-zero one-byte neighbourhood interpolates to.
    if (type == 1) lanesRamp.empty = 35;
    // From 3 to 13 makes one group of eight; samples 11 and 12 are handled after it.
    const int groups = (to - from) / 8;
    CompositeGroups(intensity + from, transmittance + from, first, second, from, groups, type, weights, lanesRamp);
    const int k = from + 8 * groups;
    if (k < to) {
      uint16_t lanes[8];
      InterpolateLanes(lanes, first, second, k, to - k, type, weights, kTransparencyBias);
      CompositeLanesOf(intensity + k, transmittance + k, lanes, to - k, lanesRamp);
    }
    return S_OK;
  }
  // Eight lanes past the last group's start: room for the whole last group.
  const int padded = ((count + 7) & ~7) + 8;
  if ((m_valueSums.GetSize() < padded && !m_valueSums.SetSize(padded)) ||
      (m_channelSums.GetSize() < 4 * padded && !m_channelSums.SetSize(4 * padded)))
    return RecordOutOfMemory();
  WORD* values = m_valueSums.GetData();
  uint32_t* sums = m_channelSums.GetData();  // four planes: colour bytes 0, 1, 2 and the weight
  for (int i = 0; i < m_channelCount; ++i) {
    const int c = m_channelList.GetAt(i);
    const int type = m_dataTypes.GetAt(c);
    const DWORD colour = m_channelColours.GetAt(c);
    const OpacityRamp ramp = m_ramps.GetAt(c);
    const void* first = firstRows[c];
    const void* second = secondRows[c];
    if (type == 1 || type == 2) {
      PrefetchFollowingRow(second, count * type);
      AlignRows(first, second, count, type, m_scratchA, m_scratchB);
    }
    // A channel of another type still passes through with zero lanes. The sums are not cleared
    // here, and the last argument of the accumulation marks the first channel, so skipping that
    // channel would leave the previous row's sums in play.
    for (int k = from; k < to; k += 8) {
      const int n = to - k < 8 ? to - k : 8;
      alignas(16) uint16_t lanes[8] = {0, 0, 0, 0, 0, 0, 0, 0};
      alignas(16) uint16_t alpha[8] = {0, 0, 0, 0, 0, 0, 0, 0};
      if (type == 1 || type == 2) {
        InterpolateLanes(lanes, first, second, k, n, type, weights, kTransparencyBias);
        OpacityLanes(alpha, lanes, ramp);
      }
      uint32_t* const planes[4] = {sums + k, sums + padded + k, sums + 2 * padded + k, sums + 3 * padded + k};
      AccumulateChannelLanes(values + k, planes, lanes, alpha, colour, i == 0);
    }
  }
  const uint32_t* reciprocals = m_reciprocals.GetData();
  const uint32_t last = static_cast<uint32_t>(m_reciprocals.GetSize() - 1);
  DWORD* out = m_outputRows[pair.row] + pair.column;
  if (m_channelCount <= 257) {
    // The value sums cannot wrap: every mean and weight is at most 255 and
    // every product fits 32 bits.
    const uint32_t* const planes[4] = {sums + from, sums + padded + from, sums + 2 * padded + from,
                                       sums + 3 * padded + from};
    MixChannelSums(out + from, values + from, planes, reciprocals, last, to - from);
    return S_OK;
  }
  // Dividing by the value sum through the table gives the mean colour and mean weight. Colour 200
  // with w = 64 over an old 100 gives (200 x 64 + 100 x 192) >> 8 = 125.
  for (int k = from; k < to; ++k) {
    const uint64_t r = reciprocals[values[k] > last ? last : values[k]];
    const uint32_t w = static_cast<uint32_t>((r * sums[3 * padded + k]) >> 16);
    const uint32_t keep = w >= 256 ? 0 : 256 - w;
    const DWORD old = out[k];
    DWORD result = 0;
    for (int b = 0; b < 3; ++b) {
      const uint64_t colour = (r * sums[b * padded + k]) >> 16;
      uint64_t value = colour * w + ((old >> (8 * b)) & 0xFF) * keep;
      // Without this cap a large sum would spill into the next colour byte.
      if (value > 0xFFFF) value = 0xFFFF;
      result |= static_cast<DWORD>(value >> 8) << (8 * b);
    }
    // The top byte only shrinks: 128 with keep = 192 becomes 96.
    result |= static_cast<DWORD>((((old >> 24) & 0xFF) * keep) >> 8) << 24;
    out[k] = result;
  }
  return S_OK;
}

HRESULT CTransparencyRendererMmx::FinishProjection(CMultiDimArray* output, const CRenderPropertyData* settings) {
  DWORD* pixels = static_cast<DWORD*>(output->GetData());
  const size_t count = output->GetElementCount();
  HRESULT result = S_OK;
  if (m_channelCount > 1) {
    const double b = settings->GetBrightness();
    if (b <= 1) {
      // Stretches the background share from 0..128 to 0..255, so 128 becomes 255 and 96 becomes
      // 191.
      for (size_t i = 0; i < count; ++i)
        pixels[i] = (pixels[i] & 0x00FFFFFFu) | ((((pixels[i] >> 24) * 255) >> 7) & 0xFF) << 24;
    } else {
      // Brightness in 1/256 steps: 1.5 gives 384, which takes a byte of 100 to 150 and one of 200
      // to 300, held to 255. The limit of 1e12 keeps the cast and the products within 64 bits.
      const uint64_t d = static_cast<uint64_t>(b * 256 < 1e12 ? b * 256 : 1e12);
      for (size_t i = 0; i < count; ++i) {
        DWORD p = 0;
        for (int k = 0; k < 3; ++k) {
          const uint64_t v = ((((pixels[i] >> (8 * k)) & 0xFF) * d) >> 8);
          p |= static_cast<DWORD>(v > 255 ? 255 : v) << (8 * k);
        }
        p |= ((((pixels[i] >> 24) * 1020) >> 9) & 0xFF) << 24;
        pixels[i] = p;
      }
    }
  } else if (m_channelCount == 1 && m_outputColumns >= 1) {
    CDynArray<DWORD> table;
    result = settings->BuildTransferTableArgb(table, 256, m_channelList.GetAt(0), true);
    if (result >= 0) {
      const DWORD bg = ColorSwapRedBlue(settings->GetBackgroundColor());
      // There are 257 entries because a full transmittance, 0x4000 / 64, is index 256, and that
      // entry reproduces the background exactly.
      DWORD ramp[257];
      for (uint32_t i = 0; i <= 256; ++i)
        ramp[i] = ((i * (bg & 0xFF)) >> 8) | ((i * ((bg >> 8) & 0xFF)) >> 8) << 8 |
                  ((i * ((bg >> 16) & 0xFF)) >> 8) << 16 | ((i * 255) >> 8) << 24;
      WORD** acc = static_cast<WORD**>(m_accumulators.GetAccessRoot());
      DWORD** out = static_cast<DWORD**>(output->GetAccessRoot());
      for (int r = 0; r < m_outputRowCount; ++r)
        for (int c = 0; c < m_outputColumns; ++c) {
          uint32_t ci = acc[2 * r][c] / 64, ti = acc[2 * r + 1][c] / 64;
          if (ci > 255) ci = 255;
          if (ti > 256) ti = 256;
          // The table's own top byte is masked off, so the result's top byte comes from the
          // transmittance alone.
          out[r][c] = SaturatedByteSum(table.GetAt(static_cast<int>(ci)) & 0x00FFFFFFu, ramp[ti]);
        }
    }
  }
  // Reached after a failed table build too, so the accumulators never outlive the render.
  m_accumulators.Free();
  m_outputRows = nullptr;
  return result;
}

HRESULT CTransparencyRendererMmx::WarpToSurface(CDibSurface* surface, const CMultiDimArray& image,
                                                const CMatrix4& matrix, DWORD fillColour) {
  // The warper is local to the call and uses its default of four bytes per destination pixel.
  CSpanWarper warper(FillWords, SampleColorMmx);
  warper.WarpOntoSurface(surface, image, matrix, fillColour);
  return S_OK;
}

// Each new object has its own scratch and sums, which ProjectSlice overwrites on every call. The
// result is null when memory runs out.
CSliceRenderer* CTransparencyRendererMmx::NewWorkerStages() const { return new (std::nothrow) CTransparencyRendererMmx; }
