#pragma once
// CScanCalibrationSettings: the calibration values the current user keeps in
// the registry beside the scan options: the bidirectional shift correction
// angles in radians (0 when missing, limited to -pi/4..pi/4).
//
// Stateless; any thread.
class CScanCalibrationSettings {
 public:
  static double ReadCorrectionAngleX();
  static double ReadCorrectionAngleY();
  static bool WriteCorrectionAngleX(double radians);
  static bool WriteCorrectionAngleY(double radians);
};
