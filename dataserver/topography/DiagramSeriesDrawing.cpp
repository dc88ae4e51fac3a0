// CDiagramBase's series: the joining line (clipped polylines, column by
// column for sources with column queries, or a smooth Bezier spline), the
// point symbols and bars, the legend sample and the smoothed maximum.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/drawing/GdiScopes.h"
#include "dataserver/foundation/CurveNumerics.h"
#include "dataserver/topography/DiagramBase.h"
#include "dataserver/topography/DiagramMessages.h"

using gdi_scope::Owned;
using gdi_scope::Selection;

namespace {

// A run holds at most 1000 points when AddClippedSegment is entered, and one call adds no more
// than two before it draws. The buffer's three extra places cover that; raise the limit and the
// buffer together.
constexpr int kRunLimit = 1000;
constexpr int kRunBuffer = kRunLimit + 3;
constexpr int kBezierSteps = 100;

bool Finite(const double* v, int n) {
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(v[i])) return false;
  return true;
}

// True when both ends lie beyond the same edge. A segment that passes a corner diagonally is not
// caught here.
bool Outside(const RECT& p, const double* s) {
  return (s[0] > p.right && s[2] > p.right) || (s[0] < p.left && s[2] < p.left) ||
         (s[1] > p.bottom && s[3] > p.bottom) || (s[1] < p.top && s[3] < p.top);
}

// All four borders count as inside, unlike PtInRect, which leaves out the right and bottom ones. A
// NaN coordinate fails the comparisons and so is outside.
bool Inside(const RECT& plot, double x, double y) {
  return plot.left <= x && x <= plot.right && plot.top <= y && y <= plot.bottom;
}

// The whole-number part, kept inside the range of the device coordinates.
int Pixel(double v) { return static_cast<int>(std::clamp(v, -1e9, 1e9)); }

double Bezier(double t, double p0, double p1, double p2, double p3) { return EvalBezierCoordinate(t, p0, p1, p2, p3); }

// The Bezier chain (CalcBezierSpline) through at least two points, the
// parameter intervals |dx| but at least 1e-12; null when memory runs short.
double* SplineThrough(const std::vector<CDoublePoint>& points) {
  // One interval fewer than points. The returned chain holds x, y pairs, with interval k using
  // points 3k to 3k + 3; the caller releases it with std::free.
  std::vector<double> intervals;
  try {
    intervals.resize(points.size() - 1);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  for (size_t k = 0; k + 1 < points.size(); ++k)
    intervals[k] = std::max(1e-12, std::fabs(points[k + 1].x - points[k].x));
  return CalcBezierSpline(static_cast<int>(points.size()), points.data(), intervals.data());
}

}  // namespace

// What one series needs for one drawing: a device coordinate is scale * value + offset, and first
// to last are inclusive indices valid in both the x and the y window.
struct CDiagramBase::SeriesPass {
  HDC dc;
  int xIndex, yIndex;
  double xScale, xOffset, yScale, yOffset;
  int first, last;
  RECT plot;
  BOOL silent;
};

// Returns 0 when the end point was not moved (the start may have been), 1 when the end was moved
// onto an edge, and 2 when there is nothing to draw. out is written for 0 and 1 only, so callers
// must test the result before using it. AddClippedSegment relies on 1 to know that the line leaves
// the plot and its run must end.
int CDiagramBase::ClipSegment(const RECT& p, const double in[4], double out[4]) {
  double s[4] = {in[0], in[1], in[2], in[3]};
  if (!Finite(s, 4) || Outside(p, s)) return 2;
  int result = 0;
  // Each edge in turn: the end point outside moves onto it along the
  // segment, the other coordinate by the whole-pixel difference times the
  // fraction of the way.
  auto clip = [&](int axis, double edge, bool below) {
    const int other = 1 - axis;
    auto out_ = [&](double v) { return below ? v < edge : v > edge; };
    if (out_(s[axis])) {
      s[other] += std::trunc(s[2 + other] - s[other]) * (edge - s[axis]) / (s[2 + axis] - s[axis]);
      // An end point example with x limits 0 and 100: (50,50) to (150,70) moves the end to x 100,
      // and its y changes by trunc(50 - 70) * (-50 / -100) = -10, giving (100,60) and result 1.
      s[axis] = edge;
    } else if (out_(s[2 + axis])) {
      s[2 + other] += std::trunc(s[other] - s[2 + other]) * (edge - s[2 + axis]) / (s[axis] - s[2 + axis]);
      s[2 + axis] = edge;
      result = 1;
    }
  };
  clip(0, p.left, true);
  clip(0, p.right, false);
  clip(1, p.top, true);
  clip(1, p.bottom, false);
  // If both ends have the same coordinate on the clipped axis, the division above is by zero and
  // gives a non-finite value, which this test turns into 2.
  if (!Finite(s, 4) || Outside(p, s)) return 2;
  for (int i = 0; i < 4; ++i) out[i] = s[i];
  return result;
}

