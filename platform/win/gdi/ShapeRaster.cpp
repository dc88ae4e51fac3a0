/*
 * Turns lines, polygons, ellipses and rounded rectangles into pixels. Lines become point lists;
 * filled shapes become a top row and, from there down, one list of half-open spans per row, so an
 * empty row still keeps its place. Polygons take two steps, first collecting edges and bounds,
 * then cutting each row where the edges cross it; rounded rectangles borrow their corners from the
 * ellipse code. Outlines are worked out from finished rows, whichever shape made them.
 */
#include "platform/win/gdi/ShapeRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace yrel::platform::gdi {

namespace {
// No surface, with whatever pen, reaches a pixel farther than this from the
// origin: a line running beyond it is walked only where it is within reach.
constexpr int64_t kReach = int64_t(1) << 17;
}  // namespace

// Walks the longer axis one pixel at a time while an error term decides when the shorter one
// steps. The last step is major - 1, so the end pixel is left out and equal points add nothing.
// Differences are taken in 64 bits because two int coordinates can lie farther apart than an int
// holds.
void AppendLinePixels(POINT from, POINT to, std::vector<POINT>& pixels) {
  const int64_t dx = std::llabs(int64_t(to.x) - from.x), dy = std::llabs(int64_t(to.y) - from.y);
  const bool xMajor = dx >= dy;
  const int64_t major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
  if (major == 0) return;
  const int64_t major0 = xMajor ? from.x : from.y, minor0 = xMajor ? from.y : from.x;
  const int stepMajor = (xMajor ? to.x > from.x : to.y > from.y) ? 1 : -1;
  const int stepMinor = (xMajor ? to.y > from.y : to.x > from.x) ? 1 : -1;
  // Steps k in [first, last] keep the major coordinate within reach.
  int64_t first = 0, last = major - 1;
  if (stepMajor > 0) {
    first = std::max(first, -kReach - major0);
    last = std::min(last, kReach - major0);
  } else {
    first = std::max(first, major0 - kReach);
    last = std::min(last, major0 + kReach);
  }
  if (first > last) return;
  // The walk's state at step `first`, as stepping from the start gives it: a
  // tie steps the minor coordinate only when the major one grows.
  const __int128 ties = stepMajor > 0 ? 0 : -1;
  // Counts the minor steps made before `first`, so a clipped line keeps the pixels of the whole
  // one. From (0,0) to (4,2), step 1 gives (4 + 4) / 8 = 1, pixel (1,1); walked back from (4,2) it
  // gives (4 + 4 - 1) / 8 = 0, pixel (3,2). Both directions thus agree on the pixels between the
  // ends. The products can pass 2^63, hence 128 bits.
  const int64_t minorSteps = int64_t((__int128(2) * first * minor + major + ties) / (__int128(2) * major));
  int64_t error = int64_t(__int128(2) * minor - major + __int128(2) * first * minor - __int128(2) * major * minorSteps);
  int64_t a = major0 + stepMajor * first, b = minor0 + stepMinor * minorSteps;
  // Written in place: room for every step, cut back to the pixels kept.
  size_t at = pixels.size();
  const size_t needed = at + static_cast<size_t>(last - first + 1);
  if (needed > pixels.capacity()) pixels.reserve(std::max(needed, 2 * pixels.capacity()));
  pixels.resize(needed);
  POINT* out = pixels.data();
  for (int64_t k = first; k <= last; ++k) {
    // The line may enter the reach late or leave it early on this axis, so each step is tested,
    // and the walk goes on regardless to keep the error right.
    if (b >= -kReach && b <= kReach) out[at++] = xMajor ? POINT{int(a), int(b)} : POINT{int(b), int(a)};
    if (error > 0 || (error == 0 && stepMajor > 0)) b += stepMinor, error -= 2 * major;
    error += 2 * minor;
    a += stepMajor;
  }
  pixels.resize(at);
}

std::vector<POINT> LinePixels(POINT from, POINT to) {
  std::vector<POINT> pixels;
  AppendLinePixels(from, to, pixels);
  return pixels;
}

