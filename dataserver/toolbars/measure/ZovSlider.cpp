/*
 * Draws a wavelength scale with a coloured range between two handles and lets the user drag either
 * handle or the whole range. The range is kept as whole steps, m_left and m_right, out of m_count;
 * StepX turns a step into a pixel and StepValue into nanometres. A mouse press picks the drag mode
 * with HitTest, each move goes through Drag, and when a step changes the slider repaints and sends
 * WM_COMMAND to its parent. Painting, hit testing and dragging share the same geometry helpers, so
 * what is drawn is also what can be grabbed.
 */
#include "dataserver/toolbars/measure/ZovSlider.h"

#include <cmath>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/toolbars/controls/ControlWindowClass.h"

IMPLEMENT_DYNCREATE(CZovSlider, CWnd)

BEGIN_MESSAGE_MAP(CZovSlider, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

namespace {

COLORREF TwoThirds(COLORREF c) {
  // Works on each channel in whole numbers: 240 becomes 160.
  return RGB(GetRValue(c) * 2 / 3, GetGValue(c) * 2 / 3, GetBValue(c) * 2 / 3);
}

// A one-pixel line from y1 down to just above y2.
void VerticalLine(HDC dc, int x, int y1, int y2, COLORREF color) {
  HPEN pen = ::CreatePen(PS_SOLID, 1, color);
  if (!pen) return;
  HGDIOBJ old = ::SelectObject(dc, pen);
  ::MoveToEx(dc, x, y1, nullptr);
  ::LineTo(dc, x, y2);
  ::SelectObject(dc, old);
  ::DeleteObject(pen);
}

// The rectangle is a copy, so shrinking it by the two pixels of the raised edge does not affect
// the caller.
void RaisedHandle(HDC dc, RECT r, COLORREF face) {
  ::DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
  ::InflateRect(&r, -2, -2);
  FillRectFast(dc, r, face);
}

}  // namespace

CZovSlider::~CZovSlider() {
  // The tooltip has this window as its owner, so it goes first.
  m_tooltip.reset();
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

BOOL CZovSlider::Create(CWnd* parent, const RECT* rect, UINT id) {
  LPCSTR className = OwnDrawnControlClass();
  if (!parent || !className) return FALSE;
  if (!CreateEx(0, className, "", WS_CHILD | WS_VISIBLE, rect ? *rect : RECT{0, 0, 10, 10}, parent, id)) return FALSE;
  // Commands go to the parent given here; before this is set OnMouseMove sends none.
  m_notify = parent->m_hWnd;
  return TRUE;
}

RECT CZovSlider::Client() const {
  RECT client{};
  if (m_hWnd) ::GetClientRect(m_hWnd, &client);
  return client;
}

// The track starts half a handle in from each side, and ValueArea takes off another half. With a
// handle 8 pixels wide the values begin 8 pixels in, which leaves just enough room for the left
// handle at step 0.
RECT CZovSlider::TrackRect(const RECT& client) const {
  const int half = m_handleWidth / 2;
  return RECT{client.left + half, client.top + m_trackInset, client.right - half, client.bottom - m_trackInset};
}

RECT CZovSlider::ValueArea(const RECT& client) const {
  RECT r = TrackRect(client);
  r.left += m_handleWidth / 2;
  r.right -= m_handleWidth / 2;
  return r;
}

int CZovSlider::StepX(const RECT& client, int step) const {
  const RECT v = ValueArea(client);
  if (m_count == 0) return v.left;
  // A weighted mean of the two ends, so step 0 gives exactly v.left and step m_count exactly
  // v.right. From 10 to 210 with 20 steps, step 5 gives (5 * 210 + 15 * 10) / 20 = 60. The
  // products are 64 bits wide to avoid overflow.
  return static_cast<int>((static_cast<long long>(step) * v.right + static_cast<long long>(m_count - step) * v.left) /
                          m_count);
}

long CZovSlider::StepValue(int step) const {
  if (m_count == 0) return static_cast<long>(m_minimum);
  // From 400 to 700 in 30 steps, step 5 is 450. Fractions are cut off, not rounded.
  return static_cast<long>(std::trunc(m_minimum + (m_maximum - m_minimum) * step / m_count));
}

// The handles lie outside the range, left of x1 and right of x2. The three zones therefore never
// overlap, and both handles can still be grabbed when the range is empty and x1 equals x2.
int CZovSlider::HitTest(const RECT& client, int x) const {
  if (m_count < 1) return kDragNone;
  const int x1 = StepX(client, m_left), x2 = StepX(client, m_right), w = m_handleWidth;
  if (x >= x1 - w && x < x1) return kDragLeft;
  if (x >= x2 && x < x2 + w) return kDragRight;
  if (x >= x1 && x < x2) return kDragRange;
  return kDragNone;
}

void CZovSlider::PaintInto(HDC dc, const RECT& client) const {
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  FillRectFast(dc, client, face);
  RECT track = TrackRect(client);
  ::DrawEdge(dc, &track, EDGE_SUNKEN, BF_RECT);
  const RECT v = ValueArea(client);
  const int height = client.bottom - client.top;
  // Skips the ticks for an empty or tiny scale, which also keeps the division below away from
  // zero.
  if (m_minimum + 1 < m_maximum) {
    const COLORREF tick = TwoThirds(face);
    // Starts at the first multiple of ten not below the minimum: 405 gives 10 * ceil(40.5) = 410.
    for (double value = 10 * std::ceil(m_minimum * 0.1); value <= m_maximum; value += 10) {
      const int x = v.left + static_cast<int>((value - m_minimum) / (m_maximum - m_minimum) * (v.right - v.left));
      const long whole = std::lround(value);
      int top, bottom;
      // Hundreds get the longest ticks, fifties half and the other tens a third of the margin.
      // With a height of 40 and a track from 6 to 34, the upper ticks start at 0, 3 and 4 and the
      // lower ones end at 40, 37 and 36.
      if (whole % 100 == 0) {
        top = 0;
        bottom = height;
      } else if (whole % 50 == 0) {
        top = v.top / 2;
        bottom = (height + v.bottom) / 2;
      } else {
        top = 2 * v.top / 3;
        bottom = (height + 2 * v.bottom) / 3;
      }
      VerticalLine(dc, x, top, v.top, tick);
      VerticalLine(dc, x, v.bottom, bottom, tick);
    }
  }
  if (m_count < 1) return;
  const int x1 = StepX(client, m_left), x2 = StepX(client, m_right), w = m_handleWidth, t = m_trackInset;
  RaisedHandle(dc, RECT{x1 - w, v.top - t / 2, x1, v.bottom + t / 2}, face);
  VerticalLine(dc, x1, client.top, client.bottom, RGB(0, 0, 0));
  RaisedHandle(dc, RECT{x2, v.top - t / 2, x2 + w, v.bottom + t / 2}, face);
  VerticalLine(dc, x2, client.top, client.bottom, RGB(0, 0, 0));
  FillRectFast(dc, RECT{x1, v.top + 2, x2, v.bottom - 2}, m_rangeColor);
}

void CZovSlider::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(m_hWnd, &ps);
  if (!dc) return;
  const RECT client = Client();
  const int width = client.right - client.left, height = client.bottom - client.top;
  HDC memory = ::CreateCompatibleDC(dc);
  // Made from the paint DC, because a new memory DC holds a monochrome bitmap and would yield one
  // of that kind.
  HBITMAP bitmap = memory ? ::CreateCompatibleBitmap(dc, width, height) : nullptr;
  if (bitmap) {
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    PaintInto(memory, client);
    ::BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
  } else {
    // If the buffer can't be had, the slider is painted straight to the screen.
    PaintInto(dc, client);
  }
  if (memory) ::DeleteDC(memory);
  ::EndPaint(m_hWnd, &ps);
}

void CZovSlider::OnLButtonDown(UINT, CPoint point) {
  if (m_count < 1) return;
  const RECT client = Client();
  const int x1 = StepX(client, m_left), x2 = StepX(client, m_right);
  m_dragMode = HitTest(client, point.x);
  switch (m_dragMode) {
    case kDragLeft:
      // Remembers where the handle was gripped relative to its edge, so Drag can work from the
      // edge and not from the pointer. The range uses its middle in the same way.
      m_dragOffset = point.x - x1;
      break;
    case kDragRight:
      m_dragOffset = point.x - x2;
      break;
    case kDragRange:
      m_dragOffset = point.x - (x1 + x2) / 2.0;
      break;
    default:
      m_dragOffset = 0;
  }
  ::SetCapture(m_hWnd);
}

void CZovSlider::OnLButtonUp(UINT, CPoint) {
  m_dragMode = kDragNone;
  ::ReleaseCapture();
}

void CZovSlider::OnMouseMove(UINT, CPoint point) {
  if (m_count < 1) return;
  const RECT client = Client();
  // Only the tooltip is bound to the window area; with the mouse captured, a drag goes on outside
  // it.
  if (::PtInRect(&client, POINT{point.x, point.y})) UpdateTooltip(client, point);
  if (m_dragMode == kDragNone) return;
  const int oldLeft = m_left, oldRight = m_right;
  Drag(client, point.x);
  // Many moves stay within one step; these cause neither a repaint nor a message.
  if (m_left == oldLeft && m_right == oldRight) return;
  if (HDC dc = ::GetDC(m_hWnd)) {
    PaintInto(dc, client);
    ::ReleaseDC(m_hWnd, dc);
  }
  // Sent, not posted, and after the new steps are stored, so the parent can read them while it
  // handles the command.
  if (m_notify) ::SendMessageA(m_notify, WM_COMMAND, GetDlgCtrlID(), reinterpret_cast<LPARAM>(m_hWnd));
}

void CZovSlider::UpdateTooltip(const RECT& client, CPoint point) {
  if (!m_tooltip) m_tooltip = std::make_unique<CCursorTooltip>();
  m_tooltip->SetOwner(m_hWnd);
  CSafeString text;
  switch (HitTest(client, point.x)) {
    case kDragRange:
      text.Format("%ld nm - %ld nm", StepValue(m_left), StepValue(m_right));
      break;
    case kDragLeft:
      text.Format("%ld nm", StepValue(m_left));
      break;
    case kDragRight:
      text.Format("%ld nm", StepValue(m_right));
      break;
    default:
      break;
  }
  // Outside the handles and the range there is no value to show.
  if (text.IsEmpty()) {
    m_tooltip->Hide();
    return;
  }
  m_tooltip->SetText(text);
  m_tooltip->RequestReposition();
  m_tooltip->StartHover();
  m_tooltip->ShowAtCursor();
}

void CZovSlider::Drag(const RECT& client, int c) {
  const RECT v = ValueArea(client);
  const int span = v.right - v.left;
  if (span <= 0) return;
  const int w = m_handleWidth;
  auto step = [&](double p) { return static_cast<int>(std::trunc((p - v.left) * m_count / span)); };
  auto limit = [&](int s) { return s < 0 ? 0 : (s > m_count ? m_count : s); };
  if (m_dragMode == kDragLeft) {
    m_left = limit(step(c - m_dragOffset + w / 2));
    // A handle pushed past the other takes it along, which keeps m_left <= m_right: with the right
    // one at 8, dragging the left to 10 moves both to 10.
    if (m_right < m_left) m_right = m_left;
  } else if (m_dragMode == kDragRight) {
    m_right = limit(step(c - m_dragOffset + w / 2));
    if (m_right < m_left) m_left = m_right;
  } else if (m_dragMode == kDragRange) {
    const int width = m_right - m_left;
    // The pointer gives the middle of the range, so half the width is taken off to get its left
    // end: middle 10 and width 4 give 8 to 12.
    int g = static_cast<int>(std::trunc((c - m_dragOffset - v.left) * m_count / span - width * 0.5));
    int h = g + width;
    auto shift = [&](int by) {
      g += by;
      h += by;
    };
    // Each correction moves both ends, so the width survives at the borders. With 20 steps, 18 to
    // 22 becomes 16 to 20, and -3 to 1 becomes 0 to 4.
    if (h < 0) shift(-h);
    if (g < 0) shift(-g);
    if (g > m_count) shift(m_count - g);
    if (h > m_count) shift(m_count - h);
    m_left = g;
    m_right = h;
  }
}
