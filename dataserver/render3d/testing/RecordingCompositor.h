#pragma once
// Compositors for the slice compositing driver's tests, through its four
// hooks. CRecordingCompositor records every line pair it is handed (and the
// first sample of channel 0 of both lines) and counts the frames begun,
// ended and composed. CMaximumCompositor keeps, per intermediate pixel, the
// largest 8-bit sample of each channel (channel c in byte c) placed there by
// the driver's view matrix, both lines of every pair. Header-only; one
// render at a time.
#include <cmath>
#include <mutex>
#include <vector>

#include "dataserver/render3d/software/SliceRenderer.h"

namespace yrel::testing {

struct RecordedPair {
  int x0, y0, z0, x1, y1, z1, count;
  int firstSample, secondSample;  // channel 0, sample 0; -1 without channel 0
};

class CRecordingCompositor : public CSliceRenderer {
 public:
  CRecordingCompositor() : CSliceRenderer(0) {}

  std::vector<RecordedPair> pairs;
  int begun = 0, ended = 0, composed = 0;
  HRESULT failEnd = S_OK;

  HRESULT BeginProjection(CMultiDimArray*, const CRenderPropertyData*) override {
    ++begun;
    pairs.clear();
    return S_OK;
  }
  HRESULT ProjectSlice(int x0, int y0, int z0, int x1, int y1, int z1, const void* const* firstRows,
                       const void* const* secondRows, int count) override {
    RecordedPair p{x0, y0, z0, x1, y1, z1, count, -1, -1};
    if (m_channelCount > 0 && m_channelList.GetAt(0) == 0 && firstRows[0] && secondRows[0]) {
      p.firstSample = static_cast<const BYTE*>(firstRows[0])[0];
      p.secondSample = static_cast<const BYTE*>(secondRows[0])[0];
    }
    pairs.push_back(p);
    return S_OK;
  }
  HRESULT FinishProjection(CMultiDimArray*, const CRenderPropertyData*) override {
    ++ended;
    return failEnd < 0 ? RecordError(failEnd) : S_OK;
  }
  HRESULT WarpToSurface(CDibSurface* surface, const CMultiDimArray&, const CMatrix4&, DWORD fill) override {
    ++composed;
    DWORD* bits = static_cast<DWORD*>(surface->GetBits());
    for (int i = 0; bits && i < surface->GetWidth() * surface->GetHeight(); ++i) bits[i] = fill;
    return S_OK;
  }

 protected:
  CSliceRenderer* NewWorkerStages() const override { return new CRecordingCompositor; }
};

class CMaximumCompositor : public CSliceRenderer {
 public:
  CMaximumCompositor() : CSliceRenderer(0) {}

  HRESULT BeginProjection(CMultiDimArray* output, const CRenderPropertyData*) override {
    m_target = output;
    DWORD* p = static_cast<DWORD*>(output->GetData());
    for (size_t i = 0; i < output->GetElementCount(); ++i) p[i] = 0;
    return S_OK;
  }
  HRESULT ProjectSlice(int x0, int y0, int z0, int x1, int y1, int z1, const void* const* firstRows,
                       const void* const* secondRows, int count) override {
    Line(x0, y0, z0, firstRows, count);
    Line(x1, y1, z1, secondRows, count);
    return S_OK;
  }
  HRESULT FinishProjection(CMultiDimArray*, const CRenderPropertyData*) override { return S_OK; }
  HRESULT WarpToSurface(CDibSurface*, const CMultiDimArray&, const CMatrix4&, DWORD) override { return S_OK; }

 protected:
  CSliceRenderer* NewWorkerStages() const override { return new CMaximumCompositor; }

 private:
  // Lines run along x, or along y when the slices are of constant x.
  void Line(int x, int y, int z, const void* const* rows, int count) {
    const bool alongY = m_frameAxis == 2;
    const int height = m_target->GetDimension(0), width = m_target->GetDimension(1);
    DWORD** image = static_cast<DWORD**>(m_target->GetAccessRoot());
    for (int k = 0; k < count; ++k) {
      const double sx = alongY ? x : x + k, sy = alongY ? y + k : y;
      const int col = static_cast<int>(std::lround(m_transformation.TransformX(sx, sy, z)));
      const int row = static_cast<int>(std::lround(m_transformation.TransformY(sx, sy, z)));
      if (row < 0 || row >= height || col < 0 || col >= width || !InBand(row)) continue;
      for (int i = 0; i < m_channelCount && i < 4; ++i) {
        const int c = m_channelList.GetAt(i);
        if (m_dataTypes.GetAt(c) != 1 || !rows[c]) continue;
        const DWORD v = static_cast<const BYTE*>(rows[c])[k];
        const DWORD old = (image[row][col] >> (8 * c)) & 0xFF;
        if (v > old) image[row][col] = (image[row][col] & ~(0xFFu << (8 * c))) | (v << (8 * c));
      }
    }
  }
  CMultiDimArray* m_target = nullptr;
};

}  // namespace yrel::testing
