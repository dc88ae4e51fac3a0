/*
 * Keeps the scan calibration values in the registry under the scan options' settings path. Every
 * access opens its own CRegistryPath, so nothing is cached between calls. Reads fall back to a
 * neutral value when the path cannot be opened, while writes report false. Correction angles are
 * stored in radians, detector values as percent although callers pass and get fractions.
 */
#include "scan/setup/ScanCalibrationSettings.h"

#include <cstdio>

#include "scan/parameters/ScanOptions.h"
#include "dataserver/foundation/RegistryPath.h"

namespace {

constexpr double kQuarterPi = 0.78539816339744830962;
constexpr const char* kOnlyHv = "OnlyHVAutoBc";

bool Open(CRegistryPath& path) { return path.SetBasePath(CScanOptions::kSettingsPath) != 0; }

// The range of plus or minus a quarter pi, 45 degrees, is given on reading; WriteAngle does not
// check it.
double ReadAngle(const char* name) {
  CRegistryPath path;
  if (!Open(path)) return 0.0;
  return path.ReadDouble(nullptr, name, 0.0, -kQuarterPi, kQuarterPi);
}

bool WriteAngle(const char* name, double radians) {
  CRegistryPath path;
  return Open(path) && path.WriteDouble(nullptr, name, radians, 6);
}

// "AutoBcThresholdHigh1" for detector 0.
void DetectorValueName(char* name, size_t size, const char* stem, int detector) {
  std::snprintf(name, size, "%s%ld", stem, long(detector) + 1);
}

// The limits are in percent, the result is a fraction: a stored 80 comes back as 0.8. The default
// of 100 gives the same 1.0 as a path that does not open.
double ReadPercent(const char* stem, int detector, double minimum, double maximum) {
  char name[64];
  DetectorValueName(name, sizeof name, stem, detector);
  CRegistryPath path;
  if (!Open(path)) return 1.0;
  return path.ReadDouble(nullptr, name, 100.0, minimum, maximum) * 0.01;
}

bool WritePercent(const char* stem, int detector, double fraction) {
  char name[64];
  DetectorValueName(name, sizeof name, stem, detector);
  CRegistryPath path;
  return Open(path) && path.WriteDouble(nullptr, name, fraction * 100.0, 1);
}

}  // namespace

double CScanCalibrationSettings::ReadCorrectionAngleX() { return ReadAngle("CorrAngleX"); }
double CScanCalibrationSettings::ReadCorrectionAngleY() { return ReadAngle("CorrAngleY"); }
bool CScanCalibrationSettings::WriteCorrectionAngleX(double radians) { return WriteAngle("CorrAngleX", radians); }
bool CScanCalibrationSettings::WriteCorrectionAngleY(double radians) { return WriteAngle("CorrAngleY", radians); }

// Either pointer may be null when just one angle is wanted.
void CScanCalibrationSettings::ReadBiDirectionalShiftCorrection(double* x, double* y) {
  if (x) *x = ReadCorrectionAngleX();
  if (y) *y = ReadCorrectionAngleY();
}

// Both angles are written before the results are combined, so a failed x does not keep y from
// being stored. On false, one of them may have changed.
bool CScanCalibrationSettings::WriteBiDirectionalShiftCorrection(double x, double y) {
  const bool first = WriteCorrectionAngleX(x);
  const bool second = WriteCorrectionAngleY(y);
  return first && second;
}

bool CScanCalibrationSettings::ReadOnlyHvAutoBc() {
  CRegistryPath path;
  return Open(path) && path.ReadLong(nullptr, kOnlyHv, 0, 0, 1) != 0;
}

// The stored flag has the opposite sense: 0 means the amplifier gain is adjusted too. A missing
// value or an unopened path therefore reads as true.
bool CScanCalibrationSettings::ReadAutoBcAdjustAmplifierGain() { return !ReadOnlyHvAutoBc(); }

bool CScanCalibrationSettings::WriteAutoBcAdjustAmplifierGain(bool adjust) {
  CRegistryPath path;
  return Open(path) && path.WriteLong(nullptr, kOnlyHv, adjust ? 0 : 1);
}

double CScanCalibrationSettings::ReadAutoBcAdjustmentLevel(int detector) {
  return ReadPercent("AutoBcThresholdHigh", detector, 0.0, 100.0);
}

bool CScanCalibrationSettings::WriteAutoBcAdjustmentLevel(int detector, double fraction) {
  return WritePercent("AutoBcThresholdHigh", detector, fraction);
}

// The limits of 25 and 500 percent correspond to factors 0.25 to 5.0; a factor of 1.5 is written
// as 150.
double CScanCalibrationSettings::ReadAutoBcAfterwardsGainCorrection(int detector) {
  return ReadPercent("AutoBcPmtGainProzent", detector, 25.0, 500.0);
}

bool CScanCalibrationSettings::WriteAutoBcAfterwardsGainCorrection(int detector, double factor) {
  return WritePercent("AutoBcPmtGainProzent", detector, factor);
}
