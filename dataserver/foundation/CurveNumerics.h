#pragma once
// Curve numerics shared by the overlay's curve elements, the diagrams and
// the lookup tables: cyclic tridiagonal solves, cubic splines as chains of
// Bezier segments, the distance of a point from a Bezier segment, the roots
// of a polynomial and spline lookup tables. Free functions on plain arrays;
// they allocate their own working memory and never throw.
//
// A Bezier chain is one block from malloc (the caller frees it) of six
// doubles per segment (start x, y, first control x, y, second control x,
// y), then the chain's end point (x, y).
#include "dataserver/foundation/Splines.h"
#include "platform/base/WinTypes.h"

// The allocation place of the routines' working memory
// (platform/base/AllocationFaults.h): tests make it run out through it.
inline constexpr const char* kCurveNumericsAllocation = "curve numerics working memory";

// The tridiagonal matrix (a sub-, b main, c super-diagonal) with the corner
// elements A[0][n-1] = a[0] and A[n-1][0] = c[n-1]; w1 and w2 (n doubles
// each) keep the factorisation's last column and row, so that a factorised
// matrix solves further right-hand sides. v is replaced by the solution.
// 0; 1 when n < 3; 5 when a pivot is too small.
int SolveCyclicTridiagonal(int n, double* w1, double* w2, double* a, double* b, double* c, double* v,
                           BOOL factorise);

// Open chains through n >= 2 points (n - 1 segments); null on failure.
double* CalcCubicSpline(int n, const CDoublePoint* points);
// With n - 1 parameter intervals (each > 0).
double* CalcWeightedCubicSpline(int n, const CDoublePoint* points, const double* intervals);
// The interpolating spline of the diagrams under its other name: the same
// chain, n points followed by their n - 1 parameter intervals.
inline double* CalcBezierSpline(int n, const CDoublePoint* points, const double* intervals) {
  return CalcWeightedCubicSpline(n, points, intervals);
}
// A closed chain through n >= 3 points (n segments, ending at the first point).
double* CalcClosedCubicSpline(int n, const CDoublePoint* points);

// (1-t)^3 p + 3t(1-t)^2 q + 3t^2(1-t) r + t^3 s.
double EvalBezierCoordinate(double t, double p, double q, double r, double s);
// The distance of (x, y) from the segment with the four control points.
double DistanceToBezier(double x, double y, const CDoublePoint control[4]);

// The roots of c[0] + c[1] z + ... + c[n] z^n (highest coefficients of at
// most 2^-52 dropped): *count the degree kept, *roots a block from malloc of
// n real parts then n imaginary parts (the caller frees it). 0 success;
// 1 bad arguments; 2 no memory; 6 no convergence.
int FindPolynomialRoots(int n, const double* c, int* count, double** roots);

struct CLutKnot {
  INT32 x, y;
};
// A lookup table of 4096 entries (big) or 256, 16-bit values 0..4095 (wide)
// or bytes 0..255, from a not-a-knot cubic spline through the knots (x
// strictly increasing, n >= 3), value = offset + gain * S(x). 1 success;
// 0 failure, the table unchanged.
int BuildSplineLut(BOOL big, BOOL wide, void* table, int n, const CLutKnot* knots, double gain, double offset);
