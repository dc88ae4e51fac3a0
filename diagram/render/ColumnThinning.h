#pragma once
// Points of an equidistant or rising stored X and stored Y values added to a
// pixel path a column at a time: where the X pixels run one way, each
// column's points are one run of indices, found near where a run as long as
// the last one ends, and a run that lies inside the path's box goes in as
// its lowest, highest and last Y, from the lowest and highest value. The
// path keeps the same points as when every point is mapped and added.
#include <vector>

#include "diagram/render/PixelPath.h"

// Points index .. index + n - 1: X = index * distanceX + firstX, Y = ys[0 .. n - 1],
// mapped to offset + factor * value on linear axes.
void AddEquidistantColumns(CPixelPath& path, int index, int n, double firstX, double distanceX, double offsetX,
                           double factorX, const double* ys, double offsetY, double factorY);

// The plain form: every point mapped and added.
void AddEquidistantPoints(CPixelPath& path, int index, int n, double firstX, double distanceX, double offsetX,
                          double factorX, const double* ys, double offsetY, double factorY);

// Points with X = xs[0 .. n - 1] and Y = ys[0 .. n - 1]; a column at a time
// where the X values rise.
void AddStoredColumns(CPixelPath& path, const double* xs, int n, double offsetX, double factorX, const double* ys,
                      double offsetY, double factorY);

// A column's Y pixels as a path takes them: its first point's, and for the
// rest their lowest, highest and last when their values have a range.
struct ColumnSpan {
  int first, low, high, last;
  bool ranged;
};

// The columns of a block of rising stored X values, found once and used for
// every Y that shares the X values.
class StoredColumns {
 public:
  // The columns of xs[0 .. n - 1]; false when the values do not rise, their
  // mapping does not keep their order or the columns hold few points each
  // (the points then go in one by one).
  bool Find(const double* xs, int n, double offsetX, double factorX);
  // False when Find is sure to refuse xs[0 .. n - 1] for their spread alone,
  // read from the first and last value.
  static bool Dense(const double* xs, int n, double offsetX, double factorX);
  // After Find found the columns: the points of the block with
  // Y = ys[0 .. n - 1], as AddStoredPoints adds them, given the X values and
  // mapping Find was given.
  // `spans`: the columns' spans for this Y and mapping, made ahead by Spans;
  // null to find them on the way.
  void Add(CPixelPath& path, const double* xs, const double* ys, double offsetX, double factorX, double offsetY,
           double factorY, const ColumnSpan* spans = nullptr) const;
  // The spans of every column for Y = ys[0 .. n - 1], out[0 .. Columns() - 1]:
  // the reading of the values, which can go ahead of the path on other threads.
  void Spans(const double* ys, double offsetY, double factorY, ColumnSpan* out) const;
  int Columns() const { return static_cast<int>(m_ends.size()); }

 private:
  std::vector<int> m_ends, m_pixels;  // each column's end index and X pixel
};

// The plain form: every point mapped and added.
void AddStoredPoints(CPixelPath& path, const double* xs, int n, double offsetX, double factorX, const double* ys,
                     double offsetY, double factorY);
