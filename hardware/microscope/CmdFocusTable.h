#pragma once
// CCmdFocusTable: what the FS and Tolmarin focus drives on a CAN node share:
// continuous moves at the signed index of their speed table ("ZIV"), and
// the speeds, acceleration distances and times that table gives.
#include "hardware/microscope/CmdFocusStativF.h"

namespace yrel::hardware {

class CCmdFocusTable : public CCmdFocusStativF {
 public:
  CCmdFocusTable(bool simulated, std::string className) : CCmdFocusStativF(simulated, std::move(className)) {}

  bool GoFoc(double speed) override;
  bool StopFoc() override;
  double CalcNearestSpeed(double speed) override;
  double CalcAccelerationDistance(double speed) override;
  long CalcTimeForAcceleration(double speed) override;

 protected:
  // Every command of these drives goes through this.
  virtual bool Locked() const = 0;
};

}  // namespace yrel::hardware
