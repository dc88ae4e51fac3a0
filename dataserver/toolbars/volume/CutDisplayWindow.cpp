/*
 * Draws a small sketch of a box cut by a tilted square. The setters store a position or an angle
 * and mark the window for repainting; OnPaint then lets RenderPicture build the whole picture from
 * the current members and copies it to the window. PlaneToBox carries the plane's own coordinates
 * into the box's space, so the square and its arrows turn and move together. The extents must be
 * set before a paint, as an empty box gives no picture.
 */
#include "dataserver/toolbars/volume/CutDisplayWindow.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "dataserver/toolbars/controls/ControlWindowClass.h"

IMPLEMENT_DYNCREATE(CCutDisplayWindow, CWnd)

BEGIN_MESSAGE_MAP(CCutDisplayWindow, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

void Line(C3dSketchBitmap& canvas, const SketchPoint& a, const SketchPoint& b, COLORREF colour) {
  const SketchPoint segment[2] = {a, b};
  canvas.DrawPolyline(segment, 2, colour);
}

}  // namespace

CCutDisplayWindow::~CCutDisplayWindow() {
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

BOOL CCutDisplayWindow::CreateIn(CWnd* parent, UINT id) {
  LPCSTR className = OwnDrawnControlClass();
  // The 10 by 10 rectangle is only a start; the owner places the window later. A null parent or a
  // missing class name gives FALSE before CreateEx is reached.
  return parent && className && CreateEx(0, className, "", WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, parent, id);
}

BOOL CCutDisplayWindow::CalcSize(RECT* out) const {
  if (!out) return FALSE;
  *out = RECT{0, 0, 130, 120};
  return TRUE;
}

void CCutDisplayWindow::Redraw() {
  // Without a window this does nothing, so values set before CreateIn are simply kept for the
  // first paint. Invalidating only marks the area, so several setters in a row can share one
  // paint.
  if (m_hWnd && ::IsWindow(m_hWnd)) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

SketchPoint CCutDisplayWindow::PlaneToBox(double u, double v, double w) const {
  const double a = m_pitch * std::numbers::pi / 180.0, b = m_yaw * std::numbers::pi / 180.0;
  // Pitch turns the point about the u axis first, then yaw turns the result about the box's z
  // axis; the other order would give a different plane. At pitch 90 and yaw 0 the normal (0, 0, 1)
  // becomes (0, 1, 0).
  const double v1 = v * std::cos(a) + w * std::sin(a);
  // The x position is mirrored within the box, while y and z are used as they are: with x from 0
  // to 100 and the cut at 30, the plane's centre lies at 70.
  const double w1 = w * std::cos(a) - v * std::sin(a);
  return SketchPoint{u * std::cos(b) - v1 * std::sin(b) + (m_xMin + m_xMax - m_cutX),
                     u * std::sin(b) + v1 * std::cos(b) + m_cutY, w1 + m_cutZ};
}

BOOL CCutDisplayWindow::RenderPicture(C3dSketchBitmap& canvas, int width, int height) const {
  const double xMin = m_xMin, xMax = m_xMax, yMin = m_yMin, yMax = m_yMax, zMin = m_zMin, zMax = m_zMax;
  const double dx = xMax - xMin, dy = yMax - yMin, dz = zMax - zMin;
  const double diagonal = std::sqrt(dx * dx + dy * dy + dz * dz);
  const SketchPoint centre{(xMin + xMax) / 2, (yMin + yMax) / 2, (zMin + zMax) / 2};
  // The negated comparison refuses a NaN diagonal as well as zero. Lengths given as multiples of
  // the diagonal keep the framing independent of the extents' units.
  if (!(diagonal > 0) || !canvas.Setup(width, height, -10 * diagonal, 10 * diagonal, centre, 0.8 * diagonal, 25, 55,
                                       0, 15, GetSysColor(COLOR_BTNFACE)))
    return FALSE;
  const double s = std::max(dx, dy);
  // The cut square, then its part inside the box.
  const SketchPoint square[4] = {PlaneToBox(s / 2, s / 2, 0), PlaneToBox(-s / 2, s / 2, 0),
                                 PlaneToBox(-s / 2, -s / 2, 0), PlaneToBox(s / 2, -s / 2, 0)};
  canvas.FillPolygon(square, 4, kPlaneColor, kPlaneColor, nullptr);
  int count = 4;
  // On return count holds the corners of the clipped polygon, and the array belongs to this
  // method, which frees it below. Fewer than three corners enclose no area, so nothing is filled.
  SketchPoint* inside = C3dSketchBitmap::ClipPolygon(count, square, xMin, xMax, yMin, yMax, zMin, zMax);
  if (inside && count >= 3) canvas.FillPolygon(inside, count, kInsideColor, kInsideColor, square);
  delete[] inside;
  // The normal and the two in-plane arrows, each shaft first.
  const double w = 0.05 * s;
  // With s = 100 the normal's shaft spans heights 10 to 100 and its barbs meet at 10, so it points
  // at the plane. The other two arrows leave (40, 40) for (-40, 40) and (40, -40), raised by w = 5
  // to stay clear of the square's own depth.
  const SketchPoint arrows[9][2] = {
      {PlaneToBox(0, 0, 0.1 * s), PlaneToBox(0, 0, s)},
      {PlaneToBox(0, 0, 0.1 * s), PlaneToBox(0, 0.1 * s, 0.2 * s)},
      {PlaneToBox(0, 0, 0.1 * s), PlaneToBox(0, -0.1 * s, 0.2 * s)},
      {PlaneToBox(0.4 * s, 0.4 * s, w), PlaneToBox(-0.4 * s, 0.4 * s, w)},
      {PlaneToBox(-0.4 * s, 0.4 * s, w), PlaneToBox(-0.3 * s, 0.3 * s, w)},
      {PlaneToBox(-0.4 * s, 0.4 * s, w), PlaneToBox(-0.3 * s, 0.5 * s, w)},
      {PlaneToBox(0.4 * s, 0.4 * s, w), PlaneToBox(0.4 * s, -0.4 * s, w)},
      {PlaneToBox(0.4 * s, -0.4 * s, w), PlaneToBox(0.5 * s, -0.3 * s, w)},
      {PlaneToBox(0.4 * s, -0.4 * s, w), PlaneToBox(0.3 * s, -0.3 * s, w)},
  };
  for (const auto& a : arrows) Line(canvas, a[0], a[1], kArrowColor);
  // The box's faces: z minimum, z maximum, y minimum, x maximum, y maximum, x minimum.
  const SketchPoint faces[6][4] = {
      {{xMin, yMin, zMin}, {xMax, yMin, zMin}, {xMax, yMax, zMin}, {xMin, yMax, zMin}},
      {{xMin, yMin, zMax}, {xMax, yMin, zMax}, {xMax, yMax, zMax}, {xMin, yMax, zMax}},
      {{xMin, yMin, zMin}, {xMax, yMin, zMin}, {xMax, yMin, zMax}, {xMin, yMin, zMax}},
      {{xMax, yMin, zMin}, {xMax, yMax, zMin}, {xMax, yMax, zMax}, {xMax, yMin, zMax}},
      {{xMin, yMax, zMin}, {xMax, yMax, zMin}, {xMax, yMax, zMax}, {xMin, yMax, zMax}},
      {{xMin, yMin, zMin}, {xMin, yMax, zMin}, {xMin, yMax, zMax}, {xMin, yMin, zMax}},
  };
  for (const auto& face : faces) canvas.DrawPolygon(face, 4, RGB(0, 0, 0));
  // Axis marks with their letters.
  const double k = 0.05 * s;
  // Five segments for X, then six for Y and six for Z; the first three of a group form the arrow,
  // the rest the letter. The X arrow runs towards xMin, matching the mirrored x in PlaneToBox.
  const SketchPoint marks[17][2] = {
      {{xMin, yMin, zMax}, {xMin - 3 * k, yMin, zMax}},
      {{xMin - 2 * k, yMin - k, zMax}, {xMin - 3 * k, yMin, zMax}},
      {{xMin - 2 * k, yMin + k, zMax}, {xMin - 3 * k, yMin, zMax}},
      {{xMin - 5.8 * k, yMin - k, zMax}, {xMin - 4.2 * k, yMin + k, zMax}},
      {{xMin - 5.8 * k, yMin + k, zMax}, {xMin - 4.2 * k, yMin - k, zMax}},
      {{xMax, yMax, zMax}, {xMax, yMax + 5 * k, zMax}},
      {{xMax - k, yMax + 4 * k, zMax}, {xMax, yMax + 5 * k, zMax}},
      {{xMax + k, yMax + 4 * k, zMax}, {xMax, yMax + 5 * k, zMax}},
      {{xMax, yMax + 9 * k, zMax}, {xMax + 0.5 * k, yMax + 10 * k, zMax}},
      {{xMax, yMax + 9 * k, zMax}, {xMax + 0.8 * k, yMax + 8 * k, zMax}},
      {{xMax, yMax + 9 * k, zMax}, {xMax - 0.8 * k, yMax + 8 * k, zMax}},
      {{xMax, yMin, zMin}, {xMax, yMin, zMin - 5 * k}},
      {{xMax - k, yMin, zMin - 4 * k}, {xMax, yMin, zMin - 5 * k}},
      {{xMax + k, yMin, zMin - 4 * k}, {xMax, yMin, zMin - 5 * k}},
      {{xMax + 0.8 * k, yMin, zMin - 6 * k}, {xMax - 0.8 * k, yMin, zMin - 6 * k}},
      {{xMax + 0.8 * k, yMin, zMin - 8 * k}, {xMax - 0.8 * k, yMin, zMin - 6 * k}},
      {{xMax + 0.8 * k, yMin, zMin - 8 * k}, {xMax - 0.8 * k, yMin, zMin - 8 * k}},
  };
  for (const auto& m : marks) Line(canvas, m[0], m[1], RGB(0, 0, 0));
  return TRUE;
}

void CCutDisplayWindow::OnPaint() {
  PAINTSTRUCT paint{};
  // The flag also picks the matching release at the end: EndPaint pairs with BeginPaint, ReleaseDC
  // with GetDC. GetDC serves a call that comes with no update region.
  const bool painting = ::GetUpdateRect(m_hWnd, nullptr, FALSE) != 0;
  HDC dc = painting ? ::BeginPaint(m_hWnd, &paint) : ::GetDC(m_hWnd);
  if (dc) {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    C3dSketchBitmap canvas;
    if (RenderPicture(canvas, client.right - client.left, client.bottom - client.top)) canvas.Draw(dc, client);
  }
  if (painting) ::EndPaint(m_hWnd, &paint);
  else if (dc) ::ReleaseDC(m_hWnd, dc);
}
