/*
 * Runs a window together with a thread that computes its frames. The thread sleeps until a request
 * or the stop event is set, renders one frame, posts the outcome to the window and its parent, and
 * then reports itself idle. The window thread turns those posts into OnRenderDone or an error
 * display, and paints on WM_PAINT. The thread only posts messages and never sends them, so it does
 * not block on a window thread that is waiting for it to stop.
 */
#include "dataserver/render3d/windows/SoftwareRenderWindow.h"

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/core/LibraryLock.h"
#include "dataserver/render3d/core/LibraryWindowClass.h"
#include "dataserver/render3d/windows/MouseForwarding.h"
#include "platform/base/EventObject.h"
#include "platform/base/ThreadObject.h"
#include "platform/base/WaitableObject.h"
#include "platform/com/Apartment.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/gdi/WinGdi.h"

CSoftwareRenderWindow::~CSoftwareRenderWindow() {
  Stop(kStopTimeoutMs);
  CloseThreadEvents();
  Destroy();
  m_sink->Attach(nullptr);
}

// The window.

HRESULT CSoftwareRenderWindow::Create(HWND parent, UINT id) {
  const HINSTANCE instance = GetRenderLibraryInstance();
  // Refuses a second window while the first still exists, and a parent handle that is no longer a
  // window.
  if ((m_window && IsWindow(m_window)) || (parent && !IsWindow(parent)) || !instance)
    return RecordError(E_UNEXPECTED);
  if (HRESULT hr = EnsureLibraryWindowClass(instance, kWindowClass, &CSoftwareRenderWindow::StaticWindowProc); FAILED(hr)) return hr;
  m_parent = parent;
  ClearRecordedError();
  const DWORD style = parent ? WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN : WS_POPUP;
  // m_window is not set from the result: OnCreate stores the handle while the window is being
  // created, so messages handled during creation already find it.
  HWND window = CreateWindowExA(0, kWindowClass, kWindowClass, style, 0, 0, 20, 20, parent,
                                parent ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)) : nullptr, instance,
                                static_cast<CRenderThreadBase*>(this));
  if (!window) {
    // OnCreate may have stored a handle before the creation failed.
    m_window = nullptr;
    const HRESULT recorded = GetRecordedError();
    return FAILED(recorded) ? recorded : RecordOsError(kErrOsError);
  }
  return S_OK;
}

void CSoftwareRenderWindow::Destroy() {
  Stop(10000000);
  if (m_window && IsWindow(m_window)) DestroyWindow(m_window);
  m_window = nullptr;
}

void CSoftwareRenderWindow::Show(BOOL show) {
  if (!m_window) return;
  m_visible = show;
  ShowWindow(m_window, show ? SW_SHOW : SW_HIDE);
}

HRESULT CSoftwareRenderWindow::SetPosition(int left, int top, int right, int bottom, BOOL show) {
  if (!m_window || !IsWindow(m_window)) return RecordError(E_UNEXPECTED);
  MoveWindow(m_window, left, top, right - left, bottom - top, show);
  // Compared as truth values, since a BOOL may hold any nonzero number; ShowWindow runs only when
  // the visibility really changes.
  if ((show != FALSE) != (m_visible != FALSE)) {
    m_visible = show;
    ShowWindow(m_window, show ? SW_SHOW : SW_HIDE);
  }
  return S_OK;
}

void CSoftwareRenderWindow::GetClientRect(RECT* rect) {
  if (!rect) return;
  *rect = RECT{0, 0, 0, 0};
  if (m_window) ::GetClientRect(m_window, rect);
}

BOOL CSoftwareRenderWindow::IsVisible() { return m_window ? IsWindowVisible(m_window) : FALSE; }

void CSoftwareRenderWindow::Invalidate() {
  if (!m_window) return;
  m_updatePending = true;
  // FALSE skips the background erase, as Paint covers the whole client area itself.
  InvalidateRect(m_window, nullptr, FALSE);
}

// The render thread.

void CSoftwareRenderWindow::PostCode(WPARAM code) {
  if (m_window) PostMessageA(m_window, WM_COMMAND, code, 0);
}

