#include "hardware/microscope/CmdFocusTable.h"

#include <algorithm>

#include "hardware/microscope/FocusSpeedTable.h"

namespace yrel::hardware {

bool CCmdFocusTable::GoFoc(double speed) {
  if (!Accessible()) return false;
  int index = 0;
  if (SpeedTable()) SpeedTable()->NearestIndex(ClampSpeed(speed), index);
  return SendIfAccessible("ZIV" + std::to_string(index) + "\r", Locked());
}

bool CCmdFocusTable::StopFoc() { return SendIfAccessible("ZIV0\r", Locked()); }

double CCmdFocusTable::CalcNearestSpeed(double speed) {
  if (!SpeedTable()) return 0.0;
  int index = 0;
  SpeedTable()->NearestIndex(speed, index);
  double nearest = 0.0;
  if (index != 0) SpeedTable()->SpeedForIndex(index, nearest);
  return nearest;
}

double CCmdFocusTable::CalcAccelerationDistance(double speed) {
  return SpeedTable() ? SpeedTable()->AccelerationDistance(speed) : 0.0;
}

long CCmdFocusTable::CalcTimeForAcceleration(double speed) {
  return SpeedTable() ? SpeedTable()->AccelerationTime(speed) : 0;
}

}  // namespace yrel::hardware
