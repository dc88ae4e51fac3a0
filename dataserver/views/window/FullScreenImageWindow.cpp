/*
 * Shows one view's image alone in a pop-up window and ends it on the first mouse release, key or
 * loss of activation. Open makes the window and links it to the view, WindowProc turns input into
 * DestroyWindow, and WM_DESTROY reports the end to the view. The object then deletes itself in
 * PostNcDestroy, unless its destructor started the destruction.
 */
#include "dataserver/views/window/FullScreenImageWindow.h"

#include "dataserver/dialogs/ActiveModelessWindow.h"
#include "dataserver/document/RecordingViewOptions.h"
#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/views/base/RecordingView.h"
#include "dataserver/display/WorkArea.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WindowStyles.h"

namespace {
constexpr DWORD kSynchroniseActivation = 0x100;
}  // namespace

CFullScreenImageWindow::~CFullScreenImageWindow() {
  // Set before DestroyWindow, which leads to PostNcDestroy while the destructor is still running;
  // without the flag the object would be deleted twice.
  m_deleting = true;
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

void CFullScreenImageWindow::PostNcDestroy() {
  if (!m_deleting) delete this;
}

CFullScreenImageWindow* CFullScreenImageWindow::Open(CRecordingView* view) {
  if (!view || !view->m_hWnd) return nullptr;
  if (CWnd* previous = view->GetFullScreenWindow()) {
    // The link is cleared first, so the view no longer refers to the old window while that one is
    // being destroyed and reports its end.
    view->SetFullScreenWindow(nullptr);
    if (previous->m_hWnd && ::IsWindow(previous->m_hWnd)) previous->DestroyWindow();
  }
  auto* window = new CFullScreenImageWindow;
  if (!window->Create(view, 0)) {
    delete window;
    return nullptr;
  }
  view->SetFullScreenWindow(window);
  return window;
}

BOOL CFullScreenImageWindow::Create(CRecordingView* owner, UINT id) {
  m_owner = owner;
  const RECT screen = FirstMonitorCell(DescribeDesktop());
  return CMiniFrameWnd::Create(nullptr, " ", WS_POPUP | WS_VISIBLE | kSynchroniseActivation, screen, nullptr, id);
}

void CFullScreenImageWindow::Paint() {
  PAINTSTRUCT paint{};
  HDC dc = ::BeginPaint(m_hWnd, &paint);
  if (!dc) return;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  if (m_owner) {
    FillRectFast(dc, client, m_owner->Options().GetBackgroundColor());
    CDC target(dc);
    m_owner->DrawImageFitted(&target, &client);
  } else {
    ::FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
  ::EndPaint(m_hWnd, &paint);
}

LRESULT CFullScreenImageWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      const LRESULT result = CMiniFrameWnd::WindowProc(message, wParam, lParam);
      // A result of -1 refuses the window, so capture and focus are taken only after the base
      // class has accepted it.
      if (result == -1) return result;
      ::SetCapture(m_hWnd);
      ::SetFocus(m_hWnd);
      return 0;
    }
    case WM_PAINT:
      Paint();
      return 0;
    case WM_KEYDOWN:
      m_keyPressed = TRUE;
      return 0;
    case WM_KEYUP:
    case WM_CHAR:
      // The release of a key that was pressed before this window opened does not close it.
      // DestroyWindow leads to the deletion of this object, so no member may be used after it.
      if (m_keyPressed) DestroyWindow();
      return 0;
    case WM_LBUTTONUP:
    case WM_MBUTTONUP:
    case WM_RBUTTONUP:
      DestroyWindow();
      return 0;
    case WM_ACTIVATE:
      return OnPopupFrameActivate(this, wParam, lParam);
    case WM_ACTIVATEAPP:
      // A nonzero wParam means the application is being activated, which goes to the base class.
      if (wParam) break;
      DestroyWindow();
      return 0;
    case WM_DESTROY:
      ForgetModelessWindow(m_hWnd);
      if (::GetCapture() == m_hWnd) ::ReleaseCapture();
      if (m_owner && m_owner->m_hWnd && ::IsWindow(m_owner->m_hWnd))
        ::SendMessage(m_owner->m_hWnd, WM_COMMAND, CRecordingView::kFullScreenEnded,
                      reinterpret_cast<LPARAM>(m_hWnd));
      break;
    default:
      break;
  }
  return CMiniFrameWnd::WindowProc(message, wParam, lParam);
}
