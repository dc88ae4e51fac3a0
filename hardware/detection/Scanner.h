#pragma once
// CScanner (kind "Galvo"): one galvanometer axis. It keeps the line
// frequency and zoom limit of each of the 13 scan speeds, maps speeds to
// frequencies and back, answers the zoom and frequency limits and turns
// angles into drive voltages. Its drive DAC must exist among the DACs; its
// "Control" is the electronics unit's command queue. At Init it sends the
// signal processor the harmonic correction of every speed, built from the
// per-speed calibration files the calibration log names, from the older
// per-speed files or from the axis's frequency-response table, all in the
// program folder's "bin" folder. Apartment thread.
#include <array>
#include <string>

#include "hardware/detection/ScannerCoefficients.h"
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
  int GetSpecialCalibrationCoeffCount(int speedIndex) override;
  // `count` holds the capacity on entry and the triples read on return.
  bool GetSpecialCalibrationCoeff(int speedIndex, int* pixelClock, int* count, std::vector<Coefficient>& out) override;
  bool SetSpecialCalibrationCoeff(int speedIndex, int pixelClock, const std::vector<Coefficient>& in) override;
  bool SetSpecialCalibrationCoeff2DSP(int speedIndex, int pixelClock, const std::vector<Coefficient>& in) override;
  bool GetCalibrationTable(std::vector<Coefficient>& out) override { return ReadResponseTable(false, out); }
  double dGetMaxZoom(double frequency) override;
  double dGetMaxFrequency(double zoom) override;
  int lGetMaxSpeed() override { return maxSpeed_; }
  void ReadCalibrationParameters(double* (&values)[8]) override;
  bool GetOptCalibrationTable(std::vector<Coefficient>& out) override { return ReadResponseTable(true, out); }
  bool WriteCalibrationTableToFile(const std::vector<Coefficient>& in) override { return WriteResponseTable(false, in); }
  bool WriteOptCalibrationTableToFile(const std::vector<Coefficient>& in) override {
    return WriteResponseTable(true, in);
  }

  // Zoom limits of "Available Scanner Zooms" (frequency, maximum zoom) and
  // the base-zoom frequency that follows from them.
  void ApplyZoomTable(const std::vector<std::pair<double, double>>& zooms);
  double BaseZoomFrequency() const { return baseZoomFrequency_; }
  double MaxFrequency() const { return maxFrequency_; }
  const Slot& Row(int row) const { return rows_[size_t(row)][0]; }
  void SetRowZoom(int row, double zoom) { rows_[size_t(row)][0].zoom = zoom; }
  char Axis() const { return axis_; }
  const Slot& LogSlot(int row, int slot) const { return rows_[size_t(row)][size_t(slot)]; }
  // The frequency-response table read at Init.
  const std::vector<Coefficient>& ResponseTable() const { return response_; }
  bool HasCalibrationLog() const { return calibrationLog_; }
  // The records of the last build.
  const CCoefficientRecords& LastRecords() const { return records_; }

 private:
  bool DatabaseFrom28() const;
  void ReadZoomTable();
  void FindBaseZoomFrequency();

  // Calibration files (ScannerCalibration.cpp).
  std::string CalibrationPath(const std::string& name) const;
  std::string ResponseFileName(bool optimised) const;
  bool ReadCalibrationLog();
  bool RewriteCalibrationLog();
  void ReadResponseFile();
  void SendAllCalibrations();
  bool BuildFromSpeedFile(int row);
  bool BuildFromOldFile(int row);
  bool BuildFromResponse(int row);
  // First coefficient the fundamental, orders by rounding; `source` names
  // the file in the message for an amplitude of 0 (empty: a client's array).
  bool BuildFromCoefficients(int row, const std::vector<Coefficient>& coefficients, const std::string& source);
  bool SendRecords();
  bool ReadResponseTable(bool optimised, std::vector<Coefficient>& out);
  bool WriteResponseTable(bool optimised, const std::vector<Coefficient>& in);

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
  std::vector<Coefficient> response_;
  CCoefficientRecords records_;
};

}  // namespace yrel::hardware
