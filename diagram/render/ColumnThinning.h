#pragma once
// Points of an equidistant or rising stored X and stored Y values added to a
// pixel path a column at a time: where the X pixels run one way, each
// column's points are one run of indices, found by halving, and a run that
// lies inside the path's box goes in as its lowest, highest and last Y, from
// the lowest and highest value. The path keeps the same points as when every point is
// mapped and added.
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

// The plain form: every point mapped and added.
void AddStoredPoints(CPixelPath& path, const double* xs, int n, double offsetX, double factorX, const double* ys,
                     double offsetY, double factorY);
