/*
 * Simulates a two-axis stage driven by short text commands. No thread moves anything: an axis
 * stores a start, a target and a start time, and PositionOf derives the place from the clock
 * whenever it is asked. Execute parses a command and then answers a query, changes a setting or
 * rewrites that stored motion. Callers should let Handles accept a command first, since Execute
 * reads its second character without checking the length.
 */
#include "platform/instrument/StageController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/base/Clock.h"

namespace yrel::instrument {
namespace {

// Keeps the low 24 bits, so negative positions appear in two's complement: -1 is written FFFFFF.
std::string Hex6(long value) {
  char text[16];
  std::snprintf(text, sizeof text, "%06lX", static_cast<unsigned long>(value) & 0xFFFFFFUL);
  return text;
}

// Reverses Hex6 by sign extension: FFFFFF reads as -1 and 800000 as -8388608. The output may be
// overwritten even when the parse fails.
bool ParseHex24(const std::string& text, long& value) {
  if (text.empty() || text.size() > 6) return false;
  char* end = nullptr;
  value = std::strtol(text.c_str(), &end, 16);
  if (*end) return false;
  if (value >= 0x800000) value -= 0x1000000;
  return true;
}

bool ParseLong(const std::string& text, long& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtol(text.c_str(), &end, 10);
  return *end == 0;
}

}  // namespace

StageController::StageController() {
  // Registers not set here read as 0 through Mode.
  for (Axis& axis : axes_) {
    axis.modes[0] = 1;  // present
    axis.modes[2] = 1;  // drive under program control from power-on
    axis.lower = -20000;
    axis.upper = 20000;
  }
}

bool StageController::Handles(const std::string& command) {
  return command.size() >= 2 && (command[0] == 'X' || command[0] == 'Y');
}

// Motion is linear, without acceleration, at a rate in steps per millisecond. A rate of 0 falls
// back to the axis speed, which counts as at least 1 so that a move still ends. A stuck axis stays
// at its start.
double StageController::PositionOf(const Axis& axis, uint64_t now) const {
  if (axis.stuck) return axis.from;
  const double rate = axis.rate > 0 ? axis.rate : double(std::max(axis.speed, 1L) * kStepsPerSpeedUnit) / 1000.0;
  const double travelled = rate * double(now - axis.startMs);
  const double distance = double(axis.to) - axis.from;
  // Returning the exact target once the distance is covered lets Moving compare for equality.
  if (travelled >= std::fabs(distance)) return double(axis.to);
  return axis.from + (distance > 0 ? travelled : -travelled);
}

long StageController::Position(int axis) const {
  return long(std::lround(PositionOf(axes_[size_t(axis)], platform::NowMs())));
}

bool StageController::Moving(int axis) const {
  const Axis& a = axes_[size_t(axis)];
  return a.stuck || PositionOf(a, platform::NowMs()) != double(a.to);
}

// The current place must be computed before any field changes, because PositionOf reads the old
// start, target and rate. A move given during another thus continues from where the axis is. With
// the power-on limits a target of 30000 becomes 20000.
void StageController::StartMove(Axis& axis, long target, double rate) {
  const uint64_t now = platform::NowMs();
  axis.from = PositionOf(axis, now);
  axis.startMs = now;
  axis.to = std::clamp(target, axis.lower, axis.upper);
  axis.rate = rate;
}

// Rounds to a whole step so that start and target agree and the axis reads as at rest. The place
// is taken before the stuck flag is cleared, so a stuck axis stays where it was held.
void StageController::Stop(Axis& axis) {
  const uint64_t now = platform::NowMs();
  const long here = long(std::lround(PositionOf(axis, now)));
  axis.from = double(here);
  axis.to = here;
  axis.startMs = now;
  axis.stuck = false;
  axis.rate = 0;
}

// Start and target are set together, so the axis jumps without travelling, and the limits are not
// applied.
void StageController::MoveByHand(int axis, long steps) {
  Axis& a = axes_[size_t(axis)];
  a.from = double(steps);
  a.to = steps;
  a.startMs = platform::NowMs();
}

// Letters other than P and G give the zero value.
long StageController::MotorParameter(int axis, char which) const {
  const Axis& a = axes_[size_t(axis)];
  return which == 'P' ? a.pole : which == 'G' ? a.gain : a.zero;
}

long StageController::Mode(int axis, int reg) const {
  const Axis& a = axes_[size_t(axis)];
  // Register 1 is computed live, not taken from the stored modes: bit 0 means moving and bit 1 at
  // or below the lower limit, so an axis resting on that limit reads 2.
  if (reg == 1) {
    const double here = PositionOf(a, platform::NowMs());
    return (Moving(axis) ? 1 : 0) | (here <= double(a.lower) ? 2 : 0);
  }
  auto it = a.modes.find(reg);
  return it == a.modes.end() ? 0 : it->second;
}

StageController::Result StageController::Execute(const std::string& command, std::string& value) {
  // Handles admits only X and Y, so anything but X means the second axis.
  const int index = command[0] == 'X' ? 0 : 1;
  Axis& axis = axes_[size_t(index)];
  const std::string rest = command.substr(2);
  const char what = command[1];
  long a = 0;
  auto answer = [&](const std::string& text) {
    value = text;
    return Result::Answered;
  };
  // Commands of just two characters are the queries and the stop. The output string is written
  // only when the result is Answered.
  if (rest.empty()) {
    switch (what) {
      case 'p': return answer(Hex6(Position(index)));
      case 't': return answer(Moving(index) ? "1" : "0");
      case 'n': return answer(std::to_string(axis.sampleTimer));
      case 'v': return answer(std::to_string(axis.speed));
      case 'a': return answer(Hex6(axis.acceleration));
      case 'u': return answer(Hex6(axis.upper));
      case 'l': return answer(Hex6(axis.lower));
      case 'S': Stop(axis); return Result::Done;
      default: return Result::Unknown;
    }
  }
  switch (what) {
    case 'm':
      if (!ParseLong(rest, a)) return Result::Unknown;
      return answer(std::to_string(Mode(index, int(a))));
    // "XM2,1" stores 1 in register 2 of the X axis; both numbers are decimal and must parse
    // completely.
    case 'M': {
      const size_t comma = rest.find(',');
      long reg = 0;
      if (comma == std::string::npos || !ParseLong(rest.substr(0, comma), reg) ||
          !ParseLong(rest.substr(comma + 1), a))
        return Result::Unknown;
      axis.modes[int(reg)] = a;
      return Result::Done;
    }
    // Renames the current place without travel: "XP000000" makes it zero, whatever the limits.
    case 'P':
      if (!ParseHex24(rest, a)) return Result::Unknown;
      axis.from = double(a);
      axis.to = a;
      axis.startMs = platform::NowMs();
      return Result::Done;
    // Targets are hexadecimal: "XT0003E8" heads for step 1000.
    case 'T':
      if (!ParseHex24(rest, a)) return Result::Unknown;
      StartMove(axis, a);
      return Result::Done;
    case 'I':  // "IV<velocity>": run towards a limit until stopped
      if (rest.size() < 2 || rest[0] != 'V' || !ParseLong(rest.substr(1), a)) return Result::Unknown;
      // The sign chooses the limit to run to and the magnitude sets the rate, overriding the axis
      // speed for this move; "XIV0" stops.
      if (a == 0) Stop(axis);
      else StartMove(axis, a < 0 ? axis.lower : axis.upper, double(std::labs(a) * kStepsPerVelocityUnit) / 1000.0);
      return Result::Done;
    case 'V':
      if (!ParseLong(rest, a)) return Result::Unknown;
      axis.speed = a;
      return Result::Done;
    case 'A':
      if (!ParseLong(rest, a)) return Result::Unknown;
      axis.acceleration = a;
      return Result::Done;
    case 'U':
    // A new limit affects later moves only, as a running one keeps the target clamped at its
    // start.
    case 'L':
      if (!ParseHex24(rest, a)) return Result::Unknown;
      (what == 'U' ? axis.upper : axis.lower) = a;
      return Result::Done;
    case 'K':
      // The letter after K picks the parameter and the decimal number after it is the value, as in
      // "XKP12".
      if (rest.size() < 2 || !ParseLong(rest.substr(1), a)) return Result::Unknown;
      if (rest[0] == 'P') axis.pole = a;
      else if (rest[0] == 'G') axis.gain = a;
      else if (rest[0] == 'Z') axis.zero = a;
      else return Result::Unknown;
      return Result::Done;
    default: return Result::Unknown;
  }
}

}  // namespace yrel::instrument