// Collects connected segments into one Polyline. Only the start of an unclipped segment is stored,
// because its end is the start of the next one; A-B followed by B-C with flush draws A, B, C in
// one call. Segments must therefore come in order, each starting where the last ended, and the
// final call must set flush or the rest of the run stays in the buffer.
int CDiagramBase::AddClippedSegment(HDC dc, const RECT& plot, const double segment[4], int* count, POINT* buffer,
                                    BOOL flush) {
  double s[4];
  const int clipped = ClipSegment(plot, segment, s);
  auto append = [&](double x, double y) { buffer[(*count)++] = POINT{Pixel(x), Pixel(y)}; };
  auto draw = [&] {
    if (*count > 1) Polyline(dc, buffer, *count);
    *count = 0;
  };
  if (clipped == 2) {
    // Nothing of the segment: what was built so far ends here.
    draw();
  } else if (clipped == 0) {
    append(s[0], s[1]);
    // A full run is closed with the segment's end, and the next run begins at that same point, so
    // the line has no gap.
    if (flush || *count > kRunLimit) {
      append(s[2], s[3]);
      draw();
    }
  } else {
    // The end lies on an edge, so the next segment cannot continue from it: both points are stored
    // and the run is drawn.
    append(s[0], s[1]);
    append(s[2], s[3]);
    draw();
  }
  return 1;
}

BOOL CDiagramBase::DrawAllSeries(HDC dc, const RECT& plot, BOOL silent) {
  // Without a visible x series or without both axes there is no mapping to draw with.
  if (FirstVisibleX() < 0 || !m_xAxis || !m_yAxis) return FALSE;
  const Mapping xMap = XMapping(plot), yMap = YMapping(plot);
  for (int j = 0; j < GetYSeriesCount(); ++j) {
    const CDiagramSeries& y = *m_ySeries[static_cast<size_t>(j)];
    if (!y.IsVisible()) continue;
    const int xi = PairedX(j);
    const CDiagramSeries& x = *m_xSeries[static_cast<size_t>(xi)];
    double first = y.m_first, last = y.m_last;
    // A computed x series on a linear axis: only the indices of the visible columns.
    if (!m_xAxis->m_logarithmic && x.IsComputed() && std::fabs(xMap.scale) > 1e-40) {
      // Inverts the mapping to find the index at a column. With start 0, step 2, scale 10 and
      // offset 50, columns 50 and 250 give indices 0 and 10; the added 1 makes 11, so the segment
      // crossing the right edge is included. A falling x series swaps the two columns, and a step
      // near zero keeps the whole window.
      const double s = x.GetStep();
      auto indexAt = [&](double column) { return std::trunc(((column - xMap.offset) / xMap.scale - x.GetStart()) / s); };
      if (s > 1e-40) first = indexAt(plot.left), last = indexAt(plot.right) + 1;
      else if (s < -1e-40) first = indexAt(plot.right), last = indexAt(plot.left) + 1;
    }
    // The limits are compared as doubles and cast to int only after being cut to both windows, so
    // a huge computed index cannot overflow.
    first = std::max({first, static_cast<double>(y.m_first), static_cast<double>(x.m_first)});
    last = std::min({last, static_cast<double>(y.m_last), static_cast<double>(x.m_last)});
    // Written as a negation so that a NaN index also skips the series.
    if (!(first <= last)) continue;
    const SeriesPass pass{dc, xi, j, xMap.scale, xMap.offset, yMap.scale, yMap.offset,
                          static_cast<int>(first), static_cast<int>(last), plot, silent};
    // The line comes first, so that symbols and bars lie on top of it. The first failure ends the
    // drawing of all the remaining series.
    if (y.IsLineShown()) {
      const BOOL drawn = y.m_smooth ? DrawSeriesSpline(pass) : DrawSeriesLine(pass);
      if (!drawn) return FALSE;
    }
    const BOOL marked = y.GetSymbol() == CDiagramSeries::kBar ? DrawBars(pass) : DrawSymbols(pass);
    if (!marked) return FALSE;
  }
  return TRUE;
}

