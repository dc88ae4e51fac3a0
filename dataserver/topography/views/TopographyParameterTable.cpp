/*
 * Measures and draws a text table, turns one into clipboard text and fills one with the areal
 * parameters of a view's height map. Drawing takes two passes over the cells: the first finds the
 * column widths and the row height, the second places the text by them. The view's dialog bar
 * decides whether the table is shown and what goes into it.
 */
#include "dataserver/topography/views/TopographyParameterTable.h"

#include <algorithm>
#include <vector>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/drawing/TextTable.h"
#include "dataserver/toolbars/volume/TopographyDialogBar.h"
#include "dataserver/toolbars/window/ThresholdDialogs.h"
#include "dataserver/topography/compute/SurfaceParameters.h"
#include "dataserver/topography/compute/ValueWithExponent.h"
#include "dataserver/topography/views/TopographyView.h"
#include "platform/win/WinUser.h"

BOOL DrawParameterTable(const CTextTable& table, HWND window, HDC dc, RECT* rect, BOOL measureOnly, double scale,
                        COLORREF background) {
  if (!rect || (!measureOnly && !dc)) return FALSE;
  const bool screen = scale < 0;
  // A printed scale of 2.5 gives a gap of 25 and a size of 2, both cut to whole numbers; the
  // screen has 10 and -1.
  const int gap = screen ? 10 : static_cast<int>(10 * scale);
  const int size = screen ? -1 : static_cast<int>(scale);
  const COLORREF ink = IsDarkColor(background) ? 0xCFCFCF : 0x000000;
  HDC measuring = dc ? dc : ::GetDC(window);
  if (!measuring) return FALSE;
  const int rows = table.GetLineCount(), columns = table.GetFieldCount();
  std::vector<int> widths(static_cast<size_t>(columns), 0);
  int height = 0;
  // Empty cells are skipped, so a column without text keeps width 0 and takes no room, not even
  // the gap.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const char* cell = table.GetAt(r, c);
      RECT box{};
      if (!cell || !*cell || !DrawValueWithExponent(measuring, &box, cell, FALSE, TRUE, ink, background, size))
        continue;
      widths[static_cast<size_t>(c)] = std::max(widths[static_cast<size_t>(c)], static_cast<int>(box.right - box.left));
      height = std::max(height, static_cast<int>(box.bottom - box.top));
    }
  if (!dc) ::ReleaseDC(window, measuring);
  int total = 0;
  for (int& w : widths)
    if (w > 0) w += gap, total += w;
  if (measureOnly) {
    *rect = RECT{0, 0, total, height * rows};
    return TRUE;
  }
  if (screen) FillRectFast(dc, *rect, background);
  for (int r = 0; r < rows; ++r) {
    int left = rect->left;
    const int top = rect->top + r * height;
    for (int c = 0; c < columns; ++c) {
      const int width = widths[static_cast<size_t>(c)];
      // The gap belongs to the column but not to the cell, so the right-aligned text of column 2
      // ends before it and does not touch column 3.
      RECT cell{left, top, left + width - (width > 0 ? gap : 0), top + height};
      if (const char* text = table.GetAt(r, c); text && *text)
        DrawValueWithExponent(dc, &cell, text, c == 2, FALSE, ink, background, size);
      left += width;
    }
  }
  return TRUE;
}

std::string ParameterTableText(const CTextTable& table) {
  std::string text;
  for (int r = 0; r < table.GetLineCount(); ++r) {
    for (int c = 1; c <= 4; ++c) {
      if (c > 1) text += '\t';
      // A column the table lacks leaves an empty field, so each row still has its three tabs.
      if (const char* cell = c < table.GetFieldCount() ? table.GetAt(r, c) : nullptr) text += cell;
    }
    text += "\r\n";
  }
  return text;
}

BOOL IsAreaTableShown(CTopographyView* view) {
  CTopographyDialogBar* bar = view ? view->Bar() : nullptr;
  return bar && (bar->IsRoughness() || bar->IsVolume() || bar->m_showProcessing || bar->m_showValidRatio);
}

BOOL BuildAreaTable(CTopographyView* view, double validFraction, const TopographyParameters* parameters,
                    CTextTable& table) {
  CTopographyDialogBar* bar = view ? view->Bar() : nullptr;
  CZThresholdDialog* heights = view ? view->HeightThresholds() : nullptr;
  if (!bar || !heights) return FALSE;
  const double lower = heights->m_lower;
  // The fill fraction picks a level from the lower threshold up to 255, which is then stretched to
  // 4095: with a lower threshold of 55 and a fraction of 0.5, level 155 becomes 2489.
  const int cut = static_cast<int>((bar->GetFillFraction() * (255 - lower) + lower) * 4095.0 / 255.0);
  return BuildArealParameterTable(table, view->GetHeightMap(), cut, bar->IsRoughness(), bar->IsVolume(),
                                  bar->m_showProcessing, bar->m_showValidRatio, validFraction, parameters);
}
