/*
 * Projects pairs of neighbouring sample rows onto one pixel row each and keeps, per channel and
 * pixel, the largest sample within the thresholds; the kept bytes are then coloured and laid over
 * the background. BeginProjection must run first, as it creates the maxima and the threshold lists
 * that ProjectSlice updates and reads. FinishProjection mixes the result into the output and
 * releases both. ComposeMaxima uses no object state, so another renderer can hand it maxima of its
 * own.
 */
#include "dataserver/render3d/software/MaximumProjectionRenderer.h"

#include <cmath>
#include <cstdint>

#include <new>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/core/ColorConversion.h"
#include "dataserver/render3d/software/SpanWarper.h"

HRESULT CMaximumProjectionRenderer::BeginProjection(CMultiDimArray* output, const CRenderPropertyData* settings) {
  if (m_channelCount >= 1) {
    m_maxima.m_doFill = 1;
    if (!m_maxima.Create(1, 3, m_channelCount, output->GetDimension(0), output->GetDimension(1)))
      return RecordOutOfMemory();
  }
  if (!m_lower.SetSize(m_channelCount) || !m_upper.SetSize(m_channelCount)) return RecordOutOfMemory();
  for (int i = 0; i < m_channelCount; ++i) {
    // The settings are asked by data channel c, but the results are stored by list position i, as
    // the maxima are. The scaling truncates: 0.5 becomes 127.
    const int c = m_channelList.GetAt(i);
    *m_lower.ElementAt(i) = static_cast<int>(settings->GetLowerThreshold(c) * 255);
    *m_upper.ElementAt(i) = static_cast<int>(settings->GetUpperThreshold(c) * 255);
  }
  return S_OK;
}

HRESULT CMaximumProjectionRenderer::ProjectSlice(int x0, int y0, int z0, int x1, int y1, int z1,
                                                 const void* const* firstRows, const void* const* secondRows,
                                                 int count) {
  const CMatrix4& m = m_transformation;
  const double px0 = m.TransformX(x0, y0, z0), py0 = m.TransformY(x0, y0, z0);
  const double px1 = m.TransformX(x1, y1, z1), py1 = m.TransformY(x1, y1, z1);
  double g, j;
  // The pixel row g is the first whole number at or above the lower of the two projected
  // positions; if it lies beyond the other one, the call fails. j is the distance from g to the
  // second row and therefore the weight of the first: py0 = 4.3 and py1 = 5.3 give g = 5 and j =
  // 0.3.
  if (py0 < py1) {
    g = std::ceil(py0);
    if (g > py1) return RecordError(E_UNEXPECTED);
    j = py1 - g;
  } else {
    g = std::ceil(py1);
    if (g > py0) return RecordError(E_UNEXPECTED);
    j = g - py1;
  }
  // The x position of sample 0 on row g, found on the line between the two projected points; equal
  // heights would divide by zero and take px0. With px0 = 10.2, px1 = 10.6 and the heights above,
  // e = 10.48, so sample 0 falls between pixels 10 and 11, column is 11, and the left sample
  // weighs 0.48.
  const double e = py1 != py0 ? px0 + (px1 - px0) * (g - py0) / (py1 - py0) : px0;
  const int column = static_cast<int>(std::ceil(e));
  const uint32_t in = static_cast<uint32_t>((1 - std::ceil(e) + e) * 65536);
  const uint32_t jf = static_cast<uint32_t>(j * 65536);
  // Each factor is halved first, because 65536 x 65536 would overflow 32 bits while 32768 x 32768
  // does not. The four weights therefore add up to about 16384, slightly less where the shifts
  // truncate.
  const uint32_t w11 = ((in >> 1) * (jf >> 1)) >> 16;
  const uint32_t w01 = (((65536 - in) >> 1) * (jf >> 1)) >> 16;
  const uint32_t w10 = (((65536 - jf) >> 1) * (in >> 1)) >> 16;
  const uint32_t w00 = (((65536 - jf) >> 1) * ((65536 - in) >> 1)) >> 16;
  const int rows = m_maxima.GetDimension(1), columns = m_maxima.GetDimension(2);
  const int row = static_cast<int>(g);
  // A row outside the image or the band is no error; the pair simply contributes nothing.
  if (row < 0 || row >= rows || !InBand(row)) return S_OK;
  BYTE*** maxima = static_cast<BYTE***>(m_maxima.GetAccessRoot());
  for (int i = 0; i < m_channelCount; ++i) {
    const int c = m_channelList.GetAt(i);
    const int type = m_dataTypes.GetAt(c);
    if (type != 1 && type != 2) continue;
    BYTE* d = maxima[i][row];
    const int lower = m_lower.GetAt(i), upper = m_upper.GetAt(i);
    // Stops one short of count because k + 1 is read as well; fewer than two samples give no
    // pixel.
    for (int k = 0; k + 1 < count; ++k) {
      const int x = column + k;
      if (x < 0 || x >= columns) continue;
      uint32_t v;
      if (type == 1) {
        const BYTE* first = static_cast<const BYTE*>(firstRows[c]);
        const BYTE* second = static_cast<const BYTE*>(secondRows[c]);
        v = (second[k + 1] * (w00 + w10) + first[k + 1] * (w01 + w11)) >> 14;
      } else {
        const WORD* first = static_cast<const WORD*>(firstRows[c]);
        const WORD* second = static_cast<const WORD*>(secondRows[c]);
        // Shifting by 14 would undo the weights; 4 bits more bring 12-bit samples to a byte, so
        // 4095 ends as 255.
        v = (second[k + 1] * w00 + first[k] * w11 + second[k] * w10 + first[k + 1] * w01) >> 18;
      }
      // Both thresholds are inclusive. A sample above the upper one is dropped, not limited, so a
      // smaller sample inside the range can still win.
      if (d[x] < v && static_cast<int>(v) >= lower && static_cast<int>(v) <= upper) d[x] = static_cast<BYTE>(v);
    }
  }
  return S_OK;
}

