#pragma once
// CTableColumn: the record of one table column by column index: computed
// sizes (pixels), the width the user or client set, its share when the
// columns are fitted to the client width, visibility, alignment and heading.
#include "dataserver/foundation/SafeString.h"

struct CTableColumn {
  LONG OptimalWidth = 0;
  LONG HeadingWidth = 0;
  LONG CellWidth = 0;
  LONG Width = 0;
  double Weight = 0.0;
  LONG Use = 1;
  LONG TextAlign = 0;
  CSafeString HeadingText;
};
