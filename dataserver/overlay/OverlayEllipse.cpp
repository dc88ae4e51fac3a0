/*
 * Keeps an ellipse as five knots, the centre followed by the ends of its two axes, and turns them
 * into a closed chain of four cubic Bezier curves. Drawing, hit testing, masks, bounds and
 * perimeter work from that chain. Knots 1 and 3 are opposite ends of one axis, 2 and 4 of the
 * other. The half-axis lengths m_ra and m_rb are cached beside the knots, and a change to an axis
 * must refresh them, because dragging a knot and the area label read them.
 */
#include "dataserver/overlay/OverlayEllipse.h"

#include <algorithm>
#include <cmath>

#include "dataserver/foundation/CurveNumerics.h"
#include "dataserver/overlay/OverlayLine.h"
#include "dataserver/overlay/ViewMapping.h"

namespace {
// Applied to a whole axis, so a handle is 5/9 of the half axis long, close to the usual 0.5523 for
// a circle. A half axis of 100 spans 200 and gives about 55.6 before conversion to a whole number.
constexpr double kControl = 5.0 / 18.0;

OverlayPoint Mirror(const OverlayPoint& c, const OverlayPoint& p) { return OverlayPoint{2 * c.x - p.x, 2 * c.y - p.y}; }

// Moves base along the direction from `to` towards `from`. Only the shift is made whole; base
// keeps its fraction.
OverlayPoint Offset(const OverlayPoint& base, const OverlayPoint& from, const OverlayPoint& to) {
  return OverlayPoint{TruncToLong(kControl * (from.x - to.x)) + base.x, TruncToLong(kControl * (from.y - to.y)) + base.y};
}
}  // namespace

// Walks a1, b1, a2, b2 and back to a1, which land at indices 0, 3, 6, 9 and 12. The two points
// between each pair are handles, set parallel to the other axis so that neighbouring curves join
// smoothly. Neighbours share an end point, hence 13 points and not 16.
void ComputeBezierPoints(const OverlayPoint& a1, const OverlayPoint& b1, const OverlayPoint& a2,
                         const OverlayPoint& b2, OverlayPoint p[13]) {
  p[0] = p[12] = OverlayPoint{static_cast<double>(TruncToLong(a1.x)), static_cast<double>(TruncToLong(a1.y))};
  p[3] = b1, p[6] = a2, p[9] = b2;
  p[1] = Offset(a1, b1, b2);
  p[2] = Offset(b1, a1, a2);
  p[4] = Offset(b1, a2, a1);
  p[5] = Offset(a2, b1, b2);
  p[7] = Offset(a2, b2, b1);
  p[8] = Offset(b2, a2, a1);
  p[10] = Offset(b2, a1, a2);
  p[11] = Offset(a1, b2, b1);
}

// Adds up straight steps along the curve. A chord of 100 gives steps of 0.02 in t, while a chord
// of 2 or less skips the loop and yields the straight distance between the ends.
double BezierSegmentLength(const OverlayPoint p[4], double px, double py) {
  const double chord = PointDistance(p[3], p[0]);
  // Written as a negated comparison so that a NaN chord also returns 0.
  if (!(chord >= 1e-20) || chord > 1e10) return 0;
  // About every two pixels of the chord; a chord beyond any image takes
  // at most a million steps.
  const double dt = std::max(2 / chord, 1e-6);
  double length = 0;
  OverlayPoint last = p[0];
  for (double t = dt; t < 1; t += dt) {
    const OverlayPoint s{EvalBezierCoordinate(t, p[0].x, p[1].x, p[2].x, p[3].x),
                         EvalBezierCoordinate(t, p[0].y, p[1].y, p[2].y, p[3].y)};
    length += ScaledDistance(last, s, px, py);
    last = s;
  }
  // The loop stops short of t = 1, so the last piece runs to the exact end point.
  return length + ScaledDistance(last, p[3], px, py);
}

// Curve i starts at index 3 * i and shares its end with the next, so `points` must hold 3 *
// segments + 1 entries.
double DistanceToBezierChain(const OverlayPoint* points, int segments, const OverlayPoint& point) {
  double best = 1e10;
  for (int i = 0; i < segments; ++i) {
    CDoublePoint control[4];
    for (int k = 0; k < 4; ++k) control[k] = CDoublePoint{points[3 * i + k].x, points[3 * i + k].y};
    best = std::min(best, DistanceToBezier(point.x, point.y, control));
  }
  return best;
}

COverlayEllipse::COverlayEllipse() : COverlayElement(kCreateByClicks, kKindEllipse) {}

void COverlayEllipse::Bezier(OverlayPoint out[13]) const {
  ComputeBezierPoints(m_knots[1], m_knots[2], m_knots[3], m_knots[4], out);
}

