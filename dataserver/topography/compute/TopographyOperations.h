#pragma once
// The recording document's topography and registration operations behind
// its automation methods: correlation of two regions (XY, XZ), the plane of
// best focus, the sphere fit of a Z-stack's surface and the flattening of a
// spherical sample, height offsets between height maps, and the raw float
// file. Every operation works on channel 0, returns TRUE or FALSE and sets
// its outputs to 0 first. Positions are pixels, lines and planes unless
// stated; lengths in metres. Non-finite numbers are refused (FALSE) and
// change nothing.
// Threads: any; each store is locked for each line access.
#include <string>

#include "platform/base/WinTypes.h"

class CImageDataStore;

// The position (X, Y) of region 1 (plane z1 of `store`) inside region 2
// (plane z2 of `other`), by the peak of the gradient correlation, refined
// to sub-pixel. Samples at or below noiseLevel (fraction of full scale)
// count as 0. FALSE when a size is not positive, region 1 is larger than
// region 2, or the correlation has no clear peak.
BOOL CorrelateRegionsXY(CImageDataStore* store, int x1, int w1, int y1, int h1, int z1, CImageDataStore* other,
                        int x2, int w2, int y2, int h2, int z2, double noiseLevel, double& X, double& Y);
// The same along X and the planes of line 0 (raw samples).
BOOL CorrelateRegionsXZ(CImageDataStore* store, int x1, int w1, int z1, int d1, CImageDataStore* other, int x2,
                        int w2, int z2, int d2, double& X, double& Z);
// The plane whose region sum is largest; Z is planes / 2 when the region is
// empty (FALSE) and 0 when every sum is 0.
BOOL FindPlaneOfMaximum(CImageDataStore* store, int x, int w, int y, int h, int& Z);
// The sphere through the surface of the Z-stack: its apex (X, Y, Z; metres
// from the image centre and the middle height) and 1/R (1/m, signed).
// FALSE, outputs 0, when the stack is too small, a voxel size is below
// 1e-10, the surface is flat or the fit fails.
BOOL FitSphereToStack(CImageDataStore* store, double& X, double& Y, double& Z, double& oneByRadius);
// Moves every pixel's Z profile by the height of the sphere (apex x0, y0,
// z0 in metres, curvature 1/m); outside its footprint the pixel becomes 0.
BOOL ShiftStackBySphere(CImageDataStore* store, double x0, double y0, double z0, double oneByRadius);
// The mean level difference (store minus other) over the pixel pairs of the
// two regions where both are non-zero. Shift 0 (TRUE) for a plane, time or
// size outside either image or data of other or unlike types; FALSE when a
// line cannot be read.
BOOL CalculateHeightOffset(CImageDataStore* other, CImageDataStore* store, int x1, int y1, int z1, int t1, int x2,
                           int y2, int z2, int t2, int w, int h, double& shift);
// Adds the truncated shift to every non-zero level of the region; a level
// that leaves the data range becomes 0.
BOOL ShiftHeights(CImageDataStore* store, int x, int w, int y, int h, int z, int t, double shift);
// Channel 0 as headerless little-endian 32-bit floats normalised to 0..1,
// one record per line, in time, plane, line order; the file is replaced
// whole. FALSE for data other than 8-bit, 12-bit or float, a path that is a
// directory or a device, or a failed write (the old file then stays).
BOOL WriteRawFloatFile(CImageDataStore* store, const std::string& fileName);
// Reads such a file back; its size must be that of the image, else nothing
// changes (FALSE).
BOOL ReadRawFloatFile(CImageDataStore* store, const std::string& fileName);
