/*
 * Shows a flat panel in the button-face colour: CreateIn makes it a visible child window, CalcSize
 * reports a fixed size, and OnPaint fills the whole client area, which is why the background erase
 * is skipped.
 */
#include "dataserver/toolbars/volume/ToolbarZoomWindow.h"

#include "dataserver/toolbars/controls/ControlWindowClass.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

IMPLEMENT_DYNCREATE(CToolbarZoomWindow, CWnd)

BEGIN_MESSAGE_MAP(CToolbarZoomWindow, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CToolbarZoomWindow::~CToolbarZoomWindow() {
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

BOOL CToolbarZoomWindow::CreateIn(CWnd* parent, UINT id) {
  LPCSTR className = OwnDrawnControlClass();
  return parent && className && CreateEx(0, className, "", WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, parent, id);
}

BOOL CToolbarZoomWindow::CalcSize(RECT* out) const {
  if (!out) return FALSE;
  *out = RECT{0, 0, 80, 80};
  return TRUE;
}

void CToolbarZoomWindow::OnPaint() {
  PAINTSTRUCT paint{};
  // BeginPaint clips drawing to the update region, so with nothing to update it would paint
  // nothing; GetDC then reaches the whole client area.
  const bool painting = ::GetUpdateRect(m_hWnd, nullptr, FALSE) != 0;
  HDC dc = painting ? ::BeginPaint(m_hWnd, &paint) : ::GetDC(m_hWnd);
  if (dc) {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    HBRUSH face = ::CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    ::FillRect(dc, &client, face);
    ::DeleteObject(face);
  }
  if (painting) ::EndPaint(m_hWnd, &paint);
  else if (dc) ::ReleaseDC(m_hWnd, dc);
}
