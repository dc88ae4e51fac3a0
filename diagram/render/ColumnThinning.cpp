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

// Calls column(j, end, x) for each run j .. end - 1 of points 0 .. n - 1
// with one X pixel x, in order, where the X pixels xAt(j) run one way.
template <class XAt, class Column>
void ForEachColumn(int n, XAt xAt, Column column) {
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
    column(j, end, x);
    j = end, x = next;
  }
}

// The span of the points j .. end - 1 of one column.
ColumnSpan SpanOf(int j, int end, const double* ys, double offsetY, double factorY) {
  ColumnSpan span{MappedPixel(ys[j], offsetY, factorY), 0, 0, 0, false};
  if (++j == end) return span;
  double lowest, highest;
  if (ValueRange(ys + j, end - j, lowest, highest)) {
    span.low = MappedPixel(lowest, offsetY, factorY), span.high = MappedPixel(highest, offsetY, factorY);
    if (factorY < 0) std::swap(span.low, span.high);
    span.last = MappedPixel(ys[end - 1], offsetY, factorY), span.ranged = true;
  }
  return span;
}

// The points j .. end - 1 of one column x: the first goes in as it is (it
// may open the column or end a run beyond an edge), the rest by their
// lowest, highest and last Y when the column takes them so, else by
// `plain(j + 1, count)`, point by point.
template <class Plain>
void PlaceColumn(CPixelPath& path, int j, int end, int x, const ColumnSpan& span, Plain plain) {
  path.Add(x, span.first);
  if (++j == end) return;
  if (span.ranged && path.ExtendColumn(x, span.low, span.high, span.last)) return;
  plain(j, end - j);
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
  ForEachColumn(
      n, [&](int j) { return EquidistantPixel(index + j, firstX, distanceX, offsetX, factorX); },
      [&](int j, int end, int x) {
        PlaceColumn(path, j, end, x, SpanOf(j, end, ys, offsetY, factorY), [&](int from, int count) {
          AddEquidistantPoints(path, index + from, count, firstX, distanceX, offsetX, factorX, ys + from, offsetY,
                               factorY);
        });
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

bool StoredColumns::Dense(const double* xs, int n, double offsetX, double factorX) {
  // A block of a few points a column goes in point by point.
  return n > 0 && MapsInOrder(offsetX, factorX) &&
         (std::abs(static_cast<double>(MappedPixel(xs[n - 1], offsetX, factorX)) -
                   MappedPixel(xs[0], offsetX, factorX)) +
          1) * kFewestColumnPoints <=
             n;
}

bool StoredColumns::Find(const double* xs, int n, double offsetX, double factorX) {
  m_ends.clear(), m_pixels.clear();
  // Rising values map to pixels that run one way when the mapping keeps
  // their order.
  auto xAt = [&](int j) { return MappedPixel(xs[j], offsetX, factorX); };
  if (!Dense(xs, n, offsetX, factorX) || !RunsUp(xs, n)) return false;
  ForEachColumn(n, xAt, [&](int, int end, int x) { m_ends.push_back(end), m_pixels.push_back(x); });
  return true;
}

void StoredColumns::Add(CPixelPath& path, const double* xs, const double* ys, double offsetX, double factorX,
                        double offsetY, double factorY, const ColumnSpan* spans) const {
  if (!MapsInOrder(offsetY, factorY))
    return AddStoredPoints(path, xs, m_ends.back(), offsetX, factorX, ys, offsetY, factorY);
  for (size_t c = 0, j = 0; c < m_ends.size(); j = m_ends[c++]) {
    const int from = static_cast<int>(j);
    PlaceColumn(path, from, m_ends[c], m_pixels[c], spans ? spans[c] : SpanOf(from, m_ends[c], ys, offsetY, factorY),
                [&](int at, int count) {
                  AddStoredPoints(path, xs + at, count, offsetX, factorX, ys + at, offsetY, factorY);
                });
  }
}

void StoredColumns::Spans(const double* ys, double offsetY, double factorY, ColumnSpan* out) const {
  for (size_t c = 0, j = 0; c < m_ends.size(); j = m_ends[c++])
    out[c] = SpanOf(static_cast<int>(j), m_ends[c], ys, offsetY, factorY);
}

void AddStoredColumns(CPixelPath& path, const double* xs, int n, double offsetX, double factorX, const double* ys,
                      double offsetY, double factorY) {
  StoredColumns columns;
  if (columns.Find(xs, n, offsetX, factorX))
    columns.Add(path, xs, ys, offsetX, factorX, offsetY, factorY);
  else
    AddStoredPoints(path, xs, n, offsetX, factorX, ys, offsetY, factorY);
}
