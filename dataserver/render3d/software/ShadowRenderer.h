#pragma once
// CShadowRenderer: the plain render object of mode 2 (CShadowRendererBase):
// every Q14 product formed in 32 bits and shifted right by 14, bricks
// composited sample by sample along each view axis directly.
#include <vector>

#include "dataserver/render3d/software/ShadowRendererBase.h"

class CShadowRenderer : public CShadowRendererBase {
 public:
  CShadowRenderer() : CShadowRendererBase(0) {}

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

 private:
  // slice axis, line axis, sample axis as 0 = x, 1 = y, 2 = z.
  HRESULT Composite(CMultiDimArray* brick, CMultiDimArray* layer, int bx, int by, int bz, int sliceAxis, int lineAxis,
                    int sampleAxis);
  std::vector<WORD> m_scratch;
};
