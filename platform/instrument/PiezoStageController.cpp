#include "platform/instrument/PiezoStageController.h"

#include <cstdio>

namespace yrel::instrument {

int PiezoStageController::Receive(int, const std::string& text, std::vector<std::string>& answers) {
  std::lock_guard<std::mutex> guard(lock_);
  std::string command = text;
  while (!command.empty() && (command.back() == '\r' || command.back() == '\n')) command.pop_back();
  received_.push_back(command);
  if (silent_) return 0;
  int channel = 0;
  long value = 0;
  if (command == "ver") {
    answers.push_back(noVersion_ ? "?\r" : "piezo xy controller version 1.4\r");
  } else if (std::sscanf(command.c_str(), "setk,%d,%ld", &channel, &value) == 2 && channel >= 0 && channel < 2) {
    loops_[size_t(channel)] = value != 0;
  } else if (std::sscanf(command.c_str(), "set,%d,%ld", &channel, &value) == 2 && channel >= 0 && channel < 2) {
    targets_[size_t(channel)] = value;
  } else if (std::sscanf(command.c_str(), "rk,%d,0", &channel) == 1 && channel >= 0 && channel < 2) {
    answers.push_back("\nrk," + std::to_string(channel) + "," + std::to_string(targets_[size_t(channel)]) + "\r");
  }
  return 0;
}

long PiezoStageController::Target(int channel) const {
  std::lock_guard<std::mutex> guard(lock_);
  return targets_[size_t(channel)];
}

bool PiezoStageController::ClosedLoop(int channel) const {
  std::lock_guard<std::mutex> guard(lock_);
  return loops_[size_t(channel)];
}

void PiezoStageController::SetSilent(bool silent) {
  std::lock_guard<std::mutex> guard(lock_);
  silent_ = silent;
}

void PiezoStageController::SetVersionMissing(bool missing) {
  std::lock_guard<std::mutex> guard(lock_);
  noVersion_ = missing;
}

std::vector<std::string> PiezoStageController::Received() const {
  std::lock_guard<std::mutex> guard(lock_);
  return received_;
}

}  // namespace yrel::instrument
