#pragma once
// CBitmapRenderWindow: the hidden off-screen window in which a render to a
// bitmap draws the hardware render modes again at the bitmap's size: mode 4
// through a volume pipeline of its own, mode 7 with the surfaces the
// frame's hardware display already extracted (else extracted again), mode
// 8 as a surface scene. Other modes are not its own (E_NOTIMPL).
//
// Owner: the render-to-bitmap job (reference counted: new, Release after
// Destroy). Threads: set up by the job before the render; Render on its
// render thread.
#include "dataserver/render3d/core/ImageSource.h"
#include "dataserver/render3d/core/RenderPropertyData.h"
#include "dataserver/render3d/stages/SurfaceSet.h"
#include "dataserver/render3d/windows/HardwareRenderWindow.h"
#include "dataserver/render3d/windows/OffscreenRenderWindow.h"

class CBitmapRenderWindow : public COffscreenRenderWindow {
 public:
  CBitmapRenderWindow() = default;

  CRenderPropertyData& GetSettings() { return m_settings; }
  // The image to render and the display whose surfaces mode 7 may reuse.
  void SetScene(IUnknown* image, CHardwareRenderWindow* display, int width, int height);
  void DropScene();
  const RECT& GetTarget() const { return m_target; }

 protected:
  ~CBitmapRenderWindow() override = default;
  BOOL CanReuseImage() override { return TRUE; }
  HRESULT ReleaseResources(IRenderDevice*, LONG) override { return S_OK; }
  HRESULT Render(IRenderDevice* renderer, CProgressSink* sink) override;

 private:
  CRenderPropertyData m_settings;
  CImageSource m_image;
  IUnknown* m_imageObject = nullptr;
  CHardwareRenderWindow* m_display = nullptr;
  RECT m_target{0, 0, 0, 0};
};
