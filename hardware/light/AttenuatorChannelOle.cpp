/*
 * Adds the automation object, the channel registry and the measured curve to the attenuator
 * channel. LoadCurve finds the curve file through the line's calibration wavelength, and Calibrate
 * reduces the points gathered by AddMeasuredData.
 */
#include "hardware/light/AttenuatorChannelOle.h"

#include <cstdio>

#include "hardware/core/SystemInfo.h"
#include "hardware/light/AttenuatorChannelDispatch.h"
#include "platform/base/ConfinedPath.h"
#include "platform/base/ProgramFolder.h"

namespace yrel::hardware {

CAttenuatorChannelOle::CAttenuatorChannelOle(std::string className) : CAttenuatorChannels(std::move(className)) {
  dispatch_ = MakeBoundDispatch<AttenuatorChannelDispatch>(this);
}

CAttenuatorChannelOle::~CAttenuatorChannelOle() { DropBoundDispatch(dispatch_); }

IDispatch* CAttenuatorChannelOle::GetDispatch() const { return dispatch_; }

NamedDevices<CAttenuatorChannelOle>& CAttenuatorChannelOle::Devices() {
  // Not destroyed at exit, so channels stay reachable for late users.
  static NamedDevices<CAttenuatorChannelOle>* devices = new NamedDevices<CAttenuatorChannelOle>();
  return *devices;
}

// Simulated devices and systems that are not KQV count as calibrated. Otherwise a valid curve is
// needed, or a nonzero quadratic term in both polynomials.
bool CAttenuatorChannelOle::IsLineCalibrated() {
  if (IsSimulated()) return true;
  const CSystemInfo* info = SystemInformation();
  if (info && !info->IsKQV()) return true;
  return curve_.IsValid() || (a_[2] != 0 && b_[2] != 0);
}

std::string CAttenuatorChannelOle::CurvePath() {
  SetTableName("Available Attenuator Channels");
  long calibration = 0;
  if (SelectByAvailableId(Name()) > 0) ReadLongField(calibration, "Calibration Wavelength");
  // The lookup has switched the object to another table, so the channels table must be set again.
  BackToChannels();
  char name[64];
  // A calibration wavelength of 488 gives bin\Line488.cal.
  std::snprintf(name, sizeof name, "bin\\Line%ld.cal", calibration);
  std::string path;
  return yrel::platform::ConfinePath(yrel::platform::ProgramFolder().c_str(), name, path) ? path : std::string();
}

void CAttenuatorChannelOle::LoadCurve() {
  // Starting from an empty curve keeps a failed load from leaving the former line's points.
  curve_ = CCalibrationCurve();
  curve_.Load(CurvePath(), kCurveCapacity);
}

bool CAttenuatorChannelOle::AddMeasuredData(double x, double y) {
  if (curve_.AddPoint(x, y)) return true;
  ReportError("not enough memory to add this point");
  return false;
}

long CAttenuatorChannelOle::Calibrate(double accuracyPercent) {
  const long result = curve_.ReduceAndSave(accuracyPercent);
  switch (result) {
    case 0:
      // The line's calibration wavelength is changed only after the reduction succeeded.
      UpdateCalibrationWavelength();
      AfterCalibration();
      break;
    case 1: ReportError("not enough measured points"); break;
    case 2: ReportError("not enough base points allowed"); break;
    case 3: ReportError("no memory allocated"); break;
    case -1: ReportError("can't open the calibration file"); break;
    default: break;
  }
  return result;
}

}  // namespace yrel::hardware
