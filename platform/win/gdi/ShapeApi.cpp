// Lines, rectangles, ellipses, polygons, pixels and flood fills.
#include <algorithm>
#include <climits>
#include <cmath>
#include <queue>

#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/gdi/MetafileRecorder.h"
#include "platform/win/gdi/WinGdi.h"

using namespace yrel::platform::gdi;

namespace {

// Looks up the context and records the call, with its logical coordinates, before anything is
// drawn. A call on a context without a surface therefore still reaches the metafile. The result is
// null when no context is found.
std::shared_ptr<DeviceContext> Begin(HDC hdc, MetaOp op, std::vector<int32_t> ints) {
  auto dc = FindDc(hdc);
  if (dc && dc->recorder) dc->recorder->Add(op, std::move(ints));
  return dc;
}

// Corners may come in either order: (10, 5, 2, 9) becomes left 2, top 5, right 10, bottom 9.
RECT Normalised(int l, int t, int r, int b) { return RECT{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)}; }

// Without scaling the mapping is a plain shift, so one offset serves all four edges.
RECT ToDevice(const DeviceContext& dc, const RECT& r) {
  if (!dc.Scaled()) {
    POINT o = dc.DeviceOffset();
    return RECT{r.left + o.x, r.top + o.y, r.right + o.x, r.bottom + o.y};
  }
  return dc.ToDevice(r);
}

// The mask matters because the style word can also carry type, cap and join bits.
bool NullPen(const PenObject& pen) { return (pen.log.lopnStyle & PS_STYLE_MASK) == PS_NULL; }

// The brush a FillRect handle stands for: a real brush, or a system colour
// index plus one.
std::shared_ptr<BrushObject> BrushFor(HBRUSH handle) {
  // Small values are colour indices, so COLOR_WINDOW + 1, which is 6, becomes index 5. Zero isn't
  // taken as a colour and goes on to Find as it is.
  auto value = reinterpret_cast<uintptr_t>(handle);
  if (value > 0 && value <= COLOR_INFOBK + 1) handle = GetSysColorBrush(static_cast<int>(value - 1));
  return Find<BrushObject>(handle);
}

// Lines through device points, each leaving out its end pixel.
std::vector<POINT> PathPixels(const std::vector<POINT>& points, bool closed) {
  // Each corner is drawn by the line that starts there, so it isn't drawn twice. An open path
  // through (0,0), (3,0) and (3,2) includes (3,0) but not (3,2); closing it adds the line from
  // (3,2) back to the start.
  std::vector<POINT> pixels;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    AppendLinePixels(points[i], points[i + 1], pixels);
  }
  if (closed && points.size() > 1) AppendLinePixels(points.back(), points.front(), pixels);
  return pixels;
}

