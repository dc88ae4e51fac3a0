/*
 * Keeps a freehand chain of knots in image coordinates and turns it into drawing, hit tests,
 * measurements, masks and stored records. Clicks come in through AddKnot, which appends knots
 * until it drops the last one and sets m_complete; drags go through SetKnot and Move. Drawing and
 * hit tests map the knots to the window first, while measuring and mask outlines work on the knots
 * themselves. A closed shape does not keep its first knot twice, so each method that needs the
 * closing edge adds it.
 */
#include "dataserver/overlay/OverlayPolyline.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/overlay/OverlayArrow.h"
#include "dataserver/overlay/OverlayLine.h"
#include "dataserver/overlay/OverlayPens.h"
#include "dataserver/overlay/ViewMapping.h"

COverlayPolyline::COverlayPolyline() : COverlayElement(kCreateByClicks, kKindPolyline) { m_arrowHeadSize = 10; }

// push_back leaves the knots unchanged when it throws, so a failed append loses nothing already
// placed. The label is anchored just once, at the first knot.
BOOL COverlayPolyline::Append(const OverlayPoint& point) {
  try {
    m_knots.push_back(point);
  } catch (const std::bad_alloc&) {
    ReportSystemResourcesError(kMsgElementLowOnMemory);
    return FALSE;
  }
  if (m_knots.size() == 1) PlaceLabel(point);
  return TRUE;
}

BOOL COverlayPolyline::RasterOutline(HDC hdc, double sx, double sy, double ox, double oy, int* seedX, int* seedY,
                                     const RECT&) const {
  // An incomplete closed shape has no inside to fill, so it gives no outline.
  if (!IsClosedShape() || m_knots.empty()) return FALSE;
  auto mapped = [&](const OverlayPoint& p) { return POINT{TruncToLong(sx * p.x + ox), TruncToLong(sy * p.y + oy)}; };
  const POINT first = mapped(m_knots[0]);
  MoveToEx(hdc, first.x, first.y, nullptr);
  for (size_t i = 1; i < m_knots.size(); ++i) {
    const POINT p = mapped(m_knots[i]);
    LineTo(hdc, p.x, p.y);
  }
  // The closing edge has to be drawn here, because the last knot is not a copy of the first;
  // without it a fill would leak through the gap.
  LineTo(hdc, first.x, first.y);
  // The seed lies on the outline itself, at the first vertex.
  if (seedX) *seedX = first.x;
  if (seedY) *seedY = first.y;
  return TRUE;
}

BOOL COverlayPolyline::GetMaskRect(RECT* rect) const {
  // Two knots enclose nothing, so a mask needs at least three.
  if (!rect || !IsClosedShape() || m_knots.size() < 3) return FALSE;
  *rect = EmptyRect();
  for (const OverlayPoint& p : m_knots) UniteKnotBox(rect, p);
  return TRUE;
}

BOOL COverlayPolyline::UpdateLabel() {
  int f = m_measureFlags;
  // Bit 1 replaces the other flags by 0x06, which switches the length on.
  if (f & 1) f = 0x06;
  m_labelText.Empty();
  const double px = m_pixelSize[0], py = m_pixelSize[1];
  // Without a usable pixel size there is nothing to measure: the label stays empty, and that
  // counts as success.
  if (px * py < 1e-40) return TRUE;
  // A closed shape still being drawn measures as closed through the
  // pointer's knot, as it will read when the click on the first knot
  // finishes it: its label keeps its length, and so its side of the knot.
  struct Closing {
    BOOL& complete;
    const BOOL was;
    // The destructor puts m_complete back on each way out, including the early returns after a
    // failed append.
    ~Closing() { complete = was; }
  } closing{m_complete, m_complete};
  if (m_closed && m_knots.size() >= 3) m_complete = TRUE;
  double length = 0;
  for (size_t i = 1; i < m_knots.size(); ++i) length += ScaledDistance(m_knots[i - 1], m_knots[i], px, py);
  // IsClosedShape reads the m_complete set above, so the closing edge counts while the shape is
  // still being drawn.
  if (IsClosedShape() && !m_knots.empty()) length += ScaledDistance(m_knots.back(), m_knots.front(), px, py);
  // Lengths are in metres until here: 5e-6 prints as 5.00.
  if ((f & 0x02) && (!AppendLabelSeparator() || !m_labelText.AppendFormat("l = %0.2lf \xC2\xB5m", length * 1e6)))
    return FALSE;
  double area;
  // The raster area is a pixel count; px * py turns it into square metres and 1e12 into square
  // micrometres. With 1e-7 m pixels, 400 pixels print as 4.00.
  if (IsClosedShape() && ComputeAreaByRaster(&area) &&
      (!AppendLabelSeparator() || !m_labelText.AppendFormat("A = %0.2lf \xC2\xB5m x \xC2\xB5m", px * py * area * 1e12)))
    return FALSE;
  return TRUE;
}

