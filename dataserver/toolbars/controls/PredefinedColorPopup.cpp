#include "dataserver/toolbars/controls/PredefinedColorPopup.h"

#include <algorithm>

#include "dataserver/dialogs/ActiveModelessWindow.h"
#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/toolbars/controls/ColorSwatchBitmap.h"
#include "dataserver/toolbars/controls/PopupPlacement.h"
#include "dataserver/toolbars/controls/ToolbarButtonFace.h"

IMPLEMENT_DYNCREATE(CPredefinedColorPopup, CMiniFrameWnd)

BEGIN_MESSAGE_MAP(CPredefinedColorPopup, CMiniFrameWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_WM_KEYDOWN()
ON_MESSAGE(WM_ACTIVATEAPP, OnActivateApp)
ON_MESSAGE(WM_ACTIVATE, OnActivate)
END_MESSAGE_MAP()

CPredefinedColorPopup::~CPredefinedColorPopup() {
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

COLORREF CPredefinedColorPopup::ColorAt(int index) {
  INT32 color = 0;
  if (!m_source.GetColor(index, reinterpret_cast<LinkWord>(&color))) return 0;
  return static_cast<COLORREF>(color);
}

RECT CPredefinedColorPopup::GetCellRect(int index) const {
  const int x = (kSpacing + kCellWidth) * (index % m_columns) + kSpacing + 1;
  const int y = kSpacing + (index / m_columns) * (kSpacing + kCellHeight) + 1;
  return RECT{x, y, x + kCellWidth, y + kCellHeight};
}

BOOL CPredefinedColorPopup::Open(CWnd* owner, COLORREF current, IChannelColorLink* source, const RECT& anchor) {
  m_owner = owner;
  m_current = current;
  m_anchor = anchor;
  m_source.m_linkA = source;
  m_hotIndex = -1;
  m_initialPress = TRUE;
  INT32 count = 0;
  if (!m_source.GetColorCount(reinterpret_cast<LinkWord>(&count)) || count < 2) return FALSE;
  m_count = count;
  m_columns = std::min(count, 5);
  const int rows = (count + 4) / 5;
  const SIZE size{kSpacing * (m_columns + 1) + m_columns * kCellWidth + 2,
                  kSpacing * (rows + 1) + rows * kCellHeight + 2};
  CWnd* parent = owner ? owner->GetParentFrame() : nullptr;
  if (!parent && owner) parent = owner->GetParent();
  if (!Create(nullptr, " ", WS_POPUP, RECT{0, 0, 10, 10}, parent)) return FALSE;
  RECT desktop{};
  ::GetWindowRect(::GetDesktopWindow(), &desktop);
  const RECT r = PlacePopupBeside(anchor, size, desktop);
  MoveWindow(r.left, r.top, size.cx, size.cy, TRUE);
  POINT cursor{};
  if (::GetCursorPos(&cursor)) {
    ScreenToClient(&cursor);
    if (CellAt(cursor) >= 0) ::SetCursorPos(r.left, r.top);
  }
  ShowWindow(SW_SHOW);
  m_open = true;
  ::SetCapture(m_hWnd);
  SetFocus();
  return TRUE;
}

void CPredefinedColorPopup::Close() {
  if (!m_open) return;
  m_open = false;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  if (m_owner && ::IsWindow(m_owner->m_hWnd))
    m_owner->SendMessage(WM_COMMAND, MAKEWPARAM(kColorPopupCommand, 0), reinterpret_cast<LPARAM>(m_hWnd));
  DestroyWindow();
}

int CPredefinedColorPopup::CellAt(POINT point) const {
  for (int i = 0; i < m_count; ++i) {
    const RECT r = GetCellRect(i);
    if (::PtInRect(&r, point)) return i;
  }
  return -1;
}

void CPredefinedColorPopup::SetHot(int index) {
  if (index == m_hotIndex) return;
  m_hotIndex = index;
  Invalidate(FALSE);
}

void CPredefinedColorPopup::Choose(int index) { m_current = ColorAt(index); }

void CPredefinedColorPopup::OnMouseMove(UINT, CPoint point) {
  if (m_initialPress) {
    SetHot(CellAt(point));
  } else if (m_hotIndex >= 0) {
    const RECT r = GetCellRect(m_hotIndex);
    if (!::PtInRect(&r, point)) SetHot(-1);
  }
}

void CPredefinedColorPopup::OnLButtonDown(UINT, CPoint point) {
  m_initialPress = FALSE;
  const int at = CellAt(point);
  if (at >= 0) SetHot(at);
}

void CPredefinedColorPopup::OnLButtonUp(UINT, CPoint point) {
  if (m_initialPress) {
    m_initialPress = FALSE;
    const int at = CellAt(point);
    if (at < 0) return;
    SetHot(at);
    Choose(at);
    Close();
    return;
  }
  if (m_hotIndex >= 0) Choose(m_hotIndex);
  Close();
}

void CPredefinedColorPopup::OnLButtonDblClk(UINT flags, CPoint point) {
  OnLButtonDown(flags, point);
  OnLButtonUp(flags, point);
}

void CPredefinedColorPopup::OnKeyDown(UINT, UINT, UINT) { Close(); }

LRESULT CPredefinedColorPopup::OnActivateApp(WPARAM active, LPARAM thread) {
  if (!active) Close();
  return DefWindowProc(WM_ACTIVATEAPP, active, thread);
}

LRESULT CPredefinedColorPopup::OnActivate(WPARAM state, LPARAM other) {
  TrackModelessActivation(m_hWnd, state);
  return DefWindowProc(WM_ACTIVATE, state, other);
}

void CPredefinedColorPopup::OnPaint() {
  PAINTSTRUCT paint{};
  HDC dc = ::BeginPaint(m_hWnd, &paint);
  if (!dc) return;
  RECT client{};
  GetClientRect(&client);
  FillRectFast(dc, client, GetSysColor(COLOR_BTNFACE));
  FillRectFast(dc, RECT{0, 0, client.right, 1}, GetSysColor(COLOR_BTNHIGHLIGHT));
  FillRectFast(dc, RECT{0, 0, 1, client.bottom}, GetSysColor(COLOR_BTNHIGHLIGHT));
  FillRectFast(dc, RECT{0, client.bottom - 1, client.right, client.bottom}, GetSysColor(COLOR_BTNSHADOW));
  FillRectFast(dc, RECT{client.right - 1, 0, client.right, client.bottom}, GetSysColor(COLOR_BTNSHADOW));
  for (int i = 0; i < m_count; ++i) {
    const RECT cell = GetCellRect(i);
    DrawToolButtonFrame(dc, cell, i == m_hotIndex, FALSE, FALSE);
    RECT swatch = cell;
    InflateRect(&swatch, -6, -6);
    HBITMAP bitmap = CreateColorSwatchDib(RECT{0, 0, swatch.right - swatch.left, swatch.bottom - swatch.top},
                                          ColorAt(i), m_showOff);
    if (bitmap) {
      DrawBitmapAt(dc, bitmap, swatch.left, swatch.top);
      DeleteObject(bitmap);
    }
  }
  ::EndPaint(m_hWnd, &paint);
}
