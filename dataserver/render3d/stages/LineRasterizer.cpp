/*
 * Draws clipped Bresenham lines into 32-bit pixels, with a general walk and a specialised one that
 * visit the same pixels. A thick line is split into thin lines at whole-pixel offsets; each thin
 * line is clipped, cut to whole pixels and ordered by Prepare, then walked, and a small writer
 * object decides what happens at each pixel. The writers and the preparation are shared, so the
 * two rasterisers differ only in the walk and in how the blend is rounded. Nothing is kept between
 * calls.
 */
#include "dataserver/render3d/stages/LineRasterizer.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

// Moves end point a onto the bound of its first coordinate; the others are
// interpolated with the whole-number part of their difference.
void MoveOnto(float& a, float& b, float& c, float a1, float b1, float c1, float bound) {
  // The span is never zero: ClipSegment calls this only with a strictly outside the bound and a1
  // on it or inside.
  const float span = a1 - a;
  // For a = -2, b = 1, a1 = 8, b1 = 6.5 and bound 0, the difference 5.5 counts as 5, so b becomes
  // 1 + 2 * 5 / 10 = 2. Both interpolations need the old a, which is why a is stored last.
  b += (bound - a) * std::trunc(b1 - b) / span;
  c += (bound - a) * std::trunc(c1 - c) / span;
  a = bound;
}

// A clipped segment in whole pixels, ordered from the end with the smaller
// major-axis coordinate.
struct Segment {
  int x0, y0, x1, y1;
  float z0, z1;
  // The pixel differences along the longer and the shorter axis; a walk visits major + 1 pixels.
  int major, minor;
  bool xMajor;
};

// The end points come by value, so clipping moves these copies and not the caller's. False means
// there is nothing to draw, and s is then left unset.
bool Prepare(float x0, float y0, float z0, float x1, float y1, float z1, int width, int height, Segment& s) {
  if (width <= 0 || height <= 0) return false;
  if (!ClipSegment(x0, y0, z0, x1, y1, z1, width, height)) return false;
  // Clipping comes first, so these casts only see coordinates near the picture and cannot overflow
  // an int.
  s.x0 = static_cast<int>(x0), s.y0 = static_cast<int>(y0), s.x1 = static_cast<int>(x1), s.y1 = static_cast<int>(y1);
  s.z0 = z0, s.z1 = z1;
  const int dx = std::abs(s.x1 - s.x0), dy = std::abs(s.y1 - s.y0);
  // An exact diagonal counts as x-major.
  s.xMajor = dx >= dy;
  s.major = s.xMajor ? dx : dy;
  s.minor = s.xMajor ? dy : dx;
  // The major axis then always runs upwards, which WalkOctant relies on: it has no step sign for
  // that axis. The depths must be swapped with their ends.
  if (s.xMajor ? s.x0 > s.x1 : s.y0 > s.y1) {
    std::swap(s.x0, s.x1), std::swap(s.y0, s.y1), std::swap(s.z0, s.z1);
  }
  return true;
}

// Pixel writers: Put(index, x, y, z).
struct Plain {
  DWORD* pixels;
  DWORD colour;
  void operator()(int i, int, int, float) const { pixels[i] = colour; }
};
struct Tested {
  DWORD* pixels;
  const float* depth;
  int depthColumns;
  DWORD colour;
  void operator()(int i, int x, int y, float z) const {
    // Only the column is checked here; the row is in range because DrawLine3D hands the walk a
    // height no larger than the depth rows. An equal depth draws, a NaN does not.
    if (x < depthColumns && z >= depth[static_cast<size_t>(y) * depthColumns + x]) pixels[i] = colour;
  }
};
// Mixes the line colour into the pixel with the pixel's own alpha as weight: alpha 0 leaves the
// picture as it is, alpha 255 gives almost the full line colour. The alpha byte itself is kept, so
// a pixel met again by another offset of a thick line is mixed again with the same weight.
template <bool Shift>
struct Behind {
  DWORD* pixels;
  DWORD colour;
  void operator()(int i, int, int, float) const {
    const DWORD old = pixels[i];
    const int alpha = static_cast<int>(old >> 24);
    DWORD out = old & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
      const int c = static_cast<int>((old >> shift) & 0xFF), k = static_cast<int>((colour >> shift) & 0xFF);
      // The two forms differ for negative products only: with c = 10, k = 5 and alpha = 128 the
      // product is -640, which shifts to -3 but divides to -2, giving 7 or 8. The result stays
      // between c and k, so it fits a byte.
      const int mixed = Shift ? c + ((alpha * (k - c)) >> 8) : c + alpha * (k - c) / 256;
      out |= static_cast<DWORD>(mixed & 0xFF) << shift;
    }
    pixels[i] = out;
  }
};