namespace {


// Edges of one closed polygon, widening [top, bottom); `first` until a point is seen.
void AddPolygonEdges(const POINT* polygon, size_t count, std::vector<PolygonScratch::Edge>& edges, int& top, int& bottom, bool& first) {
  for (size_t i = 0; i < count; ++i) {
    POINT a = polygon[i], b = polygon[(i + 1) % count];
    if (first) top = bottom = a.y, first = false;
    top = std::min<int>(top, std::min(a.y, b.y));
    bottom = std::max<int>(bottom, std::max(a.y, b.y));
    // A level edge has widened the bounds but is not stored: with y0 equal to y1 it would cross no
    // row.
    if (a.y == b.y) continue;
    if (a.y < b.y) edges.push_back(PolygonScratch::Edge{double(a.x), double(a.y), double(b.x), double(b.y), 1});
    else edges.push_back(PolygonScratch::Edge{double(b.x), double(b.y), double(a.x), double(a.y), -1});
  }
}

// The spans of rows [shape.top, shape.top + rows) inside the edges; the rows start empty.
void FillPolygonRows(const std::vector<PolygonScratch::Edge>& edges, bool winding, std::vector<PolygonScratch::Crossing>& crossings, ShapeRows& shape) {
  const int top = shape.top, bottom = top + static_cast<int>(shape.rows.size());
  for (int y = top; y < bottom; ++y) {
    crossings.clear();
    for (const PolygonScratch::Edge& e : edges) {
      // Taking y0 in and y1 out counts a corner once where the outline passes through, and twice
      // or not at all at a peak, so a closed polygon gives an even number of crossings per row.
      if (y < e.y0 || y >= e.y1) continue;
      double x = e.x0 + (e.x1 - e.x0) * (y - e.y0) / (e.y1 - e.y0);
      crossings.push_back(PolygonScratch::Crossing{x, e.direction});
    }
    std::sort(crossings.begin(), crossings.end(), [](const PolygonScratch::Crossing& p, const PolygonScratch::Crossing& q) { return p.x < q.x; });
    std::vector<Span>& row = shape.rows[static_cast<size_t>(y - top)];
    int count = 0;
    for (size_t i = 0; i + 1 < crossings.size(); ++i) {
      // Two nested squares drawn the same way count 1, 2, 1 across a row by winding, which fills
      // the inner one and gives three touching spans; by the even-odd rule the 2 leaves a hole.
      count += winding ? crossings[i].direction : 1;
      bool inside = winding ? count != 0 : (count & 1);
      if (!inside) continue;
      // Rounding up counts a centre on the left edge in and one on the right edge out: crossings
      // 3.0 and 7.5 give [3, 8). The tolerance keeps a 3.0000000001 left by the division from
      // losing pixel 3.
      int left = static_cast<int>(std::ceil(crossings[i].x - 1e-9));
      int right = static_cast<int>(std::ceil(crossings[i + 1].x - 1e-9));
      if (right > left) row.push_back(Span{left, right});
    }
  }
}

}  // namespace

ShapeRows PolygonRows(const std::vector<std::vector<POINT>>& polygons, bool winding) {
  std::vector<PolygonScratch::Edge> edges;
  int top = 0, bottom = 0;
  bool first = true;
  for (const auto& polygon : polygons) AddPolygonEdges(polygon.data(), polygon.size(), edges, top, bottom, first);
  ShapeRows shape;
  shape.top = top;
  if (first) return shape;
  shape.rows.resize(static_cast<size_t>(bottom - top));
  std::vector<PolygonScratch::Crossing> crossings;
  FillPolygonRows(edges, winding, crossings, shape);
  return shape;
}

