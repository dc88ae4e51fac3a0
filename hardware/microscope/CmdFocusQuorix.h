#pragma once
// CCmdFocusQuorix: the Quorix focus drive ("Focus Haldrun"): the stand's
// commands with its own speed formulas. The drive has no work position of
// its own: the command object lowers the focus by 2 mm for the load
// position and brings it back to the saved work position.
#include "hardware/microscope/CmdFocusStativF.h"

namespace yrel::hardware {

class CCmdFocusQuorix : public CCmdFocusStativF {
 public:
  static constexpr unsigned long kStillWaitMs = 5000;
  static constexpr unsigned long kMoveWaitMs = 10000;
  static constexpr unsigned long kPollMs = 50;
  static constexpr double kLoadDistance = 2000.0;  // micrometres

  explicit CCmdFocusQuorix(bool simulated) : CCmdFocusStativF(simulated, "CCmdFocusQuorix") {}

  bool GoFoc(double speed) override;
  double CalcNearestSpeed(double speed) override;
  bool SetFocWorkPos(bool work) override;
  // 1 at the work position, 4 at the load position, from what was asked last.
  bool GetFocWorkPos(short& value) override;

  // The trapez flag or bit 0 of register 1.
  bool IsMoving(bool& moving);
  double SavedWorkPosition() const { return workPosition_; }
  double LoadPosition() const { return loadPosition_; }

 private:
  // Waits until the drive stands; false on a failed read or after the time.
  bool WaitStill(unsigned long timeoutMs);

  double workPosition_ = 0, loadPosition_ = 0;
  bool atWork_ = true;
};

}  // namespace yrel::hardware
