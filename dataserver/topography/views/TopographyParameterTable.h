#pragma once
// The surface parameter table of the topography image pane: every column
// as wide as its widest cell plus a gap (10, or 10 x scale printed), every
// row as high as the highest cell, values (column 2) right-aligned; and its
// clipboard text. UI thread.
#include <string>

#include "platform/win/gdi/WinGdi.h"

class CTextTable;
class CTopographyView;
struct TopographyParameters;

// measureOnly makes *rect the table's size from (0, 0) (a null dc measures
// on the window's screen DC); else the table is drawn from rect's top-left,
// on the background filled first when drawn on the screen (scale < 0).
BOOL DrawParameterTable(const CTextTable& table, HWND window, HDC dc, RECT* rect, BOOL measureOnly, double scale,
                        COLORREF background);
// Columns 1 to 4 of every row, tab-separated, each row ended by CR LF.
std::string ParameterTableText(const CTextTable& table);

// Whether the image panes show the table: any of the bar's four table
// switches (roughness, volume, processing parameters, valid ratio) is on.
BOOL IsAreaTableShown(CTopographyView* view);
// The areal parameter table of the view's height map, its cut level from
// the bar's fill level between the height thresholds; FALSE without the
// bar, the thresholds or the map.
BOOL BuildAreaTable(CTopographyView* view, double validFraction, const TopographyParameters* parameters,
                    CTextTable& table);