void PolygonRowsInto(const POINT* points, size_t count, bool winding, PolygonScratch& scratch, ShapeRows& shape) {
  scratch.edges.clear();
  int top = 0, bottom = 0;
  bool first = true;
  AddPolygonEdges(points, count, scratch.edges, top, bottom, first);
  const size_t rows = first ? 0 : static_cast<size_t>(bottom - top);
  // Rows move between the shape and the spare buffers so none is freed.
  while (shape.rows.size() > rows) {
    // Going from 10 rows to 4 parks six here, and a later polygon of 7 rows takes three back.
    scratch.spare.push_back(std::move(shape.rows.back()));
    shape.rows.pop_back();
  }
  for (auto& row : shape.rows) row.clear();
  while (shape.rows.size() < rows) {
    if (scratch.spare.empty()) {
      shape.rows.emplace_back();
    } else {
      shape.rows.push_back(std::move(scratch.spare.back()));
      scratch.spare.pop_back();
      shape.rows.back().clear();
    }
  }
  shape.top = top;
  FillPolygonRows(scratch.edges, winding, scratch.crossings, shape);
}

namespace {

// Half of the covered width of an ellipse row, measured from pixel centres.
std::vector<Span> EllipseSpan(double cx, double cy, double a, double b, int y) {
  double dy = (y - cy) / b;
  double rest = 1.0 - dy * dy;
  if (rest < 0) return {};
  double w = a * std::sqrt(rest);
  // For a 4 x 4 box at 0, cx is 1.5 and a is 2: row 0 has w = 1.32 and gives [1, 3), row 1 has w =
  // 1.94 and gives [0, 4).
  int left = static_cast<int>(std::ceil(cx - w - 1e-9));
  int right = static_cast<int>(std::floor(cx + w + 1e-9)) + 1;
  if (right <= left) return {};
  return {Span{left, right}};
}

}  // namespace

ShapeRows EllipseRows(const RECT& box) {
  ShapeRows shape;
  shape.top = box.top;
  int width = box.right - box.left, height = box.bottom - box.top;
  if (width <= 0 || height <= 0) return shape;
  // Pixel centres are whole numbers, so the middle of 4 pixels is 1.5, while the half axes still
  // span the full box.
  double cx = box.left + (width - 1) / 2.0, cy = box.top + (height - 1) / 2.0;
  double a = width / 2.0, b = height / 2.0;
  for (int y = box.top; y < box.bottom; ++y) shape.rows.push_back(EllipseSpan(cx, cy, a, b, y));
  return shape;
}

ShapeRows EllipseRows(const RECT& box, const RECT& limit) {
  ShapeRows shape;
  const double width = double(box.right) - box.left, height = double(box.bottom) - box.top;
  const int top = std::max(box.top, limit.top), bottom = std::min(box.bottom, limit.bottom);
  shape.top = top;
  if (width <= 0 || height <= 0 || bottom <= top) return shape;
  const double cx = box.left + (width - 1) / 2.0, cy = box.top + (height - 1) / 2.0;
  for (int y = top; y < bottom; ++y) {
    std::vector<Span> spans = EllipseSpan(cx, cy, width / 2.0, height / 2.0, y);
    for (Span& span : spans) span.left = std::max(span.left, limit.left), span.right = std::min(span.right, limit.right);
    // A span wholly outside the limit is now inverted. It becomes an empty row, which is still
    // pushed so that later rows keep their index.
    if (!spans.empty() && spans.front().right <= spans.front().left) spans.clear();
    shape.rows.push_back(std::move(spans));
  }
  return shape;
}

ShapeRows RoundRectRows(const RECT& box, int width, int height) {
  ShapeRows shape;
  shape.top = box.top;
  int w = std::min<int>(std::abs(width), box.right - box.left), h = std::min<int>(std::abs(height), box.bottom - box.top);
  if (box.right <= box.left || box.bottom <= box.top) return shape;
  ShapeRows corner = EllipseRows(RECT{0, 0, w, h});
  for (int y = box.top; y < box.bottom; ++y) {
    int fromTop = y - box.top, fromBottom = box.bottom - 1 - y;
    int inset = 0;
    int cornerRow = -1;
    // With h = 6 in a box 10 high, rows 0 to 2 take the ellipse's rows 0 to 2, rows 7 to 9 its
    // rows 3 to 5, and those between run the full width.
    if (fromTop < h / 2) cornerRow = fromTop;
    else if (fromBottom < h / 2) cornerRow = h - 1 - fromBottom;
    if (cornerRow >= 0 && h > 0) {
      const std::vector<Span>& spans = corner.rows[static_cast<size_t>(cornerRow)];
      // The ellipse starts at x = 0, so the left end of its span is the inset itself.
      inset = spans.empty() ? w / 2 : spans.front().left;
    }
    int left = box.left + inset, right = box.right - inset;
    shape.rows.push_back(right > left ? std::vector<Span>{Span{left, right}} : std::vector<Span>{});
  }
  return shape;
}