BOOL CDiagramBase::DrawSeriesLine(const SeriesPass& p) {
  const CDiagramSeries& series = *m_ySeries[static_cast<size_t>(p.yIndex)];
  Owned<HPEN> pen(CreatePen(series.GetPenStyle(), series.GetScaledPenWidth(), series.GetColor()));
  if (!pen.get()) {
    Report(kMsgNoDrawingResources, p.silent);
    return FALSE;
  }
  Selection selected(p.dc, pen.get());
  // The column path divides by xScale to turn columns back into values, hence the test against a
  // scale near zero.
  if (HasColumnQueries(p.yIndex) && std::fabs(p.xScale) > 1e-20) return DrawSeriesColumns(p);
  std::unique_ptr<POINT[]> buffer(new (std::nothrow) POINT[static_cast<size_t>(
      std::min(p.last - p.first + 2, kRunBuffer))]);
  if (!buffer) {
    Report(kMsgLowOnMemory, p.silent);
    return FALSE;
  }
  int count = 0;
  // Segments inside a band are drawn alone in grey (sourced series have none).
  const bool banded = HasBands() && !series.GetDataSource();
  // The x values at both ends of each band, gathered from all x series and not only from the one
  // paired with this curve.
  std::vector<std::pair<double, double>> bands;
  Owned<HPEN> greyCut(banded ? CreatePen(PS_SOLID, 1, RGB(160, 160, 160)) : nullptr);
  Owned<HPEN> grey(banded ? CreatePen(PS_SOLID, 1, RGB(180, 180, 180)) : nullptr);
  if (banded) {
    if (!greyCut.get() || !grey.get()) {
      Report(kMsgNoDrawingResources, p.silent);
      return FALSE;
    }
    for (int i = 0; i < GetXSeriesCount(); ++i) {
      const CDiagramSeries& x = *m_xSeries[static_cast<size_t>(i)];
      for (int b = 0; b < x.GetBandCount(); ++b)
        bands.emplace_back(GetXValue(i, x.GetBand(b)->m_first), GetXValue(i, x.GetBand(b)->m_last));
    }
  }
  std::vector<POINT> greyRun;
  auto flushGrey = [&] {
    if (greyRun.size() > 1) {
      Selection greySelected(p.dc, grey.get());
      Polyline(p.dc, greyRun.data(), static_cast<int>(greyRun.size()));
    }
    greyRun.clear();
  };
  // Bands by their start, with the furthest end of each prefix: a segment
  // lies in a band when a band starting at or before it reaches past it.
  std::sort(bands.begin(), bands.end());
  // Bands (0,10), (2,4) and (12,15) give reach 10, 10, 15. For a segment from 3 to 8 the search
  // stops after the second band, whose reach of 10 covers 8, although that band itself ends at 4.
  // The sort above is what makes this binary search valid.
  std::vector<double> reach(bands.size());
  for (size_t b = 0; b < bands.size(); ++b) reach[b] = std::max(bands[b].second, b ? reach[b - 1] : bands[b].second);
  auto insideBand = [&](double x0, double x1) {
    const auto after = std::upper_bound(bands.begin(), bands.end(), x0,
                                        [](double x, const std::pair<double, double>& band) { return x < band.first; });
    return after != bands.begin() && reach[static_cast<size_t>(after - bands.begin()) - 1] >= x1;
  };
  double previous[2] = {p.xScale * GetXValue(p.xIndex, p.first) + p.xOffset,
                        p.yScale * GetYValue(p.yIndex, p.first) + p.yOffset};
  for (int i = p.first + 1; i <= p.last; ++i) {
    const double next[2] = {p.xScale * GetXValue(p.xIndex, i) + p.xOffset,
                            p.yScale * GetYValue(p.yIndex, i) + p.yOffset};
    const double segment[4] = {previous[0], previous[1], next[0], next[1]};
    if (banded && insideBand(GetXValue(p.xIndex, i - 1), GetXValue(p.xIndex, i))) {
      // The coloured run holds only the starts of its segments, so the point where it meets the
      // band is added before it is drawn. Resetting count lets the run begin afresh behind the
      // band.
      if (count > 0) {
        buffer[count++] = POINT{Pixel(previous[0]), Pixel(previous[1])};
        Polyline(p.dc, buffer.get(), count);
        count = 0;
      }
      double clipped[4];
      const int cut = ClipSegment(p.plot, segment, clipped);
      const POINT from{Pixel(clipped[0]), Pixel(clipped[1])}, to{Pixel(clipped[2]), Pixel(clipped[3])};
      // Compared in whole pixels, as drawn: the grey run goes on only where the new segment starts
      // on its last point.
      if (cut == 0 && !greyRun.empty() && greyRun.back().x == from.x && greyRun.back().y == from.y) {
        greyRun.push_back(to);  // joins the grey run drawn in one stroke
      } else {
        flushGrey();
        if (cut == 0) greyRun = {from, to};
        // A segment whose end was clipped is drawn alone with the other grey pen and starts no
        // run, as the line leaves the plot there.
        if (cut == 1) {
          Selection greySelected(p.dc, greyCut.get());
          const POINT line[2] = {from, to};
          Polyline(p.dc, line, 2);
        }
      }
    } else {
      // Grey is drawn before the coloured run resumes, which keeps the strokes in the order of the
      // curve. On the last index the flush argument empties the buffer; if a band takes the last
      // segment, the coloured run was already drawn on entering it.
      flushGrey();
      AddClippedSegment(p.dc, p.plot, segment, &count, buffer.get(), i == p.last);
    }
    previous[0] = next[0], previous[1] = next[1];
  }
  flushGrey();
  return TRUE;
}

