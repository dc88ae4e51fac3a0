/*
 * Gives a view its own scroll bars as child windows: a pair for the zoomed image and, while
 * magnified, a second pair for the magnifier. The sizes, centres and zoom exponents are the state,
 * and LayoutScrollBars derives from them which bars exist, where they lie and what they range
 * over. A scroll message goes the other way: OnBarScroll turns the thumb position into a new
 * centre and has the image laid out again. Very long ranges are divided to fit a bar, so positions
 * are multiplied back by the same divisors.
 */
#include "dataserver/views/base/KqvScrollView.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/base/ThreadObject.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinUser.h"

IMPLEMENT_DYNAMIC(CKqvScrollView, CView)

namespace {

template <class Control>
void Destroy(std::unique_ptr<Control>& control) {
  // A handle that is no longer a window is not destroyed again; the control object is just
  // released.
  if (control && control->m_hWnd && ::IsWindow(control->m_hWnd)) control->DestroyWindow();
  control.reset();
}

BOOL IsShownWindow(const CWnd* control) {
  return control && control->m_hWnd && ::IsWindow(control->m_hWnd) && ::IsWindowVisible(control->m_hWnd);
}

// Makes a wanted bar that does not exist yet, moves one that does, and
// destroys one that is not wanted.
void PlaceBar(std::unique_ptr<CScrollBar>& bar, BOOL wanted, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (!wanted) {
    Destroy(bar);
    return;
  }
  if (bar) {
    bar->MoveWindow(&rect, TRUE);
    return;
  }
  bar = std::make_unique<CScrollBar>();
  // A bar that could not be created is dropped, so the pointer stays null and the next layout
  // tries again.
  if (!bar->Create(WS_VISIBLE | style, rect, parent, id)) bar.reset();
}

// Range 0 .. range - 1 with the page; the position is kept within
// 0 .. range - 1 - page, and at 0 when the page covers the range.
void SetRange(CScrollBar* bar, int range, int page, int position) {
  if (!bar) return;
  const int maximum = std::max(0, range - 1);
  // With range 1000 and page 200 the maximum is 999 and the last position 799.
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, maximum, static_cast<UINT>(std::max(0, page)),
                  std::clamp(position, 0, std::max(0, maximum - page)), 0};
  bar->SetScrollInfo(&info, TRUE);
}

// Thumb positions reach OnBarScroll as signed 16-bit values, so long ranges are scaled down. The
// second branch rounds up: 100000 gives 132767 / 32768 = 4 and a bar range of 25000.
int Divisor(int size) { return size < CKqvScrollView::kLargestBarRange ? 1 : (size + 32767) / 32768; }

}  // namespace

CKqvScrollView::~CKqvScrollView() {
  Destroy(m_verticalView);
  Destroy(m_horizontalView);
  Destroy(m_verticalMagnifier);
  Destroy(m_horizontalMagnifier);
  Destroy(m_corner);
}

BOOL CKqvScrollView::PreCreateWindow(CREATESTRUCTA& cs) {
  if (!CView::PreCreateWindow(cs)) return FALSE;
  // The bars and the corner are child windows, and this style keeps the view's own painting from
  // drawing over them.
  cs.style |= WS_CLIPCHILDREN;
  return TRUE;
}

void CKqvScrollView::SetVirtualSize(int cx, int cy) {
  m_virtualWidth = cx, m_virtualHeight = cy;
  LayoutScrollBars();
}

void CKqvScrollView::SetMagnifierImageSize(int cx, int cy) {
  m_magnifierWidth = cx, m_magnifierHeight = cy;
  LayoutScrollBars();
}

void CKqvScrollView::ClearScrollSizes() {
  SetVirtualSize(0, 0);
  SetMagnifierImageSize(0, 0);
}

// The centre is in unzoomed image pixels; the layout converts it into a thumb position.
void CKqvScrollView::SetViewCentre(int x, int y) {
  m_viewCentre = POINT{x, y};
  LayoutScrollBars();
}

