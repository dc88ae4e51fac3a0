#pragma once
// The simulated piezo stage controller on a serial line: "ver" answers its
// version, "setk,<channel>,<on>" switches a channel's closed loop, "set,
// <channel>,<value>" sets a target (reached at once), "rk,<channel>,0"
// answers "rk,<channel>,<value>". Answers end with a carriage return; the
// position answers start with a line feed. Faults: no answer to any text,
// the version text missing.
//
// Attached to a port of SerialLines by the test or the boot; its state is
// guarded by the lines' calls.
#include <array>
#include <mutex>
#include <string>
#include <vector>

#include "platform/instrument/SerialLine.h"

namespace yrel::instrument {

class PiezoStageController : public SerialDevice {
 public:
  int Receive(int port, const std::string& text, std::vector<std::string>& answers) override;

  long Target(int channel) const;
  bool ClosedLoop(int channel) const;
  void SetSilent(bool silent);
  void SetVersionMissing(bool missing);
  std::vector<std::string> Received() const;

 private:
  mutable std::mutex lock_;
  std::array<long, 2> targets_{};
  std::array<bool, 2> loops_{};
  bool silent_ = false, noVersion_ = false;
  std::vector<std::string> received_;
};

}  // namespace yrel::instrument
