#pragma once
// CVoxelSurfaceRenderer: the plain render object of mode 6: the stages of
// CVoxelSurfaceRendererBase in portable integer and floating-point code.
// The row stages resample in 2.14 fixed point; depth, edges, warp and
// shading work on floats. No data of its own.
#include "dataserver/render3d/software/VoxelSurfaceRendererBase.h"

class CVoxelSurfaceRenderer : public CVoxelSurfaceRendererBase {
 public:
  CVoxelSurfaceRenderer() : CVoxelSurfaceRendererBase(0) {}
  ~CVoxelSurfaceRenderer() override = default;

  HRESULT ClearHits(CMultiDimArray* hits, CMultiDimArray* blockHits, CMultiDimArray* above,
                    CMultiDimArray* below) override;
  HRESULT ClearImages(CMultiDimArray* hits, CMultiDimArray* above, CMultiDimArray* below) override;
  HRESULT ProjectRow8(CMultiDimArray* blockHits, CMultiDimArray* above, CMultiDimArray* below, const double a[3],
                      const double b[3], const BYTE* first, const BYTE* second, int hitCode, int threshold,
                      int count) override;
  HRESULT ProjectRow16(CMultiDimArray* hits, CMultiDimArray* above, CMultiDimArray* below, const double a[3],
                       const double b[3], const WORD* first, const WORD* second, int hitCode, int threshold,
                       int count) override;
  HRESULT MergeHits(CMultiDimArray* hits, const CMultiDimArray& blockHits, int blockBase) override;
  HRESULT ComputeDepth8(float* depth, const CMultiDimArray& hits, const CMultiDimArray& above,
                        const CMultiDimArray& below, int columns, int rows, int slices, double threshold,
                        const CViewGeometry& geometry) override;
  HRESULT ComputeDepth16(float* depth, const CMultiDimArray& hits, const CMultiDimArray& above,
                         const CMultiDimArray& below, int columns, int rows, int slices, double threshold,
                         const CViewGeometry& geometry) override;
  HRESULT ClassifyEdges(BYTE* flags, float* depth, int columns, int rows) override;
  HRESULT WarpDepth(CMultiDimArray* target, const CMultiDimArray& depths, const CMultiDimArray& flags, int index,
                    const CMatrix4& matrix) override;
  HRESULT ShadeSurface(CDibSurface* surface, CMultiDimArray* zBuffer, const CMultiDimArray& depth,
                       const CMultiDimArray& flags, DWORD background, const CDynArray<DWORD>& table,
                       const CMatrix4& matrix) override;
  HRESULT FillImage(CMultiDimArray* image, DWORD value) override;

  // The row stages' placement of one pair: output row, first column and the
  // four 2.14 weights (w11 first row at k, w01 first row at k + 1, w10
  // second row at k, w00 second row at k + 1); E_UNEXPECTED (recorded) when
  // no row lies between the two projections.
  struct RowPlacement {
    int row, column;
    uint32_t w11, w01, w10, w00;
  };
  static HRESULT PlaceRow(const CMatrix4& projection, const double a[3], const double b[3], RowPlacement* out);

 protected:
  // WarpDepth; with emptyWhenAllNone a cell whose four samples all carry
  // the no-sample flag warps to no surface.
  static HRESULT Warp(CMultiDimArray* target, const CMultiDimArray& depths, const CMultiDimArray& flags, int index,
                      const CMatrix4& matrix, bool emptyWhenAllNone);
  // ShadeSurface with the table index 2048 / sqrt(s) computed exactly or
  // (mantissaIndex) as the SIMD kernel does: the gradient in extended
  // precision, 0.65 in single precision, s rounded to single precision and
  // the index taken from the top 7 bits of its mantissa.
  static HRESULT Shade(CDibSurface* surface, CMultiDimArray* zBuffer, const CMultiDimArray& depth,
                       const CMultiDimArray& flags, DWORD background, const CDynArray<DWORD>& table,
                       const CMatrix4& matrix, bool mantissaIndex);
};
