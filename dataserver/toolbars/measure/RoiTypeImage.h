#pragma once
// The small images of region shapes in the region tables of the measurement
// bars: an id per shape (0 for a shape without image), found from the
// element's type name without regard to case, and drawn as a black outline
// of the shape centred in a cell on the button face.
#include "platform/win/gdi/WinGdi.h"

enum : int {
  kRoiImageBezier = 1197,
  kRoiImageCircle = 1198,
  kRoiImageEllipse = 1199,
  kRoiImagePolyline = 1200,
  kRoiImageRectangle = 1201,
  kRoiImageCrossHair = 1280,
};

inline constexpr int kRoiImageWidth = 16, kRoiImageHeight = 15;

// The image id of a type name ("Rectangle", "ellipse", ...); 0 when none.
// A table that lists no cross hair passes withCrossHair false.
int RoiTypeImageOf(const char* typeName, bool withCrossHair = true);
// Fills the cell with the button face and draws the image in its middle
// (only the face for id 0).
void DrawRoiTypeImage(HDC dc, const RECT& cell, int imageId);
// The image as a screen-compatible bitmap for a drawing-tool button (the
// caller deletes it); null on failure.
HBITMAP CreateRoiTypeBitmap(int imageId);
// The shape image of a drawing-tool command (2437 rectangle, 2414 free
// shape, 2419 ellipse, 2411 circle, 2415 polyline, 2443 cross hair); 0 for others.
int RoiToolImageOf(int commandId);
