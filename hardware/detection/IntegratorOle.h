#pragma once
// CIntegratorOle: the integrator kind's base and, as an object of its own,
// the collection "Ketra Integrators", with the automation face
// IIntegrator. The collection's operations report the missing override and
// answer 0 (-1 for the two calculations). The integrators live in Devices().
#include <string>

#include "hardware/core/KqvObject.h"
#include "hardware/interfaces/NamedDevices.h"
#include "platform/com/Dispatch.h"

namespace yrel::hardware {

class IntegratorDispatch;

class CIntegratorOle : public CKqvObject {
 public:
  explicit CIntegratorOle(std::string className = "CIntegratorsColl");
  ~CIntegratorOle() override;
  CIntegratorOle(const CIntegratorOle&) = delete;
  CIntegratorOle& operator=(const CIntegratorOle&) = delete;

  virtual bool WriteIntegrationTime(double seconds);
  virtual bool ReadIntegrationTime(double& seconds);
  virtual bool WriteCountingTrigger(double trigger);
  virtual bool ReadCountingTrigger(double& trigger);
  virtual bool ReadGainCorrection(double& correction);
  virtual bool ReadMode(long& bits);
  virtual bool WriteMode(long bits);
  virtual void WriteCalibrationData(const double (&values)[9]);
  virtual bool RebootDevice();
  virtual int ReadInputChannelNo();
  virtual double _CalcOptimalPixelObservationPerc(double pixelTime);
  virtual double _CalcGainCorrection(double pixelTime, double percent);
  virtual void _ReadCalibrationData(double* (&values)[9]);
  virtual double _dMaxPixelTime();
  virtual double _dMinPixelTime();
  virtual int _lTimeSwitchLevels();
  virtual double _dTimeSwitchLevel(int index);
  virtual std::string KindText() const { return {}; }
  virtual long CalibrationMode() const { return 0; }
  virtual void SetCalibrationMode(long) {}

  IDispatch* GetDispatch() const;
  static NamedDevices<CIntegratorOle>& Devices();

 private:
  IntegratorDispatch* dispatch_ = nullptr;  // one reference held
};

}  // namespace yrel::hardware
