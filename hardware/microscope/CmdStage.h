#pragma once
// CCmdStage: the command object of a stage controller, owned by its stage.
// Positions in controller steps, speeds and accelerations in controller
// values; axis texts "X" or "Y", axis numbers 0 (X) and other (Y). The base
// answers with the base-class report; CCmdStageQuorix (CAN) and
// CCmdStagePiezo (serial) speak their controllers' protocols. Called from
// the stage's move thread, the update thread and the main thread; the
// interface serialises its transmissions.
#include <string>

#include "hardware/interfaces/CmdObject.h"

namespace yrel::hardware {

class CCmdStage : public CCmdObject {
 public:
  explicit CCmdStage(std::string className = "CCmdStage", bool simulated = false)
      : CCmdObject(std::move(className)), simulated_(simulated) {}

  bool IsHwAccessible() override;
  virtual bool SetStageMotorParam(long xPole, long xGain, long xZero, long yPole, long yGain, long yZero);
  virtual bool SetStageAcceleration(long x, long y);
  virtual bool GetStagePosition(int* x, int* y);
  virtual bool SetStagePosition(int x, int y);
  virtual bool GetMode(short* value, const std::string& axis, int reg);
  virtual bool SetMode(int value, const std::string& axis, int reg);
  virtual bool GetSampleTimer(double* x, double* y);
  virtual bool SetStageSpeed(long x, long y);
  virtual bool GetStageSpeed(short* x, short* y);
  bool IsBusy() override;
  virtual bool MoveStageXY(int steps, int isX);
  virtual bool SetStageZero();
  virtual bool GetUpperLimit(int axis, double* value);
  virtual bool GetLowerLimit(int axis, double* value);
  virtual bool SetUpperLimit(int axis, double value);
  virtual bool SetLowerLimit(int axis, double value);
  virtual bool FindLowerLimit(int* x, int* y);
  virtual void AbortFindLimit();

  bool Accessible() const { return accessible_; }
  bool Simulated() const { return simulated_; }
  void SetRange(int x, int y) {
    rangeX_ = x;
    rangeY_ = y;
  }
  void SetResolution(double resolution) { resolution_ = resolution; }
  double Resolution() const { return resolution_; }
  int RememberedX() const { return x_; }
  int RememberedY() const { return y_; }
  void ClearRemembered() { x_ = y_ = 0; }

  // Steps as six upper-case hexadecimal digits of their 24-bit two's
  // complement, clamped to -0x800000..0x7FFFFF first.
  static std::string Hex6(long steps);

 protected:
  bool accessible_ = false;
  bool simulated_;
  int x_ = 0, y_ = 0;
  int rangeX_ = 40000, rangeY_ = 40000;
  double resolution_ = 1e-5;
};

}  // namespace yrel::hardware