BOOL COverlayPolyline::AddKnots(const OverlayPoint* points, int count) {
  if (count <= 0) return TRUE;
  if (!points) return FALSE;
  try {
    // Reserving for the whole batch first means the appends below cannot run out of memory
    // halfway, which is why their results are not checked.
    m_knots.reserve(m_knots.size() + static_cast<size_t>(count) + (m_closed ? 1 : 0));
  } catch (const std::bad_alloc&) {
    ReportSystemResourcesError(kMsgElementLowOnMemory);
    return FALSE;
  }
  for (int i = 0; i < count; ++i) Append(points[i]);
  // The repeated first point takes the place of the pointer's knot, which finishing removes. Three
  // points make four knots here; AddKnot(nullptr) then finds more than 3, drops the copy and
  // leaves three.
  if (m_closed) Append(points[0]);
  return TRUE;
}

BOOL COverlayPolyline::AddKnot(const OverlayPoint* point, int* finished) {
  const size_t c = m_closed ? 3 : 2;
  // A null point ends the drawing. The last knot is dropped if enough remain without it: an open
  // line needs more than 2 knots and keeps at least 2, a closed one needs more than 3 and keeps at
  // least 3.
  if (!point) {
    m_complete = m_knots.size() > c;
    if (m_complete) m_knots.pop_back();
    if (finished) *finished = m_complete;
    if (m_measureFlags) UpdateLabel();
    return TRUE;
  }
  // Both points are in image coordinates, so the tolerance is scaled per axis: 5 with a scale of
  // 0.5 accepts 2.5 image units. HitKnot compares in window coordinates and needs no scaling.
  if (m_closed && m_knots.size() > 1 && std::fabs(point->x - m_knots[0].x) <= m_hitTolerance * m_screenScale[0] &&
      std::fabs(point->y - m_knots[0].y) <= m_hitTolerance * m_screenScale[1]) {
    // The click on the first knot closes the shape.
    if (finished) *finished = m_knots.size() >= c;
    m_complete = m_knots.size() > c;
    // The last knot goes, not the first; the closing edge then runs from the knot before it to the
    // first knot. The label is measured after this, so that the dropped knot does not count.
    if (m_complete) m_knots.pop_back();
    if (m_measureFlags) UpdateLabel();
    return TRUE;
  }
  if (!Append(*point)) return FALSE;
  if (finished) *finished = FALSE;
  return TRUE;
}

// Knots are numbered from 1 here, as HitKnot returns them, and 0 means the last one. GetKnot
// counts from 0. A single knot stays where it is and the call still succeeds.
BOOL COverlayPolyline::SetKnot(int knot, const OverlayPoint& point) {
  const int count = static_cast<int>(m_knots.size());
  if (count == 0) return RefuseKnotMove();
  if (count == 1) return TRUE;
  if (knot == 0) knot = count;
  if (knot > count || knot < 0) return RefuseKnotMove();
  m_knots[static_cast<size_t>(knot - 1)] = point;
  if (m_measureFlags) UpdateLabel();
  return TRUE;
}

BOOL COverlayPolyline::Move(double dx, double dy) {
  // While the label is grabbed the knots stay put and the label moves by itself.
  if (!m_labelGrabbed)
    for (OverlayPoint& k : m_knots) k.x += dx, k.y += dy;
  MoveLabel(dx, dy);
  return TRUE;
}

