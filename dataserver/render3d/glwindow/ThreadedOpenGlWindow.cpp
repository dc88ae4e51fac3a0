/*
 * Draws the frames of one window on a render thread, steered by four events. StartRender clears
 * idle and raises request; Run draws, clears request and raises idle; WaitUntilIdle waits for
 * that, raises abort if the frame takes too long, and gives the thread up if it still does not
 * answer. Run puts its own event handles, DC and context into a thread-local state, and the window
 * part's context calls use that state on the render thread and the plain surface's on any other.
 */
#include "dataserver/render3d/glwindow/ThreadedOpenGlWindow.h"

#include "platform/base/EventObject.h"
#include "platform/base/KernelObject.h"
#include "platform/base/ThreadObject.h"
#include "platform/base/WaitableObject.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WinUser.h"

// What one render thread draws with. Its events are its own handles of
// the window's events, so a thread left behind by a stop keeps them while
// Initialize makes new ones for the next thread.
struct CThreadedRenderState {
  const CThreadedOpenGlWindow* owner = nullptr;
  // Null if the duplication failed; Run then draws nothing and goes straight to its cleanup.
  HANDLE request = nullptr, idle = nullptr, abort = nullptr, aborted = nullptr, stop = nullptr;
  CGlContextHolder context;
  HDC dc = nullptr;
  HWND dcWindow = nullptr;  // the window `dc` belongs to (the window may be made again)
};

namespace {

bool Signalled(HANDLE event) { return event && WaitForSingleObject(event, 0) == WAIT_OBJECT_0; }

// The state of the frames the calling thread draws (its Run sets it).
thread_local CThreadedRenderState* t_rendering = nullptr;

// Gives a second handle to the same event, which the caller must close. CloseEvents can then close
// the window's handle without touching one an abandoned thread still waits on. Null in, or a
// failed duplication, gives null.
HANDLE Own(HANDLE event) {
  HANDLE copy = nullptr;
  return event && DuplicateHandle(GetCurrentProcess(), event, GetCurrentProcess(), &copy, 0, FALSE,
                                  DUPLICATE_SAME_ACCESS)
             ? copy
             : nullptr;
}

}  // namespace

CThreadedOpenGlWindow::CThreadedOpenGlWindow() = default;

CThreadedOpenGlWindow::~CThreadedOpenGlWindow() {
  // Stopped before the events are closed, because RequestStop signals m_abort.
  Stop(5000);
  CloseEvents();
}

void CThreadedOpenGlWindow::CloseEvents() {
  for (HANDLE* event : {&m_aborted, &m_abort, &m_request, &m_idle}) {
    if (*event) CloseHandle(*event);
    *event = nullptr;
  }
}

// Any earlier thread is stopped first and the events are always new, so a thread left behind
// cannot react to the next one's requests. Idle starts raised and request lowered, the state of a
// thread with nothing to draw. If an event cannot be made, the others stay until the next
// CloseEvents.
BOOL CThreadedOpenGlWindow::Initialize() {
  Stop(5000);
  CloseEvents();
  m_aborted = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  m_abort = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  m_request = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  m_idle = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  if (!m_aborted || !m_abort || !m_request || !m_idle) return FALSE;
  return Create();
}

BOOL CThreadedOpenGlWindow::StartRender() {
  if (GetThreadId() != 0 && WaitUntilIdle(5000)) {
    // Idle is lowered before the request goes up. The other way round, a quick frame could raise
    // idle first and have it wiped here, and a waiter would then miss its end.
    ResetEvent(m_idle);
    SetEvent(m_request);
    return TRUE;
  }
  // The thread id is asked again because the failed wait above may have stopped the thread.
  if (GetThreadId() == 0 && !Initialize()) return FALSE;
  if (!Resume()) return FALSE;
  SetPriority(THREAD_PRIORITY_BELOW_NORMAL);
  ResetEvent(m_idle);
  SetEvent(m_request);
  return TRUE;
}

