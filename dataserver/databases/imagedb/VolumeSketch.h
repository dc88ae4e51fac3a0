#pragma once
// The small 3D sketch of a recording's scanned volume in the form view: a
// box scaled by the largest extent and turned by the scan rotation about z,
// filled (a plane or a stack) or outlined in cyan (a line), with x, y and z
// arrows. MakeVolumeSketch is the geometry; DrawVolumeSketch draws it with
// the small 3D raster (C3dSketchBitmap) into a rectangle on the background
// colour. Any thread for the geometry; drawing on the caller's context.
#include <array>
#include <vector>

#include "dataserver/display/SketchBitmap.h"
#include "platform/win/gdi/GdiTypes.h"


struct VolumeSketch {
  bool blank = true;   // all extents (near) 0: nothing is drawn
  bool filled = false; // faces filled, else outlined
  // Bottom, top, -y, +x, +y, -x.
  std::array<std::array<SketchPoint, 4>, 6> faces{};
  std::array<COLORREF, 6> colors{};
  // Axis arrows and their letters: pairs of points.
  std::vector<std::array<SketchPoint, 2>> strokes;
};

VolumeSketch MakeVolumeSketch(double extentX, double extentY, double extentZ, double rotationDegrees);
// A blank sketch leaves the rectangle as it is. FALSE when the raster cannot be set up.
BOOL DrawVolumeSketch(HDC dc, const RECT& rect, const VolumeSketch& sketch, COLORREF background);
