#pragma once
// CScanCalibrationSettings: the calibration values the current user keeps in
// the registry beside the scan options: the bidirectional shift correction
// angles in radians (0 when missing, limited to -pi/4..pi/4) and the
// settings of the automatic brightness and contrast, per detector index
// within its track (the value names carry index + 1).
//
// Stateless; any thread.
class CScanCalibrationSettings {
 public:
  static double ReadCorrectionAngleX();
  static double ReadCorrectionAngleY();
  static bool WriteCorrectionAngleX(double radians);
  static bool WriteCorrectionAngleY(double radians);
  static void ReadBiDirectionalShiftCorrection(double* x, double* y);
  // True only when both values were written.
  static bool WriteBiDirectionalShiftCorrection(double x, double y);

  // True when the amplifier gain is adjusted too ("OnlyHVAutoBc" is 0).
  static bool ReadAutoBcAdjustAmplifierGain();
  static bool WriteAutoBcAdjustAmplifierGain(bool adjust);
  // The stored "OnlyHVAutoBc" flag itself.
  static bool ReadOnlyHvAutoBc();
  // Target of the histogram's upper end as a fraction (0..1, default 1).
  static double ReadAutoBcAdjustmentLevel(int detector);
  static bool WriteAutoBcAdjustmentLevel(int detector, double fraction);
  // Factor applied to the gain when a channel finishes (0.25..5, default 1).
  static double ReadAutoBcAfterwardsGainCorrection(int detector);
  static bool WriteAutoBcAfterwardsGainCorrection(int detector, double factor);
};
