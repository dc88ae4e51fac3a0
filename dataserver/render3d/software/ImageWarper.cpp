/*
 * Resamples a source image into a destination, one row at a time, under an affine map from
 * destination pixels to source positions. For each row, Warp estimates in floating point which
 * columns fall inside the source, then settles the exact span in 16.16 fixed point. Columns
 * outside go to the virtual FillSpan and the span inside goes to SampleSpan, so derived warpers
 * change pixel handling without touching the clipping. WarpOntoSurface takes the steps and origin
 * from a matrix and calls Warp.
 */
#include "dataserver/render3d/software/ImageWarper.h"

#include <cstdint>

#include "dataserver/foundation/MultiDimArray.h"
#include "dataserver/render3d/core/DibSurface.h"
#include "dataserver/render3d/core/Matrix4.h"

namespace {

// A step smaller than this counts as no movement along that axis, which also keeps it from being a
// divisor.
constexpr double kEps = 1e-8;

// Conversion toward zero, held to a range an int column count can use.
inline int64_t Columns(double value) {
  // NaN is the one value unequal to itself. It and huge values are caught first because casting
  // them to an integer is undefined.
  if (!(value == value)) return 0;
  if (value > 1e9) return 1000000000;
  if (value < -1e9) return -1000000000;
  return static_cast<int64_t>(value);
}

inline int64_t Fixed(double value) {
  if (!(value == value)) return 0;
  if (value > 4e18) return INT64_C(4000000000000000000);
  if (value < -4e18) return -INT64_C(4000000000000000000);
  return static_cast<int64_t>(value);
}

}  // namespace

void CImageWarper::FillSpan(void* destination, int count, DWORD fillValue) { FillWords(destination, count, fillValue); }

void CImageWarper::SampleSpan(const WarpSpanArgs& args) { SampleByteToInt(args); }

