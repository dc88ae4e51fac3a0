/*
 * Turns three extents and a rotation into a box of unit size with fixed axis arrows, then paints
 * it through an off-screen raster. MakeVolumeSketch does the scaling and turning without any
 * drawing, and decides there whether the volume is blank, outlined or filled. DrawVolumeSketch
 * takes those decisions as they are and adds only the view, the order of drawing and the copy to
 * the device context.
 */
#include "dataserver/databases/imagedb/VolumeSketch.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/win/gdi/WinGdi.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTiny = 1e-10;
constexpr COLORREF kFlat = RGB(0, 175, 255), kDark = RGB(0, 143, 207), kMiddle = RGB(0, 159, 223);
constexpr COLORREF kOutline = RGB(0, 255, 255);

std::array<SketchPoint, 2> Stroke(double x1, double y1, double z1, double x2, double y2, double z2) {
  return {SketchPoint{x1, y1, z1}, SketchPoint{x2, y2, z2}};
}

}  // namespace

VolumeSketch MakeVolumeSketch(double extentX, double extentY, double extentZ, double rotationDegrees) {
  VolumeSketch s;
  const double g = std::max({extentX, extentY, extentZ});
  // Written as a negated test so that a NaN in g also ends here as blank, before anything is
  // divided by g.
  if (!(g >= kTiny)) return s;
  s.blank = false;
  // x and y run from -half to +half, while z starts at 0. Extents 100, 50, 20 give g 100, hx 0.5,
  // hy 0.25 and top 0.2.
  const double hx = extentX / (2 * g), hy = extentY / (2 * g), top = extentZ / g;
  const double a = rotationDegrees * kPi / 180.0, c = std::cos(a), n = std::sin(a);
  // Turns about the z axis first and shifts by 0.5 afterwards, so the box stays centred on (0.5,
  // 0.5) at any angle. At 180 degrees (-0.5, -0.25) becomes (0.5, 0.25) and lands on (1.0, 0.75).
  auto corner = [&](double x, double y, double z) {
    return SketchPoint{x * c - y * n + 0.5, x * n + y * c + 0.5, z};
  };
  const SketchPoint b[4] = {corner(-hx, -hy, 0), corner(hx, -hy, 0), corner(hx, hy, 0), corner(-hx, hy, 0)};
  const SketchPoint t[4] = {corner(-hx, -hy, top), corner(hx, -hy, top), corner(hx, hy, top), corner(-hx, hy, top)};
  s.faces[0] = {b[0], b[1], b[2], b[3]};
  s.faces[1] = {t[0], t[1], t[2], t[3]};
  s.faces[2] = {b[0], b[1], t[1], t[0]};  // -y
  s.faces[3] = {b[1], b[2], t[2], t[1]};  // +x
  s.faces[4] = {b[2], b[3], t[3], t[2]};  // +y
  s.faces[5] = {b[3], b[0], t[0], t[3]};  // -x
  // Only an extent along x alone counts as a line. One along y or z alone is still filled.
  s.filled = extentY / g >= kTiny || extentZ / g >= kTiny;
  s.colors = s.filled ? std::array<COLORREF, 6>{kFlat, kFlat, kDark, kDark, kMiddle, kMiddle}
                      : std::array<COLORREF, 6>{kOutline, kOutline, kOutline, kOutline, kOutline, kOutline};
  // The arrows are neither scaled nor turned with the box. Those for x and y lie just below its
  // bottom at z 0, out of the plane of that face.
  const double z = -0.02;
  s.strokes = {
      Stroke(1.02, 1.02, z, -0.22, 1.02, z),      Stroke(-0.14, 0.94, z, -0.22, 1.02, z),
      Stroke(-0.14, 1.1, z, -0.22, 1.02, z),      Stroke(-0.444, 0.94, z, -0.316, 1.1, z),
      Stroke(-0.444, 1.1, z, -0.316, 0.94, z),    Stroke(1.02, 1.02, z, 1.02, -0.38, z),
      Stroke(0.94, -0.3, z, 1.02, -0.38, z),      Stroke(1.1, -0.3, z, 1.02, -0.38, z),
      Stroke(1.02, -0.54, z, 1.06, -0.46, z),     Stroke(1.02, -0.54, z, 1.084, -0.62, z),
      Stroke(1.02, -0.54, z, 0.956, -0.62, z),    Stroke(1.02, 1.02, z, 1.02, 1.02, 1.38),
      Stroke(0.94, 1.02, 1.3, 1.02, 1.02, 1.38),  Stroke(1.1, 1.02, 1.3, 1.02, 1.02, 1.38),
      Stroke(0.956, 1.02, 1.46, 1.084, 1.02, 1.46), Stroke(1.084, 1.02, 1.46, 0.956, 1.02, 1.62),
      Stroke(0.956, 1.02, 1.62, 1.084, 1.02, 1.62),
  };
  return s;
}

BOOL DrawVolumeSketch(HDC dc, const RECT& rect, const VolumeSketch& sketch, COLORREF background) {
  // Comes before the size check, so a blank sketch succeeds even for an empty rectangle.
  if (sketch.blank) return TRUE;
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return FALSE;
  // Depth range -100 to 100, looking at the middle of the unit cube from
  // 2.2 away, turned 25 and 55 degrees, a field of view of 15 degrees.
  C3dSketchBitmap raster;
  raster.m_bUseDibSection = 1;  // the pixels live in a bitmap the screen can take at once
  if (!raster.Setup(width, height, -100, 100, SketchPoint{0.5, 0.5, 0.5}, 2.2, 25, 55, 0, 15, background))
    return FALSE;
  for (int f = 0; f < 6; ++f) {
    const SketchPoint* face = sketch.faces[f].data();
    if (sketch.filled)
      raster.FillPolygon(face, 4, sketch.colors[f], sketch.colors[f], nullptr);
    else
      raster.DrawPolygon(face, 4, sketch.colors[f]);
  }
  for (const auto& stroke : sketch.strokes) raster.DrawPolyline(stroke.data(), 2, RGB(0, 0, 0));
  return raster.Draw(dc, rect);
}
