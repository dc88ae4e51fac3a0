#pragma once
// The simulated camera behind the camera control library's 47 entry points
// (plain names, C linkage), and its test hooks. A 1300 x 1030 sensor,
// monochrome or colour; resolutions with scanned kinds, binning 1-5 at the
// first resolution, exposure 614 us to 600 s in 614 us steps on the
// platform clock, sub-frames, fast acquisition, black reference and colour
// settings. Frames are 16-bit samples of a known pattern whose first row
// moves with the frame counter.
#include <cstdint>

#define YREL_KALTRIX_EXPORT extern "C" __attribute__((visibility("default")))

enum SimulatedKaltrixFault {
  kKaltrixNoFault = 0,
  kKaltrixInitError = 1,       // _VornInit answers 3 (camera not detected)
  kKaltrixAbortsAcquisition = 2,  // every acquisition ends aborted (4)
};
YREL_KALTRIX_EXPORT void SimulatedKaltrixSetFault(int fault);
YREL_KALTRIX_EXPORT void SimulatedKaltrixSetColour(int colour);
// The sample at (x, y) of channel c of frame number `frame` (from 0): the
// frame counter shows in row 0, the other rows are the same in every frame.
YREL_KALTRIX_EXPORT int SimulatedKaltrixPattern(int x, int y, int channel, int frame);
YREL_KALTRIX_EXPORT int SimulatedKaltrixFrames();
YREL_KALTRIX_EXPORT void SimulatedKaltrixReset();