// Returns the number of the nearest knot within the tolerance on both axes, or 0 with a distance
// of 1e20. On a tie the earlier knot wins.
int COverlayPolyline::HitKnot(const OverlayPoint& point, const CViewMapping* mapping, double* distance) {
  int best = 0;
  double bestDistance = 1e20;
  for (size_t i = 0; i < m_knots.size(); ++i) {
    const OverlayPoint w = MapToWindow(mapping, m_knots[i]);
    if (std::fabs(point.x - w.x) > m_hitTolerance || std::fabs(point.y - w.y) > m_hitTolerance) continue;
    const double d = PointDistance(point, w);
    if (best == 0 || d < bestDistance) best = static_cast<int>(i) + 1, bestDistance = d;
  }
  if (distance) *distance = best ? bestDistance : 1e20;
  return best;
}

double COverlayPolyline::HitTest(const OverlayPoint& point, const CViewMapping* mapping) {
  if (m_knots.empty()) return 1e10;
  double d = 1e10;
  OverlayPoint previous = MapToWindow(mapping, m_knots[0]);
  // Kept in window coordinates for the closing edge after the loop.
  const OverlayPoint first = previous;
  for (size_t i = 1; i < m_knots.size(); ++i) {
    const OverlayPoint w = MapToWindow(mapping, m_knots[i]);
    d = std::min(d, DistanceToSegment(previous, w, point));
    previous = w;
  }
  if (m_closed) d = std::min(d, DistanceToSegment(previous, first, point));
  return HitTestLabel(point, mapping, d);
}

void COverlayPolyline::GetUpdateRect(RECT* rect, BOOL whole) {
  // The label's extent is not worked out here, so a shown label asks for everything to be redrawn.
  if (LabelShown()) {
    *rect = UnboundedRect();
    return;
  }
  const int count = static_cast<int>(m_knots.size());
  if (whole && count >= 1) {
    for (const OverlayPoint& p : m_knots) UniteKnotBox(rect, p);
    return;
  }
  *rect = EmptyRect();
  if (count == 0) return;
  if (count == 1) {
    const LONG x = TruncToLong(m_knots[0].x), y = TruncToLong(m_knots[0].y);
    *rect = RECT{x, y, x, y};
    return;
  }
  if (count == 2) {
    UniteKnotBox(rect, m_knots[0]);
    UniteKnotBox(rect, m_knots[1]);
  } else {
    // With three or more knots the update covers the surroundings of the active knot instead of
    // the whole chain, which keeps a drag cheap.
    UniteActiveKnotBoxes(rect, m_knots.data(), count, m_activeKnot, m_complete != FALSE);
  }
  // The wings can stick out beyond the boxes of the knots, so they are added separately. At least
  // two knots are certain here, because smaller counts have returned.
  if (!m_closed && m_arrow) {
    OverlayPoint one, two;
    GetArrowHeadPoints(m_knots[static_cast<size_t>(count - 2)], m_knots.back(), &one, &two);
    UniteKnotBox(rect, one);
    UniteKnotBox(rect, two);
  }
}

BOOL COverlayPolyline::GetKnot(int index, OverlayPoint* out) const {
  if (index < 0 || index >= static_cast<int>(m_knots.size()) || !out) return FALSE;
  *out = m_knots[static_cast<size_t>(index)];
  return TRUE;
}

