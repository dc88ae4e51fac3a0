#pragma once
// Hole filling of height maps: holes outside the convex hull of the
// measured pixels stay empty; holes inside it are filled by a push-pull
// pyramid (averaging down, interpolating back up). Maps here are row
// tables of 16-bit levels: kHoleMarker marks a hole to fill, 0 no height
// (neither filled nor used), any other value is valid.
// Threads: any; the caller owns the rows.
#include <vector>

#include "platform/base/WinTypes.h"

constexpr WORD kHoleMarker = 0xFFFF;

// Holes connected to the border outside the hull become fillValue; holes
// inside it (its outline included) stay holeValue. FALSE without memory.
BOOL MarkOutsideConvexHull(WORD** lines, int width, int height, WORD fillValue, WORD holeValue);
// Fills every kHoleMarker that valid samples surround, recursively over
// coarser levels; results lie in 1..4095. FALSE without memory.
BOOL FillHolesPyramid(WORD** lines, int width, int height);
// Scanline flood fill of the 4-connected holeValue region at (x, y) of a
// framed map (rows of width + 2 samples, height + 2 rows, with x and y in
// framed coordinates) to fillValue; the seed stack grows as needed.
void FloodFillFrom(WORD** framed, std::vector<POINT>& seeds, int x, int y, int width, int height, WORD fillValue,
                   WORD holeValue);
// The same fill of the rows 0..rows-1 and columns 0..columns-1 of any map.
void FillRegion(WORD** lines, std::vector<POINT>& seeds, int x, int y, int columns, int rows, WORD fillValue,
                WORD holeValue);
// The pixels equal to oldValue on the Bresenham line from (x0, y0) to (x1,
// y1), both ends included, become newValue.
void ReplaceAlongLine(WORD** lines, int x0, int x1, int y0, int y1, WORD newValue, WORD oldValue);
// Along count samples in steps of stride: each run of samples that are 0 or
// kHoleMarker with a valid sample on both sides is interpolated linearly in
// 16.16 fixed point; end runs are left alone unless extendEnds (then the
// hole markers of an end run take the nearest valid value).
void InterpolateRuns(WORD* values, int count, int stride, bool zerosAreHoles, bool extendEnds);
