#pragma once
// CMarker: a marker of the diagram at a position of the data sets' common
// position axis, drawn as a vertical and/or horizontal line.
#include "platform/base/WinTypes.h"

struct CMarker {
  LONG Position = 0;
  BOOL EnableVerticalLine = FALSE;
  BOOL EnableHorizontalLine = FALSE;
  BOOL FullLength = FALSE;  // lines across the area between heading and bottom text
  LONG LineWidth = 1;
  LONG Color = 0;
  LONG DataSetX = 0;  // negative: every X data set
  LONG DataSetY = 0;  // negative: every Y data set
  bool HasLine() const { return EnableVerticalLine || EnableHorizontalLine; }
};
