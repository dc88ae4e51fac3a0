#pragma once
// What the voxel surface passes (plain and SIMD) share: the cell flags of
// no sample and of all four sides broken, and the test for a depth break
// between neighbouring samples.
#include "platform/base/WinTypes.h"

namespace voxel_surface {

inline constexpr BYTE kNone = 0x10, kAll = 0x1F;

inline bool Steep(double dr, double next, double dl) {
  return (dr > 5 && dr > 3 * (next + dl)) || (dr < -5 && dr < 3 * (next + dl));
}

}  // namespace voxel_surface