// A filled shape outlined by the pen and filled by the brush inside.
void FillAndOutline(DeviceContext& dc, const ShapeRows& withPen, const ShapeRows& withoutPen) {
  // Callers pass two versions of the shape: withPen is the full one, and withoutPen, used for a
  // null pen, comes from a box one pixel less at the right and bottom.
  Painter painter(dc);
  auto pen = CurrentPen(dc);
  auto brush = CurrentBrush(dc);
  if (NullPen(*pen)) {
    painter.BrushRows(withoutPen, *brush);
    return;
  }
  auto outline = OutlinePixels(withPen);
  // The inside is what the outline leaves of the shape.
  std::vector<std::vector<Span>> ring(withPen.rows.size());
  // Each outline pixel becomes a span one pixel wide, and FromRows sorts and merges them. The row
  // index is taken straight from the pixel, so the outline has to stay within the rows of withPen.
  for (const POINT& p : outline) ring[static_cast<size_t>(p.y - withPen.top)].push_back(Span{p.x, p.x + 1});
  // Taking the ring out keeps the brush off the outline. Under a raster operation that mixes with
  // the destination, a pixel painted by both brush and pen would come out differently.
  RegionShape inside = RegionShape::Combine(RegionShape::FromRows(withPen.top, withPen.rows),
                                            RegionShape::FromRows(withPen.top, ring), RegionShape::Op::Diff);
  ShapeRows inner;
  RECT box = inside.Box();
  // When the outline uses up the whole shape, Box is all zeros, the loop adds no rows and only the
  // pen paints.
  inner.top = box.top;
  for (int y = box.top; y < box.bottom; ++y) {
    const std::vector<Span>* spans = inside.RowSpans(y);
    // A row without spans still needs its empty entry, because a row's place in the list stands
    // for its y.
    inner.rows.push_back(spans ? *spans : std::vector<Span>{});
  }
  painter.BrushRows(inner, *brush);
  painter.PenPixels(outline, *pen);
}

}  // namespace

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old) {
  auto dc = Begin(hdc, MetaOp::MoveTo, {x, y});
  if (!dc) return FALSE;
  if (old) *old = dc->state.position;
  // The position is kept in logical units and converted only when a line is drawn, so a mapping
  // changed in between applies to it.
  dc->state.position = POINT{x, y};
  return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT point) {
  auto dc = FindDc(hdc);
  if (!dc || !point) return FALSE;
  *point = dc->state.position;
  return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
  auto dc = Begin(hdc, MetaOp::LineTo, {x, y});
  if (!dc) return FALSE;
  // The start must be converted before the position is overwritten with the new end.
  POINT from = dc->ToDevice(dc->state.position.x, dc->state.position.y);
  dc->state.position = POINT{x, y};
  const POINT line[2] = {from, dc->ToDevice(x, y)};
  Painter painter(*dc);
  auto pen = CurrentPen(*dc);
  // ThinLines gets the first try; when it returns false, the line is worked out pixel by pixel for
  // PenPixels.
  if (!painter.ThinLines(line, 2, *pen)) painter.PenPixels(LinePixels(line[0], line[1]), *pen);
  return TRUE;
}

namespace {

std::vector<int32_t> Flatten(const POINT* points, int count) {
  std::vector<int32_t> ints;
  for (int i = 0; i < count; ++i) ints.push_back(points[i].x), ints.push_back(points[i].y);
  return ints;
}

std::vector<POINT> DevicePoints(const DeviceContext& dc, const POINT* points, int count) {
  // A negative count becomes zero here, as the cast to size_t would otherwise ask for an enormous
  // vector.
  std::vector<POINT> out(static_cast<size_t>(std::max(count, 0)));
  dc.ToDevice(points, out.size(), out.data());
  return out;
}

}  // namespace

BOOL Polyline(HDC hdc, const POINT* points, int count) {
  // One point makes no line, so it fails. The current position is neither used nor moved.
  if (!points || count < 2) return FALSE;
  auto dc = FindDc(hdc);
  if (!dc) return FALSE;
  // Only a metafile keeps the points: long graphs are not copied for nothing.
  if (dc->recorder) dc->recorder->Add(MetaOp::Polyline, Flatten(points, count));
  const std::vector<POINT> device = DevicePoints(*dc, points, count);
  Painter painter(*dc);
  auto pen = CurrentPen(*dc);
  if (!painter.ThinLines(device.data(), device.size(), *pen)) painter.PenPixels(PathPixels(device, false), *pen);
  return TRUE;
}

BOOL PolylineTo(HDC hdc, const POINT* points, DWORD count) {
  auto dc = FindDc(hdc);
  // A null array is accepted only together with a count of zero.
  if (!dc || (count && !points)) return FALSE;
  // LineTo does both the recording and the moving of the position here. A count of zero succeeds
  // without a line, which also means that points[count - 1] exists further down.
  if (dc->recorder || count == 0) {
    // A metafile keeps the lines one by one.
    for (DWORD i = 0; i < count; ++i)
      if (!LineTo(hdc, points[i].x, points[i].y)) return FALSE;
    return TRUE;
  }
  // One painter for the whole path: the same pixels as the lines one by one.
  std::vector<POINT> path(static_cast<size_t>(count) + 1);
  // Slot 0 takes the old current position, so this has to happen before the position moves to the
  // last point.
  path[0] = dc->ToDevice(dc->state.position.x, dc->state.position.y);
  dc->ToDevice(points, count, path.data() + 1);
  dc->state.position = points[count - 1];
  Painter painter(*dc);
  auto pen = CurrentPen(*dc);
  if (!painter.ThinLines(path.data(), path.size(), *pen)) painter.PenPixels(PathPixels(path, false), *pen);
  return TRUE;
}