// Counts the bands of hidden x series too, as the gathering in DrawSeriesLine does.
bool CDiagramBase::HasBands() const {
  for (const auto& s : m_xSeries)
    if (s->GetBandCount() > 0) return true;
  return false;
}


// Draws a curve from at most four values per pixel column (first, two extremes, last), so the
// number of strokes depends on the plot's width and not on the number of points. Each column
// becomes a vertical stroke joined to the one before it. The pen is already selected by
// DrawSeriesLine.
BOOL CDiagramBase::DrawSeriesColumns(const SeriesPass& p) {
  const int width = p.plot.right - p.plot.left;
  std::unique_ptr<POINT[]> buffer(new (std::nothrow) POINT[static_cast<size_t>(std::max(width * 4 + 8, kRunBuffer))]);
  if (!buffer) {
    Report(kMsgLowOnMemory, p.silent);
    return FALSE;
  }
  const BOOL xLog = m_xAxis->m_logarithmic, yLog = m_yAxis->m_logarithmic;
  // The floor of 1e-100 keeps the logarithm finite: zero and negative values become -100 instead
  // of minus infinity or NaN.
  auto adapt = [](double v, BOOL log) { return log ? std::log10(v < 1e-100 ? 1e-100 : v) : v; };
  auto xAt = [&](int column) {
    const double u = (column - p.xOffset) / p.xScale;
    return xLog ? std::pow(10.0, u) : u;
  };
  auto row = [&](double v) { return p.yScale * adapt(v, yLog) + p.yOffset; };
  int count = 0;
  // Tells whether at holds a point to join from. join does not move at itself, so each caller has
  // to update it afterwards.
  bool current = false;
  double at[2] = {0, 0};
  auto join = [&](double x, double y, BOOL flush) {
    const double segment[4] = {at[0], at[1], x, y};
    AddClippedSegment(p.dc, p.plot, segment, &count, buffer.get(), flush);
  };
  double px = 0, py = 0;
  // The point before the left edge lets the line enter the plot from outside instead of starting
  // at the first column with data.
  if (GetPointBefore(p.yIndex, xAt(p.plot.left), &px, &py)) {
    at[0] = p.xScale * adapt(px, xLog) + p.xOffset, at[1] = row(py);
    current = true;
  }
  const double low = GetXMinimum(p.xIndex), high = GetXMaximum(p.xIndex);
  int c = p.plot.left;
  while (c <= p.plot.right && xAt(c) < low) ++c;
  for (; c <= p.plot.right && xAt(c) < high; ++c) {
    double first = 0, extreme1 = 0, extreme2 = 0, last = 0;
    // For a column without points at stays where it was, so the next column that has some is
    // joined across the gap.
    if (!QueryColumn(p.yIndex, xAt(c), xAt(c + 1), &first, &extreme1, &extreme2, &last)) continue;
    if (current) join(c, row(first), FALSE);
    at[0] = c, at[1] = row(first);
    for (const double v : {extreme1, extreme2, last}) {
      join(c, row(v), FALSE);
      at[1] = row(v);
    }
    current = true;
  }
  // Needed even when no point follows the right edge: end then equals at, and the zero-length
  // segment with flush stores the last point and draws what is still in the buffer.
  if (current) {
    double end[2] = {at[0], at[1]};
    if (GetPointAfter(p.yIndex, xAt(p.plot.right), &px, &py))
      end[0] = p.xScale * adapt(px, xLog) + p.xOffset, end[1] = row(py);
    join(end[0], end[1], TRUE);
  }
  return TRUE;
}

