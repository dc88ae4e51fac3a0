#pragma once
// The pen drawing and plain geometry that every overlay element shares.
// Points are window coordinates as doubles, truncated towards zero where
// they are drawn (lines reaching beyond a million pixels are cut there,
// curves and ellipses that far away are left out); each function creates its pen (and brush), selects it,
// draws, then selects back and deletes what it made. Stateless; any thread
// with its own device context.
#include "dataserver/overlay/OverlayMath.h"
#include "platform/win/gdi/WinGdi.h"

// False for a missing argument; else whether the truncated point lies in
// the rectangle (right and bottom edges excluded).
bool PointInRect(const RECT* rect, const OverlayPoint* point);

// A solid pen of the colour and width (0: the thinnest); FALSE when a step fails.
BOOL DrawLineWithPen(HDC hdc, const OverlayPoint& from, const OverlayPoint& to, COLORREF colour, int width);
// A count <= 0 succeeds without drawing.
BOOL DrawPolylineWithPen(HDC hdc, const OverlayPoint* points, int count, COLORREF colour, int width);
// The ellipse in the box of the two corners, not filled.
BOOL DrawEllipseWithPen(HDC hdc, const OverlayPoint& corner1, const OverlayPoint& corner2, COLORREF colour,
                        int width);
// Cubic segments through count = 3n + 1 points; a count <= 0 succeeds without drawing.
BOOL DrawBezierWithPen(HDC hdc, const OverlayPoint* points, int count, COLORREF colour, int width);
// The square (x - h, y - h) to (x + h, y + h), outlined and filled in the colour.
BOOL DrawFilledSquare(HDC hdc, const OverlayPoint& centre, int halfSize, COLORREF colour, int width);
// Four bars of the width along the inside of the rectangle, painted with a
// pattern of 4 x 4 black and white squares.
BOOL DrawDottedFrame(HDC hdc, int left, int top, int right, int bottom, int barWidth);

// Distance from p to the segment a-b; ends less than 0.001 apart in x and y
// measure to a.
double DistanceToSegment(const OverlayPoint& a, const OverlayPoint& b, const OverlayPoint& p);