namespace {

// The lines of cubic Bezier curves from start, three points each (two
// control points and the end), about one line per two pixels of the control
// polygon; the start itself is not included.
std::vector<POINT> FlattenBeziers(POINT start, const POINT* points, DWORD count) {
  // Reads points in threes, so count must be a multiple of 3; both callers check that first.
  std::vector<POINT> flat;
  for (DWORD i = 0; i < count; i += 3) {
    const POINT &c1 = points[i], &c2 = points[i + 1], &end = points[i + 2];
    // In doubles: points at both ends of the coordinates are further apart than a LONG holds.
    auto apart = [](POINT a, POINT b) { return std::hypot(double(b.x) - a.x, double(b.y) - a.y); };
    double length = apart(start, c1) + apart(c1, c2) + apart(c2, end);
    // A control polygon 100 units long gives 50 lines. The lower bound avoids dividing by zero
    // when all points coincide, and the upper one limits the work for huge curves.
    const int steps = static_cast<int>(std::clamp(length / 2, 1.0, 1000.0));
    for (int k = 1; k <= steps; ++k) {
      double t = static_cast<double>(k) / steps, u = 1 - t;
      // The four weights add up to 1; halfway along, at t = 0.5, they are 1/8, 3/8, 3/8 and 1/8.
      double x = u * u * u * start.x + 3 * t * u * u * c1.x + 3 * t * t * u * c2.x + t * t * t * end.x;
      double y = u * u * u * start.y + 3 * t * u * u * c1.y + 3 * t * t * u * c2.y + t * t * t * end.y;
      POINT p{static_cast<LONG>(std::lround(x)), static_cast<LONG>(std::lround(y))};
      // The last point is set to the exact end, so rounding can't leave a gap before the next
      // curve or move the final position.
      if (k == steps) p = end;
      // Neighbouring steps often round to the same point, which would add lines of no length.
      if (flat.empty() || flat.back().x != p.x || flat.back().y != p.y) flat.push_back(p);
    }
    start = end;
  }
  return flat;
}

}  // namespace

BOOL PolyBezierTo(HDC hdc, const POINT* points, DWORD count) {
  // A count of zero passes this check and ends in PolylineTo, which succeeds without drawing.
  if (!points || count % 3 != 0) return FALSE;
  POINT start{};
  if (!GetCurrentPositionEx(hdc, &start)) return FALSE;
  std::vector<POINT> flat = FlattenBeziers(start, points, count);
  // PolylineTo starts at the same current position and leaves it at the end of the last curve.
  return PolylineTo(hdc, flat.data(), static_cast<DWORD>(flat.size()));
}

BOOL PolyBezier(HDC hdc, const POINT* points, DWORD count) {
  // One start point plus three for each curve: 4, 7, 10 and so on.
  if (!points || count < 4 || (count - 1) % 3 != 0) return FALSE;
  // One polyline (a metafile keeps it as one record); the current position stays.
  std::vector<POINT> flat = FlattenBeziers(points[0], points + 1, count - 1);
  // FlattenBeziers leaves out the start, but Polyline doesn't know it from the current position,
  // so it is put back in front.
  flat.insert(flat.begin(), points[0]);
  if (flat.size() < 2) flat.push_back(points[0]);
  return Polyline(hdc, flat.data(), static_cast<int>(flat.size()));
}

