/*
 * Acts out command texts on one model of a focus motor whose position is worked out from the clock
 * instead of being stepped. A move is kept as start position, target, rate and start time; reads
 * interpolate between them, and a finished move becomes rest when the next command arrives.
 * Commands that are answered are tried first, then the settings. Execute and the accessors take
 * the lock, which is not recursive, so the private helpers count on it being held and must not
 * call the accessors.
 */
#include "platform/instrument/FocusDrive.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/base/Clock.h"

namespace yrel::instrument {
namespace {

// The initial speed of 50 thus means 50000 steps per second, or 50 per millisecond.
constexpr double kStepsPerSpeedUnit = 1000.0;         // "ZV" units to steps per second
constexpr double kStepsPerContinuousUnit = 1.0 / 0.00052;  // "ZIV" units to steps per second
// A "ZG" value is divided by this: hex 1000000 (16777216) gives 1000000 steps per second.
constexpr double kContinuousScale = 16.777216;         // "ZG" value per step and second

// The whole text must be a number: empty text or trailing characters fail. A failed parse may
// still have written value, so use it only after true.
bool ParseLong(const std::string& text, long& value, int base = 10) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtol(text.c_str(), &end, base);
  return *end == 0;
}

// Six hex digits of a 24-bit two's complement value.
bool ParseHex24(const std::string& text, long& value) {
  if (text.size() != 6) return false;
  long raw = 0;
  if (!ParseLong(text, raw, 16)) return false;
  // Bit 23 is the sign: FFFFFF becomes -1 and 800000 becomes -8388608.
  value = raw & 0x800000 ? raw - 0x1000000 : raw;
  return true;
}

// Splits at the first comma, so "3,-5" gives 3 and -5, while a second comma fails the parse of b.
// When b fails, a may already be overwritten.
bool ParsePair(const std::string& text, long& a, long& b) {
  const size_t comma = text.find(',');
  return comma != std::string::npos && ParseLong(text.substr(0, comma), a) && ParseLong(text.substr(comma + 1), b);
}

}  // namespace

FocusDrive::FocusDrive() { registers_[0] = 1; }

// Looks at the prefix only and so accepts more than Execute knows: an unknown text with "Z" in
// front is the drive's, and Execute then returns Unknown.
bool FocusDrive::Handles(const std::string& command) {
  if (command.empty()) return false;
  if (command[0] == 'Z') return true;
  const std::string head = command.substr(0, 2);
  return head == "Pf" || head == "PF" || head == "Ps" || head == "PS" || head == "AX";
}

// The mask cuts a negative value to its 24-bit form, so -1 is sent as FFFFFF.
std::string FocusDrive::Hex24(long value) const {
  char text[16];
  std::snprintf(text, sizeof text, "%06lX", value & 0xFFFFFF);
  return text;
}

// Needs a time not before startMs_, as the difference is unsigned. From 0 to 1000 at 50 steps per
// millisecond it gives 500 after 10 ms and 1000 from 20 ms on.
long FocusDrive::PositionAt(uint64_t now) const {
  // At rest only from_ counts; to_ may still hold the target of a move that was stopped.
  if (!moving_) return long(std::lround(from_));
  const double distance = to_ - from_;
  const double travelled = rate_ * double(now - startMs_);
  if (travelled >= std::abs(distance)) return long(std::lround(to_));
  return long(std::lround(from_ + (distance < 0 ? -travelled : travelled)));
}

// Ends a move whose time is up. With neverEnds_ set the position still reaches the target, but
// moving_ stays true until a command stops the drive.
void FocusDrive::Settle() {
  if (!moving_) return;
  const uint64_t now = platform::NowMs();
  const long position = PositionAt(now);
  if (position == long(std::lround(to_)) && !neverEnds_) {
    moving_ = false;
    from_ = to_;
  }
}

void FocusDrive::StartMove(double target, double rate) {
  const uint64_t now = platform::NowMs();
  // Must be read before the fields below change, since PositionAt uses them: a move that
  // interrupts another starts where the drive is at this moment.
  from_ = PositionAt(now);
  to_ = std::clamp(std::round(target), double(lower_), double(upper_));
  // The direction comes from the target, so the sign is dropped. At least one step per second
  // keeps a move from standing still for good.
  rate_ = std::max(std::abs(rate), 1.0) / 1000.0;
  startMs_ = now;
  moving_ = true;
  // A move to the place where the drive already stands ends here and is never reported as moving,
  // unless neverEnds_ is set.
  Settle();
}

