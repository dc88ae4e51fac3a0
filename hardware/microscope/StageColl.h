#pragma once
// CStageColl: the XY stage kind's base (table "Ketra Stage"). It declares
// the stage's device operations, whose bodies report the missing override
// and answer 0; CStage supplies them. Positions in stage coordinates (the
// configuration's units; 1000 make one unit of the ZFIN calibration), the
// user coordinate being stage coordinate + zero offset.
#include <atomic>
#include <string>

#include "hardware/core/KqvObject.h"

namespace yrel::hardware {

class CFocusOle;

class CStageColl : public CKqvObject {
 public:
  static constexpr const char* kTable = "Ketra Stage";
  static constexpr double kDefaultMarkDistance = 1000.0;

  explicit CStageColl(std::string className = "CStageColl");

  virtual bool GetStagePosition(double* x, double* y);
  virtual bool GetStagePositionfromMemory(double* x, double* y);
  virtual bool MoveToPosXY(int steps, int isX);
  virtual bool WaitForStop();
  virtual bool ZeroPosition();
  virtual bool GetStageMode(short* value, int reg);
  virtual bool SetStageMode(int value, int reg);
  bool IsBusy() override;
  virtual bool MoveToPositionThread(double x, double y);
  virtual bool SetMotorSpeedIndex(int index);
  virtual int GetMotorSpeedIndex();
  virtual double GetMotorSpeed(int index);
  virtual bool GetUpperLimit(int axis, double* value);
  virtual bool GetLowerLimit(int axis, double* value);
  virtual bool SetUpperLimit(int axis, double value);
  virtual bool SetLowerLimit(int axis, double value);
  virtual void SetZfinNull();
  virtual bool FindLowerLimit(int* xSteps, int* ySteps);
  virtual void AbortFindLimit();
  virtual bool bFindLowerLimitRawCoords(double* x, double* y);
  virtual void SendMarkEvent();
  virtual bool IsHandwheel();

  bool RebootDevice();

  double MinMarkDist() const { return minMarkDist_; }
  // Only a positive distance is taken.
  void SetMinMarkDist(double distance) {
    if (distance > 0) minMarkDist_ = distance;
  }
  double XOffset() const { return xOffset_; }
  double YOffset() const { return yOffset_; }
  void SetOffsets(double x, double y) {
    xOffset_ = x;
    yOffset_ = y;
  }
  void SetBusyResult(bool busy) { busyResult_ = busy; }
  bool BusyResult() const { return busyResult_; }
  CFocusOle* FocusObject() const { return focus_; }

 protected:
  void SetFocusObject(CFocusOle* focus) { focus_ = focus; }
  void SetMarkDistanceFromRecord(double distance) { minMarkDist_ = distance; }

 private:
  CFocusOle* focus_ = nullptr;  // not owned
  std::atomic<double> minMarkDist_{kDefaultMarkDistance};
  std::atomic<bool> busyResult_{false};
  std::atomic<double> xOffset_{0.0}, yOffset_{0.0};
};

}  // namespace yrel::hardware
