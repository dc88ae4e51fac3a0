#pragma once
// CVoxelSurfaceRendererMmx: the SIMD render object of mode 6. It runs the
// plain object's passes and stages except four, which keep the packed
// arithmetic of their fixed-point design:
//   ProjectRow8 interpolates eight one-byte samples at a time as signed
//     bytes doubled into 16-bit lanes, multiplied high, summed with
//     saturation and shifted by 6 (a value may differ from the plain one by
//     one unit), and counts a value equal to the threshold as a hit;
//   ProjectRow16 uses the same placement as ProjectRow8 (the column
//     interpolated without a division by the rows' distance);
//   ClearImages clears the above image too;
//   ComputeDepth8 and ComputeDepth16 read single-precision tables and carry
//     the row's depth along column by column;
//   ClassifyEdges also empties the border depths and lets empty pixels in
//     the rows under test take part in the numeric tests;
//   WarpDepth gives no surface where all four samples of a cell are empty,
//     also on the border;
//   ShadeSurface works out the gradient in extended precision with a
//     single-precision 0.65 and takes 2048 / sqrt(s) from a 256-entry
//     mantissa table.
// Neither row stage checks that its row lies between the two projections;
// both touch only pixels inside the images.
//
// Owner: the renderer set; one Render at a time, Present alongside it.
#include "dataserver/render3d/software/VoxelSurfaceRenderer.h"

class CVoxelSurfaceRendererMmx : public CVoxelSurfaceRenderer {
 public:
  CVoxelSurfaceRendererMmx() { SetVariant(1); }
  ~CVoxelSurfaceRendererMmx() override = default;

  HRESULT ProjectRow8(CMultiDimArray* blockHits, CMultiDimArray* above, CMultiDimArray* below, const double a[3],
                      const double b[3], const BYTE* first, const BYTE* second, int hitCode, int threshold,
                      int count) override;
  HRESULT ProjectRow16(CMultiDimArray* hits, CMultiDimArray* above, CMultiDimArray* below, const double a[3],
                       const double b[3], const WORD* first, const WORD* second, int hitCode, int threshold,
                       int count) override;
  HRESULT ClearImages(CMultiDimArray* hits, CMultiDimArray* above, CMultiDimArray* below) override;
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

  // The row pair's placement of the SIMD stages: row, column and the 1.14
  // weights w0 (first row, column k), w1 (first, k + 1), w2 (second, k),
  // w3 (second, k + 1). Never fails: a pair off the image gets row -1.
  static HRESULT ComputeRowWeights(const CMatrix4& projection, const double a[3], const double b[3], int* row,
                                   int* column, uint16_t w[4]);
  // One lane of ProjectRow8: the interpolated byte.
  static BYTE InterpolateLane(BYTE p0, BYTE p1, BYTE q0, BYTE q1, const uint16_t w[4]);
};