bool FocusDrive::SwitchActive() const { return switchStuck_ || PositionAt(platform::NowMs()) <= endSwitch_; }

// Writes value only when it returns Answered. A known prefix with a malformed or out-of-range
// argument matches no branch and ends as Unknown, for example "ZT12", which lacks the six digits.
FocusDrive::Result FocusDrive::Execute(const std::string& command, std::string& value) {
  std::lock_guard<std::mutex> guard(lock_);
  Settle();
  const auto answer = [&value](const std::string& text) {
    value = text;
    return Result::Answered;
  };
  const auto number = [&answer](long n) { return answer(std::to_string(n)); };
  // Takes the position while moving_ is still true; afterwards PositionAt would return the start
  // of the move.
  const auto stop = [this] {
    from_ = PositionAt(platform::NowMs());
    moving_ = false;
  };
  // A speed below 1 moves like 1, at 1000 steps per second, though "Zv" still answers the value
  // that was set.
  const double speedRate = std::max(speed_, 1L) * kStepsPerSpeedUnit;
  long a = 0, b = 0;
  if (command == "Zp") {
    // The pending knob steps are applied once, by this query alone, and end a running move.
    if (knob_ != 0) {
      stop();
      from_ = std::clamp(from_ + double(knob_), double(lower_), double(upper_));
      knob_ = 0;
    }
    return answer(Hex24(PositionAt(platform::NowMs())));
  }
  if (command == "Zpi") return answer(Hex24(correction_));
  if (command == "Zv") return number(speed_);
  if (command == "Zl") return answer(Hex24(lower_));
  if (command == "Zu") return answer(Hex24(upper_));
  if (command == "Za") return number(acceleration_);
  if (command == "Zn") return number(sampleTimer_);
  if (command == "Zt") return number(moving_ ? 1 : 0);
  // Motion comes first: the drive answers 2 during a load move and only then 1 (work) or 4 (load).
  if (command == "Zw") return number(moving_ ? 2 : atWork_ ? 1 : 4);
  if (command == "Zs") return number((moving_ ? 1 : 0) | (SwitchActive() ? 8 : 0));
  if (command == "ZFc") return answer(Hex24(flags_));
  if (command == "ZFm") return number(precision_);
  // Register 1 is the live state, not a stored number, and shows the end switch as 4 where "Zs"
  // shows it as 8.
  if (command.rfind("Zm", 0) == 0 && ParseLong(command.substr(2), a) && a >= 0 && a < 10) {
    if (a == 1) return number((moving_ ? 1 : 0) | (SwitchActive() ? 4 : 0));
    return number(registers_[size_t(a)]);
  }
  if ((command.rfind("Pf", 0) == 0 || command.rfind("Ps", 0) == 0) && command.size() == 3 && command[2] >= '0' &&
      command[2] <= '7') {
    const size_t position = size_t(command[2] - '0');
    return answer(Hex24(command[1] == 'f' ? parfocal_[position] : focusStep_[position]));
  }
  // Puts the drive at the position without a move and answers where the limits let it end up; "ZP"
  // below neither clamps nor answers.
  if (command.rfind("ZD", 0) == 0 && ParseHex24(command.substr(2), a)) {
    from_ = std::clamp(double(a), double(lower_), double(upper_));
    moving_ = false;
    return answer(Hex24(long(from_)));
  }
  // Settings, never answered.
  if (command.rfind("ZM", 0) == 0 && ParsePair(command.substr(2), a, b) && a >= 0 && a < 10) {
    // A write to register 1 is accepted and dropped, because its reading is computed.
    if (a != 1) registers_[size_t(a)] = b;
  } else if (command.rfind("ZP", 0) == 0 && ParseHex24(command.substr(2), a)) {
    stop();
    from_ = double(a);
  } else if (command.rfind("ZV", 0) == 0 && ParseLong(command.substr(2), a)) {
    speed_ = a;
  } else if (command.rfind("ZT", 0) == 0 && ParseHex24(command.substr(2), a)) {
    StartMove(double(a), speedRate);
  } else if (command == "ZS" || command == "ZSS") {
    stop();
  } else if (command == "ZS+") {
    if (continuousRate_ == 0) return Result::Done;
    // Continuous motion is a move to the limit on the side of the rate's sign.
    StartMove(continuousRate_ > 0 ? upper_ : lower_, double(continuousRate_) / kContinuousScale);
  } else if (command.rfind("ZIV", 0) == 0 && ParseLong(command.substr(3), a)) {
    if (a == 0)
      stop();
    else
      StartMove(a > 0 ? upper_ : lower_, double(a) * kStepsPerContinuousUnit);
  } else if (command.rfind("ZJV", 0) == 0 && command.size() == 7 && ParseLong(command.substr(3), a, 16)) {
    // Codes up to 20 fall by 200 steps per second each: 1 gives 4000, 20 gives 200. Above that the
    // rate is 200 / (code - 19), so 21 gives 100, and it never drops below 1.
    jogRate_ = a <= 20 ? (21 - a) * 200 : std::max(1L, 200 / std::max(1L, a - 19));
  } else if (command == "ZJ10FFFF" || command == "ZJFFFFFF") {
    StartMove(command == "ZJ10FFFF" ? upper_ : lower_, double(jogRate_));
  } else if (command.rfind("ZG", 0) == 0 && command.size() > 2 && ParseLong(command.substr(2), a, 16)) {
    // The rate is a signed 32-bit value: where long has 64 bits, the casts turn FFFFFFFF into -1,
    // which runs downwards.
    continuousRate_ = long(int32_t(uint32_t(a)));
  } else if (command.rfind("ZL", 0) == 0 && ParseHex24(command.substr(2), a)) {
    // A new limit does not touch a running move, whose target was clamped when it started.
    lower_ = a;
  } else if (command.rfind("ZU", 0) == 0 && ParseHex24(command.substr(2), a)) {
    upper_ = a;
  } else if (command.rfind("ZR", 0) == 0 && ParsePair(command.substr(2), a, b) && a >= 0 &&
             a < long(motorParameters_.size())) {
    motorParameters_[size_t(a)] = b;
  } else if (command.rfind("ZA", 0) == 0 && ParseLong(command.substr(2), a)) {
    acceleration_ = a;
  } else if (command.rfind("ZN", 0) == 0 && ParseLong(command.substr(2), a)) {
    sampleTimer_ = a;
  } else if (command == "ZW1") {
    // Only the first "ZW1" after a lowering starts the move. atWork_ changes at once, while the
    // drive is still on its way.
    if (!atWork_) StartMove(workPosition_, kLoadMoveStepsPerSecond);
    atWork_ = true;
  } else if (command == "ZW0") {
    // The check keeps a repeated "ZW0" from storing the load position as the work position. From
    // 100000 the drive goes to 60000, or to the lower limit if that is higher.
    if (atWork_) {
      workPosition_ = PositionAt(platform::NowMs());
      StartMove(workPosition_ - kLoadDistance, kLoadMoveStepsPerSecond);
    }
    atWork_ = false;
  } else if (command.rfind("ZFC", 0) == 0 && command.size() == 7 && ParseLong(command.substr(3), a, 16)) {
    flags_ = a;
  } else if (command.rfind("ZFM", 0) == 0 && ParseLong(command.substr(3), a, 16)) {
    precision_ = a;
  } else if (command == "ZXI" || command == "ZXO") {
    motor_ = command == "ZXI";
  } else if (command == "ZZ") {
    ++zeroings_;
  } else if (command.rfind("PF", 0) == 0 && command.size() == 7 && command[2] >= '0' && command[2] <= '7' &&
             ParseLong(command.substr(3), a, 16)) {
    parfocal_[size_t(command[2] - '0')] = a;
  } else if (command.rfind("PS", 0) == 0 && command.size() == 5 && command[2] >= '0' && command[2] <= '7' &&
             ParseLong(command.substr(3), a, 16)) {
    focusStep_[size_t(command[2] - '0')] = a;
  } else if (command == "AX3,3") {
    ++stores_;
  } else {
    return Result::Unknown;
  }
  return Result::Done;
}

