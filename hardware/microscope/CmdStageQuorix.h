#pragma once
// CCmdStageQuorix: the stage controller on the CAN bus. Positions and
// limits travel as six hexadecimal digits (24-bit two's complement), speeds
// and sample timers as decimal numbers. Mode register 1 per axis: bit 0
// moving, bit 1 lower limit switch; 2 program control; 5 off during a limit
// search; 8 joystick. Nothing is sent while simulated or not accessible.
#include <atomic>

#include "hardware/microscope/CmdStage.h"

namespace yrel::hardware {

class CCmdStageQuorix : public CCmdStage {
 public:
  explicit CCmdStageQuorix(bool simulated) : CCmdStage("CCmdStageQuorix", simulated) {}

  bool IsHwAccessible() override;
  bool SetStageMotorParam(long xPole, long xGain, long xZero, long yPole, long yGain, long yZero) override;
  bool SetStageAcceleration(long x, long y) override;
  bool GetStageAcceleration(short* x, short* y);
  bool GetStagePosition(int* x, int* y) override;
  bool SetStagePosition(int x, int y) override;
  bool GetMode(short* value, const std::string& axis, int reg) override;
  bool SetMode(int value, const std::string& axis, int reg) override;
  bool GetSampleTimer(double* x, double* y) override;
  bool SetStageSpeed(long x, long y) override;
  bool GetStageSpeed(short* x, short* y) override;
  bool IsBusy() override;
  bool MoveStageXY(int steps, int isX) override;
  bool SetStageZero() override;
  bool GetUpperLimit(int axis, double* value) override;
  bool GetLowerLimit(int axis, double* value) override;
  bool SetUpperLimit(int axis, double value) override;
  bool SetLowerLimit(int axis, double value) override;
  // Drives both axes onto their lower limit switches and finds each
  // switch's edge (CmdStageQuorixLimit.cpp); the results are the edge
  // positions in steps. The focus is lowered to its load position for the
  // run and raised again after. Every wait is bounded.
  bool FindLowerLimit(int* x, int* y) override;
  void AbortFindLimit() override { abort_ = true; }

 private:
  bool Send(const std::string& text);
  // The answer of a query; "No answer from: <command>" when there is none.
  bool Ask(const std::string& text, std::string& answer);
  bool AskHex(const std::string& text, long& value);
  bool AskDecimal(const std::string& text, long& value);
  bool GetLimit(char kind, int axis, double* value);
  bool SetLimit(char kind, int axis, double value);
  bool Aborted() const;
  // One axis's switch edge (steps), from four departures from the switch.
  bool FindEdge(int axis, int* result, std::string& error);
  bool WaitIdle(unsigned timeoutMs);

  std::atomic<bool> abort_{false};
};

}  // namespace yrel::hardware
