/*
 * Draws a swatch button through an off-screen bitmap and runs the mouse handling around its colour
 * popup. A press captures the mouse and opens the popup; the popup reports back with a command, on
 * which the colour is copied and the parent notified by a posted message. m_pressed links the
 * handlers: a release is reported only while it is still set.
 */
#include "dataserver/toolbars/measure/ColorSelectCtrl.h"

#include <algorithm>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/toolbars/controls/ControlWindowClass.h"

IMPLEMENT_DYNCREATE(CColorSelectCtrl, CWnd)

BEGIN_MESSAGE_MAP(CColorSelectCtrl, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

namespace {

SIZE CaptionSize(const std::string& caption) {
  RECT r{};
  // No caption and a failed measurement both give a zero size, so the layout falls back to the
  // swatch alone.
  if (caption.empty() || !MeasureTextInWindow(caption.c_str(), nullptr, &r, "MS Sans Serif", 8)) return SIZE{0, 0};
  return SIZE{r.right - r.left, r.bottom - r.top};
}

}  // namespace

CColorSelectCtrl::~CColorSelectCtrl() {
  // The popup was opened with this control as its owner, so it goes first, while this window still
  // exists.
  m_popup.reset();
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

BOOL CColorSelectCtrl::Create(CWnd* parent, const RECT* rect, UINT id) {
  LPCSTR className = OwnDrawnControlClass();
  return parent && className &&
         CreateEx(0, className, "", WS_CHILD | WS_VISIBLE, rect ? *rect : RECT{0, 0, 10, 10}, parent, id);
}

BOOL CColorSelectCtrl::CalcSize(RECT* out) const {
  if (!out) return FALSE;
  // Without a caption the natural size is 25 + 8 = 33 wide and, with the default swatch height of
  // 20, 28 high.
  const SIZE caption = CaptionSize(m_caption);
  *out = RECT{0, 0, std::max<int>(caption.cx, 25) + 8, m_swatchHeight + caption.cy + 8};
  return TRUE;
}

void CColorSelectCtrl::PaintInto(HDC dc) {
  RECT client{};
  GetClientRect(&client);
  RECT natural{};
  CalcSize(&natural);
  DrawToolButtonFrame(dc, client, m_pressed, FALSE, FALSE);
  // When the control is lower than its natural height, the swatch gives up the difference and the
  // caption keeps its room. With a swatch height of 20 and 10 pixels missing, the swatch runs from
  // 4 to 12; the minimum of 4 still leaves it 2 pixels high.
  const int shortfall = std::max<int>(0, natural.bottom - client.bottom);
  const int swatchHeight = std::max(4, m_swatchHeight - shortfall);
  const RECT swatch{4, 4, client.right - 4, swatchHeight + 2};
  FrameRectColor(dc, swatch, RGB(0, 0, 0));
  RECT inside = swatch;
  ::InflateRect(&inside, -1, -1);
  FillRectFast(dc, inside, m_color);
  if (!m_caption.empty()) {
    RECT band{1, swatch.bottom, client.right - 1, client.bottom - 2};
    DrawTextWithFontName(nullptr, dc, m_caption.c_str(), &band, "MS Sans Serif", 8, DT_CENTER | DT_NOPREFIX,
                         RGB(0, 0, 0), kNoColor, TRANSPARENT);
  }
}

void CColorSelectCtrl::OnPaint() {
  PAINTSTRUCT paint{};
  HDC dc = ::BeginPaint(m_hWnd, &paint);
  if (dc) {
    RECT client{};
    GetClientRect(&client);
    HDC memory = ::CreateCompatibleDC(dc);
    // Drawing goes to a memory bitmap and reaches the window in one copy, which avoids flicker. If
    // the DC or the bitmap cannot be had, the area is filled with the button face colour instead.
    HBITMAP bitmap = memory ? ::CreateCompatibleBitmap(dc, client.right, client.bottom) : nullptr;
    if (bitmap) {
      HGDIOBJ old = ::SelectObject(memory, bitmap);
      PaintInto(memory);
      ::BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
      ::SelectObject(memory, old);
      ::DeleteObject(bitmap);
    } else {
      FillRectFast(dc, client, ::GetSysColor(COLOR_BTNFACE));
    }
    if (memory) ::DeleteDC(memory);
  }
  ::EndPaint(m_hWnd, &paint);
}

void CColorSelectCtrl::Post() {
  ::PostMessageA(::GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), reinterpret_cast<LPARAM>(m_hWnd));
}

void CColorSelectCtrl::OnLButtonDown(UINT, CPoint) {
  ::SetCapture(m_hWnd);
  m_pressed = TRUE;
  Invalidate(FALSE);
  m_popup.reset();  // destroys the earlier popup's window first
  m_popup = std::make_unique<CPredefinedColorPopup>(TRUE);
  RECT anchor{};
  GetClientRect(&anchor);
  ClientToScreen(&anchor);
  m_popup->Open(this, m_color, &m_colors, anchor);
}

void CColorSelectCtrl::OnMouseMove(UINT, CPoint point) {
  if (!m_pressed) return;
  RECT client{};
  GetClientRect(&client);
  // While captured, the mouse also reports moves outside the window. The first such move cancels
  // the press, so a later release does not notify the parent.
  if (::PtInRect(&client, POINT{point.x, point.y})) return;
  m_pressed = FALSE;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  Invalidate(FALSE);
}

void CColorSelectCtrl::OnLButtonUp(UINT, CPoint) {
  if (!m_pressed) return;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  // Invalidate only marks the area; the painting comes with a later message and then finds
  // m_pressed already cleared below.
  Invalidate(FALSE);
  Post();
  m_pressed = FALSE;
}

// A double click is a press followed by a release.
void CColorSelectCtrl::OnLButtonDblClk(UINT flags, CPoint point) {
  OnLButtonDown(flags, point);
  OnLButtonUp(flags, point);
}

BOOL CColorSelectCtrl::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The window handle is compared too, so a command that comes from any window other than the
  // current popup goes to the base class.
  if (LOWORD(wParam) == kColorPopupCommand && m_popup && reinterpret_cast<HWND>(lParam) == m_popup->m_hWnd) {
    m_color = m_popup->GetCurrentColor();
    Post();
    m_pressed = FALSE;
    Invalidate(FALSE);
    return TRUE;
  }
  return CWnd::OnCommand(wParam, lParam);
}
