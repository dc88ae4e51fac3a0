// Solid 1-pixel lines written into 32-bit rows without collecting their pixels.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/gdi/PixelSurface.h"

namespace yrel::platform::gdi {

namespace {

// Beyond this the collected walk drops pixels; surfaces up to it lose none.
constexpr int64_t kWalkReach = int64_t(1) << 17;

struct LineRows {
  BYTE* row0;         // the row at y = 0
  ptrdiff_t rowStep;  // bytes from one y to the next (negative bottom-up)
  RECT box;           // clip, inside the surface
  uint32_t pixel;

  // Byte offsets from row0: a walk may start with its minor coordinate
  // outside the rows, and only what is inside is written.
  int64_t At(int64_t x, int64_t y) const { return y * rowStep + x * 4; }
  void Put(int64_t at) const { std::memcpy(row0 + at, &pixel, 4); }
};

// Steps [first, last] of a walk from `start` by `step` that stay in [low, high).
bool StepsInside(int64_t start, int step, int64_t steps, int64_t low, int64_t high, int64_t& first, int64_t& last) {
  first = 0, last = steps - 1;
  if (step > 0) first = std::max(first, low - start), last = std::min(last, high - 1 - start);
  else first = std::max(first, start - (high - 1)), last = std::min(last, start - low);
  return first <= last;
}

void ThinLine(const LineRows& rows, POINT from, POINT to) {
  const int64_t dx = std::llabs(int64_t(to.x) - from.x), dy = std::llabs(int64_t(to.y) - from.y);
  const RECT& box = rows.box;
  int64_t first, last;
  if (dy == 0) {
    if (dx == 0 || from.y < box.top || from.y >= box.bottom) return;
    if (!StepsInside(from.x, to.x > from.x ? 1 : -1, dx, box.left, box.right, first, last)) return;
    // Steps first..last cover one run of x whichever way the line goes.
    const int64_t a = to.x > from.x ? from.x + first : from.x - last;
    int64_t at = rows.At(a, from.y);
    for (int64_t n = last - first + 1; n > 0; --n, at += 4) rows.Put(at);
    return;
  }
  if (dx == 0) {
    if (from.x < box.left || from.x >= box.right) return;
    const int step = to.y > from.y ? 1 : -1;
    if (!StepsInside(from.y, step, dy, box.top, box.bottom, first, last)) return;
    int64_t at = rows.At(from.x, from.y + step * first);
    const int64_t next = step * rows.rowStep;
    for (int64_t n = last - first + 1; n > 0; --n, at += next) rows.Put(at);
    return;
  }
  const bool xMajor = dx >= dy;
  const int64_t major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
  const int64_t major0 = xMajor ? from.x : from.y, minor0 = xMajor ? from.y : from.x;
  const int stepMajor = (xMajor ? to.x > from.x : to.y > from.y) ? 1 : -1;
  const int stepMinor = (xMajor ? to.y > from.y : to.x > from.x) ? 1 : -1;
  const int64_t lowMinor = xMajor ? box.top : box.left, highMinor = xMajor ? box.bottom : box.right;
  if (!StepsInside(major0, stepMajor, major, xMajor ? box.left : box.top,
                   xMajor ? box.right : box.bottom, first, last))
    return;
  // Minor steps taken before step `first`: first * minor / major rounded to
  // nearest, a tie rounded up only when the major coordinate grows.
  const __int128 twice = __int128(2) * first * minor + major - (stepMajor > 0 ? 0 : 1);
  const int64_t taken = int64_t(twice / (__int128(2) * major));
  int64_t error = int64_t(__int128(2) * minor * (first + 1) - major - __int128(2) * major * taken);
  int64_t b = minor0 + stepMinor * taken;
  const int64_t a = major0 + stepMajor * first;
  int64_t at = xMajor ? rows.At(a, b) : rows.At(b, a);
  const int64_t alongMajor = xMajor ? stepMajor * 4 : stepMajor * rows.rowStep;
  const int64_t alongMinor = xMajor ? stepMinor * rows.rowStep : stepMinor * 4;
  const bool tieSteps = stepMajor > 0;
  for (int64_t n = last - first + 1; n > 0; --n) {
    if (b >= lowMinor && b < highMinor) rows.Put(at);
    if (error > 0 || (error == 0 && tieSteps)) b += stepMinor, at += alongMinor, error -= 2 * major;
    error += 2 * minor;
    at += alongMajor;
  }
}

// Lines from points[0] through points[count - 1], all in one column, as
// one run of rows: together they cover every row between their lowest and
// highest point but the last point itself when it lies beyond all the
// others (a line leaves out its end pixel and one of length 0 draws
// nothing, so points repeating the last one do not count).
void ThinColumn(const LineRows& rows, const POINT* points, size_t count) {
  const RECT& box = rows.box;
  const int64_t x = points[0].x, end = points[count - 1].y;
  if (x < box.left || x >= box.right) return;
  size_t n = count - 1;
  while (n > 0 && points[n - 1].y == end) --n;
  if (n == 0) return;
  int64_t low = points[0].y, high = points[0].y;
  for (size_t i = 1; i < n; ++i) low = std::min<int64_t>(low, points[i].y), high = std::max<int64_t>(high, points[i].y);
  if (end > high) high = end - 1;
  if (end < low) low = end + 1;
  low = std::max<int64_t>(low, box.top), high = std::min<int64_t>(high, box.bottom - 1);
  int64_t at = rows.At(x, low);
  for (int64_t y = low; y <= high; ++y, at += rows.rowStep) rows.Put(at);
}

}  // namespace

bool Painter::ThinLines(const POINT* points, size_t count, const PenObject& pen) {
  if (!surface_ || surface_->BitsPerPixel() != 32 || rop2_ != R2_COPYPEN) return false;
  if ((pen.log.lopnStyle & PS_STYLE_MASK) != PS_SOLID) return false;
  if (pen.log.lopnWidth.x > 1 && std::max(1, dc_.LengthX(pen.log.lopnWidth.x)) > 1) return false;
  if (surface_->Width() > kWalkReach || surface_->Height() > kWalkReach) return false;
  const auto& bands = clip_->Bands();
  if (bands.size() != 1 || bands[0].spans.size() != 1) return false;
  const ptrdiff_t stride = surface_->Stride();
  const LineRows rows{surface_->Row(0), surface_->TopDown() ? stride : -stride, clip_->Box(),
                  surface_->ValueOf(pen.log.lopnColor) & 0xFFFFFF};
  // A thinned graph's columns go up and down over the same rows several
  // times: each column's rows are written once.
  for (size_t i = 0; i + 1 < count;) {
    size_t last = i + 1;
    while (last + 1 < count && points[last + 1].x == points[i].x) ++last;
    if (points[last].x == points[i].x && last > i + 1) {
      ThinColumn(rows, points + i, last - i + 1);
      i = last;
      continue;
    }
    ThinLine(rows, points[i], points[i + 1]);
    ++i;
  }
  return true;
}

}  // namespace yrel::platform::gdi
