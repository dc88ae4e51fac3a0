#include "dataserver/render3d/glwindow/ThreadedOpenGlWindow.h"

#include "platform/base/EventObject.h"
#include "platform/base/KernelObject.h"
#include "platform/base/ThreadObject.h"
#include "platform/base/WaitableObject.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WinUser.h"

namespace {

bool Signalled(HANDLE event) { return event && WaitForSingleObject(event, 0) == WAIT_OBJECT_0; }

// The window whose frames the calling thread draws (its Run sets it), so a
// thread left behind by a stop still finds its own DC and context.
thread_local const CThreadedOpenGlWindow* t_rendering = nullptr;

}  // namespace

CThreadedOpenGlWindow::CThreadedOpenGlWindow() = default;

CThreadedOpenGlWindow::~CThreadedOpenGlWindow() {
  Stop(5000);
  CloseEvents();
}

void CThreadedOpenGlWindow::CloseEvents() {
  for (HANDLE* event : {&m_aborted, &m_abort, &m_request, &m_idle}) {
    if (*event) CloseHandle(*event);
    *event = nullptr;
  }
}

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
    ResetEvent(m_idle);
    SetEvent(m_request);
    return TRUE;
  }
  if (GetThreadId() == 0 && !Initialize()) return FALSE;
  if (!Resume()) return FALSE;
  SetPriority(THREAD_PRIORITY_BELOW_NORMAL);
  ResetEvent(m_idle);
  SetEvent(m_request);
  return TRUE;
}

BOOL CThreadedOpenGlWindow::WaitUntilIdle(DWORD timeoutMs) {
  if (!m_request || !m_idle) return FALSE;
  if (!Signalled(m_request)) return TRUE;
  if (WaitForSingleObject(m_idle, 100) == WAIT_OBJECT_0) return TRUE;
  if (m_abort) {
    ResetEvent(m_aborted);
    SetEvent(m_abort);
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
  if (!m_abort) return TRUE;
  if (WaitForSingleObject(m_abort, timeoutMs) == WAIT_OBJECT_0) return TRUE;
  return CJobThread::WaitForStopRequest(0);
}

LONG CThreadedOpenGlWindow::Release() { return CJobThread::Release(); }

DWORD CThreadedOpenGlWindow::Run() {
  t_rendering = this;
  const HANDLE events[2] = {m_request, m_abort};
  for (;;) {
    const DWORD woken = WaitForMultipleObjects(2, events, FALSE, 50);
    if (woken == WAIT_OBJECT_0) {
      Render();
      SetFinished(true);
      ResetEvent(m_request);
      SetEvent(m_idle);
    } else if (woken == WAIT_OBJECT_0 + 1) {
      if (Signalled(m_request)) {
        SetFinished(true);
        ResetEvent(m_request);
        SetEvent(m_idle);
      }
      ResetEvent(m_abort);
      SetEvent(m_aborted);
    } else if (woken != WAIT_TIMEOUT || CJobThread::WaitForStopRequest(0)) {
      break;
    }
  }
  m_window.ReleaseDeviceContext();
  if (m_renderDc) ::ReleaseDC(m_window.GetSafeHwnd(), m_renderDc);
  m_renderDc = nullptr;
  t_rendering = nullptr;
  return TRUE;
}

bool CThreadedOpenGlWindow::CWindowPart::OnRenderThread() const {
  return t_rendering == &m_owner;
}

BOOL CThreadedOpenGlWindow::CWindowPart::PresentFrame() {
  if (!OnRenderThread()) return COpenGlSurface::PresentFrame();
  if (!m_owner.m_renderDc) return FALSE;
  GLint buffer = 0;
  glGetIntegerv(GL_DRAW_BUFFER, &buffer);
  if ((GetCreationFlags() & kSurfaceFlags) && buffer == GL_BACK) m_owner.m_renderContext.SwapIfCopyTrusted(this);
  return TRUE;
}

BOOL CThreadedOpenGlWindow::CWindowPart::Destroy() {
  m_owner.Stop(10000000);
  return COpenGlSurface::Destroy();
}

void CThreadedOpenGlWindow::CWindowPart::ReleaseDeviceContext() {
  if (!OnRenderThread()) return COpenGlSurface::ReleaseDeviceContext();
  if (m_owner.m_renderContext.HasContext()) {
    if (MakeCurrent()) {
      OnReleaseContext();
      ReleaseCurrent();
    }
  }
  m_owner.m_renderContext.Delete(this);
}

BOOL CThreadedOpenGlWindow::CWindowPart::MakeCurrent() {
  if (!OnRenderThread()) return COpenGlSurface::MakeCurrent();
  if (!m_owner.m_renderDc) m_owner.m_renderDc = GetSafeHwnd() ? ::GetDC(GetSafeHwnd()) : nullptr;
  if (!m_owner.m_renderDc) return FALSE;
  return m_owner.m_renderContext.MakeCurrent(this, m_owner.m_renderDc, static_cast<LONG>(GetCreationFlags()));
}

BOOL CThreadedOpenGlWindow::CWindowPart::ReleaseCurrent() {
  if (!OnRenderThread()) return COpenGlSurface::ReleaseCurrent();
  return m_owner.m_renderDc ? m_owner.m_renderContext.ReleaseCurrent(this) : FALSE;
}

BOOL CThreadedOpenGlWindow::CWindowPart::DeleteContext() {
  if (!OnRenderThread()) return COpenGlSurface::DeleteContext();
  return m_owner.m_renderDc ? m_owner.m_renderContext.Delete(this) : FALSE;
}

BOOL CThreadedOpenGlWindow::CWindowPart::SwapBuffers() {
  if (!OnRenderThread()) return COpenGlSurface::SwapBuffers();
  if (!m_owner.m_renderDc) return FALSE;
  GLint buffer = 0;
  glGetIntegerv(GL_DRAW_BUFFER, &buffer);
  if ((GetCreationFlags() & kSurfaceFlags) && buffer == GL_BACK) COpenGlLibrary::SwapBuffers(m_owner.m_renderDc);
  return TRUE;
}

LRESULT CThreadedOpenGlWindow::CWindowPart::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) m_owner.Stop(5000);
  return COpenGlSurface::WindowProc(message, wParam, lParam);
}
