#pragma once
// What the subset dialog asks of the gallery view: the 0-based Z, time and
// channel index of the gallery cell under a screen point, -1 for a
// dimension the cell does not fix; FALSE over no cell.
#include "platform/base/WinTypes.h"

class IGalleryCellLocator {
 public:
  virtual ~IGalleryCellLocator() = default;
  virtual BOOL GetCellPositionAtScreenPoint(POINT screen, int* z, int* time, int* channel) = 0;
};