BOOL PolyPolyline(HDC hdc, const POINT* points, const DWORD* counts, DWORD polylines) {
  for (DWORD i = 0; i < polylines; ++i) {
    // Each line is drawn and recorded by itself. A count below 2 makes Polyline fail and ends the
    // loop, with the earlier lines already drawn.
    if (!Polyline(hdc, points, static_cast<int>(counts[i]))) return FALSE;
    points += counts[i];
  }
  return TRUE;
}

BOOL PolyPolygon(HDC hdc, const POINT* points, const INT* counts, int polygons) {
  if (!points || !counts || polygons < 1) return FALSE;
  int total = 0;
  for (int i = 0; i < polygons; ++i) total += counts[i];
  // The record holds the number of polygons, then their counts, then all points as x, y pairs. A
  // triangle and a quadrilateral give 2, 3, 4 and 14 coordinates.
  std::vector<int32_t> ints(counts, counts + polygons);
  ints.insert(ints.begin(), polygons);
  auto flat = Flatten(points, total);
  ints.insert(ints.end(), flat.begin(), flat.end());
  auto dc = Begin(hdc, MetaOp::PolyPolygon, ints);
  if (!dc) return FALSE;
  // Without a surface the call still succeeds, since the record has been made by now.
  if (!dc->surface) return TRUE;
  std::vector<std::vector<POINT>> shapes;
  const POINT* p = points;
  for (int i = 0; i < polygons; ++i) {
    shapes.push_back(DevicePoints(*dc, p, counts[i]));
    p += counts[i];
  }
  Painter painter(*dc);
  // All polygons go into one fill, so the fill mode can decide where they overlap. Filled one at a
  // time, a polygon inside another could not leave a hole.
  painter.BrushRows(PolygonRows(shapes, dc->state.polyFillMode == WINDING), *CurrentBrush(*dc));
  auto pen = CurrentPen(*dc);
  for (const auto& shape : shapes) painter.PenPixels(PathPixels(shape, true), *pen);
  return TRUE;
}

namespace {

// Buffers for Polygon, kept per thread: filling a polygon allocates nothing
// once they have grown to the shapes drawn.
struct PolygonBuffers {
  // These vectors are cleared, not replaced, at the start of each use, which keeps their memory
  // for the next polygon.
  std::vector<POINT> shape;
  std::vector<POINT> outline;
  PolygonScratch scratch;
  ShapeRows rows;
};

}  // namespace

