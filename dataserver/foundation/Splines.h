#pragma once
// Smooth curves through points: piecewise cubic Bezier control points, and
// the coefficients of an interpolating cubic spline.
#include "platform/base/WinTypes.h"

struct CDoublePoint {
  double x;
  double y;
};

// 3n - 2 points: per segment j, P[j] and its two control points, then P[n-1].
BOOL CalcBezierControlPoints(CDoublePoint* out, const CDoublePoint* points, int count);
// rows[0] = b (n - 1 entries), rows[1] = c (n), rows[2] = d (n - 1): on
// interval i the curve is y[i] + b t + c t^2 + d t^3 with t = x - x[i].
// Not-a-knot ends; x must increase strictly; at least 3 points.
BOOL CalcSplineCoefficients(double** rows, const CDoublePoint* points, int count);
