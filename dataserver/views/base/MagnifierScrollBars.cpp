/*
 * Converts between the magnifier centre, in image pixels, and the position of a scroll bar whose
 * page is the magnified part of the image. Layout places and ranges the controls, and Track turns
 * a scroll message back into a centre. Both hold the position to the same limits, so what one sets
 * is valid for the other. Neither centre nor magnification is stored here: the caller passes them
 * in on each call.
 */
#include "dataserver/views/base/MagnifierScrollBars.h"

#include <algorithm>
#include <cmath>

#include "platform/win/SystemMetrics.h"
#include "platform/win/WinUser.h"

namespace {

// The window may already have gone with its parent view, so the handle is tested first; the object
// is deleted either way.
void Destroy(std::unique_ptr<CScrollBar>& bar) {
  if (bar && bar->m_hWnd && ::IsWindow(bar->m_hWnd)) bar->DestroyWindow();
  bar.reset();
}

void Range(CScrollBar& bar, int span, int page, int centre) {
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, std::max(0, span - 1), static_cast<UINT>(page),
                  CMagnifierScrollBars::Position(span, page, centre), 0};
  bar.SetScrollInfo(&info, TRUE);
}

}  // namespace

// A span of 1000 at magnification 2 gives 1000 / 4 = 250. The fraction is cut off, so a span below
// 2^magnification gives 0.
int CMagnifierScrollBars::Page(int span, int magnification) {
  return static_cast<int>(std::ldexp(static_cast<double>(span), -magnification));
}

// Puts the middle of the page on the centre, then clamps: span 1000, page 250 and centre 500 give
// 500 - 125 = 375, while centre 990 gives the limit 749.
int CMagnifierScrollBars::Position(int span, int page, int centre) {
  return std::clamp(centre - page / 2, 0, std::max(0, span - page - 1));
}

void CMagnifierScrollBars::Layout(HWND view, SIZE image, int magnification, POINT centre) {
  if (!view || magnification <= 0 || image.cx <= 0 || image.cy <= 0) {
    Destroy(m_horizontal);
    Destroy(m_vertical);
    return;
  }
  RECT client{};
  ::GetClientRect(view, &client);
  const int width = GetSystemMetrics(SM_CXVSCROLL), height = GetSystemMetrics(SM_CYHSCROLL);
  // Each bar stops short of the other's strip, which leaves the corner between them free.
  const RECT along{0, std::max<LONG>(0, client.bottom - height), std::max<LONG>(0, client.right - width), client.bottom};
  const RECT down{std::max<LONG>(0, client.right - width), 0, client.right, std::max<LONG>(0, client.bottom - height)};
  CWnd* parent = CWnd::FromHandle(view);
  struct Bar {
    std::unique_ptr<CScrollBar>& bar;
    DWORD style;
    RECT rect;
    UINT id;
    int span, centre;
  } bars[] = {{m_horizontal, SBS_HORZ, along, kHorizontalId, static_cast<int>(image.cx), static_cast<int>(centre.x)},
              {m_vertical, SBS_VERT, down, kVerticalId, static_cast<int>(image.cy), static_cast<int>(centre.y)}};
  for (Bar& b : bars) {
    if (!b.bar) {
      b.bar = std::make_unique<CScrollBar>();
      // A failed creation leaves the pointer null, so the next Layout tries again.
      if (!b.bar->Create(WS_VISIBLE | b.style, b.rect, parent, b.id)) {
        b.bar.reset();
        continue;
      }
    } else {
      b.bar->MoveWindow(&b.rect, TRUE);
    }
    Range(*b.bar, b.span, Page(b.span, magnification), b.centre);
  }
}

RECT CMagnifierScrollBars::GetImageArea(HWND view) const {
  RECT area{};
  ::GetClientRect(view, &area);
  if (m_vertical && m_vertical->m_hWnd) area.right = std::max<LONG>(0, area.right - GetSystemMetrics(SM_CXVSCROLL));
  if (m_horizontal && m_horizontal->m_hWnd) area.bottom = std::max<LONG>(0, area.bottom - GetSystemMetrics(SM_CYHSCROLL));
  return area;
}

BOOL CMagnifierScrollBars::Track(HWND control, int code, int position, int magnification, int* centre) {
  CScrollBar* bar = m_horizontal && m_horizontal->m_hWnd == control ? m_horizontal.get()
                    : m_vertical && m_vertical->m_hWnd == control   ? m_vertical.get()
                                                                    : nullptr;
  // Testing control as well keeps a null handle from matching a bar that has no window.
  if (!bar || !control) return FALSE;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  bar->GetScrollInfo(&info, SIF_ALL);
  const int page = static_cast<int>(info.nPage);
  const int step = std::max(1, static_cast<int>(std::ldexp(1.0, magnification) + 0.1));
  int pos = info.nPos;
  switch (code) {
    case SB_LINEUP: pos -= step; break;
    case SB_LINEDOWN: pos += step; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_THUMBTRACK: pos = position; break;
    case SB_TOP: pos = 0; break;
    case SB_BOTTOM: pos = info.nMax; break;
    default: break;
  }
  // nMax is span - 1, so the upper limit is the one Position uses. Codes without a case arrive
  // with the position unchanged and still report the centre.
  pos = std::clamp(pos, info.nMin, std::max(info.nMin, info.nMax - page));
  bar->SetScrollPos(pos, TRUE);
  // Reverses Position: 375 + 250 / 2 is 500 again.
  if (centre) *centre = pos + page / 2;
  return TRUE;
}
