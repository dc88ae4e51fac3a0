/*
 * Walks a text line by line without copying it: LineAt finds the next line feed and NextLine steps
 * past it until it returns null. Measuring and drawing share this walk and take each line's height
 * from the selected font, so a measured text occupies the same height when drawn.
 */
#include "dataserver/drawing/MultilineText.h"

#include <algorithm>
#include <cstring>

#include "dataserver/drawing/GdiHelpers.h"

namespace {

// The line from `text` to the next line feed (or the end); an empty line
// stands for one blank.
struct Line {
  const char* start;
  int length;
  const char* Text() const { return length ? start : " "; }
  int Length() const { return length ? length : 1; }
};

Line LineAt(const char* text) {
  const char* end = std::strchr(text, '\n');
  return Line{text, static_cast<int>(end ? end - text : std::strlen(text))};
}

// The next line's start, or null after the last line.
const char* NextLine(const char* text, const Line& line) {
  // A text ending in a line feed still has one more, empty line: "a\n" gives two lines.
  return line.start[line.length] == '\n' ? text + line.length + 1 : nullptr;
}

}  // namespace

BOOL MeasureMultilineText(HDC dc, const char* text, int* width, int* height) {
  int w = 0, h = 0;
  if (width) *width = 0;
  if (height) *height = 0;
  if (!dc || !text) return FALSE;
  for (const char* at = text; at;) {
    const Line line = LineAt(at);
    SIZE size{};
    if (!GetTextExtentPoint32A(dc, line.Text(), line.Length(), &size)) return FALSE;
    w = std::max<int>(w, size.cx);
    h += size.cy;
    at = NextLine(at, line);
  }
  if (width) *width = w;
  if (height) *height = h;
  return TRUE;
}

BOOL DrawMultilineText(HDC dc, int x, int y, const RECT& rect, const char* text) {
  if (!dc || !text) return FALSE;
  const COLORREF background = GetBkColor(dc);
  if (y > rect.top && !FillRectFast(dc, RECT{rect.left, rect.top, rect.right, std::min<LONG>(y, rect.bottom)},
                                    background))
    return FALSE;
  int row = std::max<int>(y, rect.top);
  for (const char* at = text; at && y < rect.bottom;) {
    const Line line = LineAt(at);
    SIZE size{};
    if (!GetTextExtentPoint32A(dc, line.Text(), line.Length(), &size)) return FALSE;
    RECT clip{rect.left, std::max<LONG>(y, rect.top), rect.right, std::min<LONG>(y + size.cy, rect.bottom)};
    if (clip.bottom > clip.top && !ExtTextOutA(dc, x, y, ETO_OPAQUE | ETO_CLIPPED, &clip, line.Text(),
                                               static_cast<UINT>(line.Length()), nullptr))
      return FALSE;
    y += size.cy;
    // Tracks how far down rect is painted; the final fill begins there.
    row = std::max<int>(row, std::min<LONG>(y, rect.bottom));
    at = NextLine(at, line);
  }
  if (row < rect.bottom && !FillRectFast(dc, RECT{rect.left, row, rect.right, rect.bottom}, background)) return FALSE;
  return TRUE;
}
