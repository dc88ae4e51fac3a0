// The bounding box, axes and scale overlay of CRenderStage.
#include <cmath>
#include <vector>

#include "dataserver/drawing/Line2d.h"
#include "dataserver/drawing/ScaleAxis.h"
#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/core/ColorConversion.h"
#include "dataserver/render3d/core/RenderPropertyData.h"
#include "dataserver/render3d/stages/AnnotationText.h"
#include "dataserver/render3d/stages/RenderStage.h"

namespace {

// Carries the point through the matrix. The x and y of the result are drawing positions, and its z
// is the depth that the corner test compares and the depth-aware drawing calls receive.
CVector3d Project(const CMatrix4& m, const CVector3d& p) {
  CVector3d out;
  m.TransformPoint(out, p);
  return out;
}

// Barycentric coordinates of (x, y) in the projected triangle; false when
// its matrix is singular.
bool Barycentric(const CVector3d& a, const CVector3d& b, const CVector3d& c, double x, double y, double w[3]) {
  // The determinant is twice the signed area of the projected triangle, so it vanishes when the
  // three points fall on one line. The three weights formed from it sum to 1.
  const double det = a.x * (b.y - c.y) - b.x * (a.y - c.y) + c.x * (a.y - b.y);
  if (std::fabs(det) < 1e-300) return false;
  w[0] = ((b.y - c.y) * x + (c.x - b.x) * y + (b.x * c.y - c.x * b.y)) / det;
  w[1] = ((c.y - a.y) * x + (a.x - c.x) * y + (c.x * a.y - a.x * c.y)) / det;
  w[2] = ((a.y - b.y) * x + (b.x - a.x) * y + (a.x * b.y - b.x * a.y)) / det;
  return true;
}

// Both bounds are exclusive, so a point on a side of the triangle, where one weight is 0, does not
// count as inside. A NaN weight fails the comparison too.
bool Inside(const double w[3], double low, double high) {
  for (int k = 0; k < 3; ++k)
    if (!(w[k] > low && w[k] < high)) return false;
  return true;
}

// Bits 0, 1 and 2 of the index choose the sign of x, y and z: corner 5 is (1, -1, 1). Two corners
// share a box edge exactly when their indices differ in one bit, which DrawOverlay relies on; keep
// the numbering.
void Corners(CVector3d* corners) {
  for (int i = 0; i < 8; ++i) {
    corners[i].x = (i & 1) ? 1.0 : -1.0;
    corners[i].y = (i & 2) ? 1.0 : -1.0;
    corners[i].z = (i & 4) ? 1.0 : -1.0;
  }
}

// Rectangles that merely touch do not meet: a right side at 10 and a left side at 10 leave both
// free.
bool Meets(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Wider on both sides by a quarter of its height; as high as it was.
RECT Widened(const RECT& r) {
  // A height of 12 gives 3 on each side. When both neighbours are widened, their labels must
  // therefore stand 6 apart.
  const int q = (r.bottom - r.top) / 4;
  return RECT{r.left - q, r.top, r.right + q, r.bottom};
}

// One tick's label while DrawScaleAxis works: all of them are placed first, since thinning needs
// the rectangles before anything is drawn.
struct Label {
  CVector3d tick, anchor;  // projected
  RECT rect;
  double x, y;             // centre
  CSafeString text;
};

}  // namespace

// Must run before DrawScaleAxis, which reads the colour stored here. The factors turn metres into
// the unit shown: 0.00005 becomes 50 at level 0 (µm, spelled in UTF-8), and level 1 uses mm. An
// uncalibrated image keeps its plain numbers and gets no second level. The first failing setter
// ends the setup.
HRESULT CRenderStage::PrepareScale(CScaleAxis& scale, DWORD colour) {
  const bool plain = m_uncalibrated != FALSE;
  HRESULT hr;
  if ((hr = scale.SetUnitName(0, 0, plain ? "" : "\xC2\xB5m")) < 0 || (hr = scale.SetUnitName(1, 0, plain ? "" : "\xC2\xB5m")) < 0 ||
      (hr = scale.SetFactor(0, plain ? 1.0 : 1000000.0)) < 0)
    return hr;
  if (!plain && ((hr = scale.SetUnitName(0, 1, "mm")) < 0 || (hr = scale.SetUnitName(1, 1, "mm")) < 0 ||
                 (hr = scale.SetFactor(1, 1000.0)) < 0))
    return hr;
  if ((hr = scale.SetLabelFontSize(kScaleFontHeight)) < 0 || (hr = scale.SetTitleFontSize(kScaleFontHeight)) < 0 ||
      (hr = scale.SetFontName(kScaleFont)) < 0)
    return hr;
  scale.SetRangeMode(CScaleAxis::kTicksInside);
  m_scaleColour = colour;
  return S_OK;
}

HRESULT CRenderStage::ComposeScaleTitle(const CScaleAxis& scale, CSafeString* out) {
  // The scale's title and "(unit)" joined by a blank; no blank without unit.
  const HRESULT hr = scale.GetTitleWithUnit(out, 0);
  if (hr < 0) return hr;
  out->TrimRight();
  return S_OK;
}

// Tries every triangle formed by three of the other corners. The corner is hidden when its
// projection falls within one whose depth at that spot, interpolated with the weights, is larger;
// larger z counts as nearer. Triangles cutting through the box serve as well, since they lie
// within it.
bool CRenderStage::IsCornerHidden(const CVector3d* corners, int i, const CMatrix4& matrix) {
  CVector3d p[8];
  for (int k = 0; k < 8; ++k) p[k] = Project(matrix, corners[k]);
  for (int a = 0; a < 8; ++a)
    for (int b = a + 1; b < 8; ++b)
      for (int c = b + 1; c < 8; ++c) {
        if (a == i || b == i || c == i) continue;
        double w[3];
        if (!Barycentric(p[a], p[b], p[c], p[i].x, p[i].y, w)) continue;
        // The small margin keeps rounding from hiding a corner that projects onto another corner
        // or onto a side, as happens when looking straight along an axis.
        if (!Inside(w, 1e-8, 0.99999999)) continue;
        if (w[0] * p[a].z + w[1] * p[b].z + w[2] * p[c].z > p[i].z) return true;
      }
  return false;
}

// Tells whether the edge lies within the box's outline rather than on it, judged by its projected
// midpoint. Depth is not compared, so an edge in front of the box's middle counts as covered just
// like one behind it.
bool CRenderStage::IsEdgeCovered(const CVector3d* corners, int e0, int e1, const CMatrix4& matrix) {
  CVector3d p[8];
  for (int k = 0; k < 8; ++k) p[k] = Project(matrix, corners[k]);
  const double mx = (p[e0].x + p[e1].x) * 0.5, my = (p[e0].y + p[e1].y) * 0.5;
  for (int a = 0; a < 8; ++a)
    for (int b = a + 1; b < 8; ++b)
      for (int c = b + 1; c < 8; ++c) {
        const int held = (a == e0 || a == e1) + (b == e0 || b == e1) + (c == e0 || c == e1);
        // A triangle holding both ends has the midpoint on its own side (weights 0.5, 0.5 and 0),
        // which says nothing about the outline.
        if (held >= 2) continue;
        double w[3];
        if (Barycentric(p[a], p[b], p[c], mx, my, w) && Inside(w, 1e-7, 0.9999999)) return true;
      }
  return false;
}

// Finds the offset, in the box's own coordinates, that leads from the edge away from the projected
// centre by the given projected distance. The direction is chosen in projection, then two points
// at depth 0 are taken back through the inverse and subtracted. A singular matrix gives
// E_UNEXPECTED, and out is not written on failure.
HRESULT CRenderStage::GetLabelOffset(CVector3d* out, const CMatrix4& matrix, const CVector3d* p0, const CVector3d* p1,
                                     double distance) {
  if (!out || !p0 || !p1) return RecordError(E_INVALIDARG);
  CMatrix4 inverse;
  if (!inverse.SetInverseOf(matrix)) return RecordError(E_UNEXPECTED);
  const CVector3d a = Project(matrix, *p0), b = Project(matrix, *p1), o = Project(matrix, CVector3d{});
  const double mx = (a.x + b.x) * 0.5, my = (a.y + b.y) * 0.5;
  // The edge direction turned by a right angle: (3, 4) gives (-4, 3), of length 5.
  double nx = -(b.y - a.y), ny = b.x - a.x;
  double length = std::sqrt(nx * nx + ny * ny);
  if (length < 1e-12) {
    // A point-like edge: straight away from the centre.
    nx = mx - o.x, ny = my - o.y;
    length = std::sqrt(nx * nx + ny * ny);
    // The edge projects onto the centre itself, so no direction is better than another; a fixed
    // one avoids dividing by zero.
    if (length < 1e-12) nx = 0.0, ny = 1.0, length = 1.0;
  }
  nx /= length, ny /= length;
  // A positive product with the direction to the centre means the normal points inwards, so it is
  // turned round.
  if (nx * (o.x - mx) + ny * (o.y - my) > 0) nx = -nx, ny = -ny;
  CVector3d from, to;
  inverse.TransformPoint(from, CVector3d{mx, my, 0.0});
  inverse.TransformPoint(to, CVector3d{mx + nx * distance, my + ny * distance, 0.0});
  *out = CVector3d{to.x - from.x, to.y - from.y, to.z - from.z};
  return S_OK;
}

// Places all labels, thins them to an even step, draws those that are free, then adds the title
// and the edge line. The scale's minimum lies at p0 and its maximum at p1. Rectangles of drawn
// labels are added to occupied, so the caller must pass the same array for every axis. A null
// depth selects the plain drawing calls.
HRESULT CRenderStage::DrawScaleAxis(CDibSurface* dib, const CMultiDimArray* depth, const CMatrix4& matrix,
                                    CScaleAxis& scale, const CVector3d* p0, const CVector3d* p1,
                                    const CVector3d* offset, CDynArray<RECT>& occupied) {
  if (!p0 || !p1 || !offset) return RecordError(E_INVALIDARG);
  const double vmin = scale.GetScaledMinimum(), vmax = scale.GetScaledMaximum();
  // An empty range would make the division for t below meaningless; such an axis is left out
  // entirely.
  if (std::fabs(vmax - vmin) < 1e-20) return S_OK;
  CSafeString font;
  HRESULT hr = scale.GetFontName(&font);
  if (hr < 0) return hr;
  const int fontHeight = scale.GetLabelFontSize();
  const CVector3d a = Project(matrix, *p0), b = Project(matrix, *p1);
  CLine2d edge;
  edge.Set(a.x, a.y, b.x, b.y);

  // Every tick's label placed beside its anchor.
  const int count = scale.GetTickCount();
  std::vector<Label> labels(static_cast<size_t>(count > 0 ? count : 0));
  double farthest = 0.0;
  for (int i = 0; i < count; ++i) {
    Label& l = labels[static_cast<size_t>(i)];
    // On a range of 0 to 50 the tick 20 gives t = 0.4, a point 40 percent of the way from p0 to
    // p1.
    const double t = (scale.GetTickValue(i) - vmin) / (vmax - vmin);
    const CVector3d tick{p0->x + t * (p1->x - p0->x), p0->y + t * (p1->y - p0->y), p0->z + t * (p1->z - p0->z)};
    l.tick = Project(matrix, tick);
    l.anchor = Project(matrix, CVector3d{tick.x + offset->x, tick.y + offset->y, tick.z + offset->z});
    hr = scale.FormatTickLabelAt(&l.text, i);
    if (hr < 0) return hr;
    SIZE size;
    hr = MeasureText(l.text, font, fontHeight, &size);
    if (hr < 0) return hr;
    const double w = size.cx, h = size.cy;
    const double dx = l.anchor.x - l.tick.x, dy = l.anchor.y - l.tick.y;
    // The label's centre goes on the line from tick through anchor, just far enough that one side
    // touches the anchor. A steep line uses the top or bottom side, a flat one the left or right.
    // With w = 40, h = 10, dx = 3 and dy = 4, 160 > 30 holds: the centre lies 5 beyond the anchor
    // in y, 9 from the tick, and 3 * 9 / 4 = 6.75 from it in x.
    if (std::fabs(dy) * w > std::fabs(dx) * h) {
      l.y = l.anchor.y + (l.anchor.y > l.tick.y ? h / 2 : -h / 2);
      l.x = std::fabs(dy) < 1e-10 ? l.tick.x - w / 2 : l.tick.x + dx * (l.y - l.tick.y) / dy;
    } else {
      l.x = l.anchor.x + (l.anchor.x > l.tick.x ? w / 2 : -w / 2);
      // Tick and anchor may coincide, which also leads here; the test keeps dx = 0 out of the
      // division.
      l.y = std::fabs(dx) < 1e-10 ? l.tick.y - h / 2 : l.tick.y + dy * (l.x - l.tick.x) / dx;
    }
    l.rect = RECT{static_cast<LONG>(l.x - w / 2), static_cast<LONG>(l.y - h / 2), static_cast<LONG>(l.x + w / 2),
                  static_cast<LONG>(l.y + h / 2)};
    const double d = std::fabs(edge.Distance(l.anchor.x, l.anchor.y));
    if (d > farthest) farthest = d;
  }

  // The smallest step at which neighbouring labels keep apart.
  int step = 1, kept = 0;
  // Each kept label is compared with the one kept before it, and a clash restarts the count with a
  // larger step. The loop ends at the latest when the step reaches the count, as a single label
  // cannot clash.
  for (;;) {
    kept = 0;
    bool conflict = false;
    RECT last{};
    for (int i = 0; i < count; i += step) {
      const RECT r = Widened(labels[static_cast<size_t>(i)].rect);
      if (kept > 0 && Meets(r, last)) {
        conflict = true;
        break;
      }
      last = r;
      ++kept;
    }
    if (!conflict || step >= count) break;
    ++step;
  }
  // With fewer than two labels the axis gets nothing, neither title nor edge line.
  if (kept < 2) return S_OK;
  // Two labels are moved to the first and last tick: of 5 ticks, a step of 3 would mark 0 and 3, a
  // step of 4 marks 0 and 4.
  if (kept == 2) step = count - 1;

  double drawnFarthest = farthest;
  for (int i = 0; i < count; i += step) {
    const Label& l = labels[static_cast<size_t>(i)];
    const RECT widened = Widened(l.rect);
    bool taken = false;
    // The array also holds this axis's labels drawn in earlier rounds, besides those of the axes
    // before it.
    for (int k = 0; k < occupied.GetSize() && !taken; ++k) taken = Meets(widened, occupied.GetAt(k));
    if (taken) continue;
    // The label itself is occupied; the margin is asked of the next one.
    if (!occupied.Add(l.rect)) return RecordOutOfMemory();
    hr = depth ? StampTextDepth(dib, depth, l.x, l.y, l.anchor.z, l.text, font, fontHeight, m_scaleColour)
               : StampText(dib, l.x, l.y, l.text, font, fontHeight, m_scaleColour);
    if (hr < 0) return hr;
    if (depth)
      DrawLine3D(dib, depth, l.tick, l.anchor, m_scaleColour, 1.0f);
    else
      DrawLine(dib, l.tick.x, l.tick.y, l.anchor.x, l.anchor.y, m_scaleColour, 1.0f);
    const double d = edge.MaxAbsDistance(l.rect.left, l.rect.top, l.rect.right, l.rect.bottom);
    if (d > drawnFarthest) drawnFarthest = d;
  }

  // The title beyond the labels, on the line through the midpoint's anchor.
  CSafeString title;
  hr = ComposeScaleTitle(scale, &title);
  if (hr < 0) return hr;
  SIZE size;
  hr = MeasureText(title, font, scale.GetTitleFontSize(), &size);
  if (hr < 0) return hr;
  const CVector3d mid{(p0->x + p1->x) / 2, (p0->y + p1->y) / 2, (p0->z + p1->z) / 2};
  const CVector3d m = Project(matrix, mid);
  const CVector3d ma = Project(matrix, CVector3d{mid.x + offset->x, mid.y + offset->y, mid.z + offset->z});
  const double ux = ma.x - m.x, uy = ma.y - m.y, length = std::sqrt(ux * ux + uy * uy);
  // Without a projected offset there is no direction for the title, so it is skipped; the edge
  // line still follows.
  if (length > 1e-12) {
    const double across = edge.DistanceSpan(0, 0, size.cx, size.cy) / 2;
    // The title's half extent is added to the farthest label distance, plus a fifth as a gap: (8 +
    // 42) * 1.2 = 60. With an anchor offset of 20, t becomes 3.
    const double reach = (across + drawnFarthest) * 1.2;
    const double t = reach / length;
    hr = depth ? StampTextDepth(dib, depth, m.x + ux * t, m.y + uy * t, m.z + (ma.z - m.z) * t, title, font,
                                scale.GetTitleFontSize(), m_scaleColour)
               : StampText(dib, m.x + ux * t, m.y + uy * t, title, font, scale.GetTitleFontSize(), m_scaleColour);
    if (hr < 0) return hr;
  }
  if (depth)
    DrawLine3D(dib, depth, a, b, m_scaleColour, 1.0f);
  else
    DrawLine(dib, a.x, a.y, b.x, b.y, m_scaleColour, 1.0f);
  return S_OK;
}

// Draws the scales first, then the box and axis lines, all from the same eight projected corners.
// hiddenWeight is the background's share in the colour of hidden box lines; hidden axes use a
// fixed tenth. An error from the scales ends the call before any box line is drawn.
HRESULT CRenderStage::DrawOverlay(CDibSurface* dib, const CMultiDimArray* depth, const CRenderPropertyData* settings,
                                  double hiddenWeight, const CMatrix4& overlay) {
  if (!dib || !settings) return RecordError(E_INVALIDARG);
  const BOOL box = settings->GetDrawFrame() != 0, axes = settings->GetDrawAxes() != 0;
  const BOOL scales = settings->GetDrawScale() != 0;
  const COLORREF back = settings->GetBackgroundColor();
  // The three fractions sum to at most 3, so the limit is half of that. A sum of 1.6 gives black
  // lines, exactly 1.5 still white ones.
  const bool bright = ColorRedFraction(back) + ColorGreenFraction(back) + ColorBlueFraction(back) > 1.5;
  const double axisLevel = bright ? 0.75 : 1.0;
  const DWORD line = bright ? PackRgbForDib(0, 0, 0) : PackRgbForDib(1, 1, 1);
  const DWORD axis[3] = {PackRgbForDib(axisLevel, 0, 0), PackRgbForDib(0, 0, axisLevel), PackRgbForDib(0, axisLevel, 0)};
  // A COLORREF has red in its low byte while DIB pixels have blue there, so the background is
  // swapped before it is blended with packed colours.
  const DWORD background = ColorSwapRedBlue(back);
  const DWORD hiddenLine = BlendColors(background, hiddenWeight, line, 1 - hiddenWeight);
  DWORD hiddenAxis[3];
  for (int k = 0; k < 3; ++k) hiddenAxis[k] = BlendColors(background, 0.1, axis[k], 0.9);

  CVector3d corners[8], projected[8];
  bool hidden[8];
  Corners(corners);
  for (int i = 0; i < 8; ++i) {
    hidden[i] = IsCornerHidden(corners, i, overlay);
    projected[i] = Project(overlay, corners[i]);
  }

  HRESULT hr = S_OK;
  if (scales) {
    CScaleAxis scale;
    if ((hr = PrepareScale(scale, line)) < 0) return hr;
    // Shared by the three axes: x is labelled first, and y and z give way where their labels would
    // overlap.
    CDynArray<RECT> occupied;
    static const char* const kTitles[3] = {"X", "Y", "Z"};
    const double extents[3] = {m_extentX, m_extentY, m_extentZ};
    for (int a = 0; a < 3; ++a) {
      const int bit = 1 << a;
      int chosen = -1;
      for (int k = 0; k < 8; ++k) {
        // Skipping indices with the axis bit set leaves the four edges along this axis, each once
        // from its lower end. Among those on the outline the one whose lower end has the smallest
        // projected y wins; a tie keeps the earlier.
        if (k & bit) continue;
        if (IsEdgeCovered(corners, k, k | bit, overlay)) continue;
        if (chosen < 0 || projected[k].y < projected[chosen].y) chosen = k;
      }
      if (chosen < 0) continue;
      // The scale object is reused, so title and range must be set for each axis before its ticks
      // are computed.
      if ((hr = scale.SetTitle(kTitles[a])) < 0 || (hr = scale.SetRequestedMinimum(0.0)) < 0 ||
          (hr = scale.SetRequestedMaximum(extents[a])) < 0 || (hr = scale.ComputeTicks()) < 0)
        return hr;
      CVector3d offset;
      if ((hr = GetLabelOffset(&offset, overlay, &corners[chosen], &corners[chosen | bit], 20.0)) < 0) return hr;
      hr = DrawScaleAxis(dib, depth, overlay, scale, &corners[chosen], &corners[chosen | bit], &offset, occupied);
      if (hr < 0) return hr;
    }
  }

  // The box and the origin axes: hidden parts first, then the visible ones.
  for (int pass = 0; pass < 2; ++pass)
    for (int l = 0; l < 8; ++l)
      for (int m = l + 1; m < 8; ++m) {
        const int diff = l ^ m;
        // Only pairs differing in one bit are edges: 1 and 3 differ by 2, an edge along y, while 0
        // and 3 differ by 3, a diagonal of a face.
        if (diff != 1 && diff != 2 && diff != 4) continue;
        // The three edges leaving corner 0 serve as the axes. They replace the box's own lines
        // there, and are drawn even when the box is off.
        const bool origin = axes && l == 0;
        if (!box && !origin) continue;
        // One hidden end is enough to treat the whole edge as hidden; edges are not split.
        const bool isHidden = hidden[l] || hidden[m];
        if ((pass == 0) != isHidden) continue;
        const int a = diff == 1 ? 0 : diff == 2 ? 1 : 2;
        const DWORD colour = origin ? (pass == 0 ? hiddenAxis[a] : axis[a]) : (pass == 0 ? hiddenLine : line);
        const float width = origin ? 3.0f : 1.0f;
        if (depth)
          DrawLine3D(dib, depth, projected[l], projected[m], colour, width);
        else if (pass == 0)
          DrawLineBehind(dib, projected[l].x, projected[l].y, projected[m].x, projected[m].y, colour, width);
        else
          DrawLine(dib, projected[l].x, projected[l].y, projected[m].x, projected[m].y, colour, width);
      }
  return S_OK;
}