// Rebuilds what follows from the centre and knots 1 and 2. It doesn't make the axes perpendicular;
// AddKnot and SetKnot see to that.
void COverlayEllipse::Recompute() {
  m_knots[3] = Mirror(m_knots[0], m_knots[1]);
  m_knots[4] = Mirror(m_knots[0], m_knots[2]);
  m_ra = PointDistance(m_knots[1], m_knots[0]);
  m_rb = PointDistance(m_knots[2], m_knots[0]);
}

BOOL COverlayEllipse::RasterOutline(HDC hdc, double sx, double sy, double ox, double oy, int* seedX, int* seedY,
                                    const RECT&) const {
  if (!m_complete || m_count < 3) return FALSE;
  OverlayPoint p[13];
  Bezier(p);
  POINT q[13];
  for (int i = 0; i < 13; ++i) q[i] = POINT{TruncToLong(ox + sx * p[i].x), TruncToLong(oy + sy * p[i].y)};
  if (!PolyBezier(hdc, q, 13)) return FALSE;
  // The seed is the curve's first point, so it lies on the outline; ComputeAreaByRaster reads the
  // pixel there to learn the outline's value.
  if (seedX) *seedX = q[0].x;
  if (seedY) *seedY = q[0].y;
  return TRUE;
}

BOOL COverlayEllipse::GetMaskRect(RECT* rect) const {
  if (m_count < 3 || !rect) return FALSE;
  OverlayPoint p[13];
  Bezier(p);
  double minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
  // A Bezier curve stays within the hull of its control points, so a box around them holds the
  // whole ellipse. Index 12 repeats index 0 and is left out.
  for (int i = 1; i < 12; ++i) {
    minX = std::min(minX, p[i].x), maxX = std::max(maxX, p[i].x);
    minY = std::min(minY, p[i].y), maxY = std::max(maxY, p[i].y);
  }
  *rect = RECT{TruncMoved(minX, -1), TruncMoved(minY, -1), TruncMoved(maxX, 1), TruncMoved(maxY, 1)};
  return TRUE;
}

BOOL COverlayEllipse::ComputePerimeter(double* metres) const {
  if (m_count < 2 || !metres) return FALSE;
  OverlayPoint p[13];
  Bezier(p);
  double total = 0;
  for (int i = 0; i < 4; ++i) total += BezierSegmentLength(p + 3 * i, m_pixelSize[0], m_pixelSize[1]);
  *metres = total;
  return TRUE;
}

BOOL COverlayEllipse::UpdateLabel() {
  int f = m_measureFlags;
  // Bit 0 overrides the other bits and selects both length and area.
  if (f & 1) f = 0x06;
  m_labelText.Empty();
  const double px = m_pixelSize[0], py = m_pixelSize[1];
  // Without a usable pixel size the label stays empty, and that counts as success.
  if (px * py < 1e-40) return TRUE;
  double perimeter;
  if (!ComputePerimeter(&perimeter)) return FALSE;
  if ((f & 0x02) && (!AppendLabelSeparator() || !m_labelText.AppendFormat("l = %0.2lf \xC2\xB5m", perimeter * 1e6)))
    return FALSE;
  // The area comes from the cached half axes, not from a raster. Half axes of 100 and 50 pixels at
  // 1e-7 m per pixel give 157.08 square micrometres.
  if ((f & 0x04) && (!AppendLabelSeparator() ||
                     !m_labelText.AppendFormat("A = %0.2lf \xC2\xB5m x \xC2\xB5m", std::fabs(kOverlayPi * m_ra * m_rb * px * py) * 1e12)))
    return FALSE;
  return TRUE;
}

