/*
 * Builds and draws the small table of marker distances and the row of coloured channel names.
 * SetMarkerDistanceRows fills a string matrix, and DrawMarkerCells lays it out and either draws it
 * or only reports its size. MeasureChannelLegend and DrawChannelLegend form a similar pair and
 * must agree on font and trailing blanks. In all of them a negative scale selects a fixed screen
 * font, and other scales an Arial font sized from the scale.
 */
#include "dataserver/views/analysis/MarkerTable.h"

#include <algorithm>
#include <cstdio>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/views/analysis/AnalysisStrings.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

constexpr COLORREF kMarkerLightText = RGB(207, 207, 207);
const char kMarkerLegendBlanks[] = "          ";

// The size is held at 1 or more, since a small scale would round down to 0: 0.1 * 8 gives 0.
// MeasureChannelLegend repeats the same names and sizes, so a change here belongs there too.
HFONT MarkerLegendFont(double scale) {
  return scale >= 0 ? CreateFontByName("Arial", std::max(1, static_cast<int>(scale * 8)))
                    : CreateFontByName("MS Sans Serif", 10);
}

}  // namespace

// The format must take exactly one double. Text beyond 63 characters is cut off, and the result is
// still terminated.
std::string FormatMarkerNumber(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The distances are taken as micrometres already and printed with two decimals. The difference
// keeps its sign: 12.5 and 10 give -2.50. Cell (0, 0) is not written.
void SetMarkerDistanceRows(CStringMatrix* cells, double d1, double d2) {
  auto text = AnalysisText;
  const std::string unit = text(kMicrometresText);
  cells->Set(0, 1, text(kMarker1Text).c_str());
  cells->Set(0, 2, text(kMarker2Text).c_str());
  cells->Set(0, 3, text(kDifferenceText).c_str());
  cells->Set(1, 0, text(kDistanceTitle).c_str());
  cells->Set(1, 1, (FormatMarkerNumber("%0.2lf ", d1) + unit).c_str());
  cells->Set(1, 2, (FormatMarkerNumber("%0.2lf ", d2) + unit).c_str());
  cells->Set(1, 3, (FormatMarkerNumber("%0.2lf ", d2 - d1) + unit).c_str());
}

// Measuring and drawing share one layout, so the rectangle from a measuring call matches the later
// drawing for the same font, area and cells. If the font cannot be made, out holds the plain area
// and the result is FALSE.
BOOL DrawMarkerCells(HDC dc, const CStringMatrix& cells, const RECT& area, COLORREF background, BOOL measureOnly,
                     double scale, RECT* out) {
  if (!out) return FALSE;
  *out = area;
  HFONT font = scale >= 0 ? CreateFontByName("Arial", std::max(1, static_cast<int>(scale * 8)))
                          : CreateFontByName("MS Sans Serif", 8);
  if (!font) return FALSE;
  // Without a device context the text is measured on the screen's, which has to be released again
  // at the end.
  HDC measureDc = dc ? dc : ::GetDC(nullptr);
  HGDIOBJ old = SelectObject(measureDc, font);
  const int columns = cells.Columns();
  std::vector<int> widths(static_cast<size_t>(columns), 0);
  int rowHeight = 0;
  for (int r = 0; r < cells.Rows(); ++r)
    for (int c = 0; c < columns; ++c) {
      SIZE size{};
      const std::string& text = cells.At(r, c);
      // An empty cell is measured as one blank, so a table without any text still gets a row
      // height.
      GetTextExtentSafe(measureDc, text.empty() ? " " : text.c_str(), text.empty() ? 1 : static_cast<int>(text.size()),
                        &size);
      widths[static_cast<size_t>(c)] = std::max<int>(widths[static_cast<size_t>(c)], size.cx);
      rowHeight = size.cy;
    }
  int total = 0;
  for (int& w : widths) total += (w += 20);
  const int areaWidth = area.right - area.left;
  // The columns but the last share a quarter of the spare width each.
  if (columns > 0 && total < areaWidth) {
    // With four columns and 100 units to spare q is 25 and the last column gets 100 - 3 * 25 = 25;
    // with two columns it gets 75. The last one also takes what the integer division leaves over.
    // A table wider than the area is not shrunk.
    const int q = (areaWidth - total) / 4;
    for (int c = 0; c + 1 < columns; ++c) widths[static_cast<size_t>(c)] += q;
    widths.back() += areaWidth - total - (columns - 1) * q;
    total = areaWidth;
  }
  if (!measureOnly && dc) {
    const COLORREF text = IsDarkColor(background) ? kMarkerLightText : RGB(0, 0, 0);
    const COLORREF oldText = SetTextColor(dc, text), oldBack = SetBkColor(dc, background);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    int y = area.top + 1;
    for (int r = 0; r < cells.Rows(); ++r) {
      int x = area.left + 1;
      for (int c = 0; c < columns; ++c) {
        const int w = widths[static_cast<size_t>(c)];
        RECT cell{x, y, x + w, y + rowHeight};
        const std::string& t = cells.At(r, c);
        DrawTextA(dc, t.c_str(), static_cast<int>(t.size()), &cell, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
        FrameRectColor(dc, RECT{x - 1, y - 1, x + w, y + rowHeight}, text);
        x += w + 1;
      }
      y += rowHeight + 1;
    }
    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
  }
  out->right = area.left + total;
  // Each row takes one unit more than its text for the border, plus one at the top: two rows of
  // height 13 starting at 0 end at 29.
  out->bottom = cells.Rows() * (rowHeight + 1) + area.top + 1;
  SelectObject(measureDc, old);
  if (!dc) ::ReleaseDC(nullptr, measureDc);
  // The font can be deleted only now that the old one has been selected back.
  DeleteObject(font);
  return TRUE;
}

// Adds up the widths and takes the height of the last name. No names give an empty rectangle and
// TRUE; a failed measurement leaves the sum so far in rect.
BOOL MeasureChannelLegend(CWnd* window, const std::vector<std::string>& names, double scale, RECT* rect) {
  if (!rect) return FALSE;
  *rect = RECT{};
  for (const std::string& name : names) {
    RECT r{};
    if (!MeasureTextInWindow((name + kMarkerLegendBlanks).c_str(), window, &r, scale >= 0 ? "Arial" : "MS Sans Serif",
                             scale >= 0 ? std::max(1, static_cast<int>(scale * 8)) : 10))
      return FALSE;
    rect->right += r.right - r.left;
    rect->bottom = r.bottom - r.top;
  }
  return TRUE;
}

void DrawChannelLegend(HDC dc, const RECT& rect, const std::vector<std::pair<std::string, COLORREF>>& entries,
                       COLORREF background, double scale) {
  if (!dc) return;
  HFONT font = MarkerLegendFont(scale);
  if (!font) return;
  HGDIOBJ old = SelectObject(dc, font);
  // A picture for another program keeps no background behind the names.
  const bool metafile = ::GetObjectType(dc) == OBJ_ENHMETADC;
  const COLORREF oldBack = SetBkColor(dc, background);
  // On the screen each name paints its own background, and the strip to the right of the last name
  // is filled below, so the row needs no erasing beforehand.
  const int oldMode = SetBkMode(dc, metafile ? TRANSPARENT : OPAQUE);
  LONG x = rect.left;
  for (const auto& [name, colour] : entries) {
    const std::string text = name + kMarkerLegendBlanks;
    SIZE size{};
    GetTextExtentSafe(dc, text.c_str(), static_cast<int>(text.size()), &size);
    const COLORREF oldText = SetTextColor(dc, colour);
    RECT cell{x, rect.top, x + size.cx, rect.bottom};
    ExtTextOutA(dc, x, rect.top, metafile ? ETO_CLIPPED : ETO_OPAQUE | ETO_CLIPPED, &cell, text.c_str(),
                static_cast<UINT>(text.size()), nullptr);
    SetTextColor(dc, oldText);
    x += size.cx;
  }
  if (x < rect.right) FillRectFast(dc, RECT{x, rect.top, rect.right, rect.bottom}, background);
  SetBkMode(dc, oldMode);
  SetBkColor(dc, oldBack);
  SelectObject(dc, old);
  DeleteObject(font);
}
