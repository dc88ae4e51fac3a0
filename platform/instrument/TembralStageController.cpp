/*
 * Interprets each text sent to the stage controller and changes or reports its state before
 * returning, so a move is complete by the next query. Receive cuts a text into two command letters
 * and an optional number: without a number it is a query or a zeroing, with one it is a setting.
 * The test reads the outcome through the other methods, and each method takes the same lock.
 */
#include "platform/instrument/TembralStageController.h"

#include <cstdlib>

namespace yrel::instrument {

int TembralStageController::Receive(int, const std::string& text, std::vector<std::string>& answers) {
  std::lock_guard<std::mutex> guard(lock_);
  // Recorded before any check, so silent, malformed and reset texts appear in Received() too.
  received_.push_back(text);
  if (text == "!!!") {
    ++resets_;
    return 0;
  }
  // The shortest command is two letters and ';'. "XA100;" splits into "XA" and "100", "Xi;" into
  // "Xi" and an empty rest.
  if (silent_ || text.size() < 3 || text.back() != ';') return 0;
  const std::string command = text.substr(0, 2);
  const std::string rest = text.substr(2, text.size() - 3);
  if (rest.empty()) {
    if (command == "Xf") answers.push_back(std::to_string(firmware_) + "\r");
    if (command == "Xi") answers.push_back(std::to_string(x_) + "\r");
    if (command == "Yi") answers.push_back(std::to_string(y_) + "\r");
    if (command == "XX") x_ = y_ = 0;
    return 0;
  }
  const long value = std::strtol(rest.c_str(), nullptr, 10);
  if (command == "XA") x_ = value;
  if (command == "YA") y_ = value;
  // Moves are kept as well: after "XA100;" Value("XA") stays 100 even when "XX;" has zeroed the
  // position.
  values_[command] = value;
  return 0;
}

long TembralStageController::Value(const std::string& command) const {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = values_.find(command);
  return it == values_.end() ? 0 : it->second;
}

long TembralStageController::Position(char axis) const {
  std::lock_guard<std::mutex> guard(lock_);
  return axis == 'X' ? x_ : y_;
}

int TembralStageController::Resets() const {
  std::lock_guard<std::mutex> guard(lock_);
  return resets_;
}

void TembralStageController::SetFirmware(long number) {
  std::lock_guard<std::mutex> guard(lock_);
  firmware_ = number;
}

void TembralStageController::SetSilent(bool silent) {
  std::lock_guard<std::mutex> guard(lock_);
  silent_ = silent;
}

std::vector<std::string> TembralStageController::Received() const {
  std::lock_guard<std::mutex> guard(lock_);
  return received_;
}

}  // namespace yrel::instrument
