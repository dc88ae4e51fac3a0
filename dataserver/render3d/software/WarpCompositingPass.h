#pragma once
// CWarpCompositingPass: the plain render object of mode 3 (transparency
// rendering from voxels). Each row pair of a slice is interpolated
// bilinearly onto its intermediate row and composited in front of what lies
// there: one channel as a 16-bit colour and transmittance per pixel (0x8000
// = 1.0) through a table of transmittance factor and colour contribution;
// several channels mixed by their values and blended with 7-bit alpha over
// the background. FinishProjection turns the pixels into colours over the
// background; the warp samples all four bytes.
//
// Owner: the renderer set; one render at a time (its tables are its own).
#include "dataserver/render3d/software/SliceRenderer.h"

class CWarpCompositingPass : public CSliceRenderer {
 public:
  CWarpCompositingPass() : CSliceRenderer(0) {}
  ~CWarpCompositingPass() override;

  HRESULT BeginProjection(CMultiDimArray* output, const CRenderPropertyData* settings) override;
  HRESULT ProjectSlice(int x0, int y0, int z0, int x1, int y1, int z1, const void* const* firstRows,
                       const void* const* secondRows, int count) override;
  HRESULT FinishProjection(CMultiDimArray* output, const CRenderPropertyData* settings) override;

 protected:
  CSliceRenderer* NewWorkerStages() const override;

 public:
  HRESULT WarpToSurface(CDibSurface* surface, const CMultiDimArray& image, const CMatrix4& matrix,
                        DWORD fillColour) override;

 private:
  CDynArray<DWORD>* m_channelTables = nullptr;  // one per rendered channel
  int m_tableCount = 0;
  CDynArray<int> m_lineAccumulator;             // five per pixel of a line
  DWORD** m_targetRows = nullptr;
  int m_targetRowsCount = 0, m_targetColumns = 0;
};
