/*
 * Measures a text table cell by cell and draws it transposed, with table lines as paper columns.
 * Both entry points rest on the same measuring pass, which finds the width of each paper column
 * and one common line height. Drawing keeps the font size and fits the target only by changing the
 * distances between cells. The font name and size must therefore be the same for measuring and
 * drawing.
 */
#include "dataserver/views/print/SheetTextTable.h"

#include <algorithm>
#include <vector>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/drawing/TextTable.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// A blank stands in for a missing or empty text, so that the cell still has a line height.
const char* TextAt(const CTextTable& table, int line, int field) {
  const char* text = table.GetAt(line, field);
  return text && *text ? text : " ";
}

struct TableMeasure {
  std::vector<int> columnWidths;  // one per table line (paper column)
  int lineHeight = 0;
  RECT extent{};
};

bool Measure(HDC hdc, const CTextTable& table, const char* fontName, int fontSize, TableMeasure& m) {
  const int lines = table.GetLineCount(), fields = table.GetFieldCount();
  if (lines <= 0 || fields <= 0) return false;
  // Without a device context the screen's is borrowed, and it is released after the loops even
  // when a cell fails, since `ok` ends them early instead of returning.
  HDC screen = hdc ? nullptr : GetDC(nullptr);
  HDC dc = hdc ? hdc : screen;
  bool ok = dc != nullptr;
  m.columnWidths.assign(lines, 0);
  for (int line = 0; ok && line < lines; ++line)
    for (int field = 0; ok && field < fields; ++field) {
      RECT r{0, 0, 0, 0};
      ok = DrawTextWithFontName(nullptr, dc, TextAt(table, line, field), &r, fontName, fontSize,
                                DT_CALCRECT | DT_SINGLELINE, RGB(0, 0, 0), kNoColor, 1) != FALSE;
      m.columnWidths[line] = std::max<int>(m.columnWidths[line], r.right - r.left);
      m.lineHeight = std::max<int>(m.lineHeight, r.bottom - r.top);
    }
  if (screen) ReleaseDC(nullptr, screen);
  if (!ok) return false;
  int width = 0;
  for (int w : m.columnWidths) width += w;
  // One line height separates neighbouring columns. Two columns 100 and 200 wide with five fields
  // and a line height of 20 give an extent of 320 by 100.
  m.extent = RECT{0, 0, width + (lines - 1) * m.lineHeight, fields * m.lineHeight};
  return true;
}

}  // namespace

BOOL CalcTableExtent(HDC hdc, RECT* out, const CTextTable& table, const char* fontName, int fontSize) {
  TableMeasure m;
  if (!out || !Measure(hdc, table, fontName, fontSize, m)) return FALSE;
  *out = m.extent;
  return TRUE;
}

BOOL DrawTable(HDC hdc, const RECT* target, const CTextTable& table, const char* fontName, int fontSize) {
  if (!hdc || !target || IsRectEmpty(target)) return FALSE;
  TableMeasure m;
  if (!Measure(hdc, table, fontName, fontSize, m) || IsRectEmpty(&m.extent)) return FALSE;
  const int lines = table.GetLineCount(), fields = table.GetFieldCount();
  const int targetWidth = target->right - target->left, targetHeight = target->bottom - target->top;
  const int extentWidth = m.extent.right, extentHeight = m.extent.bottom;
  const int columnGap = lines > 1 ? (targetWidth - extentWidth) / (lines - 1) : 0;
  // Spare height is shared among the gaps between the lines. Five lines of 20 in a target 140 high
  // get gaps of 10 and a pitch of 30, so the last runs from 120 to 140. In a target 80 high the
  // gap is -5, and the lines overlap instead of shrinking.
  const int lineGap = fields > 1 ? (targetHeight - extentHeight) / (fields - 1) : 0;
  const int pitch = lineGap + extentHeight / fields;
  int x = 0;
  for (int line = 0; line < lines; ++line) {
    for (int field = 0; field < fields; ++field) {
      RECT r{target->left + x, target->top + field * pitch, target->left + x + m.columnWidths[line] + 1,
             target->top + field * pitch + m.lineHeight};
      // A failure here leaves the cells drawn so far on the page.
      if (!DrawTextWithFontName(nullptr, hdc, TextAt(table, line, field), &r, fontName, fontSize,
                                DT_SINGLELINE | DT_NOCLIP, RGB(0, 0, 0), kNoColor, 1))
        return FALSE;
    }
    x += m.columnWidths[line] + columnGap;
  }
  return TRUE;
}
