#pragma once
// The scroll bar of the region tables (five rows over the regions): where a
// scroll message moves the first visible row, and the bar's range, page and
// position for a region count.
#include "platform/afx/ScrollBar.h"

// Line steps of 1 and page steps of the page, kept within the range; the
// thumb's position as the message carries it. True when the first row
// moved: it is stored in `first` and the bar's position set.
bool ScrollRowTable(CScrollBar& bar, UINT code, UINT position, int& first);
// Range 0..count - 1 (0 when empty), page `rows`, position `first`,
// redrawn; disabled rather than hidden when nothing can scroll.
void SetRowTableScroll(CScrollBar& bar, int count, int rows, int first);