BOOL Polygon(HDC hdc, const POINT* points, int count) {
  if (!points || count < 2) return FALSE;
  auto dc = FindDc(hdc);
  if (!dc) return FALSE;
  if (dc->recorder) dc->recorder->Add(MetaOp::Polygon, Flatten(points, count));
  if (!dc->surface) return TRUE;
  // One set for each thread, so two threads can draw polygons at once without mixing points. What
  // is left from the previous call has to be cleared before it is read.
  thread_local PolygonBuffers buffers;
  buffers.shape.clear();
  for (int i = 0; i < count; ++i) buffers.shape.push_back(dc->ToDevice(points[i].x, points[i].y));
  PolygonRowsInto(buffers.shape.data(), buffers.shape.size(), dc->state.polyFillMode == WINDING, buffers.scratch,
                  buffers.rows);
  Painter painter(*dc);
  painter.BrushRows(buffers.rows, *CurrentBrush(*dc));
  buffers.outline.clear();
  for (size_t i = 0; i + 1 < buffers.shape.size(); ++i)
    AppendLinePixels(buffers.shape[i], buffers.shape[i + 1], buffers.outline);
  // Closes the outline. There are at least two points by the check at the top, so back and front
  // exist.
  AppendLinePixels(buffers.shape.back(), buffers.shape.front(), buffers.outline);
  painter.PenPixels(buffers.outline, *CurrentPen(*dc));
  return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  auto dc = Begin(hdc, MetaOp::Rectangle, {left, top, right, bottom});
  if (!dc) return FALSE;
  RECT box = ToDevice(*dc, Normalised(left, top, right, bottom));
  auto pen = CurrentPen(*dc);
  Painter painter(*dc);
  if (NullPen(*pen)) {
    // Without a pen the last column and row are left out: a box of 10 by 10 fills 9 by 9 pixels.
    painter.BrushRect(RECT{box.left, box.top, box.right - 1, box.bottom - 1}, *CurrentBrush(*dc));
    return TRUE;
  }
  // The pen's width lies inside the box.
  int w = std::max<int>(1, pen->log.lopnWidth.x > 1 ? dc->LengthX(pen->log.lopnWidth.x) : 1);
  // With a width of 2, a box from 0 to 10 leaves 2 to 8 for the brush. If the box is too small for
  // both sides, inner is reversed, FromRect makes it empty and the frame below becomes the whole
  // box.
  RECT inner{box.left + w, box.top + w, box.right - w, box.bottom - w};
  painter.BrushRect(inner, *CurrentBrush(*dc));
  RegionShape frame = RegionShape::Combine(RegionShape::FromRect(box), RegionShape::FromRect(inner), RegionShape::Op::Diff);
  std::vector<POINT> pixels;
  for (const RECT& r : frame.Rects())
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) pixels.push_back(POINT{x, y});
  // The pixel list already covers the full width, so PenPixels gets a copy of the pen with width
  // 1; the selected pen stays as it is.
  PenObject thin = *pen;
  thin.log.lopnWidth.x = 1;
  painter.PenPixels(pixels, thin);
  return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  auto dc = Begin(hdc, MetaOp::Ellipse, {left, top, right, bottom});
  if (!dc) return FALSE;
  RECT box = ToDevice(*dc, Normalised(left, top, right, bottom));
  // One in from the far sides, unless they lie at the end of the coordinates.
  const RECT inner{box.left, box.top, box.right > INT_MIN ? box.right - 1 : box.right,
                   box.bottom > INT_MIN ? box.bottom - 1 : box.bottom};
  Painter probe(*dc);
  // The record was made in Begin, so this counts as success.
  if (!probe.Ready()) return TRUE;  // no surface to draw on
  // Only what the surface shows, with room for the pen beyond it: the rows
  // cut off there make outline pixels that lie outside the surface.
  auto pen = CurrentPen(*dc);
  // A pen 5 device pixels wide gives a margin of 7.
  const int margin = 2 + std::max<int>(1, pen->log.lopnWidth.x > 1 ? dc->LengthX(pen->log.lopnWidth.x) : 1);
  const RECT shown = probe.Clip().Box();
  // The limit ties the work to the visible area, so an ellipse far larger than the surface doesn't
  // produce rows for its full height.
  const RECT limit{shown.left - margin, shown.top - margin, shown.right + margin, shown.bottom + margin};
  FillAndOutline(*dc, EllipseRows(box, limit), EllipseRows(inner, limit));
  return TRUE;
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height) {
  auto dc = Begin(hdc, MetaOp::RoundRect, {left, top, right, bottom, width, height});
  if (!dc) return FALSE;
  RECT box = ToDevice(*dc, Normalised(left, top, right, bottom));
  // The first shape is the one outlined by the pen; the second serves the null pen.
  FillAndOutline(*dc, RoundRectRows(box, width, height),
                 RoundRectRows(RECT{box.left, box.top, box.right - 1, box.bottom - 1}, width, height));
  return TRUE;
}

BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
  auto dc = Begin(hdc, MetaOp::Arc, {left, top, right, bottom, xStart, yStart, xEnd, yEnd});
  if (!dc) return FALSE;
  RECT box = Normalised(left, top, right, bottom);
  // The centre lies between pixels for an even size: a box from 0 to 10 covers pixels 0 to 9, so
  // its centre is 4.5. The box is still logical here, and each pixel is converted only when kept.
  double cx = (box.left + box.right - 1) / 2.0, cy = (box.top + box.bottom - 1) / 2.0;
  // Angles counter-clockwise on the screen (y grows downwards).
  auto angleOf = [&](double x, double y) {
    // The minus sign turns the downward y around. atan2 also gives negative angles, which the next
    // line moves into the range from 0 to a full turn.
    double a = std::atan2(-(y - cy), x - cx);
    return a < 0 ? a + 2 * M_PI : a;
  };
  double start = angleOf(xStart, yStart), end = angleOf(xEnd, yEnd);
  double sweep = end - start;
  // An arc from 350 to 10 degrees has a difference of -340 and so a sweep of 20. Equal start and
  // end give the full ellipse.
  if (sweep <= 0) sweep += 2 * M_PI;
  std::vector<POINT> pixels;
  for (const POINT& p : OutlinePixels(EllipseRows(box))) {
    // Angles are measured from the start, so passing zero needs no special case. In an arc from
    // 350 to 10 degrees, a pixel at 5 lies 15 along and is kept, while one at 30 lies 40 along and
    // is dropped.
    double along = angleOf(p.x, p.y) - start;
    if (along < 0) along += 2 * M_PI;
    if (along <= sweep) pixels.push_back(dc->ToDevice(p.x, p.y));
  }
  Painter(*dc).PenPixels(pixels, *CurrentPen(*dc));
  return TRUE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  auto dc = Begin(hdc, MetaOp::SetPixel, {x, y, static_cast<int32_t>(color)});
  if (!dc) return CLR_INVALID;
  POINT p = dc->ToDevice(x, y);
  Painter painter(*dc, false);
  // A pixel that isn't visible reports CLR_INVALID, although the call has been recorded.
  if (!painter.Visible(p.x, p.y)) return CLR_INVALID;
  painter.ColorPixel(p.x, p.y, color);
  // Reads the pixel back, so the caller learns the colour the surface now holds, not simply the
  // one passed in.
  return dc->surface->ColorOf(dc->surface->Get(p.x, p.y));
}

BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color) { return SetPixel(hdc, x, y, color) != CLR_INVALID; }

