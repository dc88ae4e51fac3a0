/*
 * Copies one resolution entry out, refusing indexes past the filled count and leaving value
 * untouched.
 */
#include "hardware/microscope/CmdCamera.h"

namespace yrel::hardware {

BOOL CCmdCamera::GetResolutionValues(long index, CameraResolution& value) const {
  if (index < 0 || index >= resolutionCount_) return FALSE;
  value = resolutions_[size_t(index)];
  return TRUE;
}

}  // namespace yrel::hardware
