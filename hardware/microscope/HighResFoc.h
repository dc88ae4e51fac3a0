#pragma once
// CHighResFoc (kind "ZFIN", 538): the fine z drive on the electronics
// unit's z DAC, scaled by its zoom DAC. Positions, steps, limits and the
// leveling threshold in micrometres; DacUnitLength is one z DAC unit at full
// zoom. A z-section is made by this drive while the coarse focus ("Focus")
// is held; leveling hands the drive's offset over to the focus. Fires event
// 11 for position, calibration, range, leveling and step.
//
// Owned by the drive map; the booting thread creates it, automation calls
// come from the main thread, polling from the update thread (paused during
// a section).
#include <memory>

#include "hardware/microscope/CmdZfin200.h"
#include "hardware/microscope/HighResFocOle.h"

namespace yrel::hardware {

class CFocusColl;

class CHighResFoc : public CHighResFocOle {
 public:
  static constexpr long kZfin = 538, kPiezoObjective = 574, kPiezoStage = 575;
  static constexpr double kNothingReported = 1e200;
  static constexpr int kEventZfin = 11;

  explicit CHighResFoc(long kind = kZfin, std::string className = "CHighResFoc");
  ~CHighResFoc() override;

  BOOL ReadFieldsData(const DeviceRecord& record) override;
  BOOL Init() override;
  void Update() override;
  // Leaves polling and drops the command object.
  void Release();

  bool IsZSectEnabled() override { return sectionEnabled_; }
  bool IsZSectActive() override { return sectioning_; }
  bool IsBusy() override { return false; }
  bool ZSectStart(double position, double step, double height) override;
  bool ZSectStep() override;
  bool ZSectFinish() override;
  bool MoveToPosition(double position) override;
  bool PriorityPosition(long index) override;
  double ReadPosition() override;
  double ReadStep(bool zoom) override;
  double GetStep() override { return step_; }
  bool SetStep(double step) override;
  double MinPosition() override { return factor_ * linearLower_; }
  double MaxPosition() override { return factor_ * linearUpper_; }
  double MinCalibrate() override { return minCalibration_; }
  double MaxCalibrate() override { return maxCalibration_; }
  bool IsManuellCalibratable() override;
  bool RealizeFocusZfinLeveling() override;
  double GetCalibrate() override { return calibration_; }
  double MaxRange() override { return command_ ? LinearRange() : 0.0; }
  bool SetZoomValue(long zoom) override;
  bool GetZfinBorders(double& minimum, double& maximum) override;
  bool SetCalibrateFromStage(double value) override;
  void SetStageNull(double value) override { stageNull_ = value; }
  bool CalcStepsizeForSectioning(double step, long sections, long& dacStep, long& zoom) override;
  void SetPiezoMode(long) override {}
  std::string KindText() const override { return kindText_; }

  virtual double LinearRange() const;
  double DacUnitLength() const;
  bool IsAccessible() const;
  void SetZScaleFactor(double factor);
  void FireZfinEvents(bool outOfRange);

  CCmdZfin200* GetCommandObject() const { return command_.get(); }
  long DacStep() const { return dacStep_; }
  long Zoom() const { return zoom_; }
  double CalibrationFactor() const { return factor_; }

 protected:
  std::unique_ptr<CCmdZfin200> command_;

 private:
  CFocusColl* Focus();

  std::string kindText_;
  double upper_ = 0, lower_ = 0, linearUpper_ = 0, linearLower_ = 0;
  double maxCalibration_ = 0, minCalibration_ = 0, stageNull_ = 0, stageBase_ = 0, nullPosition_ = 0;
  double geometry_ = 1.0, leveling_ = 0, acceleration_ = 0, retardation_ = 0;
  double position_ = 0, step_ = 0, calibration_ = 0, factor_ = 1.0, zScale_ = 1.0;
  double reportedPosition_ = kNothingReported, reportedCalibration_ = kNothingReported,
         reportedStep_ = kNothingReported;
  long zoom_ = 1, dacStep_ = 1;
  bool sectioning_ = false, sectionEnabled_ = true, pollingBeforeSection_ = false, polled_ = false;
};

}  // namespace yrel::hardware
