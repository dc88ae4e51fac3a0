/*
 * Turns the span between two knots into a bar of a rounded physical length. ChooseScaleBarLength
 * derives the orientation and length from the knots and the pixel size, and Snap moves one knot to
 * match after a knot has been placed or moved. Draw derives them again instead of keeping a
 * result, so a changed pixel size shows at the next drawing.
 */
#include "dataserver/overlay/OverlayScaleBar.h"

#include <cfloat>
#include <cmath>

#include "dataserver/overlay/ViewMapping.h"

void COverlayScaleBar::ChooseScaleBarLength(BOOL* vertical, double* length) const {
  const double px = m_pixelSize[0], py = m_pixelSize[1];
  const double dx = std::fabs(px * (m_knots[1].x - m_knots[0].x)), dy = std::fabs(py * (m_knots[1].y - m_knots[0].y));
  bool up;
  double target;
  // An axis without a pixel size cannot be measured, so the other one decides. With both zero the
  // bar counts as vertical, and Snap and Draw then refuse it for its zero pixel size.
  if (px >= 1e-40 && py >= 1e-40) {
    up = dy > dx;
    target = up ? dy : dx;
  } else if (px >= 1e-40) {
    up = false, target = dx;
  } else {
    up = true, target = dy;
  }
  // A span of 30 pixels of 0.1 µm is 3 µm: 2 µm misses it by 1 and 5 µm by 2, so 2 µm wins.
  double best = 0, error = DBL_MAX;
  // Nine passes, g = 0.1 m down to 1 nm; the larger of two equally near
  // wins. g is stepped by multiplying with 0.1, not taken as a power of ten:
  // the lengths (5.000000000000002e-6 m for 5 µm) decide where a bar of
  // small pixels snaps to, and so keep it on the same pixel.
  for (double g = 0.1; g > 1e-9; g *= 0.1)
    for (double candidate : {5 * g, 2 * g, g})
      if (std::fabs(target - candidate) < error) error = std::fabs(target - candidate), best = candidate;
  // The sign gives the direction from the first knot to the second, so that callers can add the
  // length to a coordinate.
  const bool negative = up ? m_knots[1].y < m_knots[0].y : m_knots[1].x < m_knots[0].x;
  if (vertical) *vertical = up ? TRUE : FALSE;
  if (length) *length = negative ? -best : best;
}

BOOL COverlayScaleBar::UpdateLabel() {
  m_labelText.Empty();
  return TRUE;
}

// The length runs from knot 0 to knot 1, so it is subtracted when knot 0 is the one to move. With
// knots at x = 10 and 40 and pixels of 0.1 µm, the 2 µm bar puts knot 1 at x = 30. The other
// coordinate is copied, which keeps the bar exactly on its axis.
BOOL COverlayScaleBar::Snap(int moved) {
  BOOL vertical;
  double length;
  ChooseScaleBarLength(&vertical, &length);
  const double p = vertical ? m_pixelSize[1] : m_pixelSize[0];
  if (std::fabs(p) < 1e-20) return FALSE;
  OverlayPoint& m = m_knots[moved];
  const OverlayPoint& o = m_knots[1 - moved];
  const double s = moved == 0 ? -1 : 1;
  if (vertical) {
    m.x = o.x;
    m.y = TruncToLong(s * length / p + o.y);
  } else {
    m.y = o.y;
    m.x = TruncToLong(s * length / p + o.x);
  }
  return TRUE;
}

BOOL COverlayScaleBar::AddKnot(const OverlayPoint* point, int* finished) {
  if (!COverlayLine::AddKnot(point, finished)) return FALSE;
  return m_count == 2 ? Snap(1) : TRUE;
}

BOOL COverlayScaleBar::SetKnot(int knot, const OverlayPoint& point) {
  if (!COverlayLine::SetKnot(knot, point)) return FALSE;
  if (m_count < 2) return TRUE;
  // Knots are numbered from 1 here but from 0 in Snap; any number other than 1 that the base
  // accepts snaps the second knot.
  return Snap(knot == 1 ? 0 : 1);
}

void COverlayScaleBar::GetUpdateRect(RECT* rect, BOOL) { *rect = UnboundedRect(); }

BOOL COverlayScaleBar::Draw(HDC hdc, const CViewMapping* mapping, BOOL selected) {
  const char* face = LabelFontFace();
  // The bar is drawn to the zoom and so is its text: an automatic size is
  // ten times the zoom (a measurement label keeps the size of zoom 1).
  int size = m_labelFontSize;
  if (size == 0 && mapping) size = static_cast<int>(10 * mapping->GetZoom());
  // A small zoom truncates to nothing: 0.05 gives 0, which is raised to 1.
  if (size < 1) size = 1;
  BOOL vertical;
  double length;
  ChooseScaleBarLength(&vertical, &length);
  const double p = vertical ? m_pixelSize[1] : m_pixelSize[0];
  if (std::fabs(p) < 1e-20) return FALSE;
  const double magnitude = std::fabs(length);
  CSafeString text;
  BOOL formatted;
  if (magnitude >= 0.001) formatted = text.Format("%.0lf mm", magnitude * 1000);
  else if (magnitude >= 0.000001) formatted = text.Format("%.0lf \xC2\xB5m", magnitude * 1e6);
  else if (magnitude >= 0.0000001) formatted = text.Format("%.1lf \xC2\xB5m", magnitude * 1e6);
  else formatted = text.Format("%.2lf \xC2\xB5m", magnitude * 1e6);
  if (!formatted) return FALSE;
  // The end is computed from the first knot without truncation, so the drawn bar keeps its exact
  // length even where the stored second knot sits on a whole pixel.
  const double n = length / p;
  const OverlayPoint start = m_knots[0];
  const OverlayPoint end = vertical ? OverlayPoint{start.x, start.y + n} : OverlayPoint{start.x + n, start.y};
  const OverlayPoint s = MapToWindow(mapping, start), e = MapToWindow(mapping, end);
  if (m_count == 2) {
    DrawSegment(hdc, s, e);
    for (const OverlayPoint& at : {s, e}) {
      if (vertical) DrawSegment(hdc, OverlayPoint{at.x + 5, at.y}, OverlayPoint{at.x - 5, at.y});
      else DrawSegment(hdc, OverlayPoint{at.x, at.y + 5}, OverlayPoint{at.x, at.y - 5});
    }
  }
  RECT extent;
  MeasureText(hdc, text, face, size, &extent);
  const LONG tw = extent.right - extent.left, th = extent.bottom - extent.top;
  if (selected)
    for (int i = 0; i < m_count; ++i) DrawKnotHandle(hdc, MapToWindow(mapping, m_knots[i]));
  RECT at;
  if (vertical) {
    at.left = TruncToLong(s.x + 10);
    at.top = TruncToLong((s.y + e.y - th) * 0.5);
  } else {
    at.left = TruncToLong((s.x + e.x - tw) * 0.5);
    at.top = TruncToLong(s.y + 10);
  }
  at.right = MovedLong(at.left, tw), at.bottom = MovedLong(at.top, th);
  PaintText(hdc, text, face, size, &at, m_colour, DT_VCENTER);
  return TRUE;
}