// The portable walk: one loop, steps by sign.
template <class Put>
void Walk(const Segment& s, int width, int height, const Put& put) {
  const int stepX = s.x1 >= s.x0 ? 1 : -1, stepY = s.y1 >= s.y0 ? 1 : -1;
  int x = s.x0, y = s.y0;
  // The error decides when the minor axis steps. For major = 4 and minor = 2 it starts at 0, and a
  // line from (0, 0) visits (1, 1), (2, 1), (3, 2) and (4, 2).
  int error = 2 * s.minor - s.major;
  float z = s.z0;
  // A segment of one pixel has major 0; the test avoids dividing by it.
  const float dz = s.major > 0 ? (s.z1 - s.z0) / static_cast<float>(s.major) : 0.0f;
  for (int n = 0; n <= s.major; ++n) {
    // Here width is the row stride of the pixels, which may be larger than the width the segment
    // was clipped to.
    if (x >= 0 && x < width && y >= 0 && y < height) put(y * width + x, x, y, z);
    if (s.xMajor) x += stepX; else y += stepY;
    if (error >= 0) {
      if (s.xMajor) y += stepY; else x += stepX;
      error -= 2 * s.major;
    }
    error += 2 * s.minor;
    z += dz;
  }
}

// The optimised walk: the octant and the minor step are compile-time, the
// pixel index is stepped directly.
template <bool XMajor, int MinorStep, class Put>
void WalkOctant(const Segment& s, int width, int height, const Put& put) {
  int x = s.x0, y = s.y0;
  // For width 100, x-major and MinorStep -1 the strides are 1 and -100. The index must move
  // together with x and y, since the writers use all three.
  const int majorStride = XMajor ? 1 : width, minorStride = XMajor ? MinorStep * width : MinorStep;
  int index = y * width + x;
  int error = 2 * s.minor - s.major;
  const int up = 2 * s.minor, down = 2 * s.major;
  float z = s.z0;
  const float dz = s.major > 0 ? (s.z1 - s.z0) / static_cast<float>(s.major) : 0.0f;
  for (int n = 0; n <= s.major; ++n) {
    // As unsigned, a negative coordinate becomes very large, so one comparison covers both bounds.
    // The index may leave the buffer outside them, but is not used then.
    if (static_cast<unsigned>(x) < static_cast<unsigned>(width) && static_cast<unsigned>(y) < static_cast<unsigned>(height))
      put(index, x, y, z);
    index += majorStride;
    if (XMajor) ++x; else ++y;
    if (error >= 0) {
      index += minorStride;
      if (XMajor) y += MinorStep; else x += MinorStep;
      error -= down;
    }
    error += up;
    z += dz;
  }
}

template <class Put>
void WalkOptimized(const Segment& s, int width, int height, const Put& put) {
  // Picks one of four instantiations. The major direction needs no choice, as Prepare has already
  // made it ascending.
  const bool minorUp = s.xMajor ? s.y1 >= s.y0 : s.x1 >= s.x0;
  if (s.xMajor) {
    if (minorUp) WalkOctant<true, 1>(s, width, height, put); else WalkOctant<true, -1>(s, width, height, put);
  } else {
    if (minorUp) WalkOctant<false, 1>(s, width, height, put); else WalkOctant<false, -1>(s, width, height, put);
  }
}

