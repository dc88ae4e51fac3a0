/*
 * Models a laser whose two text protocols drive the same few fields: lasing, standby, power value
 * and switch-on time. Receive logs the text, strips the protocol's ending, lets the model act on
 * the command and then decides whether an answer goes back. The warm-up needs no timer, as it is
 * worked out from the clock when asked for. The private methods expect the lock to be held by the
 * public one that calls them.
 */
#include "platform/instrument/SerialLaser.h"

#include <cstdio>
#include <cstdlib>

#include "platform/base/Clock.h"

namespace yrel::instrument {

namespace {

std::string Number(double value, const char* format) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

SerialLaser::SerialLaser(Protocol protocol, std::string version, uint64_t warmUpMs)
    : protocol_(protocol), version_(std::move(version)), warmUpMs_(warmUpMs) {}

int SerialLaser::Receive(int, const std::string& text, std::vector<std::string>& answers) {
  std::lock_guard<std::mutex> guard(lock_);
  received_.push_back(text);
  const std::string ending = protocol_ == Protocol::Enterprise ? "\r\n" : "\r";
  std::string command = text;
  // A text without the ending is taken as it stands and still acted on.
  if (command.size() >= ending.size() && command.compare(command.size() - ending.size(), ending.size(), ending) == 0)
    command.resize(command.size() - ending.size());
  // The model runs even when a fixed answer replaces its own, so the laser's state follows the
  // command all the same.
  std::string answer = Answer(command);
  if (auto it = fixed_.find(command); it != fixed_.end()) answer = it->second;
  // In the YAG protocol only a command ending in "?" is answered, so a fixed answer set for "D1"
  // is never sent.
  const bool answered = !command.empty() && (protocol_ == Protocol::Enterprise || command.back() == '?');
  // With NoAnswer the command has still taken effect; only the answer is held back.
  if (fault_ != Fault::NoAnswer && answered) answers.push_back(answer + ending);
  return 0;
}

std::string SerialLaser::Answer(const std::string& command) {
  return protocol_ == Protocol::Enterprise ? EnterpriseAnswer(command) : YagAnswer(command);
}

bool SerialLaser::WarmingUpLocked() const {
  // With a warm-up of 5000 ms and switch-on at 1000 ms, this is true up to 5999 ms and false from
  // 6000 ms.
  return lasing_ && yrel::platform::NowMs() - onSinceMs_ < warmUpMs_;
}

std::string SerialLaser::EnterpriseAnswer(const std::string& command) {
  if (command == "?VERSION") return fault_ == Fault::OtherVersion ? version_ + "x" : version_;
  if (command == "LASER=1") {
    // Switching on a laser that is already on keeps its start time, so the warm-up does not begin
    // again.
    if (!lasing_) onSinceMs_ = yrel::platform::NowMs();
    lasing_ = true;
  } else if (command == "LASER=0") {
    lasing_ = standby_ = false;
  } else if (command == "ST") {
    standby_ = true;
  } else if (command == "CO") {
    standby_ = false;
  } else if (command.rfind("DA=", 0) == 0) {
    value_ = std::atoi(command.c_str() + 3);
  } else if (command == "?DA") {
    return std::to_string(value_);
  } else if (command == "?MO") {
    return standby_ ? "3" : "1";
  } else if (command == "?LA") {
    return !lasing_ ? "0" : WarmingUpLocked() ? "1" : "2";
  } else if (command == "?CU") {
    // The full value of 4095 gives "25.0" and 2048 gives "12.5"; a laser that is off gives "0.0".
    return Number(lasing_ ? value_ * 25.0 / 4095 : 0.0, "%.1f");
  }
  // Setting commands fall through to here, and so do unknown ones.
  return "0";
}

std::string SerialLaser::YagAnswer(const std::string& command) {
  const double share = command.size() > 1 && command[1] == '1' ? 0.4 : 0.6;
  if (command == "D1") {
    if (!lasing_) onSinceMs_ = yrel::platform::NowMs();
    lasing_ = true;
    // Unlike "LASER=1" in the other protocol, "D1" also ends standby.
    standby_ = false;
  } else if (command == "D0") {
    lasing_ = standby_ = false;
  } else if (command == "M3") {
    standby_ = true;
  } else if (command.size() > 1 && command[0] == 'P') {
    value_ = std::atoi(command.c_str() + 1);
  } else if (command == "B?") {
    return std::to_string(lasing_ && !WarmingUpLocked() ? 3 : lasing_ ? 1 : 0);
  } else if (command == "W1?" || command == "W2?") {
    // After "P1500" a lasing unit answers "0.600" for W1 and "0.900" for W2.
    return Number(lasing_ ? value_ * share / 1000 : 0.0, "%.3f");
  } else if (command == "I1?" || command == "I2?") {
    return Number(lasing_ ? value_ * share / 100000 : 0.0, "%.3f");
  }
  // Commands end here with no text to send; an unknown query is answered with the bare "\r".
  return {};
}

void SerialLaser::SetFault(Fault fault) {
  std::lock_guard<std::mutex> guard(lock_);
  fault_ = fault;
}

void SerialLaser::SetAnswer(const std::string& command, const std::string& answer) {
  std::lock_guard<std::mutex> guard(lock_);
  if (answer.empty())
    fixed_.erase(command);
  else
    fixed_[command] = answer;
}

std::vector<std::string> SerialLaser::TakeReceived() {
  std::lock_guard<std::mutex> guard(lock_);
  std::vector<std::string> taken;
  taken.swap(received_);
  return taken;
}

bool SerialLaser::Lasing() const {
  std::lock_guard<std::mutex> guard(lock_);
  return lasing_;
}

bool SerialLaser::Standby() const {
  std::lock_guard<std::mutex> guard(lock_);
  return standby_;
}

int SerialLaser::PowerValue() const {
  std::lock_guard<std::mutex> guard(lock_);
  return value_;
}

bool SerialLaser::WarmingUp() const {
  std::lock_guard<std::mutex> guard(lock_);
  return WarmingUpLocked();
}

}  // namespace yrel::instrument
