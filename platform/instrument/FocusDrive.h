#pragma once
// A simulated focus drive behind a CAN node: one model answers the command
// texts of every drive variant the server knows (stand, ZM, Quorix, FS and
// Tolmarin). Positions are motor steps (24-bit two's complement on the
// wire); a move runs in simulated time on the platform clock and ends at its
// target or on a limit. Faults on request: a motion that never ends, an end
// switch that never releases, a knob move between two polls.
//
// The gateway calls Execute under its own lock; tests read and set the model
// through the accessors. All members thread-safe.
#include <array>
#include <cstdint>
#include <mutex>
#include <string>

namespace yrel::instrument {

class FocusDrive {
 public:
  enum class Result { Unknown, Done, Answered };

  static constexpr long kLoadDistance = 40000;  // steps below the work position
  // The stand lowers the focus to its load position and brings it back to
  // its work position at its own speed, whatever "ZV" set: 2 s each way.
  static constexpr double kLoadMoveStepsPerSecond = 20000;

  FocusDrive();
  // Whether a command text (without node letter and carriage return) is the
  // drive's.
  static bool Handles(const std::string& command);
  // Answered: value holds the answer after the node prefix.
  Result Execute(const std::string& command, std::string& value);

  long Position() const;
  void SetPosition(long steps);
  bool Moving() const;
  long Target() const;
  long Register(int index) const;
  long Speed() const;
  long Acceleration() const;
  long SampleTimer() const;
  long LowerLimit() const;
  long UpperLimit() const;
  void SetLimits(long lower, long upper);
  // The lower end switch is active at and below this position.
  void SetEndSwitch(long steps);
  long ControlFlags() const;
  long PrecisionMode() const;
  bool MotorOn() const;
  long Parfocal(int position) const;
  long FocusStep(int position) const;
  int Stores() const;  // "AX3,3" commands seen
  int Zeroings() const;  // "ZZ" commands seen
  long MotorParameter(int index) const;  // "ZR<index>,<v>"
  void SetCorrection(long steps);  // what "Zpi" answers
  bool AtWorkPosition() const;

  // Faults.
  void SetNeverEnds(bool on);
  void SetSwitchStuck(bool on);
  // The knob moves the drive by this many steps before the next position read.
  void MoveKnob(long steps);

 private:
  long PositionAt(uint64_t now) const;
  // Starts a move to the target (clamped into the limits) at steps per second.
  void StartMove(double target, double rate);
  void Settle();
  bool SwitchActive() const;
  std::string Hex24(long value) const;

  mutable std::mutex lock_;
  double from_ = 0, to_ = 0, rate_ = 0;  // rate: steps per millisecond
  uint64_t startMs_ = 0;
  bool moving_ = false;
  long lower_ = -8000000, upper_ = 8000000, endSwitch_ = -8000000;
  std::array<long, 10> registers_{};
  long speed_ = 50, acceleration_ = 100, sampleTimer_ = 10, flags_ = 0, precision_ = 0, correction_ = 0;
  long jogRate_ = 1000;
  bool motor_ = true, atWork_ = true;
  double workPosition_ = 0;
  long continuousRate_ = 0;  // "ZG" value, 16.777216 per step and second
  std::array<long, 8> parfocal_{}, focusStep_{};
  std::array<long, 35> motorParameters_{};
  int stores_ = 0, zeroings_ = 0;
  bool neverEnds_ = false, switchStuck_ = false;
  long knob_ = 0;
};

}  // namespace yrel::instrument