// The integer offsets of a thick line, handed to `draw`.
template <class Draw>
void ForEachOffset(float lineWidth, const Draw& draw) {
  // The negated test also sends a NaN width here, to a single thin line.
  if (!(lineWidth > 1.0f)) {
    draw(0.0f, 0.0f);
    return;
  }
  // For width 3 the offsets run from -2 to 2 and the radius is 2, so the nine pairs with i * i + j
  // * j below 4 are drawn. The range is a little too wide on purpose of the disc test below, which
  // has the last word.
  const int first = static_cast<int>(-lineWidth / 2 - 1), last = static_cast<int>(lineWidth / 2 + 1);
  const float radius = (lineWidth + 1) / 2;
  for (int i = first; i <= last; ++i)
    for (int j = first; j <= last; ++j)
      if (radius * radius > static_cast<float>(i * i + j * j)) draw(static_cast<float>(i), static_cast<float>(j));
}

int Smaller(int a, int b) { return a < b ? a : b; }

}  // namespace

// Rejects segments wholly beyond one side, then moves each outside end onto the x bounds and after
// that onto the y bounds. The arguments may already have been changed when the result is FALSE.
BOOL ClipSegment(float& x0, float& y0, float& z0, float& x1, float& y1, float& z1, int width, int height) {
  const float w = static_cast<float>(width - 1), h = static_cast<float>(height - 1);
  if ((x0 > w && x1 > w) || (x0 < 0 && x1 < 0)) return FALSE;
  if ((y0 > h && y1 > h) || (y0 < 0 && y1 < 0)) return FALSE;
  if (x0 < 0 && 0 <= x1) MoveOnto(x0, y0, z0, x1, y1, z1, 0.0f);
  else if (x1 < 0 && 0 <= x0) MoveOnto(x1, y1, z1, x0, y0, z0, 0.0f);
  if (x0 > w && w >= x1) MoveOnto(x0, y0, z0, x1, y1, z1, w);
  else if (x1 > w && w >= x0) MoveOnto(x1, y1, z1, x0, y0, z0, w);
  // For y the roles change: y is the coordinate put on the bound, and x is interpolated along with
  // z.
  if (y0 < 0 && 0 <= y1) MoveOnto(y0, x0, z0, y1, x1, z1, 0.0f);
  else if (y1 < 0 && 0 <= y0) MoveOnto(y1, x1, z1, y0, x0, z0, 0.0f);
  if (y0 > h && h >= y1) MoveOnto(y0, x0, z0, y1, x1, z1, h);
  else if (y1 > h && h >= y0) MoveOnto(y1, x1, z1, y0, x0, z0, h);
  // Moving an end in x can carry y out as well. In a 10 x 10 picture, (-4, 2) to (4, -6) becomes
  // (0, -2) to (4, -6), which passes the corner outside and is only caught by this second test.
  if ((x0 > w && x1 > w) || (x0 < 0 && x1 < 0)) return FALSE;
  if ((y0 > h && y1 > h) || (y0 < 0 && y1 < 0)) return FALSE;
  return TRUE;
}

void CLineRasterizer::DrawThickLine3D(float x0, float y0, float z0, float x1, float y1, float z1, const float* depth,
                                      int depthColumns, int depthRows, DWORD* pixels, int width, int height,
                                      DWORD colour, float lineWidth) {
  // The offsets shift x and y but not the depths. The call is virtual, so this one loop serves
  // both rasterisers, and each shifted line is clipped for itself.
  ForEachOffset(lineWidth, [&](float i, float j) {
    DrawLine3D(x0 + i, y0 + j, z0, x1 + i, y1 + j, z1, depth, depthColumns, depthRows, pixels, width, height, colour);
  });
}

