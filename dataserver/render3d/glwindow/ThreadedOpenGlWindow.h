#pragma once
// CThreadedOpenGlWindow: an OpenGL window whose frames are drawn on a
// render thread of its own while the window stays on the thread that made
// it. A derived class supplies Render, asks for a frame with StartRender
// and waits with WaitUntilIdle before it changes what is drawn. The render
// thread has its own DC and rendering context for the same window; every
// context operation of the window uses the calling thread's pair.
//
// Owner: reference counted (CWorkerThread); the running thread holds its
// own reference, so a frame that ignores an abort is abandoned, not
// killed, and what it uses (this object, its own copies of the events, its
// render DC and context) stays alive until it ends; the thread started
// after it has a DC, context and events of its own. Threads: the window thread for the window and the
// requests, the render thread for Run and Render.
#include "dataserver/foundation/JobThread.h"
#include "dataserver/render3d/OpenGlSurface.h"

// One render thread's copies of the events, DC and context (in the .cpp).
struct CThreadedRenderState;

class CThreadedOpenGlWindow : public CJobThread {
 public:
  // The window part: the context operations of the render thread go to
  // its own DC and context.
  class CWindowPart : public COpenGlSurface {
   public:
    explicit CWindowPart(CThreadedOpenGlWindow& owner) : m_owner(owner) {}
    BOOL PresentFrame() override;
    BOOL Destroy() override;
    BOOL OnRecreated() override { return m_owner.WaitUntilIdle(5000), TRUE; }
    void ReleaseDeviceContext() override;
    BOOL MakeCurrent() override;
    BOOL ReleaseCurrent() override;
    BOOL DeleteContext() override;
    BOOL SwapBuffers() override;

   protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

   private:
    // The calling render thread's state, null on any other thread.
    CThreadedRenderState* RenderState() const;
    CThreadedOpenGlWindow& m_owner;
  };

  CThreadedOpenGlWindow();
  ~CThreadedOpenGlWindow() override;

  CWindowPart& Window() { return m_window; }
  BOOL Initialize();
  BOOL StartRender();
  BOOL WaitUntilIdle(DWORD timeoutMs);

  BOOL RequestStop() override;
  BOOL WaitForStopRequest(DWORD timeoutMs) override;
  BOOL IsCreated() const override { return m_abort != nullptr; }
  LONG Release() override;

  // Draws one frame on the render thread: make the render context current
  // (Window().MakeCurrent()), draw, release it. Nothing here.
  virtual DWORD Render() { return 0; }
  // The window is being destroyed; the render thread has been asked to stop
  // and waited for (5000 ms). Window thread. Nothing here.
  virtual void OnWindowClosed() {}

 protected:
  DWORD Run() override;

 private:
  void CloseEvents();

  HANDLE m_request = nullptr;   // manual: a frame is asked for or drawn
  HANDLE m_idle = nullptr;      // manual: no frame is drawn
  HANDLE m_abort = nullptr;     // manual: the running frame should stop
  HANDLE m_aborted = nullptr;   // auto: the thread's answer to an abort
  CWindowPart m_window{*this};
};
