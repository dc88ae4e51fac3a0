// An element's region mask and its area, both by drawing the element's
// outline with the platform's one-pixel pen into an 8-bit grey bitmap and
// filling what lies outside it.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#include <vector>

#include "dataserver/overlay/BoundaryFill.h"
#include "dataserver/overlay/MaskBits.h"
#include "dataserver/overlay/OverlayBytes.h"
#include "dataserver/overlay/OverlayElement.h"
#include "dataserver/overlay/OverlayRaster.h"

namespace {

constexpr LONG kUnbounded = 100000;
// Bitmaps beyond this many pixels are refused as an allocation that cannot
// be had: no image is that large.
constexpr long long kMostRasterPixels = 1LL << 26;

// A value different from both.
BYTE ThirdValue(BYTE a, BYTE b) {
  if (a != 0 && b != 0) return 0;
  return (a == 1 || b == 1) ? 2 : 1;
}

// The pixels of a mask row that lie inside: those of value `value`, or with
// `invert` those of any other value; searched and packed eight at a time.
class InsideTest {
 public:
  InsideTest(BYTE value, bool invert) : m_value(value), m_invert(invert) {}
  bool operator()(BYTE v) const { return (v == m_value) != m_invert; }
  // Bit i for p[i] inside, i < 8.
  unsigned Eight(const BYTE* p) const {
    const unsigned equal = overlay_bytes::EqualBits8(p, m_value);
    return m_invert ? ~equal & 0xFFu : equal;
  }
  // The first inside column of [from, to), or to.
  LONG First(const BYTE* row, LONG from, LONG to) const {
    LONG x = from;
    for (; x + 8 <= to; x += 8)
      if (const unsigned m = Eight(row + x)) return x + __builtin_ctz(m);
    while (x < to && !(*this)(row[x])) ++x;
    return x;
  }
  // The last inside column of [from, to), or from - 1.
  LONG Last(const BYTE* row, LONG from, LONG to) const {
    LONG x = to;
    for (; x - 8 >= from; x -= 8)
      if (const unsigned m = Eight(row + x - 8)) return x - 8 + 31 - __builtin_clz(m);
    while (x > from && !(*this)(row[x - 1])) --x;
    return x - 1;
  }
  // Sets bit k of `out` for each inside row[k], k < n; `out` starts clear.
  void Pack(const BYTE* row, LONG n, DWORD* out) const {
    LONG k = 0;
    for (; k + 8 <= n; k += 8)
      if (const unsigned m = Eight(row + k)) out[k >> 5] |= static_cast<DWORD>(m) << (k & 31);
    for (; k < n; ++k)
      if ((*this)(row[k])) out[k >> 5] |= 1u << (k & 31);
  }

 private:
  BYTE m_value;
  bool m_invert;
};

}  // namespace

