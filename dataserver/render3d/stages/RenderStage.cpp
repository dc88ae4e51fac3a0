/*
 * Checks the arguments of line drawing, hands the lines as floats to a rasteriser, and measures a
 * volume. The drawing methods get their rasteriser from one place, so the optimised flag decides
 * for all three. They silently draw nothing without a target that has pixels. ComputeExtents
 * stands apart and leaves its results in the members the getters return.
 */
#include "dataserver/render3d/stages/RenderStage.h"

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/core/ImageSource.h"
#include "dataserver/render3d/stages/LineRasterizer.h"

CLineRasterizer& CRenderStage::Rasterizer() const {
  return m_optimized ? OptimizedLineRasterizer() : PortableLineRasterizer();
}

void CRenderStage::DrawLineBehind(CDibSurface* target, double x0, double y0, double x1, double y1, DWORD colour,
                                  float width) {
  if (!target || !target->GetBits()) return;
  Rasterizer().DrawThickLineBehind(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1),
                                   static_cast<float>(y1), static_cast<DWORD*>(target->GetBits()),
                                   target->GetWidth(), target->GetHeight(), colour, width);
}

void CRenderStage::DrawLine(CDibSurface* target, double x0, double y0, double x1, double y1, DWORD colour,
                            float width) {
  if (!target || !target->GetBits()) return;
  Rasterizer().DrawThickLine(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1),
                             static_cast<float>(y1), static_cast<DWORD*>(target->GetBits()), target->GetWidth(),
                             target->GetHeight(), colour, width);
}

void CRenderStage::DrawLine3D(CDibSurface* target, const CMultiDimArray* depth, const CVector3d& from,
                              const CVector3d& to, DWORD colour, float width) {
  if (!target || !target->GetBits() || !depth || depth->GetDimensionCount() != 2) return;
  const float* const* rows = static_cast<const float* const*>(depth->GetAccessRoot());
  if (!rows || depth->GetDimension(0) <= 0 || depth->GetDimension(1) <= 0) return;
  // rows[0] is passed as the start of one block, so the depth rows must follow one another in
  // memory without gaps; dimension 1 is the width and dimension 0 the height.
  Rasterizer().DrawThickLine3D(static_cast<float>(from.x), static_cast<float>(from.y), static_cast<float>(from.z),
                               static_cast<float>(to.x), static_cast<float>(to.y), static_cast<float>(to.z), rows[0],
                               depth->GetDimension(1), depth->GetDimension(0),
                               static_cast<DWORD*>(target->GetBits()), target->GetWidth(), target->GetHeight(),
                               colour, width);
}

HRESULT CRenderStage::ComputeExtents(IUnknown* hostImage) {
  CImageSource image(hostImage);
  if (!image.Connect()) {
    // A failed connection leaves the former extents in place, and with no error recorded the
    // result is still negative.
    const HRESULT recorded = GetRecordedError();
    return recorded < 0 ? recorded : RecordError(E_UNEXPECTED);
  }
  double size[3] = {image.GetVoxelSizeX(false), image.GetVoxelSizeY(false), image.GetVoxelSizeZ(false)};
  // Zero, negative and NaN sizes all fail these comparisons, and one bad axis sets all three to 1,
  // so that the extents are in voxels throughout.
  const bool calibrated = size[0] >= 1e-20 && size[1] >= 1e-20 && size[2] >= 1e-20;
  if (!calibrated) size[0] = size[1] = size[2] = 1.0;
  const int count[3] = {image.GetSamplesPerLine(), image.GetLineCount(), image.GetPlaneCount()};
  m_uncalibrated = calibrated ? FALSE : TRUE;
  // n samples span n - 1 steps between their centres: 101 samples 2e-7 apart give 2e-5, and a
  // single plane gives 0.
  m_extentX = (count[0] - 1) * size[0];
  m_extentY = (count[1] - 1) * size[1];
  m_extentZ = (count[2] - 1) * size[2];
  return S_OK;
}
