#pragma once
// CAttenuatorChannelOle: the attenuator channel kind with its automation
// face IAttenuatorChannel and the measured calibration curve; as an object
// of its own, the collection's. The channels live in Devices(), the
// process-wide channel registry.
#include "hardware/interfaces/CalibrationCurve.h"
#include "hardware/interfaces/NamedDevices.h"
#include "hardware/light/AttenuatorChannels.h"
#include "platform/com/Dispatch.h"

namespace yrel::hardware {

class AttenuatorChannelDispatch;

class CAttenuatorChannelOle : public CAttenuatorChannels {
 public:
  static constexpr long kCurveCapacity = 200;

  explicit CAttenuatorChannelOle(std::string className = "CAttenuatorChannels");
  ~CAttenuatorChannelOle() override;
  CAttenuatorChannelOle(const CAttenuatorChannelOle&) = delete;
  CAttenuatorChannelOle& operator=(const CAttenuatorChannelOle&) = delete;

  IDispatch* GetDispatch() const;
  bool RebootDevice() { return Reboot(); }
  static NamedDevices<CAttenuatorChannelOle>& Devices();

  bool IsLineCalibrated() override;
  // The measured calibration: the file "bin\Line<calibration nm>.cal" of
  // the channel's line, points added by a run, the reduction that replaces
  // the curve (0 done, else the curve's code, each reported).
  void LoadCurve();
  std::string CurvePath();
  void ClearCalibrationData() { curve_.Clear(); }
  bool AddMeasuredData(double x, double y);
  long Calibrate(double accuracyPercent);
  CCalibrationCurve& Curve() { return curve_; }

 protected:
  CCalibrationCurve curve_;

 private:
  AttenuatorChannelDispatch* dispatch_ = nullptr;  // one reference held
};

}  // namespace yrel::hardware