BOOL COverlayElement::MakeMask(DWORD** mask, RECT* rect, const RECT& boundary, double yScale, BOOL outline) const {
  if (mask) *mask = nullptr;
  RECT r;
  if (!HasFiniteKnots() || !GetMaskRect(&r)) return FALSE;
  r.top = r.top == -kUnbounded ? boundary.top : TruncToLong(r.top * yScale);
  r.bottom = r.bottom == kUnbounded ? boundary.bottom : TruncToLong(r.bottom * yScale);
  if (r.left == -kUnbounded) r.left = boundary.left;
  if (r.right == kUnbounded) r.right = boundary.right;
  // One past the box, in 64 bits: a box at the end of the coordinates has no
  // column past it, and no image lies there.
  const long long pastRight = static_cast<long long>(r.right) + 1, pastBottom = static_cast<long long>(r.bottom) + 1;
  const long long w = pastRight - r.left, h = pastBottom - r.top;
  if (w <= 0 || h <= 0 || w > kMostRasterPixels || h > kMostRasterPixels || (w + 8) * (h + 8) > kMostRasterPixels)
    return FALSE;
  if (pastRight > std::numeric_limits<LONG>::max() || pastBottom > std::numeric_limits<LONG>::max()) return FALSE;
  r.right = static_cast<LONG>(pastRight), r.bottom = static_cast<LONG>(pastBottom);
  COverlayRaster raster(static_cast<int>(w + 8), static_cast<int>(h + 8));
  if (!raster.ok()) return FALSE;
  raster.Fill(255);
  int seedX = 0, seedY = 0;
  // Kinds unbounded across (the range markers) close their band inside the
  // border that is painted below, one pixel in: the free ring between them
  // joins the outside on both sides of the band, so that one fill reaches it.
  const RECT frame{1, 1, raster.Width() - 1, raster.Height() - 1};
  if (!RasterOutline(raster.dc(), 1.0, yScale, 4.0 - r.left, 4.0 - r.top, &seedX, &seedY, frame)) return FALSE;
  GdiFlush();
  const BYTE black = raster.ValueOf(RGB(0, 0, 0)), white = raster.ValueOf(RGB(255, 255, 255));
  if (black == white) return FALSE;
  const BYTE e = ThirdValue(black, white);
  raster.PaintBorder(black);
  if (!BoundaryFill(raster.Bits(), raster.Width(), raster.Height(), 1, 1, e, black)) return FALSE;

  RECT o{std::max(r.left, boundary.left), std::max(r.top, boundary.top), std::min(r.right, boundary.right),
         std::min(r.bottom, boundary.bottom)};
  if (o.left >= o.right || o.top >= o.bottom) {
    if (rect) *rect = RECT{0, 0, 0, 0};
    return TRUE;
  }
  const InsideTest inside = outline ? InsideTest(e, true) : InsideTest(white, false);
  auto rowOf = [&](LONG y) { return raster.Row(static_cast<int>(y - r.top + 4)) + 4 - r.left; };
  // The tight box of the inside pixels, in one pass.
  LONG top = o.bottom, bottom = o.top, left = o.right, right = o.left;
  for (LONG y = o.top; y < o.bottom; ++y) {
    const BYTE* row = rowOf(y);
    const LONG first = inside.First(row, o.left, o.right);
    if (first == o.right) continue;
    const LONG last = inside.Last(row, first, o.right);
    top = std::min(top, y), bottom = y + 1;
    left = std::min(left, first), right = std::max(right, last + 1);
  }
  if (top >= bottom) {
    if (rect) *rect = RECT{0, 0, 0, 0};
    return TRUE;
  }
  o = RECT{left, top, right, bottom};
  if (rect) *rect = o;
  if (!mask) return TRUE;
  const size_t words = static_cast<size_t>((o.right - o.left + 31) / 32);
  DWORD* bits = AllocateMaskBits(words * static_cast<size_t>(o.bottom - o.top));
  if (!bits) return FALSE;
  for (LONG y = o.top; y < o.bottom; ++y)
    inside.Pack(rowOf(y) + o.left, o.right - o.left, bits + static_cast<size_t>(y - o.top) * words);
  *mask = bits;
  return TRUE;
}

BOOL COverlayElement::ComputeAreaByRaster(double* area) const {
  RECT r;
  if (!area || !HasFiniteKnots() || !GetMaskRect(&r)) return FALSE;
  const double w = static_cast<double>(r.right) - r.left, h = static_cast<double>(r.bottom) - r.top;
  if (w <= 0 || h <= 0) return FALSE;
  const double s = w * h <= 10000 ? 1.0 : 100 / std::sqrt(w * h);
  const int width = TruncToLong(s * w + 8), height = TruncToLong(s * h + 8);
  COverlayRaster raster(width, height);
  if (!raster.ok()) return FALSE;
  const int W = raster.Width(), H = raster.Height();
  raster.Fill(255);
  int seedX = 0, seedY = 0;
  if (!RasterOutline(raster.dc(), s, s, 4 - s * r.left, 4 - s * r.top, &seedX, &seedY, RECT{1, 1, W - 1, H - 1}))
    return FALSE;
  if (seedX < 1 || seedX > W - 2 || seedY < 1 || seedY > H - 2) return FALSE;
  GdiFlush();
  const BYTE c = raster.Bits()[0], o = raster.Row(seedY)[seedX];
  if (c == o) return FALSE;
  const BYTE f = ThirdValue(c, o);
  raster.PaintBorder(o);
  if (!BoundaryFill(raster.Bits(), W, H, 1, 1, f, o)) return FALSE;
  long long outlineCount = 0, interior = 0;
  const BYTE* p = raster.Bits();
  for (long long i = 0, n = static_cast<long long>(W) * H; i < n; ++i) {
    outlineCount += p[i] == o;
    interior += p[i] == c;
  }
  outlineCount -= 2LL * (W + H) - 4;
  *area = (static_cast<double>(interior) + TruncToLong(0.5 * static_cast<double>(outlineCount))) / (s * s);
  return TRUE;
}
