#pragma once
// The rotated projection renderer: one time point of a stack as it looks
// after a rotation about Z, Y or X, rendered line by line in the manner of
// a shear-warp projection (slices shifted by a shear that grows with the
// slice index, shrunk while they are composited into one accumulation line,
// stretched back to the output width). Compositing is the maximum or an
// opacity-weighted ("transparent") sum from the transparency settings. Every
// inner step is integer and 16-bit fixed point; only the set-up of a view
// uses doubles. 8-bit and 12-bit channels.
//
// Keeps no state between calls; runs on the calculation's thread, reading
// and writing one line of a store at a time, so swapped stacks need one
// mapped line each.
#include <vector>

#include "dataserver/calc/TransparencyParameters.h"
#include "platform/base/WinTypes.h"

class CChannelLookupTables;
class CImageCalculation;
class CImageDataStore;

enum ProjectionAxis { kRotateAboutZ = 1, kRotateAboutY = 2, kRotateAboutX = 3 };

// Voxel size in metres; each within [1e-20, 1] to be valid.
struct VoxelSize {
  double x = 1, y = 1, z = 1;
  bool IsValid() const;
};

// The set-up of one view: what the slices and scan lines are, the folded
// angle's rules, the shear of every slice and the resampling steps.
struct ProjectionView {
  int slices = 0;      // K
  int scanLength = 0;  // c
  int outputs = 0;     // output lines of the view
  int width = 0;       // M
  int accumulation = 0;  // Y
  int tenths = 0;      // S, the folded angle in tenths of a degree
  bool reverseSlices = false, mirrorAccumulation = false, mirrorScan = false;
  bool compress = false;
  int sliceStep = 0;     // X
  int compressStep = 0;  // C
  double expansion = 1;  // E
  double ratio = 1;      // L
  double cosPhi = 1;
  std::vector<int> shift;  // s[k]
  bool stretch = false;
  int stretchStep = 65535, stretchStart = 0;
  int verticalStep = 65536;  // s_z
  double distance = 1;       // D of the transparency tables
};
// The view of a source of (planes, lines, samples) into an M-wide line.
ProjectionView PlanProjectionView(int axis, double angle, int planes, int lines, int samples, const VoxelSize& voxel,
                                  int width);

// The opacity of every sample value (128 or 2048 opaque) from the
// threshold, ramp and maximum level, corrected for the distance factor
// when it is not 1; and the 8-bit compositing table T[s * 256 + d].
std::vector<int> OpacityRamp(const CTransparencyParameters& transparency, bool twelveBit, double distance);
std::vector<BYTE> CompositingTable8(const std::vector<int>& opacity, bool keepMaximum);

// Composites with the plain per-sample loops instead of the fast forms
// (the same samples, for tests and benchmarks); process-wide.
void UsePlainProjectionLoops(bool plain);
// About X, reads every column one sample per line instead of through the
// column cache (the same samples, for benchmarks); process-wide.
void UseProjectionColumnCache(bool cache);

// One or all channels of a source time point into a plane of the
// destination: source channel k into destination channel firstDestination
// + k - firstSource, for as many channels as the destination has after it
// with `allChannels`. The rendered lines are viewWidth samples (0: the
// destination's width) written from sample destinationX of each line.
// 1 done, -1 stopped, 0 no memory or a line that could not be had, -2 a
// channel, type or position outside the stores (the caller reports both).
int RenderRotatedProjection(CImageDataStore* destination, int destinationTime, int firstDestinationChannel,
                            int destinationPlane, int destinationX, int viewWidth, CImageDataStore* source,
                            int sourceTime, int firstSourceChannel, const VoxelSize& voxel, bool allChannels,
                            double angle, const CTransparencyParameters& transparency, int axis,
                            CChannelLookupTables* tables, CImageCalculation* job);
