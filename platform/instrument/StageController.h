#pragma once
// The simulated stage controller on a CAN node: two axes (X, Y) that move
// towards their targets in simulated time on the platform clock, within
// their limits, with a lower limit switch at the lower limit. It answers
// the controller's texts: positions and limits as six hexadecimal digits,
// speeds and sample timers in decimal, mode registers (1: bit 0 moving,
// bit 1 lower switch; 2 on from power-on; others as set); "IV" runs an
// axis towards a limit at a velocity until stopped. Faults: an axis that
// never arrives.
//
// Owned by the CAN gateway's node; called under the gateway's lock.
#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace yrel::instrument {

class StageController {
 public:
  enum class Result { Unknown, Done, Answered };
  static constexpr long kStepsPerSpeedUnit = 1000;     // steps per second per speed value
  static constexpr long kStepsPerVelocityUnit = 1000;  // steps per second per "IV" value

  StageController();
  // Whether a text (without node letter and terminator) is the controller's.
  static bool Handles(const std::string& command);
  Result Execute(const std::string& command, std::string& value);

  long Position(int axis) const;
  long Target(int axis) const { return axes_[size_t(axis)].to; }
  bool Moving(int axis) const;
  long Speed(int axis) const { return axes_[size_t(axis)].speed; }
  long Acceleration(int axis) const { return axes_[size_t(axis)].acceleration; }
  long MotorParameter(int axis, char which) const;  // 'P', 'G', 'Z'
  long Mode(int axis, int reg) const;
  long LowerLimit(int axis) const { return axes_[size_t(axis)].lower; }
  long UpperLimit(int axis) const { return axes_[size_t(axis)].upper; }
  void SetStuck(int axis, bool stuck) { axes_[size_t(axis)].stuck = stuck; }
  // A move by the joystick: the axis stands at once at the new place.
  void MoveByHand(int axis, long steps);

 private:
  struct Axis {
    double from = 0;
    long to = 0;
    uint64_t startMs = 0;
    long speed = 10, acceleration = 100, sampleTimer = 64;
    long lower = -0x7FFFFF, upper = 0x7FFFFF;
    long pole = 0, gain = 0, zero = 0;
    std::map<int, long> modes;
    bool stuck = false;
    double rate = 0;  // steps per millisecond of a velocity run; 0: by the speed
  };
  void StartMove(Axis& axis, long target, double rate = 0);
  void Stop(Axis& axis);
  double PositionOf(const Axis& axis, uint64_t now) const;

  std::array<Axis, 2> axes_;
};

}  // namespace yrel::instrument
