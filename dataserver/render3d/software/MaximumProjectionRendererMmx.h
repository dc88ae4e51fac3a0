#pragma once
// CMaximumProjectionRendererMmx: the SIMD render object of mode 5, made for
// processors of family 6 or 15. It takes the row-pair geometry, the aligned
// row copies and the warp of the SIMD transparency object and keeps, eight
// samples at a time, the largest four-neighbour interpolated sample of every
// channel within its thresholds; the mix over the background is the plain
// object's. Columns and row pairs outside the intermediate image are skipped.
#include "dataserver/render3d/software/TransparencyRendererMmx.h"

class CMaximumProjectionRendererMmx : public CTransparencyRendererMmx {
 public:
  CMaximumProjectionRendererMmx() = default;
  ~CMaximumProjectionRendererMmx() override = default;

  HRESULT BeginProjection(CMultiDimArray* output, const CRenderPropertyData* settings) override;
  HRESULT ProjectSlice(int x0, int y0, int z0, int x1, int y1, int z1, const void* const* firstRows,
                       const void* const* secondRows, int count) override;
  HRESULT FinishProjection(CMultiDimArray* output, const CRenderPropertyData* settings) override;

 protected:
  CSliceRenderer* NewWorkerStages() const override;

 public:

 private:
  CTypedArray8 m_maxima;
  CDynArray<BYTE> m_ownScratchA, m_ownScratchB;
  CDynArray<int> m_lower, m_upper;
};
