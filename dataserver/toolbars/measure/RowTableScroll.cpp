/*
 * Translates scroll messages into a new first row and keeps the bar's range, page and position in
 * step with the table.
 */
#include "dataserver/toolbars/measure/RowTableScroll.h"

#include <algorithm>

bool ScrollRowTable(CScrollBar& bar, UINT code, UINT position, int& first) {
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  bar.GetScrollInfo(&info, SIF_ALL);
  // The last first row that still fills the page: 12 regions and 5 rows give 11 - 5 + 1 = 7, so a
  // page down from 4 stops at 7 rather than 9.
  const int page = static_cast<int>(info.nPage), highest = info.nMax - page + 1;
  int next = info.nPos;
  switch (code) {
    case SB_LINEUP: next = std::max(info.nMin, next - 1); break;
    case SB_LINEDOWN: next = std::min(highest, next + 1); break;
    case SB_PAGEUP: next = std::max(info.nMin, next - page); break;
    case SB_PAGEDOWN: next = std::min(highest, next + page); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: next = static_cast<int>(position); break;
    default: return false;
  }
  // An unchanged row reports false, which spares the caller a repaint, for example when the thumb
  // is released where it was last tracked.
  if (next == first) return false;
  first = next;
  info.fMask = SIF_POS;
  info.nPos = first;
  bar.SetScrollInfo(&info, TRUE);
  return true;
}

void SetRowTableScroll(CScrollBar& bar, int count, int rows, int first) {
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  info.nMin = 0;
  info.nMax = count > 0 ? count - 1 : 0;
  info.nPage = static_cast<UINT>(rows);
  info.nPos = first;
  bar.SetScrollInfo(&info, TRUE);
}
