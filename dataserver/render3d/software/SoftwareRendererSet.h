#pragma once
// CSoftwareRendererSet: the software render window's dispatcher. It keeps one
// render object per group of render modes (0 and 1 share one; 2, 3, 5 and
// 6 have one each), made on first use from the factory table in the plain or the
// SIMD variant by the processor, and routes Render and Present to the
// object's passes. Modes without a row (4, 7, 8 in this build) give
// E_NOTIMPL (recorded) from EnsureRenderObject and E_UNEXPECTED from Render
// and Present.
//
// Owner: one render window or one off-screen render. Threads: creation is
// serialised under the set's exclusive lock; Render and Present may then run
// on two threads (the objects guard their stored images). Objects live until
// the set ends; a failed creation is tried again on the next call.
//
// Other names for classes of this library and its base, mapped once:
//   the dispatcher (CSoftwareRenderer): this set; its EnsureRenderObject,
//     Render and Present as here.
//   the projection pass base of modes 3 and 5 (CProjectionRendererBase):
//     CSliceRenderer; its shear-warp geometry (CShearWarpGeometry):
//     CViewGeometry, with GetProjection = GetViewMatrix, SetupLight =
//     SetupDirection, GetLightProjection = GetDirectionMatrix, GetLightAxis =
//     GetDirectionPrincipalAxis, GetWallsWidth/Height =
//     GetDirectionWidth/Height, GetViewOpacityExponent = GetSliceDistance,
//     GetLightOpacityExponent = GetDirectionSliceDistance,
//     GetImageWindowMatrix = GetPresentationMatrix, GetWallsWindowMatrix =
//     GetDirectionPresentationMatrix, GetViewOffsets = GetOffsets,
//     GetFrameMatrix = GetOverlayMatrix, GetSurfaceSize = GetPictureSize;
//     its block reader (CVolumeBlockReader): CSlicePlaneBuffer, FetchBlock =
//     LoadPlane.
//   CRenderDataSet::LoadRow = GetRow; CVirtualBlock's InitNullPointer = its
//     constructor.
//   the render objects' base with the line operations
//     (CSoftwareRenderObject): CRenderStage, its SetVolumeExtent =
//     ComputeExtents, DrawVolumeFrame = DrawOverlay, DrawLineAlt =
//     DrawLineBehind; the render context (IRenderContext): IRenderDevice.
//   the plain mode 3 object (CTransparencyRenderer): CWarpCompositingPass.
//   CVirtualBlock: the kernels' operand block holder, here.
//   render settings: GetZoom = GetProjectionZoom, GetObjectSetting =
//     GetBackgroundColor, GetSecondDoubleSetting = GetBrightness,
//     GetSecondLongSetting = GetDrawBackground (the canvas flag),
//     GetShadingWeight = GetRoughness (held to 0..1), GetSourceSelector =
//     GetTimeIndex, the reduction factors = GetStepX/Y/Z, the sub-sampling =
//     GetSubsampleBySkipping, IsChannelEnabled = GetChannelEnabled,
//     GetListValue = GetChannelColor, the display thresholds =
//     GetLowerThreshold/GetUpperThreshold (GetChannelLowerThreshold/
//     GetChannelUpperThreshold), GetChannelTable =
//     BuildTransferTableArgb (blue in byte 0).
//   CDibSurface::Draw = Paint, Free = Release; ResolveColorRef = ResolveColor,
//     ColorScaleSwapped = ScaleColorForDib; CProgressSink::AddProgress = Advance.
//   foundation: GetProgramFolderPath = GetFileKindPattern,
//     CDialogControlHelper::FindComboString = FindComboStringExact.
#include "dataserver/render3d/core/SharedLock.h"
#include "platform/win/gdi/WinGdi.h"

class CDibSurface;
class CRenderPropertyData;
class CShadowProjectionRendererBase;
class CShadowRendererBase;
class CSliceRenderer;
class CVoxelSurfaceRendererBase;
struct IUnknown;

class CSoftwareRendererSet {
 public:
  CSoftwareRendererSet() = default;
  ~CSoftwareRendererSet();
  CSoftwareRendererSet(const CSoftwareRendererSet&) = delete;
  CSoftwareRendererSet& operator=(const CSoftwareRendererSet&) = delete;

  HRESULT EnsureRenderObject(const CRenderPropertyData* settings);
  // dataSource: the recording's image object; progress: an IRenderProgress
  // or null. The modes here draw into their own surfaces; surface may be null.
  HRESULT Render(IUnknown* dataSource, IUnknown* progress, CDibSurface* surface, const CRenderPropertyData* settings);
  HRESULT Present(HDC deviceContext, const RECT& rectangle, const CRenderPropertyData* settings);
  // The last frame drawn into the surface's bitmap at its full size; S_OK at
  // once for a surface without bitmap.
  HRESULT RenderToBitmap(CDibSurface* bitmap, const CRenderPropertyData* settings);

  CShadowProjectionRendererBase* GetShadowProjectionObject() const { return m_shadowProjection; }
  CShadowRendererBase* GetShadowObject() const { return m_shadow; }
  CSliceRenderer* GetTransparencyObject() const { return m_transparency; }
  CSliceRenderer* GetMaximumProjectionObject() const { return m_maximumProjection; }
  CVoxelSurfaceRendererBase* GetVoxelSurfaceObject() const { return m_voxelSurface; }

  // Workers of the passes (1, the default, walks rows and slices in order).
  void SetWorkerCount(int count) { m_workers = count < 1 ? 1 : count; }

  // Test seam: the next `count` object creations fail as out of memory.
  static void FailNextCreations(int count);

 private:
  CShadowProjectionRendererBase* m_shadowProjection = nullptr;
  CShadowRendererBase* m_shadow = nullptr;
  CSliceRenderer* m_transparency = nullptr;
  CSliceRenderer* m_maximumProjection = nullptr;
  CVoxelSurfaceRendererBase* m_voxelSurface = nullptr;
  CSharedLock m_lock;
  int m_workers = 1;
};
