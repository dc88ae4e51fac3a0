#pragma once
// The plane shift (operation 13: selected channels moved by whole pixels,
// what falls outside the source 0) and the interpolation of contrast and
// brightness through a stack (operation 14: every plane mapped through the
// contrast and brightness its index has between the start and end image).
// 8-bit and 12-bit channels; runs on the job's thread and reports its own
// message when it fails (kernel results, KernelConventions.h).
#include <vector>

#include "platform/base/WinTypes.h"

class CImageCalculation;
class CImageDataStore;
class CImageGeometry;
class CInterpolateCbParameters;
class CPixelShiftParameters;

inline constexpr DWORD kMsgInvalidPlaneShift = 0x12000CEEu;     // "Invalid parameter for plane shift operation."
inline constexpr DWORD kMsgInvalidInterpolation = 0x12000CEBu;  // "Invalid parameters for interpolation."

int PlaneShiftKernel(const CPixelShiftParameters* parameters, CImageCalculation* job, int preview,
                     CImageDataStore* destination, CImageDataStore* source);
int InterpolateContrastKernel(const CInterpolateCbParameters* parameters, CImageCalculation* job, int preview,
                              CImageDataStore* destination, CImageDataStore* source);
// One source plane into one destination plane: 1, -1 stopped, 0 no memory
// (reported), -2 a line that could not be had.
int InterpolateContrastPlane(const CInterpolateCbParameters* parameters, CImageCalculation* job,
                             int destinationTime, int destinationPlane, CImageDataStore* destination, int sourceTime,
                             int sourcePlane, CImageDataStore* source);
// Per channel (over the smaller channel count) the map from a source sample
// to a destination sample at image `index`; empty when memory runs out.
std::vector<std::vector<WORD>> BuildContrastTables(const CInterpolateCbParameters* parameters, int index,
                                                   const CImageGeometry& destination, const CImageGeometry& source);
