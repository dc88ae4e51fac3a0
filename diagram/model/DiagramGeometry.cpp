// Pointer geometry of the diagram: value mapping, hit test, marker snapping.
#include <cfloat>
#include <cmath>

#include "diagram/model/DiagramModel.h"

namespace {

// Gives the scale's ends in the units that are linear in pixels: the values themselves, or their
// base-10 logarithms. The floor of 1e-100 keeps log10 finite for zero and negative ends, which
// become -100.
void MappedRange(const CDiagramScale& scale, double* s, double* e) {
  *s = scale.GetStart();
  *e = scale.GetEnd();
  if (scale.IsLogarithmic()) {
    *s = std::log10(std::max(*s, 1e-100));
    *e = std::log10(std::max(*e, 1e-100));
  }
}

// A negative choice in a marker stands for every data set.
bool Names(LONG chosen, int set) { return chosen < 0 || chosen == set; }

}  // namespace

// The mapping is used as pixel = value * factor + offset, with logarithms as values on a
// logarithmic scale. A scale 0..10 between pixels 100 and 300 gives factor 20 and offset 100, so 5
// lands on 200. A scale of no extent gets factor 0, which puts every value on the left edge.
AxisMapping CDiagramModel::GetMappingX(double left, double right) const {
  double s, e;
  MappedRange(m_scaleX, &s, &e);
  double factor = std::fabs(e - s) < 1e-50 ? 0.0 : (right - left) / (e - s);
  return AxisMapping{factor, left - s * factor};
}

AxisMapping CDiagramModel::GetMappingY(double top, double bottom) const {
  double s, e;
  MappedRange(m_scaleY, &s, &e);
  // Top minus bottom makes the factor negative, since pixels count downwards: 0..10 between top 50
  // and bottom 250 gives -20 and offset 250, so 10 lands on 50.
  double factor = std::fabs(e - s) < 1e-50 ? 0.0 : (top - bottom) / (e - s);
  return AxisMapping{factor, bottom - s * factor};
}

double CDiagramModel::GetTickValueX(int k) const {
  double t = m_scaleX.GetTick(k);
  return m_scaleX.IsLogarithmic() ? std::log10(std::max(t, 1e-100)) : t;
}

double CDiagramModel::GetTickValueY(int k) const {
  double t = m_scaleY.GetTick(k);
  return m_scaleY.IsLogarithmic() ? std::log10(std::max(t, 1e-100)) : t;
}

// Interpolates in mapped units and converts back at the end. Halfway across a logarithmic scale
// 1..1000 the exponent is 1.5, so the value is about 31.6. A plot without width or height gives
// the middle of the scale instead of dividing by zero.
void CDiagramModel::PixelToValue(double x, double y, double* valueX, double* valueY) const {
  const DiagramLayout& l = m_layout;
  double s, e;
  MappedRange(m_scaleX, &s, &e);
  double vx = l.PlotLeft >= l.PlotRight ? (s + e) / 2
                                        : s + (x - l.PlotLeft) / (l.PlotRight - l.PlotLeft) * (e - s);
  *valueX = m_scaleX.IsLogarithmic() ? std::pow(10.0, vx) : vx;
  MappedRange(m_scaleY, &s, &e);
  double vy = l.PlotTop >= l.PlotBottom ? (s + e) / 2
                                        : s + (l.PlotBottom - y) / (l.PlotBottom - l.PlotTop) * (e - s);
  *valueY = m_scaleY.IsLogarithmic() ? std::pow(10.0, vy) : vy;
}

