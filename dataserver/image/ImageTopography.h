#pragma once
// Height-map functions over image data stores, as the recording document's
// automation uses them. A topography keeps heights as the samples of
// channel 0; positions are in samples and lines, heights in sample units.
// Every function answers FALSE for a null store, an empty store or an area
// that does not lie in the image.
//
// Threads: any; each sample access takes the store's image lock.
#include <string>

#include "platform/base/WinTypes.h"

class CImageDataStore;

namespace topography {

// The sphere (centre x, y, z and 1 / radius) that fits the heights of plane
// 0, time point 0 best in the least-squares sense.
BOOL SphereFit(CImageDataStore* store, double& x, double& y, double& z, double& oneByRadius);
// Subtracts the upper cap of that sphere from the heights of plane 0, time 0
// (where the cap does not reach, the height at the sphere's rim).
BOOL SphereShift(CImageDataStore* store, double x, double y, double z, double oneByRadius);
// The shift (x, z) that moves the source's XZ area (lines summed over the
// image) onto this store's area best, by the largest cross-correlation.
BOOL CorrelateXZ(CImageDataStore* store, int startX1, int sizeX1, int startZ1, int sizeZ1, CImageDataStore* source,
                 int startX2, int sizeX2, int startZ2, int sizeZ2, double& x, double& z);
// As CorrelateXZ over XY areas of planes summed from plane 0 up to sizeZ;
// samples at or below the noise level count as 0.
BOOL CorrelateXY(CImageDataStore* store, int startX1, int sizeX1, int startY1, int sizeY1, int sizeZ1,
                 CImageDataStore* source, int startX2, int sizeX2, int startY2, int sizeY2, int sizeZ2,
                 double noiseLevel, double& x, double& y);
// The plane whose sum over the area (clipped to the image) is largest;
// the middle plane unless another one is strictly larger.
BOOL FindMaximumZ(CImageDataStore* store, int startX, int sizeX, int startY, int sizeY, int& z);
// Every sample as a 32-bit float, line by line (channel, time, plane, line
// order); the file is replaced whole.
BOOL WriteFloat(CImageDataStore* store, const std::string& fileName);
// Reads such a file back; its size must be that of the image.
BOOL ReadFloat(CImageDataStore* store, const std::string& fileName);
// The mean height of the source's area minus that of the store's area.
BOOL CalculateShift(CImageDataStore* source, CImageDataStore* store, int startX1, int startY1, int z1, int t1,
                    int startX2, int startY2, int z2, int t2, int sizeX, int sizeY, double& shift);
// Adds shift to the heights of an area of plane z, time point t.
BOOL Shift(CImageDataStore* store, int startX, int sizeX, int startY, int sizeY, int z, int t, double shift);

}  // namespace topography
