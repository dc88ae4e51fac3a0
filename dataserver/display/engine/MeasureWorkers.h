#pragma once
// The measuring workers behind the entry points: histograms and the
// profiles, on a locked store's line table. Results are heap
// blocks the caller frees with the runtime's free; each reports its own
// failures once (silently when asked) and returns 1 or 0.
#include "dataserver/display/engine/RenderParameters.h"
#include "dataserver/image/ImageMemoryManager.h"

class CChannelLookupTables;

// The worker: counts of one channel over inclusive index ranges, folded
// into bins of `binWidth` values (0 counts as 1, at most 64) through the
// lookup tables when given; mask rows (0 = counted) by line (XY), plane (XZ)
// or time point (XT) for axis pairs 0 to 2 only.
int ComputeHistogram(DWORD** counts, int* bins, const CImageGeometry* geometry, ImageWord* root, int channel, int t0,
                     int t1, int z0, int z1, int y0, int y1, int x0, int x1, int binWidth,
                     CChannelLookupTables* lut, BYTE* const* maskRows, int maskRowLength, int maskRowCount,
                     int axisPair, BOOL silent);

// Values of a channel along the straight line from `from` to `to` (X, Y, Z,
// T in index units) through the lookup tables; `step` (metres per point)
// may be null.
int ComputeLineProfile(int** values, int* count, double* step, const CImageGeometry* geometry, ImageWord* root,
                       int channel, const double from[4], const double to[4], CChannelLookupTables* lut,
                       const double voxel[3], BOOL silent);

// Values of the straight line as doubles interpolated between the runs of
// points that share a voxel (0 beside a voxel of value 0); no lookup table.
int ComputeInterpolatedLineProfile(double** values, int* count, double* step, const CImageGeometry* geometry,
                                   ImageWord* root, int channel, const double from[4], const double to[4],
                                   const double voxel[3], BOOL silent);
// Values of a float channel (type 5) along the straight line, the end point
// itself not sampled.
int ComputeFloatLineProfile(double** values, int* count, double* step, const CImageGeometry* geometry,
                            ImageWord* root, int channel, const double from[4], const double to[4],
                            const double voxel[3], BOOL silent);
// Values (through the lookup tables) and point coordinates along a polyline
// of n vertices, or along a chain of cubic Bezier segments (n = 3k + 1
// control points), at one time point; lengths in X-sample units. Each out
// array may be null; points outside the image give 0.
int ComputePolylineProfile(int** values, double** xs, double** ys, double** zs, int* count, double* step,
                           const CImageGeometry* geometry, ImageWord* root, int channel, const double* x,
                           const double* y, const double* z, int n, int time, CChannelLookupTables* lut,
                           const double voxel[3], BOOL silent);
int ComputeBezierProfile(int** values, double** xs, double** ys, double** zs, int* count, double* step,
                         const CImageGeometry* geometry, ImageWord* root, int channel, const double* x,
                         const double* y, const double* z, int n, int time, CChannelLookupTables* lut,
                         const double voxel[3], BOOL silent);
// Replaces n values by the channel's display values unless the set is the
// identity; 0 when a table copy fails.
int ApplyProfileTable(int* values, long long n, CChannelLookupTables* lut, int channel, int type);
