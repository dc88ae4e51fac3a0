#include "dataserver/toolbars/measure/RowTableScroll.h"

#include <algorithm>

bool ScrolledFirstRow(const SCROLLINFO& info, UINT code, UINT position, int& next) {
  const int page = static_cast<int>(info.nPage), highest = info.nMax - page + 1;
  next = info.nPos;
  switch (code) {
    case SB_LINEUP: next = std::max(info.nMin, next - 1); return true;
    case SB_LINEDOWN: next = std::min(highest, next + 1); return true;
    case SB_PAGEUP: next = std::max(info.nMin, next - page); return true;
    case SB_PAGEDOWN: next = std::min(highest, next + page); return true;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: next = static_cast<int>(position); return true;
    default: return false;
  }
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
