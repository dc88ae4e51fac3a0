#pragma once
// The content size of the analysis views whose pane tree is a stack of
// diagram panes beside an image pane over a table (rows 0 and 1 of the
// root; row 0 split into the diagram stack, column 0, and the image,
// column 1): the diagrams' preferred sizes stacked with the layout's gaps,
// the image's extent beside them and the table below. The tree's weights
// follow: each diagram row by its height, row 0 by the taller of stack and
// image, row 1 by the table, the two columns by their widths when there are
// diagrams. Without an image pane (null) the image counts as 0 and the
// columns keep their weights.
//
// A template over the diagram pane class (each offers GetPreferredSize);
// FALSE when the layout or a pane cannot tell.
//
// Printed, the same views lay item 0 (the image, when they print one) and
// the diagrams out by StackedPrintShare.
#include <algorithm>
#include <vector>

#include "dataserver/display/PaneLayout.h"
#include "dataserver/views/analysis/MeasurementTableView.h"
#include "dataserver/views/base/RecordingView.h"
#include "platform/win/gdi/WinGdi.h"

template <class Diagram>
BOOL StackedPanesContentSize(CPaneLayout* layout, const std::vector<Diagram*>& diagrams, CMeasurementTableView* table,
                             CRecordingView* image, RECT* rect) {
  int gap = 0;
  if (!rect || !layout || !layout->GetSplitterGap(&gap, 3, 0, 0, 0)) return FALSE;
  RECT united{};
  LONG heights = 0, stacked = 0;
  std::vector<RECT> sizes;
  for (Diagram* pane : diagrams) {
    RECT r{};
    if (!pane->GetPreferredSize(&r)) return FALSE;
    sizes.push_back(r);
    ::UnionRect(&united, &united, &r);
    heights += r.bottom;
    stacked += r.bottom + gap;
  }
  const int k = static_cast<int>(diagrams.size());
  if (heights > 0)
    for (int i = 0; i < k; ++i) layout->SetPaneWeight(double(sizes[static_cast<size_t>(i)].bottom) * k / heights, 3, 0, 0, i);
  RECT tableSize{};
  if (table) table->GetTableExtent(&tableSize);
  layout->SetPaneWeight(tableSize.bottom, 1, 1);
  SIZE imageSize{};
  if (image) image->GetContentExtent(&imageSize);
  layout->SetPaneWeight(std::max<LONG>(stacked, imageSize.cy), 1, 0);
  if (image && !::IsRectEmpty(&united)) {
    layout->SetPaneWeight(united.right, 2, 0, 0);
    layout->SetPaneWeight(imageSize.cx, 2, 0, 1);
  }
  const LONG width = ::IsRectEmpty(&united) ? gap + 2 * imageSize.cx
                                            : std::max<LONG>(imageSize.cx + united.right + gap, tableSize.right);
  *rect = RECT{0, 0, width, std::max<LONG>(stacked, imageSize.cy) + gap + tableSize.bottom};
  return TRUE;
}

// The share of the page print item `item` gets: on a landscape page with
// an image, the image the right 30 % and the diagrams stacked in the rest;
// otherwise all items stacked in equal strips. Empty for no item.
inline RECT StackedPrintShare(const RECT& page, int item, bool withImage, int diagramCount) {
  const LONG width = page.right - page.left, height = page.bottom - page.top;
  if (withImage && width > height) {
    const LONG split = page.left + static_cast<LONG>(0.7 * width);
    if (item == 0) return RECT{split, page.top, page.right, page.bottom};
    if (diagramCount <= 0) return RECT{};
    return RECT{page.left, page.top + (item - 1) * height / diagramCount, split,
                page.top + item * height / diagramCount};
  }
  const int count = diagramCount + (withImage ? 1 : 0);
  if (count <= 0) return RECT{};
  return RECT{page.left, page.top + item * height / count, page.right, page.top + (item + 1) * height / count};
}