long FocusDrive::Position() const {
  std::lock_guard<std::mutex> guard(lock_);
  return PositionAt(platform::NowMs());
}

void FocusDrive::SetPosition(long steps) {
  std::lock_guard<std::mutex> guard(lock_);
  from_ = to_ = double(steps);
  moving_ = false;
}

bool FocusDrive::Moving() const {
  std::lock_guard<std::mutex> guard(lock_);
  // Compares the position itself, since a finished move keeps moving_ set until the next command.
  return moving_ && (neverEnds_ || PositionAt(platform::NowMs()) != long(std::lround(to_)));
}

long FocusDrive::Target() const {
  std::lock_guard<std::mutex> guard(lock_);
  return long(std::lround(to_));
}

long FocusDrive::Register(int index) const {
  std::lock_guard<std::mutex> guard(lock_);
  // Gives the stored number, so index 1 does not show the live state that "Zm1" answers.
  return index >= 0 && index < int(registers_.size()) ? registers_[size_t(index)] : 0;
}

long FocusDrive::Speed() const {
  std::lock_guard<std::mutex> guard(lock_);
  return speed_;
}

long FocusDrive::Acceleration() const {
  std::lock_guard<std::mutex> guard(lock_);
  return acceleration_;
}

long FocusDrive::SampleTimer() const {
  std::lock_guard<std::mutex> guard(lock_);
  return sampleTimer_;
}