BOOL CDiagramBase::DrawSeriesSpline(const SeriesPass& p) {
  const int n = p.last - p.first + 1;
  // The spline is used from three points on; fewer go to the straight line, which makes its own
  // pen and checks.
  if (n < 3) return DrawSeriesLine(p);
  const CDiagramSeries& series = *m_ySeries[static_cast<size_t>(p.yIndex)];
  std::vector<CDoublePoint> points;
  try {
    points.resize(static_cast<size_t>(n));
  } catch (const std::bad_alloc&) {
    Report(kMsgLowOnMemory, p.silent);
    return FALSE;
  }
  for (int k = 0; k < n; ++k)
    points[static_cast<size_t>(k)] = {p.xScale * GetXValue(p.xIndex, p.first + k) + p.xOffset,
                                      p.yScale * GetYValue(p.yIndex, p.first + k) + p.yOffset};
  // The spline runs through device coordinates, so its intervals are measured in pixels.
  double* chain = SplineThrough(points);
  if (!chain) {
    Report(kMsgLowOnMemory, p.silent);
    return FALSE;
  }
  // The chain is released with std::free on each way out below, including the failed pen.
  std::unique_ptr<double, decltype(&std::free)> owned(chain, &std::free);
  Owned<HPEN> pen(CreatePen(series.GetPenStyle(), series.GetScaledPenWidth(), series.GetColor()));
  if (!pen.get()) {
    Report(kMsgNoDrawingResources, p.silent);
    return FALSE;
  }
  Selection selected(p.dc, pen.get());
  const bool metafile = IsMetafile(p.dc);
  for (int k = 0; k + 1 < n; ++k) {
    POINT q[4];
    for (int m = 0; m < 4; ++m) q[m] = POINT{Pixel(chain[2 * (3 * k + m)]), Pixel(chain[2 * (3 * k + m) + 1])};
    // A Bezier curve stays within the hull of its four control points, so when all of them are in
    // the plot no clipping is needed and GDI can draw it whole. Metafiles are always given the
    // line steps instead.
    bool inside = !metafile;
    for (int m = 0; m < 4 && inside; ++m) inside = PtInRect(&p.plot, q[m]) != FALSE;
    if (inside) {
      PolyBezier(p.dc, q, 4);
      continue;
    }
    // Partly outside: a hundred clipped steps of the curve.
    double from[2] = {static_cast<double>(q[0].x), static_cast<double>(q[0].y)};
    for (int step = 1; step <= kBezierSteps; ++step) {
      const double t = 0.01 * step;
      const double to[2] = {Bezier(t, q[0].x, q[1].x, q[2].x, q[3].x), Bezier(t, q[0].y, q[1].y, q[2].y, q[3].y)};
      const double segment[4] = {from[0], from[1], to[0], to[1]};
      double clipped[4];
      if (ClipSegment(p.plot, segment, clipped) != 2)
        DrawLineSegment(p.dc, Pixel(clipped[0]), Pixel(clipped[1]), Pixel(clipped[2]), Pixel(clipped[3]));
      // The start moves on even after a step that was not visible, so the curve is picked up at
      // the right place when it comes back into the plot.
      from[0] = to[0], from[1] = to[1];
    }
  }
  return TRUE;
}

// Half the pen width plus 2, with a pen below 2 counting as 1: width 5 gives 2 + 2 = 4, and a
// diagram line scale of 1.5 makes it 6. The pen width has already gone through the series' own
// line scale.
int CDiagramBase::SymbolHalfSize(const CDiagramSeries& series) const {
  const int width = series.GetScaledPenWidth();
  int h = (width < 2 ? 1 : width / 2) + 2;
  if (m_lineScale > 0) h = static_cast<int>(h * m_lineScale);
  return h;
}

BOOL CDiagramBase::DrawSymbols(const SeriesPass& p) {
  const CDiagramSeries& series = *m_ySeries[static_cast<size_t>(p.yIndex)];
  const int symbol = series.GetSymbol();
  // A symbol value outside the known range is not an error: the series simply has no marks. Bars
  // do not come here, as DrawAllSeries sends them to DrawBars.
  if (symbol < CDiagramSeries::kPixel || symbol >= CDiagramSeries::kNoSymbol) return TRUE;
  const bool filled = symbol == CDiagramSeries::kSquare || symbol == CDiagramSeries::kTriangleUp ||
                      symbol == CDiagramSeries::kTriangleDown;
  Owned<HPEN> pen(symbol != CDiagramSeries::kPixel
              ? CreatePen(series.GetPenStyle(), series.GetScaledPenWidth(), series.GetColor())
              : nullptr);
  Owned<HBRUSH> brush(filled ? CreateSolidBrush(series.GetFillColor()) : nullptr);
  if ((symbol != CDiagramSeries::kPixel && !pen.get()) || (filled && !brush.get())) {
    Report(kMsgNoDrawingResources, p.silent);
    return FALSE;
  }
  Selection penSelected(p.dc, pen.get()), brushSelected(p.dc, brush.get());
  const int h = SymbolHalfSize(series);
  const int width = series.GetScaledPenWidth();
  // A diagonal reaching star pixels both ways is star * sqrt(2) long, so the straight arms use
  // that length to match it. Width 1 gives star 3 and arms of 4.
  int star = (width > 1 ? width : 1) + 2;
  if (m_lineScale > 0) star = static_cast<int>(star * m_lineScale);
  const int starArm = static_cast<int>(star * std::sqrt(2.0));
  for (int i = p.first; i <= p.last; ++i) {
    const double fx = p.xScale * GetXValue(p.xIndex, i) + p.xOffset;
    const double fy = p.yScale * GetYValue(p.yIndex, i) + p.yOffset;
    // The centre decides: a symbol near the edge is drawn whole and may reach beyond the plot. The
    // test also keeps NaN and distant values away from the casts to int.
    if (!Inside(p.plot, fx, fy)) continue;
    const int x = static_cast<int>(fx), y = static_cast<int>(fy);
    switch (symbol) {
      case CDiagramSeries::kPixel: SetPixel(p.dc, x, y, series.GetColor()); break;
      case CDiagramSeries::kCross:
        DrawLineSegment(p.dc, x - h, y - h, x + h + 1, y + h + 1);
        DrawLineSegment(p.dc, x + h, y - h, x - h - 1, y + h + 1);
        break;
      case CDiagramSeries::kPlus:
        DrawLineSegment(p.dc, x - h, y, x + h + 1, y);
        DrawLineSegment(p.dc, x, y - h, x, y + h + 1);
        break;
      case CDiagramSeries::kSquare: Rectangle(p.dc, x - h, y - h, x + h, y + h); break;
      case CDiagramSeries::kStar:
        DrawLineSegment(p.dc, x - starArm, y, x + starArm + 1, y);
        DrawLineSegment(p.dc, x, y - starArm, x, y + starArm + 1);
        DrawLineSegment(p.dc, x - star, y - star, x + star + 1, y + star + 1);
        DrawLineSegment(p.dc, x + star, y - star, x - star - 1, y + star + 1);
        break;
      case CDiagramSeries::kTriangleUp: {
        const POINT triangle[3] = {{x - h, y + h}, {x + h, y + h}, {x, y - h}};
        Polygon(p.dc, triangle, 3);
        break;
      }
      case CDiagramSeries::kTriangleDown: {
        const POINT triangle[3] = {{x - h, y - h}, {x + h, y - h}, {x, y + h}};
        Polygon(p.dc, triangle, 3);
        break;
      }
      case CDiagramSeries::kIShape:
        DrawLineSegment(p.dc, x - h, y - h, x + h + 1, y - h);
        DrawLineSegment(p.dc, x - h, y + h, x + h + 1, y + h);
        DrawLineSegment(p.dc, x, y - h, x, y + h + 1);
        break;
      case CDiagramSeries::kHShape:
        DrawLineSegment(p.dc, x - h, y - h, x - h, y + h + 1);
        DrawLineSegment(p.dc, x + h, y - h, x + h, y + h + 1);
        DrawLineSegment(p.dc, x - h, y, x + h + 1, y);
        break;
      default: break;
    }
  }
  return TRUE;
}

