#pragma once
// CCmdStageTembral: the serial stage controller. Every transmission waits
// 100 ms first; commands end with ';', answers with a carriage return and
// are decimal. It has no busy question, modes or limits of its own.
#include "hardware/microscope/CmdStage.h"

namespace yrel::hardware {

class CCmdStageTembral : public CCmdStage {
 public:
  static constexpr DWORD kPauseMs = 100;
  static constexpr long kLowestFirmware = 107;

  explicit CCmdStageTembral(bool simulated) : CCmdStage("CCmdStageTembral", simulated) {}

  bool IsHwAccessible() override;
  bool GetStagePosition(int* x, int* y) override;
  bool SetStagePosition(int x, int y) override;
  bool SetStageSpeed(long x, long y) override;
  bool MoveStageXY(int steps, int isX) override;
  bool SetStageMotorParam(long xPole, long xGain, long xZero, long yPole, long yGain, long yZero) override;
  bool SetStageAcceleration(long x, long y) override;
  bool GetSampleTimer(double* x, double* y) override;
  bool FindLowerLimit(int* x, int* y) override;

  // Commands of the controller the stage does not use, sent as they stand:
  // both axes' "K1" (X first, Y only when X was taken), the reset "!!!",
  // and X mode 17 (on) or 16 (off). False when a transmission fails.
  bool SwitchAxesK1();
  bool Reset();
  bool SetXMode17(bool on);

 private:
  bool Command(const std::string& text);
  bool Query(const std::string& text, std::string& answer);
  bool AskDecimal(const std::string& text, long& value);
};

}  // namespace yrel::hardware