long FocusDrive::LowerLimit() const {
  std::lock_guard<std::mutex> guard(lock_);
  return lower_;
}

long FocusDrive::UpperLimit() const {
  std::lock_guard<std::mutex> guard(lock_);
  return upper_;
}

void FocusDrive::SetLimits(long lower, long upper) {
  std::lock_guard<std::mutex> guard(lock_);
  lower_ = lower;
  upper_ = upper;
}

void FocusDrive::SetEndSwitch(long steps) {
  std::lock_guard<std::mutex> guard(lock_);
  endSwitch_ = steps;
}

long FocusDrive::ControlFlags() const {
  std::lock_guard<std::mutex> guard(lock_);
  return flags_;
}

long FocusDrive::PrecisionMode() const {
  std::lock_guard<std::mutex> guard(lock_);
  return precision_;
}

bool FocusDrive::MotorOn() const {
  std::lock_guard<std::mutex> guard(lock_);
  return motor_;
}

long FocusDrive::Parfocal(int position) const {
  std::lock_guard<std::mutex> guard(lock_);
  return position >= 0 && position < 8 ? parfocal_[size_t(position)] : 0;
}

long FocusDrive::FocusStep(int position) const {
  std::lock_guard<std::mutex> guard(lock_);
  return position >= 0 && position < 8 ? focusStep_[size_t(position)] : 0;
}

int FocusDrive::Stores() const {
  std::lock_guard<std::mutex> guard(lock_);
  return stores_;
}

int FocusDrive::Zeroings() const {
  std::lock_guard<std::mutex> guard(lock_);
  return zeroings_;
}

long FocusDrive::MotorParameter(int index) const {
  std::lock_guard<std::mutex> guard(lock_);
  return index >= 0 && index < int(motorParameters_.size()) ? motorParameters_[size_t(index)] : 0;
}

void FocusDrive::SetCorrection(long steps) {
  std::lock_guard<std::mutex> guard(lock_);
  correction_ = steps;
}

bool FocusDrive::AtWorkPosition() const {
  std::lock_guard<std::mutex> guard(lock_);
  return atWork_;
}

void FocusDrive::SetNeverEnds(bool on) {
  std::lock_guard<std::mutex> guard(lock_);
  neverEnds_ = on;
}

void FocusDrive::SetSwitchStuck(bool on) {
  std::lock_guard<std::mutex> guard(lock_);
  switchStuck_ = on;
}

// Moves add up here and stay invisible to Position until "Zp" applies them.
void FocusDrive::MoveKnob(long steps) {
  std::lock_guard<std::mutex> guard(lock_);
  knob_ += steps;
}

}  // namespace yrel::instrument
