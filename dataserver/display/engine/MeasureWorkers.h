#pragma once
// The measuring workers behind the entry points: histograms and the
// straight-line profile, on a locked store's line table. Results are heap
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