COLORREF GetPixel(HDC hdc, int x, int y) {
  // Reading draws nothing, so it uses FindDc and leaves no record.
  auto dc = FindDc(hdc);
  if (!dc || !dc->surface) return CLR_INVALID;
  POINT p = dc->ToDevice(x, y);
  if (!Painter(*dc).Visible(p.x, p.y)) return CLR_INVALID;
  return dc->surface->ColorOf(dc->surface->Get(p.x, p.y));
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH handle) {
  if (!rect) return 0;
  // The brush is looked up before recording because the record stores its style, colour and hatch,
  // not the handle. Playback then doesn't depend on the brush object still existing.
  auto brush = BrushFor(handle);
  if (!brush) return 0;
  auto dc = FindDc(hdc);
  if (!dc) return 0;
  if (dc->recorder)
    dc->recorder->Add(MetaOp::FillRect, {rect->left, rect->top, rect->right, rect->bottom, int32_t(brush->log.lbStyle),
                                         int32_t(brush->log.lbColor), int32_t(brush->log.lbHatch)});
  RECT box = ToDevice(*dc, *rect);
  Painter(*dc, false).BrushRect(box, *brush);
  return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH handle) {
  if (!rect) return 0;
  auto brush = BrushFor(handle);
  auto dc = FindDc(hdc);
  if (!dc || !brush) return 0;
  if (dc->recorder)
    dc->recorder->Add(MetaOp::FrameRect, {rect->left, rect->top, rect->right, rect->bottom, int32_t(brush->log.lbStyle),
                                          int32_t(brush->log.lbColor), int32_t(brush->log.lbHatch)});
  RECT box = ToDevice(*dc, *rect);
  // An empty rectangle has no frame, and that counts as success.
  if (box.right <= box.left || box.bottom <= box.top) return 1;
  // The frame is one device pixel thick at any scale. A box one or two pixels wide or high leaves
  // no inside and is painted whole.
  RECT inner{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
  RegionShape frame = RegionShape::Combine(RegionShape::FromRect(box), RegionShape::FromRect(inner), RegionShape::Op::Diff);
  Painter painter(*dc, false);
  // A box of 10 by 10 gives four rectangles: the top row, the two sides 8 high and the bottom row.
  // They don't overlap, so the corners are painted once.
  for (const RECT& r : frame.Rects()) painter.BrushRect(r, *brush);
  return 1;
}

BOOL InvertRect(HDC hdc, const RECT* rect) {
  if (!rect) return FALSE;
  auto dc = Begin(hdc, MetaOp::InvertRect, {rect->left, rect->top, rect->right, rect->bottom});
  if (!dc) return FALSE;
  if (!dc->surface) return TRUE;
  int saved = dc->state.rop2;
  // R2_NOT inverts the destination and ignores the source colour, so any solid brush will do. The
  // mode is changed before the Painter is made and put back after the drawing, since it belongs to
  // the context.
  dc->state.rop2 = R2_NOT;
  BrushObject any;
  any.log.lbStyle = BS_SOLID;
  Painter(*dc).BrushRect(ToDevice(*dc, *rect), any);
  dc->state.rop2 = saved;
  return TRUE;
}

BOOL DrawFocusRect(HDC hdc, const RECT* rect) {
  auto dc = FindDc(hdc);
  if (!dc || !rect) return FALSE;
  if (!dc->surface) return TRUE;
  RECT box = ToDevice(*dc, *rect);
  // Every other pixel of the frame, inverted, so a second call removes it.
  std::vector<POINT> dots;
  for (int x = box.left; x < box.right; ++x) {
    // Offsets are counted from the box's own corner, so the same rectangle gives the same dots
    // again. A width of 5 marks columns 0, 2 and 4.
    if ((x - box.left) % 2 == 0) dots.push_back(POINT{x, box.top}), dots.push_back(POINT{x, box.bottom - 1});
  }
  // The first and last rows were handled above. A corner listed again here would be inverted twice
  // and look untouched.
  for (int y = box.top + 1; y < box.bottom - 1; ++y) {
    if ((y - box.top) % 2 == 0) dots.push_back(POINT{box.left, y}), dots.push_back(POINT{box.right - 1, y});
  }
  int saved = dc->state.rop2;
  dc->state.rop2 = R2_NOT;
  PenObject pen;
  pen.log = LOGPEN{PS_SOLID, POINT{1, 0}, 0};
  Painter(*dc).PenPixels(dots, pen);
  dc->state.rop2 = saved;
  return TRUE;
}

BOOL DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags) {
  auto dc = FindDc(hdc);
  if (!dc || !rect) return FALSE;
  // The rings shrink this copy; the caller's rectangle changes only with BF_ADJUST.
  RECT r = *rect;
  // Draws through the public calls, so the lines reach a metafile too, and the current position
  // ends at the last line. The old pen is selected back before DeleteObject, so the pen isn't
  // deleted while in use.
  auto line = [&](int x0, int y0, int x1, int y1, int color) {
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(color));
    HGDIOBJ old = SelectObject(hdc, pen);
    MoveToEx(hdc, x0, y0, nullptr);
    LineTo(hdc, x1, y1);
    SelectObject(hdc, old);
    DeleteObject(pen);
  };
  // Outer then inner ring: raised rings are light at the top left.
  const UINT rings[2][2] = {{BDR_RAISEDOUTER, BDR_SUNKENOUTER}, {BDR_RAISEDINNER, BDR_SUNKENINNER}};
  for (int ring = 0; ring < 2; ++ring) {
    // If a ring has both its raised and its sunken bit set, raised wins in the colours below.
    bool raised = edge & rings[ring][0], sunken = edge & rings[ring][1];
    if (!raised && !sunken) continue;
    int light = raised ? (ring == 0 ? COLOR_3DLIGHT : COLOR_BTNHIGHLIGHT) : (ring == 0 ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW);
    int dark = raised ? (ring == 0 ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW) : (ring == 0 ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT);
    if (flags & BF_TOP) line(r.left, r.top, r.right, r.top, light);
    if (flags & BF_LEFT) line(r.left, r.top, r.left, r.bottom, light);
    // Bottom and right come after top and left, so the dark colour takes the corners they share.
    // LineTo leaves out the end pixel, which is why the exclusive edges can serve as end points.
    if (flags & BF_BOTTOM) line(r.left, r.bottom - 1, r.right, r.bottom - 1, dark);
    if (flags & BF_RIGHT) line(r.right - 1, r.top, r.right - 1, r.bottom, dark);
    // Only sides that are drawn move inwards. With both rings, BF_LEFT and BF_TOP, a rectangle
    // from 0 to 10 ends as left 2, top 2, right 10, bottom 10.
    if (flags & BF_LEFT) ++r.left;
    if (flags & BF_TOP) ++r.top;
    if (flags & BF_RIGHT) --r.right;
    if (flags & BF_BOTTOM) --r.bottom;
  }
  if (flags & BF_ADJUST) *rect = r;
  return TRUE;
}

