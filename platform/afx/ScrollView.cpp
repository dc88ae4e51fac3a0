/*
 * Scrolls a document larger than its window. The current position has no member of its own: it
 * lives in the window's two scroll bars, and GetScrollPosition reads it from there. Scroll
 * messages pass through OnScroll, which turns a code into a target, to ScrollToPosition, which
 * clamps it and repaints. OnPrepareDC then shifts drawing by the same position. SetScrollSizes and
 * OnSize both lead to UpdateBars, which fits the bars to the extent and the client area.
 */
#include "platform/afx/ScrollView.h"

#include <algorithm>

#include "platform/win/Controls.h"

IMPLEMENT_DYNAMIC(CScrollView, CView)

BEGIN_MESSAGE_MAP(CScrollView, CView)
  ON_WM_SIZE()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

const SIZE CScrollView::sizeDefault = {0, 0};

void CScrollView::SetScrollSizes(int mapMode, SIZE total, const SIZE& page, const SIZE& line) {
  m_nMapMode = mapMode == MM_TEXT ? mapMode : MM_TEXT;
  m_totalLog = CSize(std::max(0, static_cast<int>(total.cx)), std::max(0, static_cast<int>(total.cy)));
  m_pageDev = page;
  // The page step must be settled before the line step, which derives from it: an extent of 1000
  // with no sizes given makes a page of 100 and a line of 10.
  if (m_pageDev.cx <= 0) m_pageDev.cx = m_totalLog.cx / 10;
  if (m_pageDev.cy <= 0) m_pageDev.cy = m_totalLog.cy / 10;
  m_lineDev = line;
  if (m_lineDev.cx <= 0) m_lineDev.cx = m_pageDev.cx / 10;
  if (m_lineDev.cy <= 0) m_lineDev.cy = m_pageDev.cy / 10;
  if (m_hWnd) UpdateBars();
}

// Largest position of a bar: an extent of 1000 in a 300 pixel window gives 700, and an extent that
// fits gives 0.
int CScrollView::Limit(int bar) const {
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  int extent = bar == SB_HORZ ? m_totalLog.cx : m_totalLog.cy;
  int window = bar == SB_HORZ ? client.right - client.left : client.bottom - client.top;
  return std::max(0, extent - window);
}

CPoint CScrollView::GetScrollPosition() const {
  if (!m_hWnd) return CPoint();
  return CPoint(::GetScrollPos(m_hWnd, SB_HORZ), ::GetScrollPos(m_hWnd, SB_VERT));
}

void CScrollView::UpdateBars() {
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const int bars[] = {SB_HORZ, SB_VERT};
  for (int bar : bars) {
    int extent = bar == SB_HORZ ? m_totalLog.cx : m_totalLog.cy;
    int window = bar == SB_HORZ ? client.right - client.left : client.bottom - client.top;
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    ::GetScrollInfo(m_hWnd, bar, &info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    // The range is inclusive and Windows stops the thumb at nMax - nPage + 1, so extent - 1 makes
    // that end equal Limit: 999 - 300 + 1 = 700.
    info.nMax = std::max(0, extent - 1);
    info.nPage = static_cast<UINT>(std::max(0, window));
    // The old position is kept over a resize, but a grown window lowers the limit and may pull it
    // back.
    info.nPos = std::clamp(info.nPos, 0, Limit(bar));
    ::SetScrollInfo(m_hWnd, bar, &info, TRUE);
  }
}

void CScrollView::ScrollToPosition(POINT position) {
  if (!m_hWnd) return;
  CPoint before = GetScrollPosition();
  ::SetScrollPos(m_hWnd, SB_HORZ, std::clamp(static_cast<int>(position.x), 0, Limit(SB_HORZ)), TRUE);
  ::SetScrollPos(m_hWnd, SB_VERT, std::clamp(static_cast<int>(position.y), 0, Limit(SB_VERT)), TRUE);
  // The bars are read again after clamping, so scrolling against an end repaints nothing.
  if (GetScrollPosition() != before) Invalidate(TRUE);
}

void CScrollView::OnPrepareDC(CDC* dc, CPrintInfo* info) {
  CView::OnPrepareDC(dc, info);
  // Printing draws the document from its origin.
  if (dc->IsPrinting()) return;
  CPoint position = GetScrollPosition();
  ::SetViewportOrgEx(dc->m_hDC, -position.x, -position.y, nullptr);
}

void CScrollView::OnSize(UINT, int, int) { UpdateBars(); }

void CScrollView::OnHScroll(UINT code, UINT position, CWnd*) { OnScroll(SB_HORZ, code, position); }

void CScrollView::OnVScroll(UINT code, UINT position, CWnd*) { OnScroll(SB_VERT, code, position); }

BOOL CScrollView::OnScroll(int bar, UINT code, UINT position) {
  CPoint now = GetScrollPosition();
  int current = bar == SB_HORZ ? now.x : now.y;
  int page = bar == SB_HORZ ? m_pageDev.cx : m_pageDev.cy;
  int line = bar == SB_HORZ ? m_lineDev.cx : m_lineDev.cy;
  int target = current;
  switch (code) {
    case SB_LINEUP: target -= line; break;
    case SB_LINEDOWN: target += line; break;
    case SB_PAGEUP: target -= page; break;
    case SB_PAGEDOWN: target += page; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: target = static_cast<int>(position); break;
    case SB_TOP: target = 0; break;
    case SB_BOTTOM: target = Limit(bar); break;
    default: return FALSE;
  }
  CPoint next = now;
  (bar == SB_HORZ ? next.x : next.y) = target;
  ScrollToPosition(next);
  return GetScrollPosition() != now;
}