// Each bar spans the x values of index d and d + 1, and reaches from the row of mapped value 0,
// which is yOffset, to the row of its y value. With yOffset 200 and yScale -2, value 30 covers
// rows 140 to 200 and value -10 covers rows 200 to 220.
BOOL CDiagramBase::DrawBars(const SeriesPass& p) {
  const CDiagramSeries& series = *m_ySeries[static_cast<size_t>(p.yIndex)];
  const CDiagramSeries& xs = *m_xSeries[static_cast<size_t>(p.xIndex)];
  Owned<HPEN> pen(CreatePen(series.GetPenStyle(), series.GetScaledPenWidth(), series.GetColor()));
  Owned<HBRUSH> brush(CreateSolidBrush(series.GetFillColor()));
  if (!pen.get() || !brush.get()) {
    Report(kMsgNoDrawingResources, p.silent);
    return FALSE;
  }
  Selection penSelected(p.dc, pen.get());
  const RECT& plot = p.plot;
  // RECTs leave out their right and bottom sides, so 1 is added to let the fill reach the last
  // column and row of the plot.
  const RECT inclusive{plot.left, plot.top, plot.right + 1, plot.bottom + 1};
  // A stored x series has no value after its window: its last index gets no bar.
  const int last = xs.IsComputed() ? p.last : std::min(p.last, xs.m_last - 1);
  for (int d = p.first; d <= last; ++d) {
    const double x0 = p.xScale * GetXValue(p.xIndex, d) + p.xOffset;
    const double x1 = p.xScale * GetXValue(p.xIndex, d + 1) + p.xOffset;
    const double y0 = p.yScale * GetYValue(p.yIndex, d) + p.yOffset;
    const int left = Pixel(std::min(x0, x1)), right = Pixel(std::max(x0, x1));
    const int top = Pixel(std::min(y0, p.yOffset)), bottom = Pixel(std::max(y0, p.yOffset));
    if (right < plot.left || left > plot.right) continue;
    // The interior starts one pixel inside the outline and ends before its right and bottom lines.
    // A bar of height zero has an empty interior, so IntersectRect fails and nothing is filled.
    RECT interior{left + 1, top + 1, right, bottom}, fill{};
    if (IntersectRect(&fill, &interior, &inclusive)) FillRect(p.dc, &fill, brush.get());
    // The outline is cut by clamping its ends, and a side is drawn only if its own position is in
    // the plot. With rows 0 to 100, a bar from -20 to 60 gets sides from 0 to 60 and a bottom line
    // but no top line, so it looks cut and not closed.
    const int from = std::clamp(top, static_cast<int>(plot.top), static_cast<int>(plot.bottom));
    const int to = std::clamp(bottom, static_cast<int>(plot.top), static_cast<int>(plot.bottom));
    const int l = std::clamp(left, static_cast<int>(plot.left), static_cast<int>(plot.right));
    const int r = std::clamp(right, static_cast<int>(plot.left), static_cast<int>(plot.right));
    if (left >= plot.left && left <= plot.right) DrawLineSegment(p.dc, left, from, left, to + 1);
    if (right >= plot.left && right <= plot.right) DrawLineSegment(p.dc, right, from, right, to + 1);
    if (top >= plot.top && top <= plot.bottom) DrawLineSegment(p.dc, l, top, r + 1, top);
    if (bottom >= plot.top && bottom <= plot.bottom) DrawLineSegment(p.dc, l, bottom, r + 1, bottom);
  }
  return TRUE;
}

