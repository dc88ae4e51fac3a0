#pragma once
// CRenderWindowBase: a render target of the 3D library that owns one window
// and one render thread. The thread renders a frame whenever the owner asks
// (StartRender), while the window's own thread keeps handling messages,
// repaints and aborts. The thread waits on four manual-reset events in the
// order release-all, trim, render request, stop, and reports to the window
// only by posting WM_COMMAND with code 0 (failed, its error forwarded to the
// main thread), 1 (frame done) or 2 (aborted); the render memory manager's
// trim request posts code 3.
//
// Renderer kinds: 0 "OpenGl - Software", 1 "OpenGl - Hardware" (the OpenGL
// binding), 2 to 4 the Direct3D kinds (a back-end from the back-end table,
// Direct3D 8 first, then Direct3D 7). Without a usable library the window
// stays and paints "No OpenGL library available." or "No Direct3D library
// available.".
//
// Owner: reference counted (CRenderThreadBase: the owner's reference, and the
// running thread's own). The owner calls Destroy on the window thread, then
// Release. A thread that ignores an abort is abandoned, never killed: the
// object, its device, binding, events and progress callback stay alive
// until that thread ends.
// Threads: the window and the display-change window belong to the thread
// that called Create; the render thread touches the window only through its
// own DC and by posting. OpenGL contexts are per thread (one for the render
// thread, one for every other, on the same private DC).
#include <memory>

#include "dataserver/render3d/core/DibSurface.h"
#include "dataserver/render3d/core/ProgressSink.h"
#include "dataserver/render3d/device/ImageCache.h"
#include "dataserver/render3d/device/OpenGlBinding.h"
#include "dataserver/render3d/device/OpenGlContext.h"
#include "dataserver/render3d/device/RenderSurfaceServices.h"
#include "dataserver/render3d/direct3d/RenderBackEnd.h"
#include "dataserver/render3d/windows/RenderThreadBase.h"
#include "interfaces/render3d/RenderDevice.h"
#include "platform/win/WinUser.h"

class CRenderWindowBase : public CRenderThreadBase, public CRenderSurfaceServices {
 public:
  // Window notification codes (WM_COMMAND wParam).
  enum : WPARAM { kFailed = 0, kFrameDone = 1, kAborted = 2, kGiveBack = 3 };
  static constexpr const char* kWindowClass = "YrelHardwareRenderWindow";
  static constexpr const char* kDisplayChangeClass = "YrelDisplayChangeWindow";

  CRenderWindowBase();

  // The render thread's protocol is CRenderThreadBase's (StartRender,
  // WaitUntilIdle, IsBusy, IsUpdatePending, Stop).
  // Everything released by one thread only: by a running render thread
  // (waited for when it is idle; after its frame when it is busy), else by
  // the calling thread.
  HRESULT RequestReleaseAll();
  void RequestTrim() override;
  HRESULT NotifyReleaseResources(LONG bytes);

  // The window.
  HRESULT Create(HWND parent, UINT childId);
  void Destroy();
  void Show(BOOL show) override;
  HRESULT SetPosition(const RECT& rect, BOOL show);
  void GetWindowRect(RECT* rect);
  void Invalidate();
  HRESULT SetRendererKind(LONG kind);
  HRESULT ChangeRendererKind(LONG kind);
  HRESULT ShowMessageText(LONG textId);
  LONG GetRendererKind() const { return m_kind; }
  HWND GetWindow() const override { return m_window; }
  HWND GetDisplayChangeWindow() const { return m_displayChange; }
  BOOL HasOpenGl() const { return m_binding != nullptr; }
  BOOL HasBackEnd() const { return m_backEnd != nullptr; }
  IRenderBackEnd* GetBackEnd() const { return m_backEnd.get(); }
  COpenGlBinding* GetBinding() const { return m_binding.get(); }

