/*
 * Draws small perspective views of lines and convex polygons into a 24-bit pixel buffer with a
 * depth buffer of the same size. Setup allocates both buffers and builds the camera, so it comes
 * before the drawing calls. World points pass through Project into screen x, y and a depth, are
 * clipped to the image and the depth range, and end in PutPixel, where the larger depth wins.
 * FillPolygon borrows the top bit of the depth entries: it draws the outline with marks, then
 * fills each row between them and removes the marks. Draw copies the finished pixels to a device
 * context.
 */
#include "dataserver/display/SketchBitmap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "platform/win/WinUser.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// DepthValue stays within 31 bits, which leaves bit 31 of a depth entry free for the outline mark.
constexpr DWORD kMark = 0x80000000u;

double Dot(const double row[3], const double q[3]) { return row[0] * q[0] + row[1] * q[1] + row[2] * q[2]; }

// The depth as an unsigned entry; the range keeps it finite and in 31 bits.
DWORD DepthValue(double depth) {
  // Rounds to the nearest integer, so 92.5 becomes 93. The negated test below also sends NaN to 0,
  // and the upper cap keeps a large depth from running into kMark.
  const double rounded = std::floor(depth + 0.5);
  if (!(rounded >= 0)) return 0;
  return rounded >= 2147483647.0 ? 2147483647u : static_cast<DWORD>(rounded);
}

// Moves the end point outside `bound` along the segment onto it; false when
// both lie outside. `axis` selects the coordinate, `below` the side.
bool ClipEnd(SketchPoint& a, SketchPoint& b, double SketchPoint::*axis, double bound, bool below) {
  auto outside = [&](const SketchPoint& p) { return below ? p.*axis < bound : p.*axis > bound; };
  const bool outA = outside(a), outB = outside(b);
  if (outA && outB) return false;
  if (!outA && !outB) return true;
  SketchPoint& moved = outA ? a : b;
  const SketchPoint& kept = outA ? b : a;
  // Exactly one end is outside here, so the two coordinates differ and the divisor is not zero.
  // With kept at 10, moved at -30 and the bound at 0, t is (0 - 10) / (-30 - 10) = 0.25.
  const double t = (bound - kept.*axis) / (moved.*axis - kept.*axis);
  moved = SketchPoint{kept.x + t * (moved.x - kept.x), kept.y + t * (moved.y - kept.y), kept.z + t * (moved.z - kept.z)};
  // Set exactly, because the interpolated value can miss the bound by a rounding error and
  // PutPixel checks no ranges.
  moved.*axis = bound;
  return true;
}

// One bit per side of the box that the point violates; a point on the boundary gets none. The bits
// must agree with the plane table in ClipPolygon, which uses them to skip planes.
int Outcode(const SketchPoint& p, const double box[6]) {
  int code = 0;
  if (p.x < box[0]) code |= 1;
  if (p.x > box[1]) code |= 2;
  if (p.y > box[3]) code |= 4;
  if (p.y < box[2]) code |= 8;
  if (p.z > box[5]) code |= 16;
  if (p.z < box[4]) code |= 32;
  return code;
}

}  // namespace

C3dSketchBitmap::C3dSketchBitmap() {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) m_projection[r][c] = r == c ? 1.0 : 0.0;
}

C3dSketchBitmap::~C3dSketchBitmap() { FreeBuffers(); }

// A DIB section owns its pixel memory, so deleting the bitmap releases m_pixels too; std::free is
// right only for the malloc case. Clearing the pointers allows repeated calls and makes the
// drawing methods return FALSE.
void C3dSketchBitmap::FreeBuffers() {
  if (m_hBitmap)
    DeleteObject(m_hBitmap);
  else
    std::free(m_pixels);
  m_hBitmap = nullptr;
  m_pixels = nullptr;
  std::free(m_depth);
  m_depth = nullptr;
}