HRESULT CDiagramModel::HitTest(double x, double y, LONG* area) const {
  const DiagramLayout& l = m_layout;
  // The horizontal bands are settled first, from the top down to the heading and then from the
  // bottom up to the bottom text. The tests rely on this order, each one assuming that y is beyond
  // the bands before it.
  if (y < l.MarkerTableTop) return *area = kAreaNothing, S_OK;
  if (y < l.MarkerTableBottom) return *area = kAreaMarkerTable, S_OK;
  if (y < l.HeadingTop) return *area = kAreaNothing, S_OK;
  if (y < l.HeadingBottom) return *area = kAreaHeading, S_OK;
  if (y >= l.LegendBottom) return *area = kAreaNothing, S_OK;
  if (y >= l.LegendTop) return *area = kAreaLegend, S_OK;
  if (y >= l.BottomTextBottom) return *area = kAreaNothing, S_OK;
  if (y >= l.BottomTextTop) return *area = kAreaBottomText, S_OK;

  const double left = l.PlotLeft, top = l.PlotTop, right = l.PlotRight, bottom = l.PlotBottom;
  const double t = HitTolerance;
  LONG answer = kAreaNothing;
  double best = DBL_MAX;
  const AxisMapping mx = GetMappingX(left, right), my = GetMappingY(top, bottom);
  // The plot rectangle widened by the tolerance, so that a line on its very edge can still be hit
  // from just outside.
  const bool outsideX = x < left - t || x >= right + t, outsideY = y < top - t || y >= bottom + t;
  for (int m = 0; m < m_markers.GetSize(); ++m) {
    const CMarker& marker = m_markers.GetAt(m);
    if (marker.EnableVerticalLine && marker.EnableHorizontalLine) {
      if (!marker.FullLength && (outsideX || outsideY)) continue;
      for (int j = 0; j < PairCount(); ++j) {
        if (!Names(marker.DataSetX, PairX(j)) || !Names(marker.DataSetY, PairY(j))) continue;
        double vx, vy;
        if (HRESULT failed = GetPlotValueX(PairX(j), marker.Position, &vx)) return failed;
        if (HRESULT failed = GetPlotValueY(PairY(j), marker.Position, &vy)) return failed;
        // GetPlotValueX and GetPlotValueY already return logarithms on a logarithmic scale, so
        // their results go straight into the mapping.
        double dx = vx * mx.factor + mx.offset - x, dy = vy * my.factor + my.offset - y;
        double d = std::sqrt(dx * dx + dy * dy);
        // All markers and line kinds share best, so a later candidate must be strictly nearer than
        // any hit so far.
        if (d < t && d < best) best = d, answer = kAreaMarkerCrossing;
      }
    }
    // Any crossing is at least as far away as the lines through it, so testing lines after a
    // crossing was found would replace it with a line.
    if (answer == kAreaMarkerCrossing) continue;
    if (marker.EnableVerticalLine) {
      if (outsideX || (!marker.FullLength && outsideY)) continue;
      for (int s = 0; s < m_xSets.GetSize(); ++s) {
        if (!Names(marker.DataSetX, s)) continue;
        double v;
        if (HRESULT failed = GetPlotValueX(s, marker.Position, &v)) return failed;
        double d = std::fabs(v * mx.factor + mx.offset - x);
        if (d < t && d < best) best = d, answer = kAreaMarkerVertical;
      }
    }
    if (marker.EnableHorizontalLine) {
      // A horizontal line needs y near the plot; FullLength lifts only the limit along x.
      if (outsideY || (!marker.FullLength && outsideX)) continue;
      for (int s = 0; s < m_ySets.GetSize(); ++s) {
        if (!Names(marker.DataSetY, s)) continue;
        double v;
        if (HRESULT failed = GetPlotValueY(s, marker.Position, &v)) return failed;
        double d = std::fabs(v * my.factor + my.offset - y);
        if (d < t && d < best) best = d, answer = kAreaMarkerHorizontal;
      }
    }
  }
  // Marker hits go before the plain areas, since marker lines lie over the plot.
  if (answer != kAreaNothing) return *area = answer, S_OK;
  if (top <= y && y < bottom && left <= x && x < right) answer = kAreaPlot;
  else if (DrawScaleY && top <= y && y < bottom && x < left) answer = kAreaAxisY;
  else if (DrawScaleX && y >= bottom && left <= x && x < right) answer = kAreaAxisX;
  *area = answer;
  return S_OK;
}

