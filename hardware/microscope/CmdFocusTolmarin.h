#pragma once
#include "hardware/microscope/CmdFocusTable.h"

namespace yrel::hardware {

// "Focus Tolmarin": every command paced by the record's sub-bus delay; the
// registers are derived from the drive's status word ("Zs").
class CCmdFocusTolmarin : public CCmdFocusTable {
 public:
  explicit CCmdFocusTolmarin(bool simulated) : CCmdFocusTable(simulated, "CCmdFocusTolmarin") {}

  bool GetMode(short& value, int reg) override;
  bool SetMode(int value, int reg) override;
  bool GetFoc(double& steps) override;
  bool SetFoc(double steps) override;
  bool SetFocSpeed(short speed) override;
  bool MoveFoc(double steps) override;
  // Stops, then reads the node's error byte without reporting it.
  bool StopFoc() override;
  bool GetFocSpeed(double& speed) override;
  bool GetLowerLimit(long& steps) override;
  bool GetUpperLimit(long& steps) override;
  bool SetLowerLimit(long steps) override;
  bool SetUpperLimit(long steps) override;
  bool SetFocWorkPos(bool work) override;
  bool GetFocWorkPos(short& value) override;
  bool ReadTrapezFlag(unsigned char& flag) override;
  long CalcTimeForAcceleration(double) override { return 0; }

 protected:
  bool Locked() const override { return true; }
};

}  // namespace yrel::hardware