void CImageWarper::Warp(void* destinationBits, int destinationWidth, int destinationHeight, const void* source,
                        int sourceWidth, int sourceHeight, double rowStepX, double rowStepY, double columnStepX,
                        double columnStepY, double originX, double originY, DWORD fillValue, DWORD parameter2,
                        DWORD parameter3, DWORD parameter4) {
  if (!destinationBits || destinationWidth <= 0 || destinationHeight <= 0) return;
  const int pixelBytes = DestinationPixelBytes();
  const int width = destinationWidth;
  const double h = columnStepX, in = columnStepY;
  const int64_t du = Fixed(h * 65536.0), dv = Fixed(in * 65536.0);
  // One pixel short of the full size, so a position inside has a next column and row: width 4
  // gives 196608, or positions below 3.0.
  const int64_t limitX = (static_cast<int64_t>(sourceWidth) << 16) - 65536;
  const int64_t limitY = (static_cast<int64_t>(sourceHeight) << 16) - 65536;
  const bool usable = source && sourceWidth > 1 && sourceHeight > 1;
  double rowX = originX, rowY = originY;
  for (int r = 0; r < destinationHeight; ++r, rowX += rowStepX, rowY += rowStepY) {
    BYTE* row = static_cast<BYTE*>(destinationBits) + static_cast<size_t>(r) * width * pixelBytes;
    const double x0 = rowX, y0 = rowY;
    bool outside = !usable;
    // First column inside, in floating point.
    int64_t first = 0;
    // Both coordinates move with the column, so each later test sees the position the earlier ones
    // reached.
    double x = x0, y = y0;
    auto advance = [&](int64_t n, int64_t& column) {
      column += n;
      x += h * static_cast<double>(n);
      y += in * static_cast<double>(n);
    };
    // A row starting left of the source enters it only if x grows. With x0 = -3.2 and h = 0.5, 6.4
    // truncates to 6 columns, leaving x at -0.2; the fixed-point loops below take up the
    // remainder.
    if (!outside && x0 < 0) {
      if (h < kEps) outside = true;
      else advance(Columns(-x0 / h), first);
    }
    if (!outside && x > sourceWidth) {
      if (h > -kEps) outside = true;
      else advance(Columns((sourceWidth - x) / h), first);
    }
    if (!outside && y < 0) {
      if (in < kEps) outside = true;
      else advance(Columns(-y / in), first);
    }
    if (!outside && y > sourceHeight) {
      if (in > -kEps) outside = true;
      else advance(Columns((sourceHeight - y) / in), first);
    }
    // Last column inside, from the end of the row.
    int64_t last = width;
    // The same from one past the last column, with step signs mirrored and negative counts: x =
    // 12, width 10 and h = 0.5 move last back by 4.
    x = x0 + h * width;
    y = y0 + in * width;
    if (!outside && x < 0) {
      if (h > -kEps) outside = true;
      else advance(Columns(-x / h), last);
    }
    if (!outside && x > sourceWidth) {
      if (h < kEps) outside = true;
      else advance(Columns((sourceWidth - x) / h), last);
    }
    if (!outside && y < 0) {
      if (in > -kEps) outside = true;
      else advance(Columns(-y / in), last);
    }
    if (!outside && y > sourceHeight) {
      if (in < kEps) outside = true;
      else advance(Columns((sourceHeight - y) / in), last);
    }
    if (outside) {
      FillSpan(row, width, fillValue);
      continue;
    }
    // Fixed point from column first - 1 on; pos(c) = base + (c - (first - 1)) du.
    const int64_t start = first - 1;
    // Computed afresh for each row, so the truncation error in du builds up only from start, not
    // over the skipped columns.
    const int64_t baseP = Fixed((x0 + h * static_cast<double>(start)) * 65536.0);
    const int64_t baseQ = Fixed((y0 + in * static_cast<double>(start)) * 65536.0);
    auto posP = [&](int64_t c) { return baseP + (c - start) * du; };
    auto posQ = [&](int64_t c) { return baseQ + (c - start) * dv; };
    auto inside = [&](int64_t c) {
      const int64_t p = posP(c), q = posQ(c);
      return p >= 0 && p < limitX && q >= 0 && q < limitY;
    };
    // Starts one column before the estimate to absorb its rounding, so j can be -1 until it is
    // clamped below.
    int64_t j = start;
    while (j < width && posP(j) < 0) ++j;
    while (j < width && posP(j) >= limitX) ++j;
    while (j < width && posQ(j) < 0) ++j;
    while (j < width && posQ(j) >= limitY) ++j;
    // k is exclusive, with one column of slack for the same reason.
    int64_t k = last + 1;
    if (k > width) k = width;
    while (k > j && posP(k - 1) < 0) --k;
    while (k > j && posP(k - 1) >= limitX) --k;
    while (k > j && posQ(k - 1) < 0) --k;
    while (k > j && posQ(k - 1) >= limitY) --k;
    if (j < 0) j = 0;
    // The span's two ends inside make every column between them inside (the
    // positions are linear in the column): a line that passes beside the
    // source is narrowed until it is.
    while (j < k && !inside(j)) ++j;
    while (k > j && !inside(k - 1)) --k;
    if (j > width) j = width;
    if (j > 0) FillSpan(row, static_cast<int>(j), fillValue);
    if (j < k) {
      WarpSpanArgs args{row + j * pixelBytes, source, static_cast<int>(k - j), sourceWidth, sourceHeight,
                        static_cast<LONG>(posP(j)), static_cast<LONG>(posQ(j)), static_cast<LONG>(du),
                        static_cast<LONG>(dv), fillValue, parameter2, parameter3, parameter4};
      SampleSpan(args);
    }
    // The estimates can cross, as with j = 5 and k = 2; the right fill then begins where the left
    // one stopped.
    if (k < j) k = j;
    if (k < width) FillSpan(row + k * pixelBytes, static_cast<int>(width - k), fillValue);
  }
}

void CImageWarper::WarpOntoSurface(CDibSurface* surface, const CMultiDimArray& image, const CMatrix4& m,
                                   DWORD fillValue, DWORD parameter2, DWORD parameter3, DWORD parameter4) {
  if (!surface) return;
  const double originX = m.TransformX(0, 0, 0), originY = m.TransformY(0, 0, 0);
  // Dimension 1 is the image's width and dimension 0 its height. Matrix column 0 is the source
  // step per destination column, column 1 the step per row.
  Warp(surface->GetBits(), surface->GetWidth(), surface->GetHeight(), image.GetData(), image.GetDimension(1),
       image.GetDimension(0), m.GetElement(0, 1), m.GetElement(1, 1), m.GetElement(0, 0), m.GetElement(1, 0), originX,
       originY, fillValue, parameter2, parameter3, parameter4);
}
