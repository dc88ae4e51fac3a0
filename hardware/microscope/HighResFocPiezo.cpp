/*
 * Adds the piezo drive's revolver position to the fields read from its record and passes the piezo
 * mode on to the command object.
 */
#include "hardware/microscope/HighResFocPiezo.h"

namespace yrel::hardware {

BOOL CHighResFocPiezo::ReadFieldsData(const DeviceRecord& record) {
  const BOOL read = CHighResFoc::ReadFieldsData(record);
  long position = 0;
  // A missing field resets the position to 0, so a reread keeps no older value.
  objectivePosition_ = record.ReadInt("Revolver Position", position) ? position : 0;
  return read;
}

void CHighResFocPiezo::SetPiezoMode(long direction) {
  // The qualified name calls CCmdHighResFoc's own version even if the command's class overrides
  // it.
  if (command_) command_->CCmdHighResFoc::SetPiezoMode(direction);
}

}  // namespace yrel::hardware
