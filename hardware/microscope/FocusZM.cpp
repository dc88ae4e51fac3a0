/*
 * Drives the focus through a command object whose moves report the step count reached. That count
 * is kept with a flag telling whether the last real move was acknowledged, and a stepped move then
 * takes its position from it instead of asking the drive. The remaining methods switch the motor
 * and exchange parfocal and focus-step values with the drive. Without a command object nearly all
 * of them fail, and in simulation they answer without contacting it.
 */
#include "hardware/microscope/FocusZM.h"

#include <algorithm>
#include <cmath>

namespace yrel::hardware {

bool CFocusZM::MoveToPosition(double target, bool fire) {
  if (!command_) return false;
  if (IsSimulated()) {
    const bool moved = CFocus::MoveToPosition(target, fire);
    acknowledged_ = double(stepPosition_);
    return moved;
  }
  // The coupled part may change the target, so this comes before the conversion to steps. The
  // acknowledge flag is cleared before the early returns, so a move that never starts can't leave
  // an old answer looking current.
  target = TakeOverCoupledPart(target);
  acknowledgedNow_ = false;
  if (!Accessible()) return false;
  if (stop_) return true;
  MotorOn(true);
  double reached = 0;
  // Micrometres to drive steps: target 99, correction 1, refraction 1 and step size 0.1 give 1000
  // steps.
  const bool moved = command_->MoveFocWithAcknowledge((target + correction_) / (refraction_ * stepSize_), reached);
  position_ = target;
  acknowledgedNow_ = moved;
  if (moved)
    acknowledged_ = reached;
  else
    ReportErrorCode(240);
  if (fire && !IsSectioning()) FirePositionChanged(false);
  return moved;
}

bool CFocusZM::MoveStep(double target) {
  if (!command_ || held_) return false;
  command_->SetPrecisionMoveMode(kPrecisionStepMode);
  return CFocus::MoveStep(target);
}

bool CFocusZM::MoveStepCorrected(double target) {
  if (!command_ || held_) return false;
  command_->SetPrecisionMoveMode(kPrecisionStepMode);
  lastStepped_ = target;
  if (IsSimulated()) return MoveToPosition(target, false);
  // Real stepped moves are serialized by this lock; the simulated path returns before taking it.
  std::lock_guard<std::recursive_mutex> guard(stepping_);
  return CorrectedStep(target);
}

void CFocusZM::TakeSteppedPosition(DWORD settleMs) {
  // Without an answer to the last move only the drive knows where it is.
  if (!acknowledgedNow_) {
    CFocus::TakeSteppedPosition(settleMs);
    return;
  }
  stepPosition_ = long(std::lround(acknowledged_));
  position_ = InternalFromSteps(acknowledged_);
}

bool CFocusZM::MotorOn(bool on) {
  if (IsSimulated()) {
    motorState_ = on;
    mode4_ = on;
    return true;
  }
  // Only the external drive has a switch to send, and only on a change. The state starts as on, so
  // a first request to switch on sends nothing.
  if (kind_ != kZmExt || int(on) == motorState_ || !command_) return true;
  if (!command_->SwitchMotor(on)) return false;
  motorState_ = on;
  mode4_ = on;
  return true;
}

bool CFocusZM::ReadParfocalActivation(bool& on) {
  if (!command_) return false;
  if (IsSimulated()) return true;
  short flags = 0;
  if (!command_->GetControlFlags(flags)) return false;
  on = (flags & 64) != 0;
  return true;
}

bool CFocusZM::WriteParfocalActivation(bool on) {
  if (!command_) return false;
  if (IsSimulated()) return true;
  short flags = 0;
  // The flags are read first so that only bit 6 changes and the others are written back as they
  // were. An unchanged value is not written.
  if (!command_->GetControlFlags(flags)) return false;
  const short changed = short(on ? flags | 64 : flags & ~64);
  if (changed == flags) return true;
  return command_->SetControlFlags(changed);
}

bool CFocusZM::ReadParfocalByPosition(int position, double& steps) {
  if (!command_) return false;
  if (IsSimulated()) return true;
  long value = 0;
  if (!command_->ReadParfocalByPosition(position, value)) return false;
  // A stored 125 is 12.5 um, which at a step size of 0.05 is 250 steps; writing 250 steps gives
  // 125 again.
  steps = std::round(double(value) * 0.1 / stepSize_);
  return true;
}

bool CFocusZM::WriteParfocalByPosition(int position, double steps) {
  if (!command_) return false;
  if (IsSimulated()) return true;
  return command_->WriteParfocalByPosition(position, long(std::floor(steps * stepSize_ * 10 + 0.5)));
}

bool CFocusZM::WriteFocusStepByPosition(int position, long value) {
  if (!command_) return false;
  if (IsSimulated()) return true;
  return command_->WriteFocusStepByPosition(position, value);
}

bool CFocusZM::ReadFocusStepByPosition(int position, long& value) {
  if (!command_) return false;
  if (IsSimulated()) {
    value = 1;
    return true;
  }
  return command_->ReadFocusStepByPosition(position, value);
}

bool CFocusZM::ReadFocusStepRange(long& low, long& high) {
  low = 0;
  high = 24;
  return true;
}

}  // namespace yrel::hardware
