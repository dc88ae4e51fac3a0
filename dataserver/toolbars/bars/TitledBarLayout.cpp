/*
 * Stacks centred elements downwards from a running bottom edge. The constructor fixes the width,
 * Title must come first to start the edge, Next moves it on, and Finish reads it for the height.
 */
#include "dataserver/toolbars/bars/TitledBarLayout.h"

#include <algorithm>

#include "platform/win/gdi/WinGdi.h"

CTitledBarLayout::CTitledBarLayout(int minWidth, std::initializer_list<SIZE> elements) {
  bool first = true;
  for (const SIZE& s : elements) {
    m_widest = std::max<int>(m_widest, s.cx);
    // The first size in the list must be the title's.
    if (first) m_titleHeight = s.cy, first = false;
  }
  m_width = std::max(minWidth, m_widest + 8);
}

RECT CTitledBarLayout::Title() {
  const int left = (m_width - m_widest) / 2;
  m_bottom = 4 + m_titleHeight;
  return RECT{left, 4, left + m_widest, m_bottom};
}

RECT CTitledBarLayout::Next(SIZE size, int gap) {
  const int left = (m_width - size.cx) / 2, top = m_bottom + gap;
  m_bottom = top + size.cy;
  return RECT{left, top, left + size.cx, m_bottom};
}

CSize CTitledBarLayout::Finish(int minHeight) const { return CSize(m_width, std::max(minHeight, m_bottom + 4)); }

void PlaceBarControl(CWnd& control, const RECT& rect) {
  if (!control.m_hWnd) return;
  // Also true for a rectangle of negative width or height.
  if (IsRectEmpty(&rect)) {
    control.ShowWindow(SW_HIDE);
    return;
  }
  control.MoveWindow(&rect, TRUE);
  control.ShowWindow(SW_SHOW);
}
