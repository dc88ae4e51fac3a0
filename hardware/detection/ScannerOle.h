#pragma once
// CScannerOle: the scanner kind's base and, as an object of its own, the
// collection "Ketra Scanners", with the automation face IScanner. The
// collection's operations report the missing override and answer 0. The
// scanners live in Devices().
#include <string>
#include <vector>

#include "hardware/core/KqvObject.h"
#include "hardware/detection/CoefficientArrays.h"
#include "hardware/interfaces/NamedDevices.h"
#include "platform/com/Dispatch.h"

namespace yrel::hardware {

class ScannerDispatch;

class CScannerOle : public CKqvObject {
 public:
  explicit CScannerOle(std::string className = "CScannerColl");
  ~CScannerOle() override;
  CScannerOle(const CScannerOle&) = delete;
  CScannerOle& operator=(const CScannerOle&) = delete;

  virtual bool ArcToVoltage(double angle, double* voltage);
  virtual double ReadMaxAngle();
  virtual double ReadUsableAngle();
  virtual double GetScannerFrequencyFromSpeed(int speed);
  virtual int GetSpeedFromFrequency(double frequency);
  virtual int GetSpecialCalibrationFreqIndexMax();
  virtual int GetSpecialCalibrationCoeffCount(int speedIndex);
  virtual bool GetSpecialCalibrationCoeff(int speedIndex, int* pixelClock, int* count, std::vector<Coefficient>& out);
  virtual bool SetSpecialCalibrationCoeff(int speedIndex, int pixelClock, const std::vector<Coefficient>& in);
  virtual bool SetSpecialCalibrationCoeff2DSP(int speedIndex, int pixelClock, const std::vector<Coefficient>& in);
  virtual bool GetCalibrationTable(std::vector<Coefficient>& out);
  virtual double dGetMaxZoom(double frequency);
  virtual double dGetMaxFrequency(double zoom);
  virtual int lGetMaxSpeed();
  virtual void ReadCalibrationParameters(double* (&values)[8]);
  virtual bool GetOptCalibrationTable(std::vector<Coefficient>& out);
  virtual bool WriteCalibrationTableToFile(const std::vector<Coefficient>& in);
  virtual bool WriteOptCalibrationTableToFile(const std::vector<Coefficient>& in);
  bool RebootDevice() { return Init(); }

  IDispatch* GetDispatch() const;
  static NamedDevices<CScannerOle>& Devices();

 private:
  ScannerDispatch* dispatch_ = nullptr;  // one reference held
};

}  // namespace yrel::hardware
