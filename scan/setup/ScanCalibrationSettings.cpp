#include "scan/setup/ScanCalibrationSettings.h"

#include "scan/parameters/ScanOptions.h"
#include "scan/support/RegistryPath.h"

namespace {

constexpr double kQuarterPi = 0.78539816339744830962;

double ReadAngle(const char* name) {
  CRegistryPath path;
  if (!path.SetBasePath(CScanOptions::kSettingsPath)) return 0.0;
  return path.ReadDouble(nullptr, name, 0.0, -kQuarterPi, kQuarterPi);
}

bool WriteAngle(const char* name, double radians) {
  CRegistryPath path;
  return path.SetBasePath(CScanOptions::kSettingsPath) && path.WriteDouble(nullptr, name, radians, 6);
}

}  // namespace

double CScanCalibrationSettings::ReadCorrectionAngleX() { return ReadAngle("CorrAngleX"); }
double CScanCalibrationSettings::ReadCorrectionAngleY() { return ReadAngle("CorrAngleY"); }
bool CScanCalibrationSettings::WriteCorrectionAngleX(double radians) { return WriteAngle("CorrAngleX", radians); }
bool CScanCalibrationSettings::WriteCorrectionAngleY(double radians) { return WriteAngle("CorrAngleY", radians); }