void CLineRasterizer::DrawThickLine(float x0, float y0, float x1, float y1, DWORD* pixels, int width, int height,
                                    DWORD colour, float lineWidth) {
  ForEachOffset(lineWidth, [&](float i, float j) { DrawLine(x0 + i, y0 + j, x1 + i, y1 + j, pixels, width, height, colour); });
}

void CLineRasterizer::DrawThickLineBehind(float x0, float y0, float x1, float y1, DWORD* pixels, int width, int height,
                                          DWORD colour, float lineWidth) {
  ForEachOffset(lineWidth,
                [&](float i, float j) { DrawLineBehind(x0 + i, y0 + j, x1 + i, y1 + j, pixels, width, height, colour); });
}

void CPortableLineRasterizer::DrawLine3D(float x0, float y0, float z0, float x1, float y1, float z1,
                                         const float* depth, int depthColumns, int depthRows, DWORD* pixels, int width,
                                         int height, DWORD colour) {
  Segment s;
  if (!pixels || !depth) return;
  // The segment is clipped to the area that picture and depth buffer share, while the walk still
  // gets the full picture width, because that is the row stride.
  const int w = Smaller(width, depthColumns), h = Smaller(height, depthRows);
  if (Prepare(x0, y0, z0, x1, y1, z1, w, h, s)) Walk(s, width, h, Tested{pixels, depth, depthColumns, colour});
}

void CPortableLineRasterizer::DrawLine(float x0, float y0, float x1, float y1, DWORD* pixels, int width, int height,
                                       DWORD colour) {
  Segment s;
  // The zero depths only fill the parameters; Plain ignores them.
  if (pixels && Prepare(x0, y0, 0, x1, y1, 0, width, height, s)) Walk(s, width, height, Plain{pixels, colour});
}

void CPortableLineRasterizer::DrawLineBehind(float x0, float y0, float x1, float y1, DWORD* pixels, int width,
                                             int height, DWORD colour) {
  Segment s;
  if (pixels && Prepare(x0, y0, 0, x1, y1, 0, width, height, s)) Walk(s, width, height, Behind<false>{pixels, colour});
}

void COptimizedLineRasterizer::DrawLine3D(float x0, float y0, float z0, float x1, float y1, float z1,
                                          const float* depth, int depthColumns, int depthRows, DWORD* pixels,
                                          int width, int height, DWORD colour) {
  Segment s;
  if (!pixels || !depth) return;
  const int w = Smaller(width, depthColumns), h = Smaller(height, depthRows);
  // Takes the same clipping and the same writer as the portable version, so both test the same
  // pixels against the same depths.
  if (Prepare(x0, y0, z0, x1, y1, z1, w, h, s))
    WalkOptimized(s, width, h, Tested{pixels, depth, depthColumns, colour});
}

void COptimizedLineRasterizer::DrawLine(float x0, float y0, float x1, float y1, DWORD* pixels, int width, int height,
                                        DWORD colour) {
  Segment s;
  if (pixels && Prepare(x0, y0, 0, x1, y1, 0, width, height, s)) WalkOptimized(s, width, height, Plain{pixels, colour});
}

void COptimizedLineRasterizer::DrawLineBehind(float x0, float y0, float x1, float y1, DWORD* pixels, int width,
                                              int height, DWORD colour) {
  Segment s;
  if (pixels && Prepare(x0, y0, 0, x1, y1, 0, width, height, s))
    WalkOptimized(s, width, height, Behind<true>{pixels, colour});
}

CLineRasterizer& PortableLineRasterizer() {
  // A function-local static is built once, on the first call, even when several threads arrive
  // together. Sharing it works because the class has no data members.
  static CPortableLineRasterizer rasterizer;
  return rasterizer;
}

CLineRasterizer& OptimizedLineRasterizer() {
  static COptimizedLineRasterizer rasterizer;
  return rasterizer;
}
