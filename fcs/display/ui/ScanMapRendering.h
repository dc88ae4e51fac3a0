#pragma once
// The colour maps of a two-axis position scan: the colour scales, the
// 8-bit picture of one channel (one pixel per scan point, rows bottom-up,
// padded to a multiple of 4, negative counts white like no counts), the
// layout of a map with its square, whole cells and legend, and its
// drawing with axes, legend and cross marker into a device context.
//
// Window-free except DrawAxis and ComposeMap, which draw into any context (screen,
// memory bitmap, metafile). Any thread, with the caller's lock.
#include <string>
#include <vector>

#include "platform/win/gdi/WinGdi.h"

class CDiagramAxis;

namespace scan_map {

// Index 0 is white; 1..255 along the scale ("Red - Green" or "Red - Blue").
COLORREF ColourOfIndex(int index, bool redGreen);

struct Picture {
  int width = 2, height = 2, stride = 4;  // data columns, rows, padded columns
  std::vector<BYTE> indices;              // stride x height, row 0 the bottom
};
// values: N x M count rates, value k = j·N + i; maximum in counts per second.
Picture BuildPicture(const std::vector<double>& values, int n, int m, double maximum);

struct MapLayout {
  RECT square{}, legend{}, image{};  // image: the data columns only
  int cell = 0;
};
MapLayout LayoutMap(const RECT& picture, const Picture& p);

// The 11 legend labels from the top (kHz, "%.0f").
std::vector<std::string> LegendLabels(double maximum);

// "3D ZScan Data for ... : " and one line per row from the top, each value
// in kHz ("%.4f") followed by a tab.
std::string DataText(int direction, const std::vector<double>& values, int n, int m);

// An axis along a rectangle, below it (x) or left of it (y): a label one
// label height off and a tick mark of half a label height at each tick, the
// axis line along the edge and the caption (below, or above the top left).
// FALSE after "Out of drawing resources." (silent when asked).
BOOL DrawAxis(HDC dc, CDiagramAxis& axis, const RECT& r, bool vertical, BOOL silent);

// Draws a map into the picture rectangle of dc: white, the stretched
// picture, both axes along the image rectangle, the legend and, when
// given, the marker; the image rectangle drawn is returned.
BOOL ComposeMap(HDC dc, const RECT& picture, const Picture& p, bool redGreen, CDiagramAxis& x, CDiagramAxis& y,
                double maximum, const POINT* marker, int n, int m, RECT* imageRect, BOOL silent);

}  // namespace scan_map