BOOL CDiagramBase::GetLegendSampleSize(RECT* rect, double scale) {
  if (!rect) return FALSE;
  *rect = RECT{0, 0, static_cast<LONG>(26 * scale), static_cast<LONG>(12 * scale)};
  return TRUE;
}

BOOL CDiagramBase::DrawLegendSample(HDC dc, double scale, const RECT& rect, int ordinal, BOOL silent) {
  const CDiagramSeries* series = nullptr;
  // The ordinal counts visible series only: if series 0 is hidden, ordinal 0 is series 1. A
  // negative ordinal matches none and ends in the error below.
  for (int j = 0, seen = 0; dc && j < GetYSeriesCount() && !series; ++j)
    if (m_ySeries[static_cast<size_t>(j)]->IsVisible() && seen++ == ordinal) series = m_ySeries[static_cast<size_t>(j)].get();
  if (!dc || !series || ordinal < 0) {
    Report(kMsgInvalidDiagram, silent);
    return FALSE;
  }
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  // Metafiles and memory contexts are drawn on directly, and there the background is not filled.
  // Other contexts get the finished sample in one copy from a bitmap, in which the centre is
  // measured from the bitmap's own corner.
  const bool direct = IsMetafile(dc) || GetObjectType(dc) == OBJ_MEMDC;
  HDC target = dc;
  HDC memory = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ oldBitmap = nullptr;
  int x = (rect.left + rect.right) / 2, y = (rect.top + rect.bottom) / 2;
  if (!direct) {
    memory = CreateCompatibleDC(dc);
    bitmap = memory && width > 0 && height > 0 ? CreateCompatibleBitmap(dc, width, height) : nullptr;
    oldBitmap = bitmap ? SelectObject(memory, bitmap) : nullptr;
    // Also reached for an empty rect, since no bitmap is then created. Asking for the current
    // object confirms that the bitmap was really selected before anything is drawn.
    if (!bitmap || GetCurrentObject(memory, OBJ_BITMAP) != bitmap) {
      if (bitmap) DeleteObject(bitmap);
      if (memory) DeleteDC(memory);
      Report(kMsgNoDrawingResources, silent);
      return FALSE;
    }
    Owned<HBRUSH> back(CreateSolidBrush(m_background));
    const RECT all{0, 0, width, height};
    if (back.get()) FillRect(memory, &all, back.get());
    target = memory;
    x = width / 2, y = height / 2;
  }
  // The inner block makes the pen, the brush and their selections end before the memory context is
  // deleted further down.
  BOOL ok = TRUE;
  {
    const int w = series->GetScaledPenWidth();
    const int arm = static_cast<int>(10 * scale);
    Owned<HPEN> pen(CreatePen(series->GetPenStyle(), w, series->GetColor()));
    Owned<HBRUSH> brush(CreateSolidBrush(series->GetFillColor()));
    ok = pen.get() && brush.get();
    Selection penSelected(target, pen.get()), brushSelected(target, brush.get());
    if (ok && series->IsLineShown()) {
      // A pen that is not solid must be drawn as a line to show its pattern. A solid one is
      // painted as a filled rectangle, using the background colour, which is put back afterwards.
      if (series->GetPenStyle() != PS_SOLID) {
        DrawLineSegment(target, x - arm, y, x + arm + 1, y);
      } else {
        const COLORREF old = SetBkColor(target, series->GetColor());
        const RECT bar{x - arm, y - w / 2, x + arm + 1, y - w / 2 + w + 1};
        ExtTextOutA(target, 0, 0, ETO_OPAQUE, &bar, nullptr, 0, nullptr);
        if (old != CLR_INVALID) SetBkColor(target, old);
      }
    }
    // The same sizes as SymbolHalfSize and DrawSymbols compute, so that the sample matches the
    // curve; change them together.
    int h = (w < 2 ? 1 : w / 2) + 2;
    if (m_lineScale > 0) h = static_cast<int>(h * m_lineScale);
    int star = (w < 2 ? 1 : w) + 2;
    if (m_lineScale > 0) star = static_cast<int>(star * m_lineScale);
    const int starArm = static_cast<int>(star * std::sqrt(2.0));
    switch (ok ? series->GetSymbol() : CDiagramSeries::kNoSymbol) {
      case CDiagramSeries::kPixel:
        // A single pixel would hardly show, so three are set five pixels apart, a distance that
        // does not follow scale.
        for (const int dx : {-5, 0, 5}) SetPixel(target, x + dx, y, series->GetColor());
        break;
      case CDiagramSeries::kCross:
        DrawLineSegment(target, x - h, y - h, x + h + 1, y + h + 1);
        DrawLineSegment(target, x + h, y - h, x - h - 1, y + h + 1);
        break;
      case CDiagramSeries::kPlus:
        DrawLineSegment(target, x - h, y, x + h + 1, y);
        DrawLineSegment(target, x, y - h, x, y + h + 1);
        break;
      case CDiagramSeries::kSquare:
      case CDiagramSeries::kBar: Rectangle(target, x - h, y - h, x + h, y + h); break;
      case CDiagramSeries::kStar:
        DrawLineSegment(target, x - starArm, y, x + starArm + 1, y);
        DrawLineSegment(target, x, y - starArm, x, y + starArm + 1);
        DrawLineSegment(target, x - star, y - star, x + star + 1, y + star + 1);
        DrawLineSegment(target, x + star, y - star, x - star - 1, y + star + 1);
        break;
      case CDiagramSeries::kTriangleUp: {
        const POINT triangle[3] = {{x - h, y + h}, {x + h, y + h}, {x, y - h}};
        Polygon(target, triangle, 3);
        break;
      }
      case CDiagramSeries::kTriangleDown: {
        const POINT triangle[3] = {{x - h, y - h}, {x + h, y - h}, {x, y + h}};
        Polygon(target, triangle, 3);
        break;
      }
      case CDiagramSeries::kIShape:
        DrawLineSegment(target, x - h, y - h, x + h + 1, y - h);
        DrawLineSegment(target, x - h, y + h, x + h + 1, y + h);
        DrawLineSegment(target, x, y - h, x, y + h + 1);
        break;
      case CDiagramSeries::kHShape:
        DrawLineSegment(target, x - h, y - h, x - h, y + h + 1);
        DrawLineSegment(target, x + h, y - h, x + h, y + h + 1);
        DrawLineSegment(target, x - h, y, x + h + 1, y);
        break;
      default: break;
    }
  }
  if (memory) {
    // When the pen or brush failed nothing is copied, and the target keeps its old content.
    if (ok) BitBlt(dc, rect.left, rect.top, width, height, memory, 0, 0, SRCCOPY);
    // The bitmap must leave the context before it can be deleted, so the old one is selected back
    // first.
    if (oldBitmap) SelectObject(memory, oldBitmap);
    DeleteDC(memory);
    DeleteObject(bitmap);
  }
  if (!ok) Report(kMsgNoDrawingResources, silent);
  return ok;
}

