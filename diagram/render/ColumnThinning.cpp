#include "diagram/render/ColumnThinning.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "diagram/render/PixelMapping.h"

namespace {

constexpr int kPointChunk = 256;
// Fewer points a column than this: every point mapped.
constexpr double kFewestColumnPoints = 16;

// Each step of the mapping keeps the order of its input, so the X pixels of
// a block run one way when no step overflows or meets NaN at either end of it.
bool RunsOneWay(int index, int n, double first, double distance, double offset, double factor) {
  if (!std::isfinite(first) || !std::isfinite(distance) || !std::isfinite(offset) || !std::isfinite(factor))
    return false;
  for (int k : {index, index + n - 1}) {
    const double value = static_cast<double>(k) * distance + first, scaled = factor * value;
    if (!std::isfinite(value) || !std::isfinite(scaled) || !std::isfinite(offset + scaled)) return false;
  }
  return true;
}

int MappedPixel(double value, double offset, double factor) { return FloorPixel(offset + factor * value); }

// Y pixels in the order of their values: a finite factor other than 0 and a
// finite offset (an infinite value then maps to an edge, not NaN).
bool MapsInOrder(double offset, double factor) { return std::isfinite(offset) && std::isfinite(factor) && factor != 0; }

// Points 0 .. n - 1 whose X pixels xAt(j) run one way, a column at a time;
// `plain(j, count)` adds points j .. j + count - 1 one by one.
template <class XAt, class Plain>
void AddColumns(CPixelPath& path, int n, XAt xAt, const double* ys, double offsetY, double factorY, Plain plain) {
  const int lastX = xAt(n - 1);
  int length = 1;
  for (int j = 0, x = xAt(0); j < n;) {
    // The run's end: the first index with another X pixel, looked for
    // next to where a run as long as the last one ends (columns hold about
    // as many points each), in steps that double away from the guess, then
    // by halving between a point known in the column and one known past it;
    // the probes stay near the guess, in the cache.
    int end = n, next = x;
    if (lastX != x) {
      int inside = j, outside = n - 1;
      const int guess = std::clamp(j + length, j + 1, n - 1);
      if (xAt(guess) == x) {
        inside = guess;
        for (int step = 1; inside + step < outside; step *= 2) {
          if (xAt(inside + step) != x) {
            outside = inside + step;
            break;
          }
          inside += step;
        }
      } else {
        outside = guess;
        for (int step = 1; outside - step > inside; step *= 2) {
          if (xAt(outside - step) == x) {
            inside = outside - step;
            break;
          }
          outside -= step;
        }
      }
      while (outside - inside > 1) {
        const int middle = inside + (outside - inside) / 2;
        if (xAt(middle) == x) inside = middle;
        else outside = middle;
      }
      end = outside, next = xAt(end);
    }
    length = end - j;
    // The first point may open the column or end a run beyond an edge.
    path.Add(x, MappedPixel(ys[j], offsetY, factorY));
    if (++j < end) {
      double lowest, highest;
      bool taken = false;
      if (ValueRange(ys + j, end - j, lowest, highest)) {
        int low = MappedPixel(lowest, offsetY, factorY), high = MappedPixel(highest, offsetY, factorY);
        if (factorY < 0) std::swap(low, high);
        taken = path.ExtendColumn(x, low, high, MappedPixel(ys[end - 1], offsetY, factorY));
      }
      if (!taken) plain(j, end - j);
    }
    j = end, x = next;
  }
}

}  // namespace

void AddEquidistantPoints(CPixelPath& path, int index, int n, double firstX, double distanceX, double offsetX,
                          double factorX, const double* ys, double offsetY, double factorY) {
  int pixels[2][kPointChunk];
  for (int i = 0; i < n; i += kPointChunk) {
    const int m = std::min(kPointChunk, n - i);
    MapEquidistantPixels(index + i, m, firstX, distanceX, offsetX, factorX, pixels[0]);
    MapPixels(ys + i, m, offsetY, factorY, pixels[1]);
    path.AddAll(pixels[0], pixels[1], m);
  }
}

void AddEquidistantColumns(CPixelPath& path, int index, int n, double firstX, double distanceX, double offsetX,
                           double factorX, const double* ys, double offsetY, double factorY) {
  // Columns of a few points each are found faster by mapping every point.
  if (n <= 0 || !RunsOneWay(index, n, firstX, distanceX, offsetX, factorX) || !MapsInOrder(offsetY, factorY) ||
      std::fabs(factorX * distanceX) * kFewestColumnPoints > 1)
    return AddEquidistantPoints(path, index, n, firstX, distanceX, offsetX, factorX, ys, offsetY, factorY);
  AddColumns(
      path, n, [&](int j) { return EquidistantPixel(index + j, firstX, distanceX, offsetX, factorX); }, ys, offsetY,
      factorY, [&](int j, int count) {
        AddEquidistantPoints(path, index + j, count, firstX, distanceX, offsetX, factorX, ys + j, offsetY, factorY);
      });
}

void AddStoredPoints(CPixelPath& path, const double* xs, int n, double offsetX, double factorX, const double* ys,
                     double offsetY, double factorY) {
  int pixels[2][kPointChunk];
  for (int i = 0; i < n; i += kPointChunk) {
    const int m = std::min(kPointChunk, n - i);
    MapPixels(xs + i, m, offsetX, factorX, pixels[0]);
    MapPixels(ys + i, m, offsetY, factorY, pixels[1]);
    path.AddAll(pixels[0], pixels[1], m);
  }
}

void AddStoredColumns(CPixelPath& path, const double* xs, int n, double offsetX, double factorX, const double* ys,
                      double offsetY, double factorY) {
  // Rising values map to pixels that run one way when the mapping keeps
  // their order; a block of a few points a column goes in point by point.
  auto xAt = [&](int j) { return MappedPixel(xs[j], offsetX, factorX); };
  if (n <= 0 || !MapsInOrder(offsetX, factorX) || !MapsInOrder(offsetY, factorY) ||
      (std::abs(static_cast<double>(xAt(n - 1)) - xAt(0)) + 1) * kFewestColumnPoints > n || !RunsUp(xs, n))
    return AddStoredPoints(path, xs, n, offsetX, factorX, ys, offsetY, factorY);
  AddColumns(path, n, xAt, ys, offsetY, factorY, [&](int j, int count) {
    AddStoredPoints(path, xs + j, count, offsetX, factorX, ys + j, offsetY, factorY);
  });
}
