#pragma once
// The control points of a smooth curve through scanner positions: one cubic
// Bezier segment between each pair of neighbouring points, joined with
// continuous second derivatives (the de Boor points of a uniform cubic
// B-spline through the inner points; the ends start and stop on the first
// and last point).
//
// Per coordinate the output holds three doubles per point k: the point, the
// first and the second control point of segment k (k to k + 1); the last
// point gets only its coordinate. FALSE for a null array, fewer than two
// points, no memory or a singular system; nothing is written then.
#include "platform/base/WinTypes.h"

BOOL ComputeSplineControlPoints(double* outX, double* outY, int n, const double* x, const double* y);