void CKqvScrollView::SetMagnifierCentre(int x, int y) {
  m_magnifierCentre = POINT{x, y};
  LayoutScrollBars();
}

void CKqvScrollView::EnableScrollBars(BOOL enable) {
  // Sizes and centres are kept while the bars are off, so switching them on again makes the bars
  // anew at the same place.
  m_barsEnabled = enable ? TRUE : FALSE;
  LayoutScrollBars();
}

// The layout and GetScrollBarSizes both take the width from here, so they agree on the pixel a
// bordered view saves.
int CKqvScrollView::BarWidth() const {
  const BOOL border = m_hWnd && (::GetWindowLongPtrA(m_hWnd, GWL_STYLE) & WS_BORDER);
  return GetSystemMetrics(SM_CXVSCROLL) - (border ? 1 : 0);
}

int CKqvScrollView::BarHeight() const {
  const BOOL border = m_hWnd && (::GetWindowLongPtrA(m_hWnd, GWL_STYLE) & WS_BORDER);
  return GetSystemMetrics(SM_CYHSCROLL) - (border ? 1 : 0);
}

void CKqvScrollView::LayoutScrollBars() {
  // The thread test comes first: a window call from another thread would
  // wait for the user-interface thread.
  if (!yrel::platform::IsMainThread() || m_layoutGuard || !m_hWnd || !::IsWindow(m_hWnd)) return;
  // Creating, moving and destroying the bars can send messages that lead back here, and the guard
  // makes such a nested call return at once. It is released on the last line, so an early return
  // in between would stop all later layouts.
  m_layoutGuard = 1;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const int barWidth = BarWidth(), barHeight = BarHeight();
  int w = client.right, h = client.bottom;
  BOOL magnifier = m_magnification > 0;
  // The magnifier bars come as a pair and take their room before the view bars are decided.
  if (magnifier) h -= barHeight, w -= barWidth;
  BOOL horizontal = m_virtualWidth > w;
  if (horizontal) h -= barHeight;
  BOOL vertical = m_virtualHeight > h;
  if (vertical) {
    w -= barWidth;
    // The vertical bar can itself make the horizontal one necessary. In a 500 by 400 client with
    // bars of 17 and no magnifier, an image of 490 by 450 fits in width until the vertical bar
    // leaves 483. No third pass is needed, as both bars are then on.
    if (!horizontal && m_virtualWidth > w) horizontal = TRUE, h -= barHeight;
  }
  // The ranges below are divided by these, and GetScrollOffset, OnBarScroll and ScrollToPosition
  // multiply by them to get back to pixels.
  m_divisorX = Divisor(m_virtualWidth);
  m_divisorY = Divisor(m_virtualHeight);
  // Cleared before the inner size is computed, so disabled bars take no room.
  if (!m_barsEnabled) horizontal = vertical = magnifier = FALSE;

  // From the outside in: the view bars at the edges, the magnifier bars
  // inside them; every bar ends where the corner square begins.
  const int innerW = client.right - (vertical ? barWidth : 0) - (magnifier ? barWidth : 0);
  const int innerH = client.bottom - (horizontal ? barHeight : 0) - (magnifier ? barHeight : 0);
  int bottom = client.bottom, right = client.right;
  const RECT horizontalView{0, bottom - barHeight, std::max(0, innerW), bottom};
  // Stepping in past the view bar puts the magnifier bar inside it: with a client height of 400
  // and a bar height of 17 the view bar spans 383 to 400 and the magnifier bar 366 to 383.
  if (horizontal) bottom -= barHeight;
  const RECT verticalView{right - barWidth, 0, right, std::max(0, innerH)};
  if (vertical) right -= barWidth;
  const RECT horizontalMagnifier{0, bottom - barHeight, std::max(0, innerW), bottom};
  const RECT verticalMagnifier{right - barWidth, 0, right, std::max(0, innerH)};
  PlaceBar(m_horizontalView, horizontal, SBS_HORZ, horizontalView, this, kHorizontalViewId);
  PlaceBar(m_verticalView, vertical, SBS_VERT, verticalView, this, kVerticalViewId);
  PlaceBar(m_horizontalMagnifier, magnifier, SBS_HORZ, horizontalMagnifier, this, kHorizontalMagnifierId);
  PlaceBar(m_verticalMagnifier, magnifier, SBS_VERT, verticalMagnifier, this, kVerticalMagnifierId);

  const double zoom = std::ldexp(1.0, m_zoomExponent);
  // A zoomed bar moves in finer steps than the centre (image pixels): a
  // position that still belongs to the centre is kept.
  auto viewPosition = [&](CScrollBar* bar, int page, int divisor, LONG centre) {
    const int wanted = static_cast<int>(centre * zoom / divisor) - page / 2;
    if (!bar || !bar->m_hWnd) return wanted;
    const int now = bar->GetScrollPos();
    // This repeats the conversion OnBarScroll makes. At exponent 2, divisor 1 and page 200, centre
    // 100 asks for position 300; a bar at 302 gives (302 + 100) / 4, cut to 100, so it stays at
    // 302 instead of jumping back.
    const int back = static_cast<int>((now + page / 2) * static_cast<double>(divisor) / zoom);
    return back == centre ? now : wanted;
  };
  if (innerH > 0) {
    // The page is in bar units, like the range, so it is divided too.
    const int page = std::max(0, innerW) / m_divisorX;
    SetRange(m_horizontalView.get(), m_virtualWidth / m_divisorX, page,
             viewPosition(m_horizontalView.get(), page, m_divisorX, m_viewCentre.x));
    // Each magnification step halves the page: a width of 512 at magnification 2 shows 128, and
    // centre 256 puts the thumb at 192. The magnifier ranges are not divided.
    const int magnifierPage = static_cast<int>(std::ldexp(static_cast<double>(m_magnifierWidth), -m_magnification));
    SetRange(m_horizontalMagnifier.get(), m_magnifierWidth, magnifierPage, m_magnifierCentre.x - magnifierPage / 2);
    // The vertical magnifier bar, too, is ranged only while there is height
    // left: a window shorter than its bars keeps the bar's last range.
    const int verticalPage = static_cast<int>(std::ldexp(static_cast<double>(m_magnifierHeight), -m_magnification));
    SetRange(m_verticalMagnifier.get(), m_magnifierHeight, verticalPage, m_magnifierCentre.y - verticalPage / 2);
  }
  if (innerW > 0) {
    const int page = std::max(0, innerH) / m_divisorY;
    SetRange(m_verticalView.get(), m_virtualHeight / m_divisorY, page,
             viewPosition(m_verticalView.get(), page, m_divisorY, m_viewCentre.y));
  }

  if (horizontal || vertical || magnifier) {
    // The square fills the room the bars leave at the lower right. With one view bar alone that
    // bar runs the full length, and the square has no area.
    const RECT square{std::max(0, innerW), std::max(0, innerH), client.right, client.bottom};
    if (!m_corner) {
      m_corner = std::make_unique<CStatic>();
      if (!m_corner->Create("", WS_VISIBLE, square, this, kCornerId)) m_corner.reset();
    } else {
      m_corner->MoveWindow(&square, TRUE);
    }
  } else {
    Destroy(m_corner);
  }
  m_layoutGuard = 0;
}