// True once no frame is pending, false without events or when the thread had to be given up. The
// timeout covers only the answer to an abort: before it come 100 ms of plain waiting, and after it
// a stop of up to 5000 ms.
BOOL CThreadedOpenGlWindow::WaitUntilIdle(DWORD timeoutMs) {
  if (!m_request || !m_idle) return FALSE;
  if (!Signalled(m_request)) return TRUE;
  if (WaitForSingleObject(m_idle, 100) == WAIT_OBJECT_0) return TRUE;
  if (m_abort) {
    // Clears an answer left from an earlier abort that nobody waited for; it would otherwise pass
    // for the answer to this one.
    ResetEvent(m_aborted);
    SetEvent(m_abort);
    // The frame may have ended just before the abort went up. The abort is then taken back, so
    // that the next frame does not see it and stop early.
    if (!Signalled(m_request)) {
      ResetEvent(m_abort);
      return TRUE;
    }
    if (WaitForSingleObject(m_aborted, timeoutMs) == WAIT_OBJECT_0) return TRUE;
  }
  // The frame does not answer: its thread is left to end on its own.
  Stop(5000);
  SetFinished(true);
  return FALSE;
}

BOOL CThreadedOpenGlWindow::RequestStop() {
  if (m_abort) SetEvent(m_abort);
  // The stop event too: the loop ends on it, and a stop waits for that.
  CJobThread::RequestStop();
  return TRUE;
}

BOOL CThreadedOpenGlWindow::WaitForStopRequest(DWORD timeoutMs) {
  // A render thread asks about its own events, which outlive a restart.
  const CThreadedRenderState* own = t_rendering && t_rendering->owner == this ? t_rendering : nullptr;
  HANDLE abort = own ? own->abort : m_abort;
  HANDLE stop = own ? own->stop : GetStopEvent();
  // Without events the answer is to stop, so a polling loop ends. Any result but a timeout counts
  // as a request too, a failed wait included.
  if (!abort) return TRUE;
  const HANDLE events[2] = {abort, stop};
  return WaitForMultipleObjects(stop ? 2 : 1, events, FALSE, timeoutMs) != WAIT_TIMEOUT;
}

LONG CThreadedOpenGlWindow::Release() { return CJobThread::Release(); }

DWORD CThreadedOpenGlWindow::Run() {
  CThreadedRenderState state;
  state.owner = this;
  state.request = Own(m_request);
  state.idle = Own(m_idle);
  state.abort = Own(m_abort);
  state.aborted = Own(m_aborted);
  state.stop = Own(GetStopEvent());
  t_rendering = &state;
  const HANDLE events[3] = {state.request, state.abort, state.stop};
  const bool complete = state.request && state.idle && state.abort && state.aborted && state.stop;
  // The lowest signalled index wins: a request (0) goes before an abort (1), and an abort before
  // the stop (2). The stop and a failed wait both lie above WAIT_OBJECT_0 + 1 and end the loop.
  for (DWORD woken; complete && (woken = WaitForMultipleObjects(3, events, FALSE, INFINITE)) <= WAIT_OBJECT_0 + 1;) {
    if (woken == WAIT_OBJECT_0) {
      Render();
      SetFinished(true);
      // The request is cleared before idle is raised: a waiter woken by idle may ask for the next
      // frame at once, and clearing afterwards would erase that request.
      ResetEvent(state.request);
      SetEvent(state.idle);
    } else {
      // A request that came in after the abort woke the thread is dropped undrawn, but reported as
      // finished so that nobody waits for it.
      if (Signalled(state.request)) {
        SetFinished(true);
        ResetEvent(state.request);
        SetEvent(state.idle);
      }
      ResetEvent(state.abort);
      SetEvent(state.aborted);
    }
  }
  // Must run while t_rendering is set, or it would release the window thread's context instead of
  // this one's. The DC goes after the context that was made on it.
  m_window.ReleaseDeviceContext();
  if (state.dc) ::ReleaseDC(state.dcWindow, state.dc);
  t_rendering = nullptr;
  for (HANDLE event : {state.request, state.idle, state.abort, state.aborted, state.stop})
    if (event) CloseHandle(event);
  return TRUE;
}

