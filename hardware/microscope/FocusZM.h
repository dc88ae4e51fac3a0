#pragma once
// CFocusZM: the ZM focus drives ("Focus ZM", "Focus ZM ext"): acknowledged
// moves, the motor switch of the external drive and the drive's parfocal
// and focus-step tables per revolver position.
#include "hardware/microscope/Focus.h"

namespace yrel::hardware {

class CFocusZM : public CFocus {
 public:
  CFocusZM() : CFocus("CFocusZM") {}

  bool MoveToPosition(double position, bool fire) override;
  bool MotorOn(bool on) override;
  // Stepped moves in the drive's precision move mode 2; the position is
  // the one the drive acknowledged, no wait and no read.
  bool MoveStep(double target) override;
  bool MoveStepCorrected(double target) override;
  // Bit 6 of the drive's control flags.
  bool ReadParfocalActivation(bool& on) override;
  bool WriteParfocalActivation(bool on) override;
  // Steps; the drive holds tenths of a micrometre.
  bool ReadParfocalByPosition(int position, double& steps) override;
  bool WriteParfocalByPosition(int position, double steps) override;
  bool WriteFocusStepByPosition(int position, long value) override;
  bool ReadFocusStepByPosition(int position, long& value) override;
  bool ReadFocusStepRange(long& low, long& high) override;

  double AcknowledgedSteps() const { return acknowledged_; }
  bool MotorState() const { return motorState_ != 0; }

 protected:
  void TakeSteppedPosition(DWORD settleMs) override;

 private:
  static constexpr int kPrecisionStepMode = 2;
  double acknowledged_ = 0;
  bool acknowledgedNow_ = false;  // the last real move was acknowledged
  int motorState_ = 1;
};

}  // namespace yrel::hardware