// The largest value the curve reaches as drawn: a smooth spline can rise above its points, so it
// is sampled along its length. Returns 0 for an unknown series, an empty window or a lack of
// memory, which a caller cannot tell from a true maximum of 0.
double CDiagramBase::GetSmoothedMaximum(int ySeriesIndex) const {
  const CDiagramSeries* series = GetYSeries(ySeriesIndex);
  if (!series) return 0;
  const int first = series->m_first, n = series->m_last - series->m_first + 1;
  if (n < 1) return 0;
  if (!series->m_smooth || n < 3) {
    double best = series->GetValue(first);
    for (int i = first + 1; i <= series->m_last; ++i) best = std::max(best, series->GetValue(i));
    return best;
  }
  // The first visible x series, or the first one when all are hidden.
  const int xi = FirstVisibleX();
  const CDiagramSeries* xs = GetXSeries(xi < 0 ? 0 : xi);
  if (!xs) return 0;
  std::vector<CDoublePoint> points;
  try {
    points.resize(static_cast<size_t>(n));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  // x and y are divided by the same span, which keeps the shape of the curve, and the result is
  // multiplied back: x from 100 to 300 gives span 200, so y 50 becomes 0.25 and returns as 50. A
  // falling or constant x uses 1.
  double span = xs->GetValue(first + n - 1) - xs->GetValue(first);
  if (span < 1e-20) span = 1;
  for (int k = 0; k < n; ++k)
    points[static_cast<size_t>(k)] = {xs->GetValue(first + k) / span, series->GetValue(first + k) / span};
  double* chain = SplineThrough(points);
  if (!chain) return 0;
  // The steps start at t = 0.01, so the first point has to be entered here; every later point is
  // met at t = 1 of its interval.
  double best = points[0].y;
  for (int k = 0; k + 1 < n; ++k) {
    // Three points of two doubles lie between interval starts, hence 6 * k; the odd places 1, 3, 5
    // and 7 are the y values of the four control points.
    const double* c = chain + 6 * k;
    for (int step = 1; step <= kBezierSteps; ++step)
      best = std::max(best, Bezier(0.01 * step, c[1], c[3], c[5], c[7]));
  }
  std::free(chain);
  return best * span;
}
