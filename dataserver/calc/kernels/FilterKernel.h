#pragma once
// The filter of the calculation engine (and of the topography's smoothing):
// median, binomial lowpass, box mean and any kernel of up to 7 x 7 of
// CFilterParameters, over XY planes or XZ sections. A section streams row by
// row through a ring of padded 16-bit rows (edge samples repeated) and each
// output row is written at once, so the output may be the input itself.
//
// Runs on the caller's thread; `job` (may be null) gets the progress (one
// section adds as much as its samples), the current time point and line and
// is asked for stop requests after every row.
#include "platform/base/WinTypes.h"

class CFilterParameters;
class CImageDataStore;
class CProgressThread;

inline constexpr DWORD kMsgInvalidFilterParameter = 0x00000CE6u;  // "Invalid parameter for filter operation."

// Every time point and plane (XY) or line (XZ) the two stores share, for the
// set's channel (all channels for a channel word not below the source's
// count); with `preview` the set's preview section into the destination's
// first plane. 1 done, -1 stopped, 0 no work memory, -2 invalid (reported
// for a channel or preview position outside the stores and for float data).
int FilterKernel(const CFilterParameters* request, CProgressThread* job, int preview, CImageDataStore* destination,
                 CImageDataStore* source);
// One section: in XY the plane (time, channel, plane), in XZ the section of
// all planes at `line`. 1 done, -1 stopped, 0 no memory, -2 invalid (not
// reported).
int FilterSection(const CFilterParameters* request, CProgressThread* job, int destinationTime,
                  int destinationChannel, int destinationPlane, int destinationLine, int sourceTime, int sourceChannel,
                  int sourcePlane, int sourceLine, CImageDataStore* destination, CImageDataStore* source);