BOOL C3dSketchBitmap::Setup(int width, int height, double nearPlane, double farPlane, const SketchPoint& target,
                            double distance, double angleA, double angleB, double angleC, double fieldOfView,
                            COLORREF background) {
  FreeBuffers();
  if (width <= 0 || height <= 0) return FALSE;
  m_nearPlane = nearPlane, m_farPlane = farPlane;
  m_nWidth = width, m_nHeight = height;
  // Rows are padded to a multiple of four bytes, as DIBs require: width 5 needs 15 bytes and gets
  // a stride of 16.
  m_stride = (3 * width + 3) & ~3;
  const size_t pixelBytes = static_cast<size_t>(height) * m_stride;
  if (m_bUseDibSection) {
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{40, width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    HDC screen = GetDC(nullptr);
    void* bits = nullptr;
    m_hBitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (!m_hBitmap) return FALSE;
    m_pixels = static_cast<BYTE*>(bits);
  } else {
    m_pixels = static_cast<BYTE*>(std::malloc(pixelBytes));
  }
  // Zero is the farthest depth and PutPixel accepts equal values, so the first pixel drawn at a
  // place passes the test.
  m_depth = static_cast<DWORD*>(std::calloc(static_cast<size_t>(width) * height, sizeof(DWORD)));
  if (!m_pixels || !m_depth) {
    FreeBuffers();
    return FALSE;
  }
  const BYTE blue = GetBValue(background), green = GetGValue(background), red = GetRValue(background);
  for (int y = 0; y < height; ++y) {
    BYTE* row = m_pixels + static_cast<size_t>(y) * m_stride;
    if (blue == green && green == red) {
      std::memset(row, blue, m_stride);
    } else {
      for (int x = 0; x < width; ++x) row[3 * x] = blue, row[3 * x + 1] = green, row[3 * x + 2] = red;
    }
  }

  // The camera is checked after the background fill. A FALSE from here on leaves the buffers
  // allocated, and Draw would still copy the plain background.
  if (!(fieldOfView >= 0 && fieldOfView <= 180)) return FALSE;
  const double t = std::tan(fieldOfView / 2 * kPi / 180);
  if (!(std::fabs(t) >= 1e-10)) return FALSE;
  const double eye = distance / t;
  m_eyeDistance = eye;
  m_nearPlane -= eye, m_farPlane -= eye;
  // G / eye is the scale at the target: half the image diagonal divided by distance, whatever the
  // field of view. A 300 x 400 image has a diagonal of 500, so with distance 10 one unit there
  // covers 25 pixels.
  const double G = std::sqrt(static_cast<double>(width) * width + static_cast<double>(height) * height) / t * 0.5;
  if (!(G >= 1e-10) || !(std::fabs(m_farPlane - m_nearPlane) >= 1e-10)) return FALSE;

  const double a = angleA * kPi / 180, b = angleB * kPi / 180, c = angleC * kPi / 180;
  const double sa = std::sin(a), ca = std::cos(a), sb = std::sin(b), cb = std::cos(b), sc = std::sin(c),
               cc = std::cos(c);
  const double rotation[3][3] = {{cc * ca - sc * sa * cb, -cc * sa - cb * sc * ca, sb * sc},
                                 {cb * cc * sa + sc * ca, cb * cc * ca - sc * sa, -sb * cc},
                                 {sb * sa, sb * ca, cb}};
  // Stretches the span between the two planes over the 31-bit depth range. K is also in the x and
  // y rows, where Project's division by zc cancels it.
  const double K = 2147483647.0 / (m_farPlane - m_nearPlane);
  for (int col = 0; col < 3; ++col) {
    m_projection[0][col] = rotation[0][col] * G * K;
    m_projection[1][col] = rotation[1][col] * G * K;
    m_projection[2][col] = rotation[2][col] * K;
  }
  const double targetXyz[3] = {target.x, target.y, target.z};
  // The eye sits at the target plus eye times the third rotation row; adding this translation
  // makes a point relative to it.
  for (int i = 0; i < 3; ++i) m_translation[i] = -(targetXyz[i] + eye * rotation[2][i]);
  m_centreX = width / 2, m_centreY = height / 2;
  // Gives depth 0 at nearPlane and 2147483647 at farPlane. With the planes at -10 and 10 the
  // target lands in the middle, near 1073741824.
  m_depthOffset = -K * m_nearPlane;
  return TRUE;
}

SketchPoint C3dSketchBitmap::Project(const SketchPoint& p, bool* atEye) const {
  const double q[3] = {p.x + m_translation[0], p.y + m_translation[1], p.z + m_translation[2]};
  const double xc = Dot(m_projection[0], q), yc = Dot(m_projection[1], q), zc = Dot(m_projection[2], q);
  double x = 1e10, y = 1e10;
  const bool eye = !(std::fabs(zc) >= 1e-10);
  if (!eye) x = xc / zc, y = yc / zc;
  if (atEye) *atEye = eye;
  return SketchPoint{x + m_centreX, y + m_centreY, zc + m_depthOffset};
}

// Nothing is checked: the buffers must exist and (x, y) must lie inside the image.
COLORREF C3dSketchBitmap::GetPixelAt(int x, int y) const {
  const BYTE* p = m_pixels + static_cast<size_t>(y) * m_stride + 3 * x;
  return RGB(p[2], p[1], p[0]);
}

void C3dSketchBitmap::PutPixel(int x, int y, double depth, COLORREF colour, bool mark) {
  DWORD& stored = m_depth[static_cast<size_t>(y) * m_nWidth + x];
  const DWORD value = DepthValue(depth);
  // An entry already marked is larger than any 31-bit value, so a later edge crossing the same
  // pixel changes neither its colour nor its depth.
  if (value >= stored) {
    stored = value;
    BYTE* p = m_pixels + static_cast<size_t>(y) * m_stride + 3 * x;
    p[0] = GetBValue(colour), p[1] = GetGValue(colour), p[2] = GetRValue(colour);
  }
  // The mark is set even when the depth test fails, because the fill needs the whole outline as
  // row limits, including parts hidden by nearer pixels.
  if (mark) stored |= kMark;
}

void C3dSketchBitmap::DrawSegment(SketchPoint a, SketchPoint b, COLORREF colour, bool mark) {
  if (!ClipEnd(a, b, &SketchPoint::z, m_nDepthMin, true) || !ClipEnd(a, b, &SketchPoint::z, m_nDepthMax, false) ||
      !ClipEnd(a, b, &SketchPoint::y, 0, true) || !ClipEnd(a, b, &SketchPoint::y, m_nHeight - 1, false) ||
      !ClipEnd(a, b, &SketchPoint::x, 0, true) || !ClipEnd(a, b, &SketchPoint::x, m_nWidth - 1, false))
    return;
  int x0 = static_cast<int>(std::lround(a.x)), y0 = static_cast<int>(std::lround(a.y));
  const int x1 = static_cast<int>(std::lround(b.x)), y1 = static_cast<int>(std::lround(b.y));
  const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  const int major = std::max(dx, dy);
  // Both ends may round to the same pixel; major is then 0 and the loop draws that pixel once.
  const double step = major ? (b.z - a.z) / major : 0.0;
  double depth = a.z;
  // Integer line stepping that moves x, y or both each time. From (0,0) to (4,2) the error starts
  // at 2 and the pixels are (0,0), (1,0), (2,1), (3,1), (4,2).
  int error = (dx > dy ? dx : -dy) / 2;
  for (int i = 0; i <= major; ++i) {
    PutPixel(x0, y0, depth, colour, mark);
    depth += step;
    const int e = error;
    if (e > -dx) error -= dy, x0 += sx;
    if (e < dy) error += dx, y0 += sy;
  }
}

BOOL C3dSketchBitmap::DrawLines(const SketchPoint* points, int count, COLORREF colour, bool closed) {
  if (!m_pixels || !points || count < 2) return FALSE;
  std::vector<SketchPoint> projected;
  std::vector<char> atEye;
  try {
    // With the room reserved here, the push_back calls below do not allocate and so cannot throw.
    projected.reserve(count);
    atEye.reserve(count);
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  for (int i = 0; i < count; ++i) {
    bool eye = false;
    projected.push_back(Project(points[i], &eye));
    atEye.push_back(eye);
  }
  // A segment to a point in the eye's plane has no image.
  auto segment = [&](int i, int j) {
    if (!atEye[i] && !atEye[j]) DrawSegment(projected[i], projected[j], colour, false);
  };
  for (int i = 0; i + 1 < count; ++i) segment(i, i + 1);
  if (closed) segment(count - 1, 0);
  return TRUE;
}

BOOL C3dSketchBitmap::DrawPolyline(const SketchPoint* points, int count, COLORREF colour) {
  return DrawLines(points, count, colour, false);
}

BOOL C3dSketchBitmap::DrawPolygon(const SketchPoint* points, int count, COLORREF colour) {
  return DrawLines(points, count, colour, true);
}

BOOL C3dSketchBitmap::FillPolygon(const SketchPoint* points, int count, COLORREF fillColour, COLORREF edgeColour,
                                  const SketchPoint* planePoints) {
  if (!m_pixels || !points || count < 3) return FALSE;
  std::vector<SketchPoint> projected;
  try {
    projected.reserve(count);
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  for (int i = 0; i < count; ++i) projected.push_back(Project(points[i]));
  SketchPoint plane[3];
  // Taken before clipping, so the depth plane does not depend on which corners survive.
  for (int i = 0; i < 3; ++i) plane[i] = planePoints ? Project(planePoints[i]) : projected[i];

  int clippedCount = count;
  SketchPoint* clipped = ClipPolygon(clippedCount, projected.data(), 0, m_nWidth - 1, 0, m_nHeight - 1, m_nDepthMin,
                                     m_nDepthMax);
  if (!clipped || clippedCount < 3) {
    delete[] clipped;
    return FALSE;
  }
  double xMin = clipped[0].x, xMax = xMin, yMin = clipped[0].y, yMax = yMin;
  for (int i = 1; i < clippedCount; ++i) {
    xMin = std::min(xMin, clipped[i].x), xMax = std::max(xMax, clipped[i].x);
    yMin = std::min(yMin, clipped[i].y), yMax = std::max(yMax, clipped[i].y);
  }
  // One extra pixel on each side covers the rounding in DrawSegment: an xMax of 7.6 truncates to 7
  // but is drawn at 8.
  const int left = std::max(static_cast<int>(xMin) - 1, 0), right = std::min(static_cast<int>(xMax) + 1, m_nWidth - 1);
  const int bottom = std::max(static_cast<int>(yMin) - 1, 0), top = std::min(static_cast<int>(yMax) + 1, m_nHeight - 1);

  const double u[3] = {plane[0].x - plane[1].x, plane[0].y - plane[1].y, plane[0].z - plane[1].z};
  const double v[3] = {plane[0].x - plane[2].x, plane[0].y - plane[2].y, plane[0].z - plane[2].z};
  double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
  const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  // Plane points on one line, or coinciding, define no plane. This exit comes before the outline,
  // so no marks are left behind.
  if (!(length >= 1e-10)) {
    delete[] clipped;
    return FALSE;
  }
  for (double& c : n) c /= length;

  for (int i = 0; i < clippedCount; ++i) DrawSegment(clipped[i], clipped[(i + 1) % clippedCount], edgeColour, true);
  delete[] clipped;

  // A plane seen edge-on has no depth to fill with: its outline is all of it.
  const bool edgeOn = std::fabs(n[2]) <= 1e-10;
  const double np0 = n[0] * plane[0].x + n[1] * plane[0].y + n[2] * plane[0].z;
  for (int y = bottom; y <= top; ++y) {
    DWORD* row = m_depth + static_cast<size_t>(y) * m_nWidth;
    int first = -1, last = -1;
    for (int x = left; x <= right; ++x)
      if (row[x] & kMark) {
        if (first < 0) first = x;
        last = x;
      }
    if (first < 0) continue;
    if (edgeOn) {
      for (int x = first; x <= last; ++x) row[x] &= ~kMark;
      continue;
    }
    // Steps over the marked run at each end of the row, unmarking it, so the fill keeps the edge
    // colour. A convex outline has at most two runs per row; with a single run, from ends beyond
    // to and nothing is filled.
    int from = first;
    while (from <= right && (row[from] & kMark)) row[from++] &= ~kMark;
    int to = last;
    while (to >= left && (row[to] & kMark)) row[to--] &= ~kMark;
    for (int x = from; x <= to; ++x) {
      // Solves the plane equation for z. With n = (0, 0.6, 0.8) and np0 = 80, row 10 gives (80 -
      // 6) / 0.8 = 92.5.
      const double depth = (np0 - (n[1] * y + n[0] * x)) / n[2];
      if (DepthValue(depth) >= row[x]) {
        row[x] = DepthValue(depth);
        BYTE* p = m_pixels + static_cast<size_t>(y) * m_stride + 3 * x;
        p[0] = GetBValue(fillColour), p[1] = GetGValue(fillColour), p[2] = GetRValue(fillColour);
      }
    }
  }
  return TRUE;
}

SketchPoint* C3dSketchBitmap::ClipPolygon(int& count, const SketchPoint* points, double xMin, double xMax,
                                          double yMin, double yMax, double zMin, double zMax) {
  if (!points || count < 2) return nullptr;
  const double box[6] = {xMin, xMax, yMin, yMax, zMin, zMax};
  int all = ~0, any = 0;
  for (int i = 0; i < count; ++i) {
    const int code = Outcode(points[i], box);
    all &= code, any |= code;
  }
  if (all) {
    count = 0;
    return nullptr;
  }
  // Clipping a convex polygon adds at most one corner per plane, so count + 6 entries are enough;
  // for count 2 that is 8 of the 10 allocated.
  const size_t room = 4 * static_cast<size_t>(count) + 2;
  SketchPoint* result = new (std::nothrow) SketchPoint[room];
  SketchPoint* scratch = new (std::nothrow) SketchPoint[room];
  if (!result || !scratch) {
    delete[] result;
    delete[] scratch;
    return nullptr;
  }
  std::copy(points, points + count, result);
  int n = count;
  struct Plane {
    int bit;
    double SketchPoint::*axis;
    double bound;
    bool keepBelow;
  } planes[] = {{2, &SketchPoint::x, xMax, true},  {1, &SketchPoint::x, xMin, false},
                {4, &SketchPoint::y, yMax, true},  {8, &SketchPoint::y, yMin, false},
                {16, &SketchPoint::z, zMax, true}, {32, &SketchPoint::z, zMin, false}};
  for (const Plane& p : planes) {
    if (!(any & p.bit) || n == 0) continue;
    auto inside = [&](const SketchPoint& q) { return p.keepBelow ? q.*p.axis <= p.bound : q.*p.axis >= p.bound; };
    int m = 0;
    for (int i = 0; i < n; ++i) {
      const SketchPoint& a = result[i];
      const SketchPoint& b = result[(i + 1) % n];
      const bool inA = inside(a), inB = inside(b);
      if (inA) scratch[m++] = a;
      // An edge that crosses the plane adds its crossing point, whether it enters or leaves. An
      // edge from x = 0 to 10 against xMax = 4 has t = 0.4.
      if (inA != inB) {
        const double t = (p.bound - a.*p.axis) / (b.*p.axis - a.*p.axis);
        SketchPoint c{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
        c.*p.axis = p.bound;
        scratch[m++] = c;
      }
    }
    std::copy(scratch, scratch + m, result);
    n = m;
  }
  delete[] scratch;
  count = n;
  // A polygon can miss the box without lying wholly beyond one plane, for example when it passes a
  // corner; that shows only after the clipping.
  if (n == 0) {
    delete[] result;
    return nullptr;
  }
  return result;
}

BOOL C3dSketchBitmap::Draw(HDC hdc, const RECT& rect) {
  if (!hdc || !m_pixels) return FALSE;
  if (m_hBitmap) {
    HDC memory = CreateCompatibleDC(hdc);
    if (!memory) return FALSE;
    HGDIOBJ old = SelectObject(memory, m_hBitmap);
    const BOOL ok = BitBlt(hdc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, memory, 0, 0,
                           SRCCOPY);
    // The bitmap has to leave the context before a later DeleteObject can free it.
    SelectObject(memory, old);
    DeleteDC(memory);
    return ok;
  }
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{40, m_nWidth, m_nHeight, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  return SetDIBitsToDevice(hdc, rect.left, rect.top, m_nWidth, m_nHeight, 0, 0, 0, m_nHeight, m_pixels, &info,
                           DIB_RGB_COLORS) != 0;
}