HRESULT CDiagramModel::SnapMarker(double x, double y, BOOL byHorizontalLine, BOOL byVerticalLine,
                                  LONG* markerIndex) {
  const DiagramLayout& l = m_layout;
  const double left = l.PlotLeft, top = l.PlotTop, right = l.PlotRight, bottom = l.PlotBottom;
  // std::clamp needs its lower limit not above its upper one; the max keeps this true for a plot
  // with no height or a reversed one.
  y = std::clamp(y, top, std::max(top, bottom));
  x = std::clamp(x, left, std::max(left, right));
  const AxisMapping mx = GetMappingX(left, right), my = GetMappingY(top, bottom);
  // A negative index asks for the nearest marker line of the allowed directions. Both directions
  // compete in the same pixel distance, lines outside the plot are passed over, and the first
  // marker found wins a tie. With no candidate the index stays negative and nothing moves.
  if (*markerIndex < 0) {
    double best = DBL_MAX;
    for (int m = 0; m < m_markers.GetSize(); ++m) {
      const CMarker& marker = m_markers.GetAt(m);
      if (marker.EnableHorizontalLine && byHorizontalLine)
        for (int s = 0; s < m_ySets.GetSize(); ++s) {
          if (!Names(marker.DataSetY, s)) continue;
          double v;
          if (HRESULT failed = GetPlotValueY(s, marker.Position, &v)) return failed;
          double p = v * my.factor + my.offset;
          if (p >= top && p < bottom && std::fabs(p - y) < best) best = std::fabs(p - y), *markerIndex = m;
        }
      if (marker.EnableVerticalLine && byVerticalLine)
        for (int s = 0; s < m_xSets.GetSize(); ++s) {
          if (!Names(marker.DataSetX, s)) continue;
          double v;
          if (HRESULT failed = GetPlotValueX(s, marker.Position, &v)) return failed;
          double p = v * mx.factor + mx.offset;
          if (p >= left && p < right && std::fabs(p - x) < best) best = std::fabs(p - x), *markerIndex = m;
        }
    }
    if (*markerIndex < 0) return S_OK;
  }
  // Marker grows the array, so an index past its end creates markers rather than failing; null is
  // left for a negative index or lack of memory.
  CMarker* marker = Marker(*markerIndex);
  if (!marker) return S_OK;
  // The factor test protects the divisions below, as a scale of no extent has factor 0.
  const bool horizontal = marker->EnableHorizontalLine && byHorizontalLine && std::fabs(my.factor) > 1e-20;
  const bool vertical = marker->EnableVerticalLine && byVerticalLine && std::fabs(mx.factor) > 1e-20;
  if (horizontal && vertical) {
    double best = DBL_MAX;
    for (int j = 0; j < PairCount(); ++j) {
      if (!Names(marker->DataSetX, PairX(j)) || !Names(marker->DataSetY, PairY(j))) continue;
      // A marker with both lines sits on a data point, so only positions having both an X and a Y
      // value are tried.
      PairRange range = CommonPositions(GetDataSetX(PairX(j)), GetDataSetY(PairY(j)));
      for (long long p = range.first; p < range.end; ++p) {
        double vx, vy;
        if (HRESULT failed = GetPlotValueX(PairX(j), p, &vx)) return failed;
        if (HRESULT failed = GetPlotValueY(PairY(j), p, &vy)) return failed;
        double px = vx * mx.factor + mx.offset, py = vy * my.factor + my.offset;
        // Half a pixel of slack keeps points on the plot's edge in spite of rounding.
        if (py < top - 0.5 || py > bottom + 0.5 || px < left - 0.5 || px > right + 0.5) continue;
        double d = std::hypot(px - x, py - y);
        if (d < best) best = d, marker->Position = static_cast<LONG>(p);
      }
    }
    return S_OK;
  }
  if (horizontal) {
    // Inverts the mapping: with factor -20 and offset 250, pixel 90 gives (90 - 250) / -20 = 8. A
    // logarithmic scale yields an exponent, which must become a data value before the search.
    double v = (y - my.offset) / my.factor;
    if (m_scaleY.IsLogarithmic()) v = std::pow(10.0, v);
    LONG position = 0;
    // A marker for every set has no single set to search, so set 0 is used. The result already
    // includes the set's start and is a position on the common axis.
    if (HRESULT failed = GetDataSetY(marker->DataSetY < 0 ? 0 : marker->DataSetY).FindNearestIndex(v, &position))
      return failed;
    marker->Position = position;
  }
  if (vertical) {
    double v = (x - mx.offset) / mx.factor;
    if (m_scaleX.IsLogarithmic()) v = std::pow(10.0, v);
    LONG position = 0;
    if (HRESULT failed = GetDataSetX(marker->DataSetX < 0 ? 0 : marker->DataSetX).FindNearestIndex(v, &position))
      return failed;
    marker->Position = position;
  }
  return S_OK;
}
