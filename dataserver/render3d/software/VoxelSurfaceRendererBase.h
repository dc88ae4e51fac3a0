#pragma once
// CVoxelSurfaceRendererBase: the render objects of render mode 6, surface
// rendering from voxels, in a plain (CVoxelSurfaceRenderer) and a SIMD
// variant (CVoxelSurfaceRendererMmx). Render walks the reduced volume slice
// by slice front to back along the view's principal axis and finds for every
// intermediate pixel and channel the first sample above the channel's lower
// threshold (the surface threshold), turns it into a sub-slice view depth
// and classifies the depth image's discontinuities (edge flags). Present
// warps each enabled channel's depth image onto the window grid, keeps the
// nearest surface of all channels in a z-buffer, colours it from a shade
// table indexed by the surface's tilt and reuses the picture while nothing
// that changes it has changed.
//
// Depth: view units of one x sample, larger is nearer to the viewer; no
// surface is kNoSurface (the most negative float). Edge flags: 0x01 break
// towards the previous row, 0x02 the next row, 0x04 the previous column,
// 0x08 the next column, 0x10 no surface.
//
// Owner: the renderer set, until it ends. Threads: Render and Present may
// run on two threads at once. Render works in local images and publishes
// them under the object's lock held exclusively; Present holds it shared
// throughout and a present mutex keeps two Present calls apart. The stages
// are the calling pass's alone.
//
// Settings read: the time index, steps and sub-sampling, channel use flags,
// lower thresholds, the base (ambient) colour and intensity, the highlight
// (directional) colour, intensity and shininess, the projection zoom, the
// background colour, the frame, scale and axes flags and the transformation.
#include <cstdint>

#include "dataserver/foundation/DynArray.h"
#include "dataserver/foundation/MultiDimArray.h"
#include "dataserver/render3d/core/DibSurface.h"
#include "dataserver/render3d/core/Matrix4.h"
#include "dataserver/render3d/core/RenderPropertyData.h"
#include "dataserver/render3d/software/StoredPicture.h"
#include "dataserver/render3d/software/ViewGeometry.h"
#include "dataserver/render3d/stages/RenderStage.h"

class CProgressSink;
struct IUnknown;
struct VoxelChannelVolume;

class CVoxelSurfaceRendererBase : public CRenderStage {
 public:
  static constexpr float kNoSurface = -3.4028235e38f;
  static constexpr int kShadeEntries = 2049;

  explicit CVoxelSurfaceRendererBase(int variant) : m_variant(variant) { m_optimized = variant != 0; }
  virtual ~CVoxelSurfaceRendererBase() = default;
  CVoxelSurfaceRendererBase(const CVoxelSurfaceRendererBase&) = delete;
  CVoxelSurfaceRendererBase& operator=(const CVoxelSurfaceRendererBase&) = delete;