// Each point moves m_count one stage on: centre, end of the first axis, end of the second. A null
// point asks to finish.
BOOL COverlayEllipse::AddKnot(const OverlayPoint* point, int* finished) {
  if (point) {
    const OverlayPoint& c = m_knots[0];
    switch (m_count) {
      case 0:
        for (OverlayPoint& k : m_knots) k = *point;
        PlaceLabel(*point);
        m_count = 1;
        break;
      case 1:
        m_knots[1] = *point;
        // The second axis starts as the first one turned a quarter, so the shape is a circle for
        // now. With the centre at the origin, (30, 40) gives (-40, 30).
        m_knots[2] = OverlayPoint{c.x - (point->y - c.y), c.y + (point->x - c.x)};
        Recompute();
        m_count = 2;
        break;
      case 2:
        m_knots[2] = *point;
        m_knots[4] = Mirror(c, *point);
        m_ra = PointDistance(m_knots[1], c);
        m_rb = PointDistance(m_knots[2], c);
        // A third point on the centre makes m_rb zero, and the division below must not run.
        if (m_knots[2].x != c.x || m_knots[2].y != c.y) {
          // Turns the first axis square to the new second one and keeps its length. With the
          // centre at the origin, a first end at (30, 40) and a third point at (0, 20) move that
          // end to (50, 0).
          m_knots[1] = OverlayPoint{c.x + m_ra * (m_knots[2].y - c.y) / m_rb, c.y + m_ra * (c.x - m_knots[2].x) / m_rb};
          m_knots[3] = Mirror(c, m_knots[1]);
        }
        m_count = 3;
        break;
      // The fourth point only completes the ellipse; its position isn't used.
      case 3:
        m_complete = TRUE;
        break;
      default:
        return RefuseKnot();
    }
  } else {
    m_complete = m_count > 2;
    if (m_complete) --m_count;
    if (m_measureFlags) UpdateLabel();
  }
  if (finished) *finished = m_complete;
  return TRUE;
}

// Knots are numbered from one here, so 2 to 5 mean m_knots[1] to m_knots[4], and 0 stands for the
// latest knot. Number 1, the centre, is accepted but moves nothing.
BOOL COverlayEllipse::SetKnot(int knot, const OverlayPoint& point) {
  if (knot == 0) knot = m_count;
  if (m_count == 0 || knot > 5 || knot < 0) return RefuseKnotMove();
  const OverlayPoint& c = m_knots[0];
  // Either end of an axis is handled as its first end, with the other mirrored. The outline is
  // symmetric, so it passes through the dragged point in both cases.
  if (knot == 3 || knot == 5) {
    m_knots[2] = point;
    m_knots[4] = Mirror(c, point);
    m_rb = PointDistance(point, c);
    if (point.x != c.x || point.y != c.y) {
      m_knots[1] = OverlayPoint{static_cast<double>(TruncToLong(c.x + (point.y - c.y) * m_ra / m_rb)),
                                static_cast<double>(TruncToLong(c.y + m_ra * (c.x - point.x) / m_rb))};
      m_knots[3] = Mirror(c, m_knots[1]);
    }
  } else if (knot == 2 || knot == 4) {
    m_knots[1] = point;
    m_knots[3] = Mirror(c, point);
    m_ra = PointDistance(point, c);
    if (point.x != c.x || point.y != c.y) {
      // Taking the mirrored end keeps the second axis a quarter turn from the first in the same
      // direction as AddKnot sets it. With the centre at the origin and m_rb 20, a point at (50,
      // 0) puts knot 2 at (0, 20).
      const OverlayPoint& a2 = m_knots[3];
      m_knots[2] = OverlayPoint{static_cast<double>(TruncToLong(c.x + (a2.y - c.y) * m_rb / m_ra)),
                                static_cast<double>(TruncToLong(c.y + m_rb * (c.x - a2.x) / m_ra))};
      m_knots[4] = Mirror(c, m_knots[2]);
    }
  }
  if (m_measureFlags) UpdateLabel();
  return TRUE;
}

BOOL COverlayEllipse::Move(double dx, double dy) {
  // A grabbed label moves alone. Otherwise all five knots shift together, so the cached half axes
  // stay right.
  if (!m_labelGrabbed && m_count > 1)
    for (OverlayPoint& k : m_knots) k.x += dx, k.y += dy;
  MoveLabel(dx, dy);
  return TRUE;
}

int COverlayEllipse::HitKnot(const OverlayPoint& point, const CViewMapping* mapping, double* distance) {
  // The centre is never offered as a hit. With two knots set, only the first axis end counts, as
  // the second axis is still derived from it.
  const int n = m_count >= 3 ? 4 : m_count == 2 ? 1 : 0;
  OverlayPoint w[4];
  for (int i = 0; i < n; ++i) w[i] = MapToWindow(mapping, m_knots[i + 1]);
  const int hit = NearestKnot(w, n, point, m_hitTolerance, distance);
  // The array starts at m_knots[1], so one is added to reach SetKnot's numbering.
  return hit ? hit + 1 : 0;
}

double COverlayEllipse::HitTest(const OverlayPoint& point, const CViewMapping* mapping) {
  double d = 1e10;
  if (m_count > 1) {
    OverlayPoint w[5];
    // Knots are mapped before the chain is built, so the distance is measured in window
    // coordinates.
    for (int i = 0; i < 5; ++i) w[i] = MapToWindow(mapping, m_knots[i]);
    OverlayPoint p[13];
    ComputeBezierPoints(w[1], w[2], w[3], w[4], p);
    d = DistanceToBezierChain(p, 4, point);
  }
  return HitTestLabel(point, mapping, d);
}

