#pragma once
// The pixels of GDI's shapes, as geometry only (no colours): the one place
// that decides which pixels a line, rectangle, ellipse or polygon covers.
// Drawing and region creation both use it. Internal to GDI.
//
// Rules: a line covers its start pixel and leaves out its end pixel; a
// filled shape covers [left, right) x [top, bottom); a polygon covers the
// pixels whose centre lies inside it, counting its left and top edges in
// and its right and bottom edges out, by the even-odd or winding rule.
#include <vector>

#include "platform/win/gdi/RegionShape.h"

namespace yrel::platform::gdi {

using Rows = std::vector<std::vector<Span>>;

struct ShapeRows {
  int top = 0;
  Rows rows;
};

std::vector<POINT> LinePixels(POINT from, POINT to);
ShapeRows PolygonRows(const std::vector<std::vector<POINT>>& polygons, bool winding);
// The filled ellipse inscribed in [left, right) x [top, bottom).
ShapeRows EllipseRows(const RECT& box);
// The filled rectangle with corners rounded by ellipses width x height.
ShapeRows RoundRectRows(const RECT& box, int width, int height);
// The pixels of a filled shape that touch its outside (a 1-pixel outline).
std::vector<POINT> OutlinePixels(const ShapeRows& shape);

}  // namespace yrel::platform::gdi
