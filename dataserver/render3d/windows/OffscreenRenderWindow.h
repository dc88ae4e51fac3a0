#pragma once
// COffscreenRenderWindow: renders one frame of a given size into a 32-bit
// bottom-up DIB (blue, green, red, 0) instead of onto the screen. Three ways
// are tried in order, the first that works kept: a hidden render window
// driven by the render thread, an OpenGL pbuffer rendered on the calling
// thread (renderer kind 1), and OpenGL drawing straight into the bitmap
// (kinds 0 and 1). An abort ends the call at once with E_ABORT.
//
// Derived classes supply CanReuseImage, ReleaseResources and Render.
// RenderToBitmap needs a thread with a message queue: it delivers that
// thread's messages while the render thread works; a WM_QUIT that arrives
// meanwhile ends the wait and is posted again for the caller's loop.
// Owner: reference counted, as every render window.
#include "dataserver/render3d/core/DibSurface.h"
#include "dataserver/render3d/windows/RenderWindowBase.h"

class COffscreenRenderWindow : public CRenderWindowBase {
 public:
  COffscreenRenderWindow() = default;

  HRESULT RenderToBitmap(int width, int height, IUnknown* progress);
  CDibSurface& GetSurface() { return m_surface; }
  // Which way made the last frame: 0 none, 1 the window, 2 the pbuffer, 3
  // the bitmap.
  int GetLastPath() const { return m_lastPath; }

  // The window's client area while it exists, else the surface's.
  BOOL GetClientRect(RECT* rect) override;
  HRESULT Present() override;

 protected:
  ~COffscreenRenderWindow() override = default;
  HRESULT Paint(IRenderDevice*, CProgressSink*) override { return S_OK; }
  void OnRenderDone() override {}
  HRESULT Resize(IRenderDevice*, CProgressSink*) override { return S_OK; }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The binding the pbuffer or bitmap way draws with during Render; null on
  // the window way (the window's own binding).
  COpenGlBinding* GetDrawBinding() const { return m_pbufferBinding; }

 private:
  HRESULT WindowPath(int width, int height, IUnknown* progress);
  HRESULT PbufferPath(int width, int height, CProgressSink& sink);
  HRESULT BitmapPath(CProgressSink& sink);

  CDibSurface m_surface;
  HDC m_pbufferDc = nullptr;
  COpenGlBinding* m_pbufferBinding = nullptr;
  int m_lastPath = 0;
  // The render thread's last notification (-1: none yet).
  volatile LONG m_lastCode = -1;
};
