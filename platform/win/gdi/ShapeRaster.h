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
// The same pixels appended to `pixels`.
void AppendLinePixels(POINT from, POINT to, std::vector<POINT>& pixels);
ShapeRows PolygonRows(const std::vector<std::vector<POINT>>& polygons, bool winding);

// Buffers kept between polygon fills so that a fill allocates nothing once
// they have grown to the shapes drawn.
struct PolygonScratch {
  struct Edge {
    double x0, y0, x1, y1;
    int direction;
  };
  struct Crossing {
    double x;
    int direction;
  };
  std::vector<Edge> edges;
  std::vector<Crossing> crossings;
  Rows spare;  // row buffers not in use, their capacity kept
};
// One polygon's rows into `shape`, reusing its row buffers and `scratch`.
void PolygonRowsInto(const POINT* points, size_t count, bool winding, PolygonScratch& scratch, ShapeRows& shape);
// The filled ellipse inscribed in [left, right) x [top, bottom); with a
// limit, only its rows and spans inside the limit (the ones a surface can
// show), so that a huge ellipse costs what the limit holds.
ShapeRows EllipseRows(const RECT& box);
ShapeRows EllipseRows(const RECT& box, const RECT& limit);
// The filled rectangle with corners rounded by ellipses width x height.
ShapeRows RoundRectRows(const RECT& box, int width, int height);
// The pixels of a filled shape that touch its outside (a 1-pixel outline).
std::vector<POINT> OutlinePixels(const ShapeRows& shape);

}  // namespace yrel::platform::gdi
