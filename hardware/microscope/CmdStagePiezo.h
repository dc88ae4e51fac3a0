#pragma once
// CCmdStagePiezo: the piezo stage controller on a serial port. Two channels
// (0 = X, 1 = Y) take targets from 0 to their range in closed loop; the
// controller counts as settled 200 ms after a move command and is not asked.
// It has no speeds, accelerations or limit search.
#include <cstdint>

#include "hardware/microscope/CmdStage.h"

namespace yrel::hardware {

class CCmdStagePiezo : public CCmdStage {
 public:
  static constexpr uint64_t kSettleMs = 200;
  static constexpr int kMiddle = 32767;

  explicit CCmdStagePiezo(bool simulated);

  bool IsHwAccessible() override;
  bool MoveStageXY(int steps, int isX) override;
  bool GetStagePosition(int* x, int* y) override;
  bool IsBusy() override;
  bool GetUpperLimit(int axis, double* value) override;
  bool GetLowerLimit(int axis, double* value) override;
  bool GetMode(short* value, const std::string& axis, int reg) override;
  bool SetMode(int value, const std::string& axis, int reg) override;

 private:
  bool ReadChannel(int channel, int& value);

  uint64_t lastMoveMs_;
};

}  // namespace yrel::hardware
