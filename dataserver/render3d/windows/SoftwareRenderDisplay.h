#pragma once
// CSoftwareRenderDisplay: the interactive frame's display of the render
// modes computed on the processor. It keeps its own copy of the settings
// and the host's image, renders frames with its renderer set on its render
// thread, paints the last frame on the window thread and measures how long
// each frame took.
//
// Owner: the render window frame (reference counted through the window
// base: Destroy, then Release). Threads: SetSceneAndRender, UpdateSettings,
// Paint and GetLastRenderSeconds on the window thread, Render on the render
// thread; the settings and the frame time are guarded by the display's lock.
#include "dataserver/render3d/core/ImageSource.h"
#include "dataserver/render3d/core/RenderPropertyData.h"
#include "dataserver/render3d/core/SharedLock.h"
#include "dataserver/render3d/software/SoftwareRendererSet.h"
#include "dataserver/render3d/windows/SoftwareRenderWindow.h"

class CSoftwareRenderDisplay : public CSoftwareRenderWindow {
 public:
  CSoftwareRenderDisplay() = default;

  // New settings and image, and a frame of them (a running frame is waited
  // for first, up to 5000 ms).
  HRESULT SetSceneAndRender(const CRenderPropertyData* settings, IUnknown* image, IUnknown* progress);
  // New settings for the next paint; no new frame.
  HRESULT UpdateSettings(const CRenderPropertyData* settings);
  // Seconds the last frame took; 0 before the first.
  double GetLastRenderSeconds();

  CSoftwareRendererSet& GetRenderers() { return m_renderers; }

 protected:
  ~CSoftwareRenderDisplay() override;

  void Render(CProgressSink* sink) override;
  HRESULT Paint() override;
  void OnRenderDone() override;

 private:
  CSoftwareRendererSet m_renderers;
  CRenderPropertyData m_settings;
  CImageSource m_image;
  CSharedLock m_lock;
  double m_frameSeconds = 0.0;
};
