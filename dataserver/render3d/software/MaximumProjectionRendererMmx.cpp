/*
 * Keeps the largest thresholded sample per channel and pixel, working through each row pair in
 * groups of eight pixels and a shorter tail. BeginProjection prepares the maxima, thresholds and
 * matrix rows for the frame; ProjectSlice places a pair, clips it to the image and passes every
 * channel's samples to the packed lane functions. FinishProjection hands the maxima to the plain
 * renderer's mix and drops the frame's state, so a new BeginProjection must come before the next
 * slice.
 */
#include "dataserver/render3d/software/MaximumProjectionRendererMmx.h"

#include <new>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/software/MaximumProjectionRenderer.h"
#include "dataserver/render3d/software/PackedLanes.h"

HRESULT CMaximumProjectionRendererMmx::BeginProjection(CMultiDimArray* output, const CRenderPropertyData* settings) {
  m_outputRows = static_cast<DWORD**>(output->GetAccessRoot());
  m_outputRowCount = output->GetDimension(0);
  m_outputColumns = output->GetDimension(1);
  if (m_channelCount >= 1) {
    m_maxima.m_doFill = 1;
    if (!m_maxima.Create(1, 3, m_channelCount, m_outputRowCount, m_outputColumns)) return RecordOutOfMemory();
  }
  if (!m_lower.SetSize(m_channelCount) || !m_upper.SetSize(m_channelCount)) return RecordOutOfMemory();
  for (int i = 0; i < m_channelCount; ++i) {
    const int c = m_channelList.GetAt(i);
    *m_lower.ElementAt(i) = static_cast<int>(settings->GetLowerThreshold(c) * 255.0);
    *m_upper.ElementAt(i) = static_cast<int>(settings->GetUpperThreshold(c) * 255.0);
  }
  for (int k = 0; k < 4; ++k) m_rowX[k] = m_transformation.GetElement(0, k), m_rowY[k] = m_transformation.GetElement(1, k);
  return S_OK;
}

HRESULT CMaximumProjectionRendererMmx::ProjectSlice(int x0, int y0, int z0, int x1, int y1, int z1,
                                                    const void* const* firstRows, const void* const* secondRows,
                                                    int count) {
  // One pixel needs two neighbouring samples.
  if (count < 2) return S_OK;
  RowPair pair;
  if (!PlaceRowPair(x0, y0, z0, x1, y1, z1, pair)) return S_OK;
  if (pair.row < 0 || pair.row >= m_maxima.GetDimension(1) || !InBand(pair.row)) return S_OK;
  // count samples give count - 1 pixels, and from and to are sample indices clipped to the image.
  // With column = -3, count = 20 and 12 output columns, from is 3 and to is 15, which covers
  // pixels 0 to 11.
  int from = 0, to = count - 1;
  if (pair.column < 0) from = -pair.column;
  if (pair.column + to > m_outputColumns) to = m_outputColumns - pair.column;
  if (from >= to) return S_OK;
  const PackedWeights weights = MakePackedWeights(pair.w);
  BYTE*** maxima = static_cast<BYTE***>(m_maxima.GetAccessRoot());
  for (int i = 0; i < m_channelCount; ++i) {
    const int c = m_channelList.GetAt(i);
    const int type = m_dataTypes.GetAt(c);
    if (type != 1 && type != 2) continue;
    const void* first = firstRows[c];
    const void* second = secondRows[c];
    PrefetchFollowingRow(second, count * type);
    AlignRows(first, second, count, type, m_ownScratchA, m_ownScratchB);
    // With a negative column this points ahead of the row; only positions from d + from onward are
    // accessed.
    BYTE* d = maxima[i][pair.row] + pair.column;
    const int lower = m_lower.GetAt(i), upper = m_upper.GetAt(i);
    const int groups = (to - from) / 8;
    MaximumGroups(d + from, first, second, from, groups, type, weights, lower, upper);
    // The one to seven pixels left over take the lane path, which applies the same interpolation
    // and thresholds. In the example above one group covers samples 3 to 10, and k = 11 leaves
    // four.
    const int k = from + 8 * groups;
    if (k < to) {
      uint16_t lanes[8];
      InterpolateLanes(lanes, first, second, k, to - k, type, weights, kMaximumSample);
      MaximumLanes(d + k, lanes, to - k, lower, upper);
    }
  }
  return S_OK;
}

HRESULT CMaximumProjectionRendererMmx::FinishProjection(CMultiDimArray* output, const CRenderPropertyData* settings) {
  const HRESULT hr =
      CMaximumProjectionRenderer::ComposeMaxima(output, m_maxima, m_channelCount, m_channelList, settings);
  m_maxima.Free();
  m_lower.SetSize(0);
  m_upper.SetSize(0);
  // The pointer refers to this frame's output and must not outlive it.
  m_outputRows = nullptr;
  return hr;
}

CSliceRenderer* CMaximumProjectionRendererMmx::NewWorkerStages() const { return new (std::nothrow) CMaximumProjectionRendererMmx; }