void CSoftwareRenderWindow::NotifyParent(WORD code) {
  if (!m_window || !m_parent) return;
  const WORD id = static_cast<WORD>(GetDlgCtrlID(m_window));
  // Control id 5 with kNotifyDone (2) arrives as wParam 0x00020005.
  PostMessageA(m_parent, WM_COMMAND, MAKEWPARAM(id, code), 0);
}

// The thread's loop, one frame per turn. It returns 0 when the apartment cannot be entered or the
// thread was abandoned, and 1 after an ordinary stop.
DWORD CSoftwareRenderWindow::Run() {
  if (!EnterRenderApartment()) {
    PostCode(kFailed);
    return 0;
  }
  const HANDLE waits[2] = {m_request, GetStopEvent()};
  for (;;) {
    const DWORD woken = WaitForMultipleObjects(2, waits, FALSE, INFINITE);
    // Index 0 is the request; the stop event and a failed wait both end the loop.
    if (woken != WAIT_OBJECT_0) break;
    // This frame's sink stays with this thread even when the window gives
    // the thread up meanwhile.
    const std::shared_ptr<CProgressSink> sink = m_sink;
    ClearRecordedError();
    Render(sink.get());
    // An abandoned thread must leave here, before it touches the window, the events or the member
    // sink; it only balances its own apartment.
    if (CurrentThreadAbandoned()) {
      CoUninitialize();
      return 0;
    }
    WORD notify = kNotifyDone;
    const HRESULT recorded = GetRecordedError();
    if (recorded < 0) {
      if (recorded == E_ABORT) {
        // An abort is no error to show, so it is cleared and no kFailed is posted, yet the parent
        // still gets kNotifyFailed.
        ClearRecordedError();
      } else {
        ForwardRecordedError(GetCurrentThreadId());
        PostCode(kFailed);
      }
      notify = kNotifyFailed;
    } else {
      m_updatePending = true;
      PostCode(kFrameDone);
    }
    NotifyParent(notify);
    sink->SetFinished(true);
    sink->Attach(nullptr);
    // The request is reset before idle is set: in the other order, a request made by a caller that
    // had just seen idle could be wiped out here.
    ResetEvent(m_request);
    SetEvent(m_idle);
  }
  if (GetRecordedError() < 0) {
    ForwardRecordedError(GetCurrentThreadId());
    PostCode(kFailed);
  }
  CoUninitialize();
  return 1;
}

// Messages.

int CSoftwareRenderWindow::OnCreate(HWND window) {
  m_window = window;
  return 0;
}

LRESULT CSoftwareRenderWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND window = m_window;
  switch (message) {
    case WM_DESTROY:
      OnDestroy();
      return 0;
    case WM_COMMAND:
      OnCommand(LOWORD(wParam));
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // BeginPaint validates the update region; without it Windows would keep sending WM_PAINT.
      BeginPaint(window, &paint);
      OnPaint();
      EndPaint(window, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      return 0;
    default:
      break;
  }
  // The range takes in moves, button messages and the wheel.
  if (message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL) return ForwardMouseMessage(window, message, wParam, lParam);
  return DefWindowProcA(window, message, wParam, lParam);
}

void CSoftwareRenderWindow::OnDestroy() {
  // The thread is stopped while the window handle still exists, and before the sink is detached.
  Stop(kStopTimeoutMs);
  m_sink->Attach(nullptr);
  m_updatePending = false;
}

void CSoftwareRenderWindow::OnPaint() {
  m_updatePending = true;
  // Clears older errors, so that what is shown below comes from this Paint.
  ClearRecordedError();
  Paint();
  if (GetRecordedError() < 0) ShowRecordedErrorsOnce();
  m_updatePending = false;
}

void CSoftwareRenderWindow::OnCommand(WPARAM code) {
  if (code == kFailed) {
    ShowRecordedErrorsOnce();
  } else if (code == kFrameDone) {
    OnRenderDone();
    if (GetRecordedError() < 0) ShowRecordedErrorsOnce();
  }
}