namespace {

// A row's spans as sorted disjoint runs, touching ones joined.
void CoverOf(const std::vector<Span>& spans, std::vector<Span>& cover) {
  cover.clear();
  for (const Span& s : spans)
    if (s.right > s.left) cover.push_back(s);
  std::sort(cover.begin(), cover.end(), [](const Span& p, const Span& q) { return p.left < q.left; });
  size_t kept = 0;
  for (size_t i = 0; i < cover.size(); ++i) {
    if (kept && cover[i].left <= cover[kept - 1].right) cover[kept - 1].right = std::max(cover[kept - 1].right, cover[i].right);
    else cover[kept++] = cover[i];
  }
  cover.resize(kept);
}

// The first run of `cover` ending after x.
std::vector<Span>::const_iterator RunAfter(const std::vector<Span>& cover, int x) {
  return std::partition_point(cover.begin(), cover.end(), [x](const Span& c) { return c.right <= x; });
}

// Appends the parts of [left, right) that `cover` leaves out.
void AppendGaps(int left, int right, const std::vector<Span>& cover, std::vector<Span>& gaps) {
  int at = left;
  // [0, 10) against [2, 4) and [6, 12) gives [0, 2) and [4, 6). An empty cover gives the whole
  // span, which puts a shape's first and last rows wholly on the outline.
  for (auto c = RunAfter(cover, left); c != cover.end() && c->left < right && at < right; ++c) {
    if (c->left > at) gaps.push_back(Span{at, c->left});
    at = std::max(at, c->right);
  }
  if (at < right) gaps.push_back(Span{at, right});
}

}  // namespace

// A pixel of a span is on the outline where its row's cover ends beside it
// or the row above or below leaves it out: found by runs, not pixel by pixel.
std::vector<POINT> OutlinePixels(const ShapeRows& shape) {
  const size_t n = shape.rows.size();
  std::vector<std::vector<Span>> cover(n);
  for (size_t i = 0; i < n; ++i) CoverOf(shape.rows[i], cover[i]);
  const std::vector<Span> none;
  std::vector<POINT> pixels;
  std::vector<Span> marks;
  for (size_t i = 0; i < n; ++i) {
    const int y = shape.top + static_cast<int>(i);
    const std::vector<Span>& above = i > 0 ? cover[i - 1] : none;
    const std::vector<Span>& below = i + 1 < n ? cover[i + 1] : none;
    for (const Span& s : shape.rows[i]) {
      if (s.right <= s.left) continue;
      marks.clear();
      // The span is not empty, so a run of its own row's cover contains it and the iterator can be
      // read.
      const auto c = RunAfter(cover[i], s.left);
      // An end is marked only where the joined run ends too, so touching spans show no seam.
      if (c->left == s.left) marks.push_back(Span{s.left, s.left + 1});
      if (c->right == s.right) marks.push_back(Span{s.right - 1, s.right});
      AppendGaps(s.left, s.right, above, marks);
      AppendGaps(s.left, s.right, below, marks);
      std::sort(marks.begin(), marks.end(), [](const Span& p, const Span& q) { return p.left < q.left; });
      // Marks may overlap, as at a corner; `next` keeps a pixel of this span from being added
      // twice.
      int next = s.left;
      for (const Span& m : marks)
        for (int x = std::max(next, m.left); x < m.right; ++x) pixels.push_back(POINT{x, y}), next = x + 1;
    }
  }
  return pixels;
}

}  // namespace yrel::platform::gdi