CThreadedRenderState* CThreadedOpenGlWindow::CWindowPart::RenderState() const {
  // The owner is compared too, so a render thread that calls into another window gets that
  // window's ordinary context.
  return t_rendering && t_rendering->owner == &m_owner ? t_rendering : nullptr;
}

BOOL CThreadedOpenGlWindow::CWindowPart::PresentFrame() {
  CThreadedRenderState* state = RenderState();
  if (!state) return COpenGlSurface::PresentFrame();
  if (!state->dc) return FALSE;
  GLint buffer = 0;
  glGetIntegerv(GL_DRAW_BUFFER, &buffer);
  // Swaps only when the surface flags are set and drawing goes to the back buffer, and leaves the
  // decision to the context holder; SwapBuffers below swaps without asking it. Needs a current
  // context for the query. The result is TRUE even when nothing was swapped.
  if ((GetCreationFlags() & kSurfaceFlags) && buffer == GL_BACK) state->context.SwapIfCopyTrusted(this);
  return TRUE;
}

BOOL CThreadedOpenGlWindow::CWindowPart::Destroy() {
  // Stops the thread while its window still exists. The limit of 10,000,000 ms is nearly three
  // hours, so in practice this waits for the frame to end.
  m_owner.Stop(10000000);
  return COpenGlSurface::Destroy();
}

void CThreadedOpenGlWindow::CWindowPart::ReleaseDeviceContext() {
  CThreadedRenderState* state = RenderState();
  if (!state) return COpenGlSurface::ReleaseDeviceContext();
  // OnReleaseContext runs only with the context current; the context is deleted even if that could
  // not be done. The DC stays until Run ends.
  if (state->context.HasContext() && MakeCurrent()) {
    OnReleaseContext();
    ReleaseCurrent();
  }
  state->context.Delete(this);
}

BOOL CThreadedOpenGlWindow::CWindowPart::MakeCurrent() {
  CThreadedRenderState* state = RenderState();
  if (!state) return COpenGlSurface::MakeCurrent();
  // The DC is fetched on first use and kept for the thread's life, together with the window it
  // came from, which ReleaseDC needs.
  if (!state->dc && GetSafeHwnd()) {
    state->dcWindow = GetSafeHwnd();
    state->dc = ::GetDC(state->dcWindow);
  }
  if (!state->dc) return FALSE;
  return state->context.MakeCurrent(this, state->dc, static_cast<LONG>(GetCreationFlags()));
}

BOOL CThreadedOpenGlWindow::CWindowPart::ReleaseCurrent() {
  CThreadedRenderState* state = RenderState();
  if (!state) return COpenGlSurface::ReleaseCurrent();
  return state->dc ? state->context.ReleaseCurrent(this) : FALSE;
}

BOOL CThreadedOpenGlWindow::CWindowPart::DeleteContext() {
  CThreadedRenderState* state = RenderState();
  if (!state) return COpenGlSurface::DeleteContext();
  return state->dc ? state->context.Delete(this) : FALSE;
}

BOOL CThreadedOpenGlWindow::CWindowPart::SwapBuffers() {
  CThreadedRenderState* state = RenderState();
  if (!state) return COpenGlSurface::SwapBuffers();
  if (!state->dc) return FALSE;
  GLint buffer = 0;
  glGetIntegerv(GL_DRAW_BUFFER, &buffer);
  if ((GetCreationFlags() & kSurfaceFlags) && buffer == GL_BACK) COpenGlLibrary::SwapBuffers(state->dc);
  return TRUE;
}

LRESULT CThreadedOpenGlWindow::CWindowPart::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The thread is stopped and the owner told before the base handles the message, while the window
  // handle still exists.
  if (message == WM_DESTROY) {
    m_owner.Stop(5000);
    m_owner.OnWindowClosed();
  }
  return COpenGlSurface::WindowProc(message, wParam, lParam);
}
