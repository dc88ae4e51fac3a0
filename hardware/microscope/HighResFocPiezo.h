#pragma once
// CHighResFocPiezo (kinds "Piezo Objective", 574, and "Piezo Stage", 575):
// a piezo z drive on the same z DAC. It is not calibrated against the
// stage; it knows the revolver position of its objective and sets the
// unit's piezo mode.
#include "hardware/microscope/HighResFoc.h"

namespace yrel::hardware {

class CHighResFocPiezo : public CHighResFoc {
 public:
  explicit CHighResFocPiezo(long kind) : CHighResFoc(kind, "CHighResFocPiezo") {}

  BOOL ReadFieldsData(const DeviceRecord& record) override;
  bool IsManuellCalibratable() override { return false; }
  bool SetCalibrateFromStage(double) override { return true; }
  void SetStageNull(double) override {}
  long ReadObjectivePosition() override { return objectivePosition_; }
  void SetPiezoMode(long direction) override;

 private:
  long objectivePosition_ = 0;
};

}  // namespace yrel::hardware
