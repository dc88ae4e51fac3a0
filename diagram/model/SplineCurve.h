#pragma once
// Interpolating cubic splines through a series of points, handed on as
// chains of cubic Bezier segments (P0, C0a, C0b, P1, ..., Pn: 3 x count - 2
// values per coordinate), built over caller-chosen knot intervals; the
// tridiagonal solver of their system; the extremes of one segment.
// Results are HRESULTs recorded for the calling thread. Any thread.
#include "platform/com/HResult.h"

// Builds the chain of every channel whose input and output are both given;
// an output may be its input. intervals (count - 1, may be null: 1.0 each).
// E_INVALIDARG when the system is singular, E_OUTOFMEMORY.
HRESULT BuildBezierChain(double* outX, double* outY, double* outZ, const double* inX, const double* inY,
                         const double* inZ, const double* intervals, int count);
// Smallest and largest value of the segment P0, C1, C2, P3 for t in [0, 1].
HRESULT GetBezierRange(double* minimum, double* maximum, const double* values);
double EvaluateBezier(double t, const double* values);
