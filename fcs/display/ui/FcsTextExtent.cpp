/*
 * Cuts the text at its line breaks, measures each line with the font selected in the device
 * context and gathers the results.
 */
#include "fcs/display/ui/FcsTextExtent.h"

#include <algorithm>
#include <cstring>

#include "platform/win/gdi/WinGdi.h"

SIZE GetTextExtentMultiLine(HDC dc, const char* text) {
  SIZE total{0, 0};
  if (!dc || !text) return total;
  const char* line = text;
  for (;;) {
    const char* end = std::strchr(line, '\n');
    int length = static_cast<int>(end ? end - line : std::strlen(line));
    if (length > 0 && line[length - 1] == '\r') --length;
    SIZE size{0, 0};
    // An empty line has no extent, so the font's height stands in: "a\n" counts as two lines.
    if (length > 0) {
      GetTextExtentPoint32A(dc, line, length, &size);
    } else {
      TEXTMETRICA metrics{};
      GetTextMetricsA(dc, &metrics);
      size.cy = metrics.tmHeight;
    }
    total.cx = std::max(total.cx, size.cx);
    total.cy += size.cy;
    if (!end) break;
    line = end + 1;
  }
  return total;
}
