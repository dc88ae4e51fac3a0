#pragma once
// CHardwareRenderWindow: the render window of the interactive 3D display,
// for render modes 4 (volume: the volume pipeline draws textured slices),
// 7 (surface: the render thread extracts the isosurface, the repaint draws
// it) and 8 (surface scene: every enabled channel's surface drawn on the
// fly with frame and axes). It times each frame and, when asked, writes the
// statistics text over it. It tells its parent, by posting WM_COMMAND with
// its control id and a code in the high word: 1 a new frame was started by
// a repaint, 2 the frame succeeded, 3 it failed.
//
// Owner: reference counted as every render window (new, then Release after
// Destroy). Threads: settings are written on the window thread (after the
// render thread is idle, or under the exclusive hold of the settings lock)
// and copied by the render thread under a shared hold once per frame.
#include <memory>

#include "dataserver/render3d/core/ImageSource.h"
#include "dataserver/render3d/core/RenderPropertyData.h"
#include "dataserver/render3d/core/SharedLock.h"
#include "dataserver/render3d/stages/SurfaceSet.h"
#include "dataserver/render3d/stages/VolumeRenderPipeline.h"
#include "dataserver/render3d/windows/RenderWindowBase.h"

// The volume pipeline of a window, made on first use by the table's maker.
class CVolumePipelineHolder {
 public:
  HRESULT Render(IRenderDevice* device, const CRenderPropertyData& settings, CImageSource& volume, IUnknown* callback);
  HRESULT ReleaseResources(IRenderDevice* device, LONG bytes);
  LONG GetStatistic(int index);
  void SetUseDisplayLists(BOOL flag);
  void SetEnableTexturesIA(BOOL flag);
  void SetEnablePaletteTextures(BOOL flag);
  void SetUseXyTexturesOnly(BOOL flag);
  void SetEnable3DTextures(BOOL flag);
  void SetEnable3DTextureInterpolation(BOOL flag);
  bool Exists() const { return m_pipeline != nullptr; }

 private:
  // Null (E_NOTIMPL or E_OUTOFMEMORY recorded) when none can be made.
  CVolumeRenderPipeline* Pipeline();
  std::unique_ptr<CVolumeRenderPipeline> m_pipeline;
};

class CHardwareRenderWindow : public CRenderWindowBase {
 public:
  // Parent notification codes.
  enum : WORD { kFrameStarted = 1, kFrameSucceeded = 2, kFrameFailed = 3 };

  CHardwareRenderWindow();

  // Starts rendering the settings on the render thread.
  HRESULT StartFrame(const CRenderPropertyData& settings, BOOL forceRelease, IUnknown* volume, IUnknown* callback);
  // Copies the settings (exclusive hold) and repaints.
  HRESULT SetRenderProperties(const CRenderPropertyData& settings);
  double GetFrameTime();
  LONG GetStatistic(int index);
  void SetBenchmarkDisplay(BOOL flag) { m_benchmark = flag; }
  void SetDetailsDisplay(BOOL flag) { m_details = flag; }
  void SetUseDisplayLists(BOOL flag) { m_useDisplayLists = flag; }
  void SetEnableTexturesIA(BOOL flag) { m_texturesIA = flag; }
  void SetEnablePaletteTextures(BOOL flag) { m_paletteTextures = flag; }
  void SetUseXyTexturesOnly(BOOL flag) { m_xyOnly = flag; }
  void SetEnable3DTextures(BOOL flag) { m_textures3d = flag; }
  void SetEnable3DTextureInterpolation(BOOL flag) { m_interpolation3d = flag; }
  // The surfaces extracted for render mode 7 (guarded by their own lock).
  CSurfaceSet& GetSurfaces() { return m_surfaces; }
  // The text of the last statistics overlay (empty when none was drawn).
  std::string GetLastStatisticsText();

 protected:
  ~CHardwareRenderWindow() override;
  BOOL CanReuseImage() override;
  HRESULT ReleaseResources(IRenderDevice* renderer, LONG bytes) override;
  HRESULT Render(IRenderDevice* renderer, CProgressSink* sink) override;
  HRESULT Paint(IRenderDevice* renderer, CProgressSink* sink) override;
  void OnRenderDone() override;
  HRESULT Resize(IRenderDevice* renderer, CProgressSink* sink) override;

 private:
  void Notify(WORD code);
  void StoreFrameTime(LONGLONG start, LONGLONG frequency);

  CSurfaceSet m_surfaces;
  CVolumePipelineHolder m_pipeline;
  CRenderPropertyData m_settings;
  CImageSource m_volume;
  CSharedLock m_settingsLock;
  BOOL m_benchmark = FALSE;
  BOOL m_details = FALSE;
  BOOL m_useDisplayLists = TRUE;
  BOOL m_texturesIA = TRUE;
  BOOL m_paletteTextures = TRUE;
  BOOL m_xyOnly = FALSE;
  BOOL m_textures3d = FALSE;
  BOOL m_interpolation3d = FALSE;
  double m_frameTime = 1.0;
  std::string m_statistics;  // under the settings lock
};
