/*
 * Splits a text into lines and hands them in order to a callback, which adds up extents or draws.
 * Measuring and drawing share this one splitter and the same fallback height, so a box sized by
 * the first fits what the second puts in it.
 */
#include "dataserver/dialogs/MessageText.h"

#include <algorithm>

namespace {

bool IsBreak(char c) { return c == '\r' || c == '\n'; }

// Calls line(text, count) for each line.
template <typename Line>
bool ForEachLine(const char* text, Line line) {
  const char* p = text ? text : "";
  while (true) {
    const char* start = p;
    while (*p && !IsBreak(*p)) ++p;
    if (!line(start, static_cast<int>(p - start))) return false;
    if (!*p) return true;
    // Two different break characters in a row are skipped as one break, so "a\r\nb" is two lines,
    // while "a\n\nb" keeps an empty line between. A text ending in a break yields a last, empty
    // line.
    if (IsBreak(p[1]) && p[1] != p[0]) ++p;
    ++p;
  }
}

}  // namespace

bool MeasureMessageText(HDC hdc, const char* text, int* width, int* height) {
  SIZE blank{};
  if (!width || !height || !GetTextExtentPoint32A(hdc, " ", 1, &blank)) return false;
  *width = *height = 0;
  return ForEachLine(text, [&](const char* line, int count) {
    SIZE size = blank;
    if (count > 0 && !GetTextExtentPoint32A(hdc, line, count, &size)) return false;
    if (count > 0) *width = std::max(*width, static_cast<int>(size.cx));
    *height += size.cy;
    return true;
  });
}

bool DrawMessageText(HDC hdc, const char* text, int x, int y) {
  SIZE blank{};
  if (!GetTextExtentPoint32A(hdc, " ", 1, &blank)) return false;
  return ForEachLine(text, [&](const char* line, int count) {
    SIZE size = blank;
    if (count > 0) {
      GetTextExtentPoint32A(hdc, line, count, &size);
      TextOutA(hdc, x, y, line, count);
    }
    y += size.cy;
    return true;
  });
}
