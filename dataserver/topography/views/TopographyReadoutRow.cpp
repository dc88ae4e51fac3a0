/*
 * Measures the cells of table row 0 and then either reports the row's total size or draws the
 * cells from left to right. Both uses share one measuring pass, so a rectangle sized by a
 * measuring call fits a later draw with the same table, scale, style and equivalent device
 * context.
 */
#include "dataserver/topography/views/TopographyReadoutRow.h"

#include <algorithm>

#include "dataserver/drawing/TextTable.h"
#include "dataserver/topography/compute/ValueWithExponent.h"
#include "platform/win/WinUser.h"

BOOL DrawReadoutRow(const CTextTable& table, HWND window, HDC dc, RECT* rect, BOOL measureOnly, double fontScale,
                    const ReadoutStyle& style) {
  if (!rect) return FALSE;
  if (!measureOnly && !dc) return TRUE;
  // A negative fontScale selects screen output: margin 10 and size -1. A printed scale of 8 gives
  // margin 80 and size 8.
  const bool screen = fontScale < 0;
  const int margin = screen ? 10 : static_cast<int>(fontScale * 10);
  const int size = screen ? -1 : static_cast<int>(fontScale);
  const int cells = table.GetFieldCount();
  HDC measuring = dc ? dc : ::GetDC(window);
  std::vector<int> widths(static_cast<size_t>(cells), 0);
  int height = 0;
  for (int c = 0; c < cells; ++c) {
    const char* cell = table.GetAt(0, c);
    RECT box{};
    if (cell && *cell && DrawValueWithExponent(measuring, &box, cell, FALSE, TRUE, style.text, style.background, size))
      widths[static_cast<size_t>(c)] = box.right - box.left, height = std::max(height, static_cast<int>(box.bottom - box.top));
    // Added even for an empty cell, which then acts as a spacer. On screen, text 30 wide with
    // factor 2 takes 30 + 2 x 10 = 50.
    if (static_cast<size_t>(c) < style.marginFactors.size())
      widths[static_cast<size_t>(c)] += style.marginFactors[static_cast<size_t>(c)] * margin;
  }
  // Only a context borrowed here is released; the caller's stays untouched.
  if (!dc && measuring) ::ReleaseDC(window, measuring);
  if (measureOnly) {
    int total = 0;
    for (int w : widths) total += w;
    *rect = RECT{0, 0, total, height};
    return TRUE;
  }
  int left = rect->left;
  for (int c = 0; c < cells; ++c) {
    RECT cell{left, rect->top, left + widths[static_cast<size_t>(c)], std::min<LONG>(rect->top + height, rect->bottom)};
    const bool right = std::find(style.rightAligned.begin(), style.rightAligned.end(), c) != style.rightAligned.end();
    if (const char* t = table.GetAt(0, c); t && *t)
      DrawValueWithExponent(dc, &cell, t, right, FALSE, style.text, style.background, size);
    left += widths[static_cast<size_t>(c)];
  }
  return TRUE;
}
