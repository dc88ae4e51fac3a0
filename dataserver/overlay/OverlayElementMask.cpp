// An element's region mask and its area, both by drawing the element's
// outline with the platform's one-pixel pen into an 8-bit grey bitmap and
// filling what lies outside it.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "dataserver/overlay/BoundaryFill.h"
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

}  // namespace

BOOL COverlayElement::MakeMask(DWORD** mask, RECT* rect, const RECT& boundary, double yScale, BOOL outline) const {
  if (mask) *mask = nullptr;
  RECT r;
  if (!HasFiniteKnots() || !GetMaskRect(&r)) return FALSE;
  r.top = r.top == -kUnbounded ? boundary.top : TruncToLong(r.top * yScale);
  r.bottom = r.bottom == kUnbounded ? boundary.bottom : TruncToLong(r.bottom * yScale);
  if (r.left == -kUnbounded) r.left = boundary.left;
  if (r.right == kUnbounded) r.right = boundary.right;
  r.right += 1, r.bottom += 1;
  const long long w = static_cast<long long>(r.right) - r.left, h = static_cast<long long>(r.bottom) - r.top;
  if (w <= 0 || h <= 0 || (w + 8) * (h + 8) > kMostRasterPixels) return FALSE;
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
  auto inside = [&](BYTE v) { return outline ? v != e : v == white; };
  auto rowOf = [&](LONG y) { return raster.Row(static_cast<int>(y - r.top + 4)) + 4 - r.left; };
  // The tight box of the inside pixels, in one pass.
  LONG top = o.bottom, bottom = o.top, left = o.right, right = o.left;
  for (LONG y = o.top; y < o.bottom; ++y) {
    const BYTE* row = rowOf(y);
    LONG first = o.left;
    while (first < o.right && !inside(row[first])) ++first;
    if (first == o.right) continue;
    LONG last = o.right - 1;
    while (!inside(row[last])) --last;
    top = std::min(top, y), bottom = y + 1;
    left = std::min(left, first), right = std::max(right, last + 1);
  }
  if (top >= bottom) {
    if (rect) *rect = RECT{0, 0, 0, 0};
    return TRUE;
  }
  o = RECT{left, top, right, bottom};
  if (rect) *rect = o;
  const size_t words = static_cast<size_t>((o.right - o.left + 31) / 32);
  auto* bits = static_cast<DWORD*>(std::calloc(words * static_cast<size_t>(o.bottom - o.top), sizeof(DWORD)));
  if (!bits) return FALSE;
  for (LONG y = o.top; y < o.bottom; ++y) {
    const BYTE* row = rowOf(y) + o.left;
    DWORD* out = bits + static_cast<size_t>(y - o.top) * words;
    const LONG n = o.right - o.left;
    for (LONG k = 0; k < n; ++k)
      if (inside(row[k])) out[k >> 5] |= 1u << (k & 31);
  }
  if (mask) *mask = bits;
  else std::free(bits);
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
