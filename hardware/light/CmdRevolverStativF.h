#pragma once
// CCmdRevolverStativF: a wheel or revolver on a CAN node. "Cr<k>,0"
// answers whether it is there, ",1" its position (0 while it turns), ",2"
// (",3" with a sub-bus delay) its position count; "CR<k>,<p>" turns it.
// Busy comes from the position (question 1), from "Cc<k / 8>,1" (2) or
// from the unit's two busy registers (3). Nothing is sent while simulated
// or not accessible.
#include "hardware/light/CmdRevolver.h"

namespace yrel::hardware {

class CCmdRevolverStativF : public CCmdRevolver {
 public:
  explicit CCmdRevolverStativF(bool simulated);

  void SetMotion(int motorization, int busyQuestion, bool subBusDelay) {
    motorization_ = motorization;
    busyQuestion_ = busyQuestion;
    subBusDelay_ = subBusDelay;
  }
  void SetTarget(int target) { target_ = target; }
  int Target() const { return target_; }
  // Whether the node answered as present; a simulated set never is.
  bool IsAccessible() const { return accessible_; }

  bool IsHwAccessible() override;
  bool ReadPositionCount(int& count) override;
  bool ReadPosition(int& position) override;
  bool IsBusy() override;
  bool IsMoveBitSet(long mask) override;
  bool SelectPosition(int position) override;

 private:
  bool ReadValue(char what, int& value);
  bool CcBits(int group, long& bits);

  bool simulated_;
  bool accessible_ = false, subBusDelay_ = false;
  int motorization_ = 2, busyQuestion_ = 1, target_ = 0;
};

}  // namespace yrel::hardware
