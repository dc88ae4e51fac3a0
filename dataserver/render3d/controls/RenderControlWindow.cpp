/*
 * Gives render controls their window, tooltip set-up, painting frame and route to the parent. A
 * derived control calls CreateControl, after which StaticWindowProc finds the object in the
 * window's user data and passes it the messages not handled here. Paint draws the edge and hands
 * the remaining area to the derived PaintFace. Either side may end first: the destructor detaches
 * and destroys a living window, and WM_NCDESTROY makes the object forget a dying one.
 */
#include "dataserver/render3d/controls/RenderControlWindow.h"

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/core/LibraryLock.h"
#include "dataserver/render3d/core/LibraryWindowClass.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/gdi/WinGdi.h"

CRenderControlWindow::~CRenderControlWindow() {
  if (m_window && IsWindow(m_window)) {
    // WindowProc is pure virtual in this class and the derived part is already gone, so messages
    // sent by DestroyWindow must find no object and take the default path.
    SetWindowLongPtrA(m_window, GWLP_USERDATA, 0);
    DestroyWindow(m_window);
  }
}

HRESULT CRenderControlWindow::PlaceControl(int left, int top, int right, int bottom, BOOL show) {
  // After the parent has destroyed its children m_window is null, so a late placing ends here.
  if (!m_window || !IsWindow(m_window)) return RecordError(E_UNEXPECTED);
  MoveWindow(m_window, left, top, right - left, bottom - top, show);
  ShowWindow(m_window, show ? SW_SHOW : SW_HIDE);
  return S_OK;
}

HRESULT CRenderControlWindow::CreateControl(const char* className, HWND parent, const RECT& rect, UINT id,
                                      const char* tooltip) {
  // One object serves one window at a time; a second call is refused while the first window lives.
  if (m_window) return RecordError(E_UNEXPECTED);
  if (!parent || !IsWindow(parent)) return RecordError(E_INVALIDARG);
  const HINSTANCE instance = GetRenderLibraryInstance();
  if (!instance) return RecordError(E_UNEXPECTED);
  if (HRESULT hr = EnsureLibraryWindowClass(instance, className, &CRenderControlWindow::StaticWindowProc); FAILED(hr)) return hr;
  ClearRecordedError();
  HWND window = CreateWindowExA(0, className, className, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect.left,
                                rect.top, rect.right - rect.left, rect.bottom - rect.top, parent,
                                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), instance, this);
  if (!window) {
    const HRESULT recorded = GetRecordedError();
    return FAILED(recorded) ? recorded : RecordOsError(kErrOsError);
  }
  m_window = window;
  // The window exists by now, so a failure here returns an error with m_window set, and the
  // destructor still destroys the window.
  if (HRESULT hr = m_tooltip.SetText(tooltip); FAILED(hr)) return hr;
  return m_tooltip.SetOwner(window);
}

HRESULT CRenderControlWindow::Paint(HDC dc) {
  if (!m_window) return RecordError(E_UNEXPECTED);
  HDC own = nullptr;
  if (!dc) {
    own = dc = GetDC(m_window);
    if (!dc) {
      const HRESULT hr = RecordOsError(kErrOsError);
      ShowRecordedErrorsOnce();
      return hr;
    }
  }
  HRESULT hr = S_OK;
  RECT face{};
  // The edge comes first because it also computes the face; if it fails, PaintFace is not called.
  if (!::GetClientRect(m_window, &face) || !DrawEdge(dc, &face, EdgeOf(), BF_RECT | BF_ADJUST))
    hr = RecordOsError(kErrOsError);
  else
    hr = PaintFace(dc, face);
  if (FAILED(hr)) ShowRecordedErrorsOnce();
  if (own) ReleaseDC(m_window, own);
  return hr;
}

LRESULT CRenderControlWindow::OnPaintMessage() {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(m_window, &paint);
  // The result is dropped because Paint has already recorded and shown its failure.
  if (dc) Paint(dc);
  EndPaint(m_window, &paint);
  return 0;
}

bool CRenderControlWindow::RedrawNow() {
  // True means only that the repaint ran; a failing PaintFace is reported by Paint and does not
  // show here.
  if (RedrawWindow(m_window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW)) return true;
  RecordOsError(kErrOsError);
  return false;
}

void CRenderControlWindow::Notify(WORD code) {
  const HWND parent = GetParent(m_window);
  // The id fills the low word and the code the high word: id 5 with code 1 arrives as 0x00010005.
  if (parent) PostMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(m_window), code), reinterpret_cast<LPARAM>(m_window));
}

LRESULT CALLBACK CRenderControlWindow::StaticWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
    auto* control = create ? static_cast<CRenderControlWindow*>(create->lpCreateParams) : nullptr;
    // Returning -1 makes CreateWindowExA fail, so no window is left without an object.
    if (!control) return -1;
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(control));
    control->m_window = window;
    return 0;
  }
  auto* control = reinterpret_cast<CRenderControlWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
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
  // WM_NCDESTROY is the last message a window gets, so the link is cut in both directions here and
  // the default handler works from the parameters alone.
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    control->m_window = nullptr;
    return DefWindowProcA(window, message, wParam, lParam);
  }
  if (message == WM_PAINT) return control->OnPaintMessage();
  // With the background left alone, PaintFace has to cover its whole rectangle, or old pixels
  // remain.
  if (message == WM_ERASEBKGND) return 0;
  return control->WindowProc(message, wParam, lParam);
}
