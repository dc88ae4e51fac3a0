#pragma once
// The engine's measuring entry points built so far: histograms and the
// straight-line profile. Results are heap blocks the caller frees with the
// runtime's free. Each checks its arguments, holds the store's lock for its
// run, reports each failure once (silently when asked) and returns 1 or 0.
#include "dataserver/display/engine/RenderParameters.h"
#include "dataserver/image/ImageMemoryManager.h"

class CImageDataStore;
class CRowBuffer;
class CChannelLookupTables;

// The worker: counts of one channel over inclusive index ranges, folded
// into bins of `binWidth` values (0 counts as 1, at most 64) through the
// lookup tables when given; mask rows (0 = counted) by line (XY), plane (XZ)
// or time point (XT) for axis pairs 0 to 2 only.
int ComputeHistogram(DWORD** counts, int* bins, const CImageGeometry* geometry, ImageWord* root, int channel, int t0,
                     int t1, int z0, int z1, int y0, int y1, int x0, int x1, int binWidth,
                     CChannelLookupTables* lut, BYTE* const* maskRows, int maskRowLength, int maskRowCount,
                     int axisPair, BOOL silent);
// The histogram of the section on screen, through the store's lookup tables.
int ComputeSectionHistogram(DWORD** counts, int* bins, const CRenderParameters* parameters, CImageDataStore* store,
                            int channel, int binWidth, const CRowBuffer* regionPlane, BOOL silent);
// The histogram of an explicit block, raw values, bin width 1.
int ComputeBoxHistogram(DWORD** counts, int* bins, CImageDataStore* store, int channel, int t0, int t1, int z0,
                        int z1, int y0, int y1, int x0, int x1, BOOL silent);

// Values of a channel along the straight line from `from` to `to` (X, Y, Z,
// T in index units) through the lookup tables; `step` (metres per point)
// may be null.
int ComputeLineProfile(int** values, int* count, double* step, const CImageGeometry* geometry, ImageWord* root,
                       int channel, const double from[4], const double to[4], CChannelLookupTables* lut,
                       const double voxel[3], BOOL silent);
int GetLineProfile(int** values, int* count, double* step, CImageDataStore* store, int channel, const double from[4],
                   const double to[4], BOOL silent);
