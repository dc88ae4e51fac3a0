#pragma once
// CHighResFocColl: the high-resolution focus kind's base (table "Ketra
// ZFIN"). Positions, steps, ranges and the leveling threshold in
// micrometres. Its operations report the missing override and answer 0
// (ReadObjectivePosition -1); CHighResFoc supplies them.
#include <string>

#include "hardware/core/KqvObject.h"

namespace yrel::hardware {

class CHighResFocColl : public CKqvObject {
 public:
  static constexpr const char* kTable = "Ketra ZFIN";

  explicit CHighResFocColl(std::string className = "CHighResFocColl");

  virtual bool IsZSectEnabled() { return true; }
  virtual bool IsZSectActive() { return false; }
  bool IsBusy() override;
  virtual bool ZSectStart(double position, double step, double height);
  virtual bool ZSectStep();
  virtual bool ZSectFinish();
  virtual bool MoveToPosition(double position);
  virtual bool PriorityPosition(long index);
  virtual double ReadPosition();
  virtual double ReadStep(bool zoom);
  virtual double GetStep();
  virtual bool SetStep(double step);
  virtual double MinPosition();
  virtual double MaxPosition();
  virtual double MinCalibrate();
  virtual double MaxCalibrate();
  virtual bool IsManuellCalibratable();
  virtual bool RealizeFocusZfinLeveling();
  virtual double GetCalibrate();
  virtual double MaxRange();
  // The zoom DAC value; whether the unit took it.
  virtual bool SetZoomValue(long zoom);
  virtual bool GetZfinBorders(double& minimum, double& maximum);
  virtual bool SetCalibrateFromStage(double value);
  virtual void SetStageNull(double value);
  virtual bool CalcStepsizeForSectioning(double step, long sections, long& dacStep, long& zoom);
  virtual long ReadObjectivePosition();
  virtual void SetPiezoMode(long direction);
  virtual std::string KindText() const { return {}; }

  // The automation's reboot of one drive: its record read again, then Init.
  bool RebootDevice();
};

}  // namespace yrel::hardware
