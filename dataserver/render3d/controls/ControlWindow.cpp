/*
 * Ties a C++ object to a child window and carries the work its controls share. CreateControl
 * passes the object through CreateWindowExA, and StaticWindowProc stores it in the window's user
 * data on WM_CREATE and looks it up for later messages. Painting is handled here, with the edge
 * and face left to EdgeOf and PaintFace; other messages go on to WindowProc. m_window is set while
 * the window lives and cleared on WM_NCDESTROY.
 */
#include "dataserver/render3d/controls/ControlWindow.h"

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/core/LibraryLock.h"
#include "dataserver/render3d/core/LibraryWindowClass.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/gdi/WinGdi.h"

CControlWindow::~CControlWindow() {
  if (m_window && IsWindow(m_window)) {
    // Unhooks the object first, so the messages DestroyWindow sends no longer reach an object that
    // is being destroyed.
    SetWindowLongPtrA(m_window, GWLP_USERDATA, 0);
    DestroyWindow(m_window);
  }
}

HRESULT CControlWindow::PlaceControl(int left, int top, int right, int bottom, BOOL show) {
  if (!m_window || !IsWindow(m_window)) return RecordError(E_UNEXPECTED);
  // MoveWindow wants a size, so the corners are subtracted: left 10 and right 50 make a width of
  // 40.
  MoveWindow(m_window, left, top, right - left, bottom - top, show);
  ShowWindow(m_window, show ? SW_SHOW : SW_HIDE);
  return S_OK;
}

HRESULT CControlWindow::CreateControl(const char* className, HWND parent, const RECT& rect, UINT id,
                                      const char* tooltip) {
  if (m_window) return RecordError(E_UNEXPECTED);
  if (!parent || !IsWindow(parent)) return RecordError(E_INVALIDARG);
  const HINSTANCE instance = GetRenderLibraryInstance();
  if (!instance) return RecordError(E_UNEXPECTED);
  if (HRESULT hr = EnsureLibraryWindowClass(instance, className, &CControlWindow::StaticWindowProc); FAILED(hr)) return hr;
  // Clears older errors, so one found after a failed creation was recorded during it and can be
  // returned as the cause.
  ClearRecordedError();
  HWND window = CreateWindowExA(0, className, className, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect.left,
                                rect.top, rect.right - rect.left, rect.bottom - rect.top, parent,
                                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), instance, this);
  if (!window) {
    const HRESULT recorded = GetRecordedError();
    return FAILED(recorded) ? recorded : RecordOsError(kErrOsError);
  }
  // StaticWindowProc has already set this on WM_CREATE, since messages arrive before
  // CreateWindowExA returns.
  m_window = window;
  if (HRESULT hr = m_tooltip.SetText(tooltip); FAILED(hr)) return hr;
  return m_tooltip.SetOwner(window);
}

HRESULT CControlWindow::Paint(HDC dc) {
  if (!m_window) return RecordError(E_UNEXPECTED);
  HDC own = nullptr;
  if (!dc) {
    // Only a DC fetched here is kept in own and released below; a DC passed in stays the caller's.
    own = dc = GetDC(m_window);
    if (!dc) {
      const HRESULT hr = RecordOsError(kErrOsError);
      ShowRecordedErrorsOnce();
      return hr;
    }
  }
  HRESULT hr = S_OK;
  RECT face{};
  // BF_ADJUST shrinks the rectangle to the inside of the edge, so PaintFace cannot mistake the
  // edge for its own area: a 100 by 20 client with a two-pixel edge leaves 96 by 16.
  if (!::GetClientRect(m_window, &face) || !DrawEdge(dc, &face, EdgeOf(), BF_RECT | BF_ADJUST))
    hr = RecordOsError(kErrOsError);
  else
    hr = PaintFace(dc, face);
  if (FAILED(hr)) ShowRecordedErrorsOnce();
  if (own) ReleaseDC(m_window, own);
  return hr;
}

LRESULT CControlWindow::OnPaintMessage() {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(m_window, &paint);
  if (dc) Paint(dc);
  // Ends the update begun above, even when no DC came back.
  EndPaint(m_window, &paint);
  return 0;
}

bool CControlWindow::RedrawNow() {
  // WM_PAINT is handled before this returns, so callers must change their state first.
  if (RedrawWindow(m_window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW)) return true;
  RecordOsError(kErrOsError);
  return false;
}

void CControlWindow::Notify(WORD code) {
  const HWND parent = GetParent(m_window);
  // Posted, not sent: the parent acts on it later, from its message queue, and not inside the
  // control's mouse handling.
  if (parent) PostMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(m_window), code), reinterpret_cast<LPARAM>(m_window));
}

LRESULT CALLBACK CControlWindow::StaticWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
    auto* control = create ? static_cast<CControlWindow*>(create->lpCreateParams) : nullptr;
    if (!control) return -1;
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(control));
    control->m_window = window;
    return 0;
  }
  auto* control = reinterpret_cast<CControlWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  // Covers messages before WM_CREATE, such as WM_NCCREATE, which need the default handling for
  // creation to go on, and those after the object has let go.
  if (!control) {
    switch (message) {
      case WM_SIZE:
      case WM_MOUSEMOVE:
      case WM_LBUTTONDOWN:
      case WM_LBUTTONUP:
        return 0;
      default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
  }
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    control->m_window = nullptr;
    return DefWindowProcA(window, message, wParam, lParam);
  }
  if (message == WM_PAINT) return control->OnPaintMessage();
  // Leaves the old pixels in place until Paint draws over them, which avoids a flash between the
  // two.
  if (message == WM_ERASEBKGND) return 0;
  return control->WindowProc(message, wParam, lParam);
}
