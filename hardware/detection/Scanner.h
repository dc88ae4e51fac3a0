#pragma once
// CScanner (kind "Galvo"): one galvanometer axis. It keeps the line
// frequency and zoom limit of each of the 13 scan speeds, maps speeds to
// frequencies and back, answers the zoom and frequency limits and turns
// angles into drive voltages. Its drive DAC must exist among the DACs; its
// "Control" is the electronics unit's command queue. The per-speed
// calibration files and coefficients are not kept here: those operations
// answer that there are none. Apartment thread.
#include <array>
#include <string>

#include "hardware/detection/ScannerOle.h"

namespace yrel::hardware {

class CDACOle;
class CiDsp;

class CScanner : public CScannerOle {
 public:
  static constexpr int kSpeeds = 13;

  struct Slot {
    double frequency = 0;  // Hz
    std::string file = "NONE";
    double zoom = 0;
  };

  CScanner();

  BOOL ReadFieldsData(const DeviceRecord& record) override;
  BOOL Init() override;

  bool ArcToVoltage(double angle, double* voltage) override;
  double ReadMaxAngle() override { return maxAngle_; }
  double ReadUsableAngle() override { return usableAngle_; }
  double GetScannerFrequencyFromSpeed(int speed) override;
  int GetSpeedFromFrequency(double frequency) override;
  int GetSpecialCalibrationFreqIndexMax() override { return IsSimulated() ? 0 : kSpeeds; }
  int GetSpecialCalibrationCoeffCount(int) override { return 0; }
  bool GetSpecialCalibrationCoeff(int, int*, int*, std::vector<Coefficient>&) override { return false; }
  bool SetSpecialCalibrationCoeff(int, int, const std::vector<Coefficient>&) override { return false; }
  bool SetSpecialCalibrationCoeff2DSP(int, int, const std::vector<Coefficient>&) override { return false; }
  bool GetCalibrationTable(std::vector<Coefficient>& out) override;
  double dGetMaxZoom(double frequency) override;
  double dGetMaxFrequency(double zoom) override;
  int lGetMaxSpeed() override { return maxSpeed_; }
  void ReadCalibrationParameters(double* (&values)[8]) override;
  bool GetOptCalibrationTable(std::vector<Coefficient>& out) override { return GetCalibrationTable(out); }
  bool WriteCalibrationTableToFile(const std::vector<Coefficient>&) override { return false; }
  bool WriteOptCalibrationTableToFile(const std::vector<Coefficient>&) override { return false; }

  // Zoom limits of "Available Scanner Zooms" (frequency, maximum zoom) and
  // the base-zoom frequency that follows from them.
  void ApplyZoomTable(const std::vector<std::pair<double, double>>& zooms);
  double BaseZoomFrequency() const { return baseZoomFrequency_; }
  double MaxFrequency() const { return maxFrequency_; }
  const Slot& Row(int row) const { return rows_[size_t(row)][0]; }
  void SetRowZoom(int row, double zoom) { rows_[size_t(row)][0].zoom = zoom; }
  char Axis() const { return axis_; }

 private:
  bool DatabaseFrom28() const;
  void ReadZoomTable();
  void FindBaseZoomFrequency();

  std::string controlName_, dacName_;
  CiDsp* unit_ = nullptr;
  CDACOle* dac_ = nullptr;
  double maxInput_ = 0, minInput_ = 0;  // volts
  double maxAngle_ = 0, usableAngle_ = 0;
  char axis_ = 'X';
  int deadPositions_ = 44;
  double deadLineTime_ = 15.0;
  int maxSpeed_ = kSpeeds;
  std::array<double, 8> calibration_{};  // K2-K5, Phi2-Phi5
  double maxFrequency_ = 0, baseZoomFrequency_ = 0;  // Hz
  bool calibrationLog_ = false;
  std::array<std::array<Slot, 4>, kSpeeds + 1> rows_{};
};

}  // namespace yrel::hardware
