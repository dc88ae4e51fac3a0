#pragma once
// CCmdFocusZM: the ZM focus drive ("Focus ZM", "Focus ZM ext"): the stand's
// commands, paced through the command object's lock, with a free speed
// ("ZG"), control flags, the per-position parfocal and focus-step tables,
// precision modes, acknowledged moves and the motor switch.
#include "hardware/microscope/CmdFocusStativF.h"

namespace yrel::hardware {

class CCmdFocusZM : public CCmdFocusStativF {
 public:
  explicit CCmdFocusZM(bool simulated) : CCmdFocusStativF(simulated, "CCmdFocusZM") {}

  bool GoFoc(double speed) override;
  bool StopFoc() override;
  bool SetFocMotorParam(int a, int b, int c) override;
  double CalcNearestSpeed(double speed) override;
  bool GetControlFlags(short& flags) override;
  bool SetControlFlags(short flags) override;
  bool ReadParfocalByPosition(int position, long& value) override;
  bool WriteParfocalByPosition(int position, long value) override;
  bool ReadFocusStepByPosition(int position, long& value) override;
  bool WriteFocusStepByPosition(int position, long value) override;
  // Modes 0-3; a mode equal to the last one sent is not sent again.
  bool SetPrecisionMoveMode(int mode) override;
  bool GetPrecisionMoveMode(int& mode) override;
  bool MoveFocWithAcknowledge(double steps, double& reached) override;
  bool SwitchMotor(bool on) override;
  // The position without the drive's correction ("Zp" minus "Zpi").
  bool GetFocWithoutCorr(long& steps) override;

 private:
  static bool ValidPosition(int position) { return position >= 0 && position <= 7; }
  long lastPrecisionMode_ = -1;
};

}  // namespace yrel::hardware