void CKqvScrollView::GetImageArea(RECT* out) const {
  if (!out) return;
  *out = RECT{};
  if (!m_hWnd) return;
  ::GetClientRect(m_hWnd, out);
  const struct {
    const CScrollBar* bar;
    BOOL vertical;
  } bars[] = {{m_verticalView.get(), TRUE},
              {m_horizontalView.get(), FALSE},
              {m_verticalMagnifier.get(), TRUE},
              {m_horizontalMagnifier.get(), FALSE}};
  for (const auto& b : bars) {
    // IsWindowVisible also needs the parents to be visible, so while the view is hidden its bars
    // take nothing off and the whole client area is the answer.
    if (!IsShownWindow(b.bar)) continue;
    RECT r{};
    ::GetWindowRect(b.bar->m_hWnd, &r);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    // Taking the smaller edge lets the innermost bar win, whatever the order of the table.
    if (b.vertical) out->right = std::min(out->right, r.left);
    else out->bottom = std::min(out->bottom, r.top);
  }
}

// Unlike GetImageArea this includes the room under the bars. The answer is 1 even without a
// window, when the rectangle is empty.
int CKqvScrollView::GetViewRect(RECT* out) const {
  if (out) {
    *out = RECT{};
    if (m_hWnd) ::GetClientRect(m_hWnd, out);
  }
  return 1;
}