void COverlayEllipse::GetUpdateRect(RECT* rect, BOOL) {
  if (LabelShown()) {
    *rect = UnboundedRect();
    return;
  }
  if (m_count == 0) {
    *rect = EmptyRect();
    return;
  }
  if (m_count == 1) {
    *rect = EmptyRect();
    UniteKnotBox(rect, m_knots[0]);
    return;
  }
  OverlayPoint p[13];
  Bezier(p);
  for (int i = 0; i < 12; ++i) UniteKnotBox(rect, p[i]);
}

// Counts from zero, unlike SetKnot: index 0 is the centre.
BOOL COverlayEllipse::GetKnot(int index, OverlayPoint* out) const {
  if (index < 0 || index >= m_count || !out) return FALSE;
  *out = m_knots[index];
  return TRUE;
}

BOOL COverlayEllipse::Draw(HDC hdc, const CViewMapping* mapping, BOOL selected) {
  if (!DrawLabel(hdc, mapping)) return FALSE;
  if (m_count == 0) return TRUE;
  OverlayPoint w[5];
  // Reading all five is valid even after one point, because the first AddKnot sets every knot to
  // the centre.
  for (int i = 0; i < 5; ++i) w[i] = MapToWindow(mapping, m_knots[i]);
  OverlayPoint p[13];
  ComputeBezierPoints(w[1], w[2], w[3], w[4], p);
  DrawBezier(hdc, p, 13);
  if (selected && m_count > 1)
    for (int i = 1; i < 5; ++i) DrawKnotHandle(hdc, w[i]);
  return TRUE;
}

// The count ends at byte 208 and five knots of 16 bytes follow, which makes 288.
int COverlayEllipse::GetRecordSize() const { return 288; }

// All five knots are written whatever m_count is, so a record saved here loads with a count of 5.
// Tag 19, and the old tag 4 read below, must agree with the factory's table.
BOOL COverlayEllipse::Serialize(BYTE* record, int size) const {
  return SerializeWithKnots(record, size, 19, m_knots, 5);
}

BOOL COverlayEllipse::Deserialize(const BYTE* record, int size, double sx, double sy) {
  int count = 0;
  // Knots are read into a local array, so a failed read leaves the element's own knots as they
  // were.
  OverlayPoint knots[5];
  if (!DeserializeWithKnots(record, size, 4, 19, sx, sy, 5, knots, &count, nullptr)) return FALSE;
  // Knots a short record leaves out lie at the centre.
  for (int i = 0; i < 5; ++i) m_knots[i] = i < count ? knots[i] : knots[0];
  m_count = count;
  // The stored knots 3 and 4 are replaced by mirror images of 1 and 2.
  Recompute();
  return TRUE;
}

BOOL COverlayEllipse::GetCenterSize(double* cx, double* cy, double* width, double* height) const {
  RECT unused;
  // Called only for its refusal of fewer than three knots; the size below comes from the control
  // points without the one-unit margin.
  if (!GetMaskRect(&unused)) return FALSE;
  OverlayPoint p[13];
  Bezier(p);
  double minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
  for (int i = 1; i < 12; ++i) {
    minX = std::min(minX, p[i].x), maxX = std::max(maxX, p[i].x);
    minY = std::min(minY, p[i].y), maxY = std::max(maxY, p[i].y);
  }
  if (cx) *cx = (minX + maxX) / 2;
  if (cy) *cy = (minY + maxY) / 2;
  if (width) *width = maxX - minX;
  if (height) *height = maxY - minY;
  return TRUE;
}

BOOL COverlayEllipse::SetCenterSize(double cx, double cy, double width, double height) {
  double oldX, oldY, oldW, oldH;
  if (!GetCenterSize(&oldX, &oldY, &oldW, &oldH)) return FALSE;
  MoveLabel(cx - oldX, cy - oldY);
  // An extent under 0.001 can't be scaled meaningfully, so its factor stays 1. Going from a width
  // of 200 to 100 gives 0.5, and a knot 100 right of the old centre ends 50 right of the new one.
  const double gx = std::fabs(oldW) >= 0.001 ? width / oldW : 1, gy = std::fabs(oldH) >= 0.001 ? height / oldH : 1;
  for (OverlayPoint& k : m_knots) k = OverlayPoint{cx + gx * (k.x - oldX), cy + gy * (k.y - oldY)};
  // Opposite ends remain mirror images under this scaling, so only the lengths need renewing.
  m_ra = PointDistance(m_knots[1], m_knots[0]);
  m_rb = PointDistance(m_knots[2], m_knots[0]);
  return TRUE;
}

BOOL COverlayEllipse::IsRegion() const { return m_complete; }
