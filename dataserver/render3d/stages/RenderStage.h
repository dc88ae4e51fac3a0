#pragma once
// CRenderStage: the base of the library's render stages (the slice
// compositors and the software renderer's stages). It knows the physical
// extent of the volume of the last finished frame and draws lines into a
// 32-bit DIB through the portable or, for the optimised stages, the
// optimised rasteriser; on them it draws the overlays of a picture: the
// positioning frame (the volume's bounding box), the object axes and the
// scaled axes with ticks, labels and titles.
//
// Owner: the stage's owner (a renderer set). One thread draws at a time; the
// owning stage writes the extents under its own exclusive lock.
#include "dataserver/foundation/DynArray.h"
#include "dataserver/foundation/MultiDimArray.h"
#include "dataserver/render3d/core/DibSurface.h"
#include "dataserver/render3d/core/Matrix4.h"

class CLineRasterizer;
class CRenderPropertyData;
class CSafeString;
class CScaleAxis;
struct IUnknown;

class CRenderStage {
 public:
  CRenderStage() = default;
  virtual ~CRenderStage() = default;

  // Lines in DIB pixels (rows as in memory, y up). Behind: mixed by each
  // pixel's alpha, so it shows where the picture is transparent. 3D: drawn
  // where its depth is at least the depth buffer's (a 2D float array of rows
  // x columns).
  virtual void DrawLineBehind(CDibSurface* target, double x0, double y0, double x1, double y1, DWORD colour,
                              float width);
  virtual void DrawLine(CDibSurface* target, double x0, double y0, double x1, double y1, DWORD colour, float width);
  virtual void DrawLine3D(CDibSurface* target, const CMultiDimArray* depth, const CVector3d& from,
                          const CVector3d& to, DWORD colour, float width);

  // The extents ((n - 1) x voxel size, metres) of the host image; voxel
  // units and uncalibrated when any voxel size is below 1e-20.
  HRESULT ComputeExtents(IUnknown* hostImage);
  double GetExtentX() const { return m_extentX; }
  double GetExtentY() const { return m_extentY; }
  double GetExtentZ() const { return m_extentZ; }
  BOOL IsUncalibrated() const { return m_uncalibrated; }
  BOOL IsOptimized() const { return m_optimized; }

  // The overlays the settings ask for (frame, scale, axes), through the
  // matrix that maps the cube [-1, 1]^3 onto the picture; hidden parts in
  // colours blended with the background by hiddenWeight.
  HRESULT DrawOverlay(CDibSurface* dib, const CMultiDimArray* depth, const CRenderPropertyData* settings,
                      double hiddenWeight, const CMatrix4& overlay);
  // Corner i of the eight lies strictly inside the projection of a triangle
  // of three other corners, behind it.
  static bool IsCornerHidden(const CVector3d* corners, int i, const CMatrix4& matrix);
  // The projected midpoint of edge (a, b) lies strictly inside the
  // projection of a triangle that does not hold the edge.
  static bool IsEdgeCovered(const CVector3d* corners, int a, int b, const CMatrix4& matrix);
  // The object-space step that moves the edge's projected midpoint by
  // `distance` pixels across the edge, away from the box's centre.
  static HRESULT GetLabelOffset(CVector3d* out, const CMatrix4& matrix, const CVector3d* p0, const CVector3d* p1,
                                double distance);
  // One scale axis from p0 to p1; its labels avoid the occupied rectangles
  // and are added to them.
  HRESULT DrawScaleAxis(CDibSurface* dib, const CMultiDimArray* depth, const CMatrix4& matrix, CScaleAxis& scale,
                        const CVector3d* p0, const CVector3d* p1, const CVector3d* offset,
                        CDynArray<RECT>& occupied);

  // The axis scale of the overlay: "µm" and "mm" (plain numbers when
  // uncalibrated), the scale font, texts in `colour`.
  HRESULT PrepareScale(CScaleAxis& scale, DWORD colour);
  // The scale's title, with " (unit)" when its unit has a name.
  static HRESULT ComposeScaleTitle(const CScaleAxis& scale, CSafeString* out);

  // The font and colour the scale axes use (set by DrawOverlay).
  static constexpr const char* kScaleFont = "MS Sans Serif";
  static constexpr int kScaleFontHeight = -10;

 protected:
  CLineRasterizer& Rasterizer() const;
  // The text colour of the scale axes (DIB order).
  DWORD m_scaleColour = 0;

  BOOL m_optimized = FALSE;
  double m_extentX = 1.0, m_extentY = 1.0, m_extentZ = 1.0;
  BOOL m_uncalibrated = TRUE;
};
