// CDialogControlHelper: measuring and placing controls for layouts computed
// at run time, forwarding commands to the notification window, and the
// screen area that dialogs are centred in.
#include <algorithm>

#include "dataserver/dialogs/DialogControlHelper.h"
#include "dataserver/drawing/GdiHelpers.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinUser.h"

namespace {

bool Alive(const CWnd* window) { return window && window->m_hWnd && ::IsWindow(window->m_hWnd); }

// The extent of "C" in the window's own font.
bool CharExtent(HWND window, SIZE* out) {
  HDC hdc = ::GetDC(window);
  if (!hdc) return false;
  HFONT font = reinterpret_cast<HFONT>(::SendMessageA(window, WM_GETFONT, 0, 0));
  HGDIOBJ old = font ? ::SelectObject(hdc, font) : nullptr;
  bool ok = GetTextExtentSafe(hdc, "C", 1, out);
  if (old) ::SelectObject(hdc, old);
  ::ReleaseDC(window, hdc);
  return ok;
}

}  // namespace

BOOL CDialogControlHelper::MeasureCharBox(CWnd* window, int columns, int lines, RECT* out) {
  SIZE c{};
  if (!out || !Alive(window) || !CharExtent(window->m_hWnd, &c)) return FALSE;
  *out = RECT{0, 0, columns * c.cx, lines * (c.cy + 1) + 1};
  return TRUE;
}

void CDialogControlHelper::GetDefaultSpinRect(RECT* out) {
  if (out) *out = RECT{0, 0, 18, 30};
}

void CDialogControlHelper::GetDefaultSliderRects(RECT* upright, RECT* lying) {
  if (upright) *upright = RECT{0, 0, 27, 100};
  if (lying) *lying = RECT{0, 0, 100, 27};
}

int CDialogControlHelper::MaxRectWidth(std::initializer_list<const RECT*> rects) {
  int widest = 0;
  for (const RECT* r : rects) {
    if (!r) break;
    widest = std::max(widest, static_cast<int>(r->right - r->left));
  }
  return widest;
}

int CDialogControlHelper::MaxRectHeight(std::initializer_list<const RECT*> rects) {
  int highest = 0;
  for (const RECT* r : rects) {
    if (!r) break;
    highest = std::max(highest, static_cast<int>(r->bottom - r->top));
  }
  return highest;
}

BOOL CDialogControlHelper::PlaceControl(CWnd* control, const RECT& rect, BOOL setVisibility, BOOL visible) {
  if (!Alive(control)) return FALSE;
  ::MoveWindow(control->m_hWnd, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
  if (setVisibility) ::ShowWindow(control->m_hWnd, visible && !::IsRectEmpty(&rect) ? SW_SHOW : SW_HIDE);
  return TRUE;
}

BOOL CDialogControlHelper::PlaceSlider(CWnd* slider, const RECT& rect, BOOL visible) {
  if (!Alive(slider)) return FALSE;
  const bool upright = rect.bottom - rect.top > rect.right - rect.left;
  slider->ModifyStyle(upright ? 0 : TBS_VERT, upright ? TBS_VERT : 0);
  return PlaceControl(slider, rect, TRUE, visible);
}

BOOL CDialogControlHelper::PlaceComboBox(CWnd* combo, const RECT& rect) {
  SIZE c{};
  if (!Alive(combo) || !CharExtent(combo->m_hWnd, &c)) return FALSE;
  RECT r = rect;
  ::OffsetRect(&r, 0, 1);
  LRESULT count = std::max<LRESULT>(0, ::SendMessageA(combo->m_hWnd, CB_GETCOUNT, 0, 0));
  r.bottom += static_cast<LONG>(count * c.cy + 4);
  // The list stays on the screen.
  POINT screenBottom{0, ::GetSystemMetrics(SM_CYSCREEN)};
  if (HWND parent = ::GetParent(combo->m_hWnd)) ::ScreenToClient(parent, &screenBottom);
  r.bottom = std::max(std::min(r.bottom, screenBottom.y), r.top);
  return ::MoveWindow(combo->m_hWnd, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

BOOL CDialogControlHelper::AddForwardId(int id) {
  m_forwardIds.push_back(id);
  return TRUE;
}

BOOL CDialogControlHelper::IsForwardId(int id) const {
  return id != 0 && std::find(m_forwardIds.begin(), m_forwardIds.end(), id) != m_forwardIds.end();
}

BOOL CDialogControlHelper::ForwardCommand(CWnd* source, int id, int code, BOOL onlyListed) {
  if (!Alive(m_notifyWindow) || id == 0 || !Alive(source)) return FALSE;
  if (onlyListed && !IsForwardId(id)) return FALSE;
  return ::PostMessageA(m_notifyWindow->m_hWnd, WM_COMMAND, MAKEWPARAM(id, code),
                        reinterpret_cast<LPARAM>(source->m_hWnd));
}

LRESULT CDialogControlHelper::SendCommand(CWnd* source, int id, int code) {
  if (!Alive(m_notifyWindow) || id == 0 || !Alive(source)) return 0;
  return ::SendMessageA(m_notifyWindow->m_hWnd, WM_COMMAND, MAKEWPARAM(id, code),
                        reinterpret_cast<LPARAM>(source->m_hWnd));
}

void CDialogControlHelper::GetScreenArea(CWnd*, RECT* out) {
  if (!out) return;
  int width = ::GetSystemMetrics(SM_CXSCREEN), height = ::GetSystemMetrics(SM_CYSCREEN);
  // One display that spans two monitors side by side: its left half.
  const bool oneDisplay = width == ::GetSystemMetrics(SM_CXVIRTUALSCREEN) &&
                          height == ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
  if (oneDisplay && width > 2 * height) width /= 2;
  *out = RECT{0, 0, width, height};
}

void CDialogControlHelper::CenterWindowOnScreen(CWnd* window) {
  if (!Alive(window)) return;
  RECT area, r;
  GetScreenArea(window, &area);
  window->GetWindowRect(&r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  ::SetWindowPos(window->m_hWnd, nullptr, (area.left + area.right - w) / 2, (area.top + area.bottom - h) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