  // Stages. Images are [row][column] (hit index WORD; block hit and 8-bit
  // values BYTE; 16-bit values WORD); the depth and flag images of Render
  // are [channel][row][column].
  virtual HRESULT ClearHits(CMultiDimArray* hits, CMultiDimArray* blockHits, CMultiDimArray* above,
                            CMultiDimArray* below) = 0;
  virtual HRESULT ClearImages(CMultiDimArray* hits, CMultiDimArray* above, CMultiDimArray* below) = 0;
  // One pair of adjacent voxel rows of a slice, starting at voxel positions
  // a and b, resampled on the intermediate row between their projections.
  // Pixels whose hit (block hit for 8 bits) is still 0 take hitCode and the
  // value when it exceeds the threshold, else keep the value as the last
  // below it. E_UNEXPECTED when no row lies between the two projections.
  virtual HRESULT ProjectRow8(CMultiDimArray* blockHits, CMultiDimArray* above, CMultiDimArray* below,
                              const double a[3], const double b[3], const BYTE* first, const BYTE* second,
                              int hitCode, int threshold, int count) = 0;
  virtual HRESULT ProjectRow16(CMultiDimArray* hits, CMultiDimArray* above, CMultiDimArray* below, const double a[3],
                               const double b[3], const WORD* first, const WORD* second, int hitCode, int threshold,
                               int count) = 0;
  virtual HRESULT MergeHits(CMultiDimArray* hits, const CMultiDimArray& blockHits, int blockBase) = 0;
  // One channel's depth rows (columns x rows floats), from the hit index and
  // the values at and before the hit.
  virtual HRESULT ComputeDepth8(float* depth, const CMultiDimArray& hits, const CMultiDimArray& above,
                                const CMultiDimArray& below, int columns, int rows, int slices, double threshold,
                                const CViewGeometry& geometry) = 0;
  virtual HRESULT ComputeDepth16(float* depth, const CMultiDimArray& hits, const CMultiDimArray& above,
                                 const CMultiDimArray& below, int columns, int rows, int slices, double threshold,
                                 const CViewGeometry& geometry) = 0;
  // The SIMD rule also empties the border depths.
  virtual HRESULT ClassifyEdges(BYTE* flags, float* depth, int columns, int rows) = 0;
  // Channel `index` of the depth and flag images warped into target (a
  // [row][column] float image) through matrix (target pixel -> depth image).
  virtual HRESULT WarpDepth(CMultiDimArray* target, const CMultiDimArray& depths, const CMultiDimArray& flags,
                            int index, const CMatrix4& matrix) = 0;
  // The surface's pixels (0x00RRGGBB) where the warped depth is at least
  // the z-buffer's; matrix element (2, 2) is the depth per window pixel.
  virtual HRESULT ShadeSurface(CDibSurface* surface, CMultiDimArray* zBuffer, const CMultiDimArray& depth,
                               const CMultiDimArray& flags, DWORD background, const CDynArray<DWORD>& table,
                               const CMatrix4& matrix) = 0;
  virtual HRESULT FillImage(CMultiDimArray* image, DWORD value) = 0;

  // The passes.
  HRESULT Render(IUnknown* dataSource, IUnknown* progressCallback, const CRenderPropertyData* settings);
  HRESULT Present(HDC deviceContext, const RECT& rectangle, const CRenderPropertyData* settings);

  // 2049 colours 0x00RRGGBB of channel c: base + highlight x cosine^shininess.
  static HRESULT BuildShadeTable(CDynArray<DWORD>& table, const CRenderPropertyData* settings, int channel);
  // How the depth changes per intermediate column, per row and per slice in
  // traversal order; E_UNEXPECTED (recorded) for a degenerate projection.
  static HRESULT ComputeDepthGradient(double* perColumn, double* perRow, double* perSlice,
                                      const CViewGeometry& geometry);

  int GetVariant() const { return m_variant; }
  CDibSurface* GetSurface() { return &m_stored.surface; }
  long GetWarpCount() const { return m_stored.warps.load(); }
  // The stored results (read them only while no Render runs).
  const CMultiDimArray& GetDepthImages() const { return m_depths; }
  const CMultiDimArray& GetEdgeFlags() const { return m_flags; }
  const CViewGeometry& GetStoredGeometry() const { return m_geometry; }
  // The projection the row stages use (voxel -> image column, row, depth);
  // Render sets it, tests and the benchmark may too.
  void SetProjection(const CMatrix4& projection) { m_projection.Assign(projection); }
  const CMatrix4& GetProjection() const { return m_projection; }

 protected:
  void SetVariant(int variant) { m_variant = variant; }

 private:
  HRESULT Traverse(const VoxelChannelVolume& volume, int type, int threshold, CMultiDimArray* hits,
                   CMultiDimArray* blockHits, CMultiDimArray* above, CMultiDimArray* below, int axis,
                   const int o[3], CProgressSink& progress, double step);

  int m_variant;
  CMatrix4 m_projection;
  CStoredPicture m_stored;
  CViewGeometry m_geometry;             // of the stored depth images
  CTypedArray<float> m_depths;          // [channel][row][column]
  CTypedArray8 m_flags;                 // [channel][row][column]
  CRenderPropertyData m_working;
  CRenderPropertyData m_renderSettings;
  CRenderPropertyData m_presentSettings;
  RECT m_composed{0, 0, 0, 0};
  int m_composedX = 0, m_composedY = 0;
};
