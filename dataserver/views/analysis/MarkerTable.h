#pragma once
// What the diagram panes that read off two markers draw around their
// diagram: the marker table above it (a framed grid of texts, its columns
// as wide as their widest text plus 20 pixels, stretched to the area) and
// the channel legend below it (each channel's name followed by ten blanks,
// in the channel's colour, one after the other).
//
// Free functions; scale < 0 draws for the screen, else for print at that
// scale. Threads: the caller's.
#include <string>
#include <utility>
#include <vector>

#include "dataserver/views/analysis/StringMatrix.h"
#include "platform/base/WinTypes.h"

class CWnd;

// "%0.2lf " and the like into a text.
std::string FormatMarkerNumber(const char* format, double value);
// The table's first two rows: the headings "Marker 1", "Marker 2" and
// "Difference" above the distances d1, d2 and d2 - d1 (micrometres) after
// the row title "Distance"; texts of the module's string table.
void SetMarkerDistanceRows(CStringMatrix* cells, double d1, double d2);
// The grid's rectangle into out (from area's top left); drawn unless
// measureOnly (dc may then be null).
BOOL DrawMarkerCells(HDC dc, const CStringMatrix& cells, const RECT& area, COLORREF background, BOOL measureOnly,
                     double scale, RECT* out);
// The legend's size (width: all entries; height: the text's) in the window.
BOOL MeasureChannelLegend(CWnd* window, const std::vector<std::string>& names, double scale, RECT* rect);
// The entries (name, colour) left to right in rect, the rest in the background.
void DrawChannelLegend(HDC dc, const RECT& rect, const std::vector<std::pair<std::string, COLORREF>>& entries,
                       COLORREF background, double scale);
