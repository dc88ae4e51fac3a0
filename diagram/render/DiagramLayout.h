#pragma once
// DiagramLayout: the pixel bands of one layout of a diagram: the plot
// rectangle (X axis along its bottom, Y axis along its left) and the bands
// of the marker table, heading, bottom text and legend, each top included
// and bottom excluded. Device pixels of the drawing context.
#include "platform/base/WinTypes.h"

struct DiagramLayout {
  LONG PlotLeft = 0, PlotTop = 0, PlotRight = 0, PlotBottom = 0;
  LONG MarkerTableTop = 0, MarkerTableBottom = 0;
  LONG HeadingTop = 0, HeadingBottom = 0;
  LONG BottomTextTop = 0, BottomTextBottom = 0;
  LONG LegendTop = 0, LegendBottom = 0;
};