BOOL ExtFloodFill(HDC hdc, int x, int y, COLORREF color, UINT type) {
  auto dc = Begin(hdc, MetaOp::FloodFill, {x, y, static_cast<int32_t>(color), static_cast<int32_t>(type)});
  if (!dc || !dc->surface) return FALSE;
  POINT start = dc->ToDevice(x, y);
  Painter painter(*dc);
  if (!painter.Visible(start.x, start.y)) return FALSE;
  PixelSurface& s = *dc->surface;
  // The colour is converted once to the surface's own pixel value, so the search compares raw
  // values.
  uint32_t value = s.ValueOf(color);
  auto fillable = [&](int px, int py) {
    uint32_t v = s.Get(px, py);
    // FLOODFILLSURFACE spreads over pixels of the given colour; any other type spreads until it
    // meets that colour.
    return type == FLOODFILLSURFACE ? v == value : v != value;
  };
  // Fails if the start is itself a border pixel or, for a surface fill, has another colour.
  if (!fillable(start.x, start.y)) return FALSE;
  // Collect the 4-connected area first, then fill it as rows.
  std::vector<uint8_t> seen(static_cast<size_t>(s.Width()) * s.Height(), 0);
  // Painting waits until the search is over, because fillable reads the same pixels that the brush
  // changes.
  std::vector<std::vector<Span>> rows(static_cast<size_t>(s.Height()));
  std::queue<POINT> pending;
  pending.push(start);
  // Pixels are marked when queued, not when taken out, so no pixel enters the queue twice by way
  // of two neighbours.
  seen[static_cast<size_t>(start.y) * s.Width() + start.x] = 1;
  while (!pending.empty()) {
    POINT p = pending.front();
    pending.pop();
    rows[static_cast<size_t>(p.y)].push_back(Span{p.x, p.x + 1});
    const POINT next[4] = {{p.x - 1, p.y}, {p.x + 1, p.y}, {p.x, p.y - 1}, {p.x, p.y + 1}};
    for (const POINT& n : next) {
      // This test has to come before the index into seen, as a neighbour of an edge pixel can have
      // x = -1 or y equal to the height.
      if (!painter.Visible(n.x, n.y)) continue;
      uint8_t& mark = seen[static_cast<size_t>(n.y) * s.Width() + n.x];
      if (mark || !fillable(n.x, n.y)) continue;
      mark = 1;
      pending.push(n);
    }
  }
  // The search finds pixels in no useful order for rows; 3, 5 and 4 on one row merge into [3,6).
  RegionShape area = RegionShape::FromRows(0, rows);
  ShapeRows shape;
  shape.top = 0;
  for (int row = 0; row < s.Height(); ++row) {
    const std::vector<Span>* spans = area.RowSpans(row);
    shape.rows.push_back(spans ? *spans : std::vector<Span>{});
  }
  painter.BrushRows(shape, *CurrentBrush(*dc));
  return TRUE;
}

// The colour names the border: the fill runs over everything else connected to the start and stops
// there.
BOOL FloodFill(HDC hdc, int x, int y, COLORREF border) { return ExtFloodFill(hdc, x, y, border, FLOODFILLBORDER); }
