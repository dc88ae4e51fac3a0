#pragma once
// CShadowRendererMmx: the SIMD render object of mode 2 (CShadowRendererBase).
// Its Q14 products are the signed high 16 bits shifted left by 2 in packed
// lanes; bricks are composited through the span kernels (SpanKernels.h) by
// the z- and y-axis routines, the x axis through a transposed work brick; the
// light along x is propagated on the transposed brick too. It renders what
// the plain object renders up to that rounding.
//
// The routines keep every write inside the layer image (a span that reaches
// past an edge is cut, a row outside is skipped) and refuse a brick or image
// with too few components (E_UNEXPECTED).
#include <vector>

#include "dataserver/render3d/software/LayerMergeKernels.h"
#include "dataserver/render3d/software/ShadowRendererBase.h"
#include "dataserver/render3d/software/SpanKernels.h"
#include "dataserver/render3d/stages/VirtualBlock.h"

class CShadowRendererMmx : public CShadowRendererBase {
 public:
  CShadowRendererMmx() : CShadowRendererBase(1) {}

  HRESULT Prepare(CMultiDimArray* output, CMultiDimArray* walls, CMultiDimArray* brick, CMultiDimArray* zFaces,
                  CMultiDimArray* yFaces, CMultiDimArray* xFaces, CMultiDimArray* accumulated, CMultiDimArray* layer,
                  const CRenderPropertyData* settings, const CViewGeometry& geometry) override;
  void PropagateLightZ(CMultiDimArray* brick) override;
  void PropagateLightY(CMultiDimArray* brick) override;
  void PropagateLightX(CMultiDimArray* brick) override;
  void ShadeByGradient(CMultiDimArray* brick, double diffuse) override;
  HRESULT CompositeBrickZ(CMultiDimArray* brick, CMultiDimArray* layer, int bx, int by, int bz) override;
  HRESULT CompositeBrickY(CMultiDimArray* brick, CMultiDimArray* layer, int bx, int by, int bz) override;
  HRESULT CompositeBrickX(CMultiDimArray* brick, CMultiDimArray* layer, int bx, int by, int bz) override;
  HRESULT MergeLayer(CMultiDimArray* accumulated, CMultiDimArray* layer, int firstColumn, int endColumn, int firstRow,
                     int endRow) override;
  HRESULT DrawBackground(CDibSurface* surface, const CMultiDimArray& walls, const CMatrix4& matrix, int drawWalls,
                         DWORD colour) override;
  HRESULT DrawImage(CDibSurface* surface, const CMultiDimArray& image, const CMatrix4& matrix,
                    double brightness) override;

  // The four routines of each axis (holders 2..5 along z, 6..9 along y).
  HRESULT CompositeBrickZGrayBackToFront(CMultiDimArray* brick, CMultiDimArray* layer, int bx, int by, int bz);
  HRESULT CompositeBrickZGrayFrontToBack(CMultiDimArray* brick, CMultiDimArray* layer, int bx, int by, int bz);
  HRESULT CompositeBrickZColorBackToFront(CMultiDimArray* brick, CMultiDimArray* layer, int bx, int by, int bz);
  HRESULT CompositeBrickZColorFrontToBack(CMultiDimArray* brick, CMultiDimArray* layer, int bx, int by, int bz);
  HRESULT CompositeBrickYGrayBackToFront(CMultiDimArray* brick, CMultiDimArray* layer, int bx, int by, int bz);
  HRESULT CompositeBrickYGrayFrontToBack(CMultiDimArray* brick, CMultiDimArray* layer, int bx, int by, int bz);
  HRESULT CompositeBrickYColorBackToFront(CMultiDimArray* brick, CMultiDimArray* layer, int bx, int by, int bz);
  HRESULT CompositeBrickYColorFrontToBack(CMultiDimArray* brick, CMultiDimArray* layer, int bx, int by, int bz);

  // Test seams: the span matrix and slice order the routines read.
  void SetSpanMatrix(const CMatrix4& m) { m_spanMatrix.Assign(m); }
  void SetSliceAscending(int on) { m_sliceAscending = on; }
  const CMatrix4& GetSpanMatrix() const { return m_spanMatrix; }
  const CVirtualBlock& GetHolder(int index) const { return m_holders[index]; }

 private:
  HRESULT Routine(int holder, SpanKernelKind kind, bool alongZ, CMultiDimArray* brick, CMultiDimArray* layer, int bx,
                  int by, int bz);
  // The brick with x and y exchanged, the given components only.
  HRESULT Transpose(CMultiDimArray& brick, const int* components, int count);
  void CopyBack(CMultiDimArray& brick, int component);

  CMatrix4 m_spanMatrix;
  CTypedArray16 m_workBrick;
  std::vector<WORD> m_lightScratch;
  CVirtualBlock m_holders[10];  // 0, 1 unused here: the layer merge keeps its own
  CLayerMergeKernels m_merge;
};
