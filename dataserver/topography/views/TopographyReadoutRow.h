#pragma once
// The one-row read-out boxes of the topography diagram panes: the cells of
// a text table row drawn side by side with DrawValueWithExponent, a margin
// (10 on the screen, fontScale x 10 printed) added to the cells given in
// `margins` (times their factor), value cells right-aligned. measureOnly
// gives (0, 0, width, height). UI thread.
#include <vector>

#include "platform/win/gdi/WinGdi.h"

class CTextTable;

struct ReadoutStyle {
  std::vector<int> marginFactors;  // per cell: margins added to its width
  std::vector<int> rightAligned;   // cell indices
  COLORREF text = 0, background = 0xFFFFFF;
};

BOOL DrawReadoutRow(const CTextTable& table, HWND window, HDC dc, RECT* rect, BOOL measureOnly, double fontScale,
                    const ReadoutStyle& style);