// These are the sizes bars would have, whether or not any exists at the moment.
void CKqvScrollView::GetScrollBarSizes(int* cx, int* cy) const {
  // No window shares its bars with this one (no splitter), so both count.
  if (cx) *cx = BarWidth();
  if (cy) *cy = BarHeight();
}

// Axis 0 is horizontal and 1 vertical; another axis or a missing bar gives 0. The result is in
// zoomed pixels: position 500 with divisor 4 is 2000.
int CKqvScrollView::GetScrollOffset(int axis) const {
  const CScrollBar* bar = axis == 0 ? m_horizontalView.get() : axis == 1 ? m_verticalView.get() : nullptr;
  if (!bar || !bar->m_hWnd) return 0;
  return bar->GetScrollPos() * (axis == 0 ? m_divisorX : m_divisorY);
}

// The view keeps ownership, and a later layout may destroy the bar, so the pointer should not be
// stored.
CScrollBar* CKqvScrollView::GetScrollBarControl(UINT id) const {
  switch (id) {
    case kHorizontalMagnifierId: return m_horizontalMagnifier.get();
    case kVerticalMagnifierId: return m_verticalMagnifier.get();
    case kHorizontalViewId: return m_horizontalView.get();
    case kVerticalViewId: return m_verticalView.get();
    default: return nullptr;
  }
}

