#pragma once
// CMaximumProjectionRenderer: the plain render object of mode 5. For every
// rendered channel and intermediate pixel it keeps the largest interpolated
// sample within the channel's display thresholds, then mixes the channels'
// maxima with their colours over the background (the brightness scaling the
// colours). The maximum images live from BeginProjection to
// FinishProjection of one frame.
//
// Owner: the renderer set; one render at a time.
#include "dataserver/render3d/software/SliceRenderer.h"

class CMaximumProjectionRenderer : public CSliceRenderer {
 public:
  CMaximumProjectionRenderer() : CSliceRenderer(0) {}
  ~CMaximumProjectionRenderer() override = default;

  HRESULT BeginProjection(CMultiDimArray* output, const CRenderPropertyData* settings) override;
  HRESULT ProjectSlice(int x0, int y0, int z0, int x1, int y1, int z1, const void* const* firstRows,
                       const void* const* secondRows, int count) override;
  HRESULT FinishProjection(CMultiDimArray* output, const CRenderPropertyData* settings) override;

 protected:
  CSliceRenderer* NewWorkerStages() const override;

 public:
  HRESULT WarpToSurface(CDibSurface* surface, const CMultiDimArray& image, const CMatrix4& matrix,
                        DWORD fillColour) override;

  // The mix of both mode 5 objects: maxima [channel][row][column] with the
  // colours of the listed data channels over the background; frees nothing.
  static HRESULT ComposeMaxima(CMultiDimArray* output, const CMultiDimArray& maxima, int channelCount,
                               const CDynArray<int>& channelList, const CRenderPropertyData* settings);

 private:
  CTypedArray8 m_maxima;
  CDynArray<int> m_lower, m_upper;
};