HRESULT CMaximumProjectionRenderer::ComposeMaxima(CMultiDimArray* output, const CMultiDimArray& maxima,
                                                  int channelCount, const CDynArray<int>& channelList,
                                                  const CRenderPropertyData* settings) {
  const int rows = output->GetDimension(0), columns = output->GetDimension(1);
  if (columns <= 0) return RecordOutOfMemory();
  CDynArray<uint32_t> sums;
  if (!sums.SetSize(columns * 4)) return RecordOutOfMemory();
  const double brightness = settings->GetBrightness();
  // The cap keeps the conversion to 32 bits in range; a brightness of zero or less gives 0.
  const uint32_t d = brightness > 0 ? static_cast<uint32_t>(brightness * 255 < 4e9 ? brightness * 255 : 4e9) : 0;
  const COLORREF bg = ResolveColor(settings->GetBackgroundColor());
  const uint32_t bgBlue = (bg >> 16) & 0xFF, bgGreen = (bg >> 8) & 0xFF, bgRed = bg & 0xFF;
  DWORD** out = static_cast<DWORD**>(output->GetAccessRoot());
  BYTE*** max = static_cast<BYTE***>(maxima.GetAccessRoot());
  uint32_t* s = sums.GetData();
  for (int r = 0; r < rows; ++r) {
    for (int i = 0; i < columns * 4; ++i) s[i] = 0;
    for (int i = 0; i < channelCount && max; ++i) {
      const COLORREF k = ResolveColor(settings->GetChannelColor(channelList.GetAt(i)));
      const uint32_t blue = (k >> 16) & 0xFF, green = (k >> 8) & 0xFF, red = k & 0xFF;
      const BYTE* m = max[i][r];
      for (int c = 0; c < columns; ++c) {
        const uint32_t g = m[c];
        s[4 * c] += g * blue, s[4 * c + 1] += g * green, s[4 * c + 2] += g * red, s[4 * c + 3] += g;
      }
    }
    for (int c = 0; c < columns; ++c) {
      const uint64_t a = s[4 * c + 3] > 255 ? 255 : s[4 * c + 3];
      auto mix = [&](uint32_t background, uint32_t sum) {
        // Needs 64 bits, since d can reach 4e9. One channel with maximum 255, colour byte 255 and
        // brightness 1 has a sum of 65025 and a = 255: 255 x 254 x 255 / 256 = 64516, and the
        // shift gives 252. Where all maxima are 0 only the background term remains.
        const uint64_t value = (255 - a) * background + a * (sum / 256) * d / 256;
        return value >= 65281 ? 255u : static_cast<uint32_t>(value >> 8);
      };
      out[r][c] = mix(bgBlue, s[4 * c]) | mix(bgGreen, s[4 * c + 1]) << 8 | mix(bgRed, s[4 * c + 2]) << 16 |
                  static_cast<uint32_t>(255 - a) << 24;
    }
  }
  return S_OK;
}

HRESULT CMaximumProjectionRenderer::FinishProjection(CMultiDimArray* output, const CRenderPropertyData* settings) {
  // The result is held back so that the maxima and thresholds are released even when the mix
  // fails.
  const HRESULT hr = ComposeMaxima(output, m_maxima, m_channelCount, m_channelList, settings);
  m_maxima.Free();
  m_lower.SetSize(0);
  m_upper.SetSize(0);
  return hr;
}

HRESULT CMaximumProjectionRenderer::WarpToSurface(CDibSurface* surface, const CMultiDimArray& image,
                                                  const CMatrix4& matrix, DWORD fillColour) {
  CSpanWarper warper(FillWords, SampleColorAlpha);
  warper.WarpOntoSurface(surface, image, matrix, fillColour);
  return S_OK;
}

// Gives null when memory runs out, so the caller has to check.
CSliceRenderer* CMaximumProjectionRenderer::NewWorkerStages() const { return new (std::nothrow) CMaximumProjectionRenderer; }