// Fails quietly when memory runs out; Draw passes the failure on.
BOOL COverlayPolyline::WindowKnots(const CViewMapping* mapping, std::vector<OverlayPoint>* out) const {
  try {
    out->resize(m_knots.size());
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  for (size_t i = 0; i < m_knots.size(); ++i) {
    const OverlayPoint& p = m_knots[i];
    (*out)[i] = mapping ? MapToWindow(mapping, p)
                        : OverlayPoint{static_cast<double>(TruncToLong(p.x)), static_cast<double>(TruncToLong(p.y))};
  }
  return TRUE;
}

BOOL COverlayPolyline::DrawHandles(HDC hdc, const std::vector<OverlayPoint>& window) const {
  for (const OverlayPoint& w : window) DrawKnotHandle(hdc, w);
  return TRUE;
}

BOOL COverlayPolyline::Draw(HDC hdc, const CViewMapping* mapping, BOOL selected) {
  if (!DrawLabel(hdc, mapping)) return FALSE;
  std::vector<OverlayPoint> w;
  if (!WindowKnots(mapping, &w)) return FALSE;
  DrawPolyline(hdc, w.data(), static_cast<int>(w.size()));
  // Until the shape is complete the chain is drawn open, without the edge back to the first knot.
  if (m_closed && m_complete && !w.empty()) DrawSegment(hdc, w.back(), w.front());
  // The head gets the image knots, not the mapped ones: its wings are computed in image
  // coordinates and mapped afterwards.
  if (!m_closed && m_arrow && m_knots.size() > 1) DrawArrowHead(hdc, mapping, m_knots[m_knots.size() - 2], m_knots.back());
  if (selected) DrawHandles(hdc, w);
  return TRUE;
}

void COverlayPolyline::GetArrowHeadPoints(const OverlayPoint& from, const OverlayPoint& to, OverlayPoint* wingOne,
                                          OverlayPoint* wingTwo) const {
  ComputeArrowWings(from, to, m_arrowHeadSize, wingOne, wingTwo, nullptr);
}

BOOL COverlayPolyline::DrawArrowHead(HDC hdc, const CViewMapping* mapping, const OverlayPoint& from,
                                     const OverlayPoint& to) {
  OverlayPoint one, two;
  GetArrowHeadPoints(from, to, &one, &two);
  if (m_knots.size() <= 1) return TRUE;
  const OverlayPoint tip = MapToWindow(mapping, to);
  DrawSegment(hdc, tip, MapToWindow(mapping, one));
  DrawSegment(hdc, tip, MapToWindow(mapping, two));
  return TRUE;
}

// Knots start at byte 208 and take two 8-byte doubles each, so three knots need 256 bytes.
int COverlayPolyline::GetRecordSize() const { return 208 + 16 * static_cast<int>(m_knots.size()); }

BOOL COverlayPolyline::Serialize(BYTE* record, int size) const {
  return SerializeWithKnots(record, size, RecordTag(), m_knots.data(), static_cast<int>(m_knots.size()));
}

BOOL COverlayPolyline::Deserialize(const BYTE* record, int size, double sx, double sy) {
  int count = 0;
  // The -1 and the null array go with a variable number of knots, which are read into the vector.
  // The expected tags come from m_closed and m_arrow, so both must be set before loading.
  return DeserializeWithKnots(record, size, OldRecordTag(), RecordTag(), sx, sy, -1, nullptr, &count, &m_knots);
}

// Gives the centre and size of the bounding box of the knots, not their centre of gravity. Each
// output pointer may be null.
BOOL COverlayPolyline::GetCenterSize(double* cx, double* cy, double* width, double* height) const {
  if (m_knots.size() < 3) return FALSE;
  double minX = m_knots[0].x, maxX = minX, minY = m_knots[0].y, maxY = minY;
  for (const OverlayPoint& p : m_knots) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  if (cx) *cx = (minX + maxX) / 2;
  if (cy) *cy = (minY + maxY) / 2;
  if (width) *width = maxX - minX;
  if (height) *height = maxY - minY;
  return TRUE;
}

BOOL COverlayPolyline::SetCenterSize(double cx, double cy, double width, double height) {
  double oldX, oldY, oldW, oldH;
  if (m_knots.size() < 2 || !GetCenterSize(&oldX, &oldY, &oldW, &oldH)) return FALSE;
  MoveLabel(cx - oldX, cy - oldY);
  // A side thinner than 0.001 keeps its scale of 1, as dividing by it would blow the shape up.
  const double gx = std::fabs(oldW) >= 0.001 ? width / oldW : 1, gy = std::fabs(oldH) >= 0.001 ? height / oldH : 1;
  // Each knot keeps its relative place around the centre: when the width goes from 10 to 20, a
  // knot 3 right of the old centre lands 6 right of the new one.
  for (OverlayPoint& k : m_knots) k = OverlayPoint{cx + gx * (k.x - oldX), cy + gy * (k.y - oldY)};
  return TRUE;
}