  // Surface services.
  BOOL GetClientRect(RECT* rect) override;
  virtual HRESULT Present();
  HRESULT MakeContextCurrent();
  HRESULT ReleaseContext();
  HRESULT RepresentImage() override;
  BOOL SwapPreservesImage() override { return m_swapPreservesImage; }
  BOOL TestSwapPreservesImage();
  BOOL CacheImage();
  BOOL RestoreCachedImage();
  // `binding`: read through it (a pbuffer's, current) instead of the window's.
  HRESULT CopyToBitmap(CDibSurface* surface, BOOL fromBackBuffer, COpenGlBinding* binding = nullptr);
  HRESULT GetRendererName(CSafeString* text);
  HRESULT GetRendererVersion(CSafeString* text);
  HRESULT GetCapabilityReport(CSafeString* text);
  // The window's calls into the render memory manager.
  HRESULT GetVideoMemorySize(LONG* bytes);
  LONG SetVideoMemoryRatio(double ratio);
  HRESULT GetVideoMemoryBudget(LONG* bytes) override;
  HRESULT GetVideoMemoryInUse(LONG* bytes) override;
  HRESULT BookVideoMemory(LONG bytes, BOOL* pending) override;
  HRESULT ReturnVideoMemory(LONG bytes) override;
  LONG GetTrimRequest() override;
  // A renderer for the window's kind, bound to it, with one reference; null
  // (error recorded) without a binding or back-end.
  IRenderDevice* MakeRenderer();

 protected:
  ~CRenderWindowBase() override;

  // True when the last frame may be presented again or restored from the
  // image cache, and the render thread should time and cache frames.
  virtual BOOL CanReuseImage() = 0;
  virtual HRESULT ReleaseResources(IRenderDevice* renderer, LONG bytes) = 0;
  virtual HRESULT Render(IRenderDevice* renderer, CProgressSink* sink) = 0;
  virtual HRESULT Paint(IRenderDevice* renderer, CProgressSink* sink) = 0;
  virtual void OnRenderDone() = 0;
  virtual HRESULT Resize(IRenderDevice* renderer, CProgressSink* sink) = 0;

  // The render thread's body.
  DWORD Run() override;

  // Window messages (window thread).
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  int OnCreate(HWND window) override;
  void OnDestroy();
  void OnPaint();
  void OnSize(int width, int height);
  void OnCommand(WPARAM code);
  void OnDisplayChange();
  // True on a render thread of this window (also one left behind).
  bool OnRenderThread() const;
  // True while a render thread of this window runs its loop: it alone
  // releases then, the window thread only when none runs.
  bool RenderThreadReleases() const;
  void SetUpdatePending(bool pending) { m_updatePending = pending; }
  bool CreateEvents() override;
  HANDLE IdleEvent() const { return m_idle; }

 private:
  static LRESULT CALLBACK DisplayChangeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static HRESULT RegisterClasses(HINSTANCE instance);
  HRESULT CreateBackEnd();
  void DeleteBackEnd();
  void PostCode(WPARAM code);
  void RenderFrame(IRenderDevice* renderer, LONG pixels, bool* leave);
  // The calling thread's context and DC: a render thread's own (also one
  // left behind by an abandon), else the window thread's.
  COpenGlContext& ThreadContext();
  HDC& ThreadDc();
  void RenderThreadDone(IRenderDevice* renderer);
  void CloseEvents();
  // The context options of the kind: double buffer, accelerated for kind 1.
  LONG ContextOptionsOf() const { return m_kind == 1 ? 5 : 4; }

  HWND m_window = nullptr;
  HWND m_parent = nullptr;
  HWND m_displayChange = nullptr;
  BOOL m_visible = FALSE;
  BOOL m_swapPreservesImage = FALSE;
  std::shared_ptr<IRenderBackEnd> m_backEnd;  // shared with a running thread
  std::shared_ptr<COpenGlBinding> m_binding;  // shared with a running thread
  std::shared_ptr<CImageCache> m_imageCache;
  COpenGlContext m_windowContext;
  HDC m_windowDc = nullptr;
  HANDLE m_releaseAll = nullptr;
  HANDLE m_releaseDone = nullptr;  // manual reset; set: no release-all pending on the render thread
  HANDLE m_trim = nullptr;
  LONG m_kind = 0;
  UINT m_childId = 0;
};