// Moves the thumb and returns the middle of its page, not its position, because the callers store
// centres.
int CKqvScrollView::TrackScrollBar(int exponent, CScrollBar* bar, int code, int position) {
  if (!bar || !bar->m_hWnd) return 0;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  bar->GetScrollInfo(&info, SIF_ALL);
  const int page = static_cast<int>(info.nPage);
  // A line step is 2 to the exponent, so 3 moves by 8. Negative exponents would cut to 0, and the
  // lower limit of 1 keeps the arrows working.
  const int step = std::max(1, static_cast<int>(std::ldexp(1.0, exponent) + 0.1));
  // The wider type keeps a step or page added near the end of the int range from overflowing
  // before the limit is applied.
  long long pos = info.nPos;
  switch (code) {
    case SB_LINEUP: pos -= step; break;
    case SB_LINEDOWN: pos += step; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_THUMBTRACK: pos = position; break;
    case SB_TOP: pos = 0; break;
    case SB_BOTTOM: pos = INT_MAX; break;
    default: break;  // thumb position, end scroll: the thumb was already tracked
  }
  // This is the same last position SetRange allows; the inner maximum keeps the limits in order
  // when the page exceeds the range.
  const int limited = static_cast<int>(std::clamp<long long>(pos, info.nMin, std::max(info.nMin, info.nMax - page)));
  bar->SetScrollPos(limited, TRUE);
  if (limited != info.nPos && m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
  return limited + page / 2;
}

void CKqvScrollView::OnBarScroll(HWND control, int code, int position) {
  // Only controls with a permanent CWnd are found, so a foreign handle is ignored.
  CWnd* window = control ? CWnd::FromHandlePermanent(control) : nullptr;
  if (!window) return;
  const double unzoom = std::ldexp(1.0, -m_zoomExponent);
  switch (window->GetDlgCtrlID()) {
    case kHorizontalMagnifierId:
      BeginUpdate();
      // The magnifier bars range over image pixels already, so the result is the centre without
      // scaling.
      m_magnifierCentre.x = TrackScrollBar(m_magnification, m_horizontalMagnifier.get(), code, position);
      CalcImageLayout(TRUE, nullptr);
      OnMagnifierScroll();
      EndUpdate();
      break;
    case kVerticalMagnifierId:
      BeginUpdate();
      m_magnifierCentre.y = TrackScrollBar(m_magnification, m_verticalMagnifier.get(), code, position);
      CalcImageLayout(TRUE, nullptr);
      EndUpdate();
      OnMagnifierScroll();
      break;
    case kHorizontalViewId:
      BeginUpdate();
      // Bar units become zoomed pixels by the divisor, then image pixels by the inverse zoom: 402
      // at divisor 1 and exponent 2 is 100.5, stored as 100.
      m_viewCentre.x = static_cast<int>(TrackScrollBar(m_zoomExponent, m_horizontalView.get(), code, position) *
                                        static_cast<double>(m_divisorX) * unzoom);
      CalcImageLayout(TRUE, nullptr);
      EndUpdate();
      break;
    case kVerticalViewId:
      BeginUpdate();
      m_viewCentre.y = static_cast<int>(TrackScrollBar(m_zoomExponent, m_verticalView.get(), code, position) *
                                        static_cast<double>(m_divisorY) * unzoom);
      CalcImageLayout(TRUE, nullptr);
      EndUpdate();
      break;
    default: break;
  }
}

// The position is in zoomed pixels, as GetScrollOffset gives it, and names the upper left corner
// rather than the centre.
void CKqvScrollView::ScrollToPosition(POINT position) {
  const double unzoom = std::ldexp(1.0, -m_zoomExponent);
  const struct {
    CScrollBar* bar;
    int divisor;
    LONG wanted;
    LONG* centre;
  } axes[] = {{m_horizontalView.get(), m_divisorX, position.x, &m_viewCentre.x},
              {m_verticalView.get(), m_divisorY, position.y, &m_viewCentre.y}};
  BOOL moved = FALSE;
  for (const auto& a : axes) {
    if (!a.bar || !a.bar->m_hWnd) continue;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    a.bar->GetScrollInfo(&info, SIF_ALL);
    const int page = static_cast<int>(info.nPage);
    const int pos = std::clamp(static_cast<int>(a.wanted / a.divisor), 0, std::max(0, info.nMax - page));
    // An axis that stays put keeps its exact centre, which recomputing from the thumb could round.
    if (pos == info.nPos) continue;
    a.bar->SetScrollPos(pos, TRUE);
    *a.centre = static_cast<LONG>((pos + page / 2) * static_cast<double>(a.divisor) * unzoom);
    moved = TRUE;
  }
  if (moved && m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CKqvScrollView::OnPrepareDC(CDC* dc, CPrintInfo* info) {
  CView::OnPrepareDC(dc, info);
  // Printing draws the document from its origin.
  if (dc->IsPrinting()) return;
  // Shifting the origin back by the scroll position lets drawing code use document coordinates.
  const CPoint position = GetScrollPosition();
  ::SetViewportOrgEx(dc->m_hDC, -position.x, -position.y, nullptr);
}

LRESULT CKqvScrollView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE: {
      BeginUpdate();
      const LRESULT result = CView::WindowProc(message, wParam, lParam);
      // The bars are placed before the image is laid out, so GetImageArea already answers for the
      // new window size.
      LayoutScrollBars();
      CalcImageLayout(TRUE, nullptr);
      UpdateScrollSizes();
      EndUpdate();
      return result;
    }
    // For a control lParam is the bar's handle; it is 0 for a window's standard bars, whose
    // messages are dropped.
    case WM_HSCROLL:
    case WM_VSCROLL:
      // Only the bars of this view scroll it.
      if (lParam) OnBarScroll(reinterpret_cast<HWND>(lParam), LOWORD(wParam), static_cast<SHORT>(HIWORD(wParam)));
      return 0;
    default: return CView::WindowProc(message, wParam, lParam);
  }
}
