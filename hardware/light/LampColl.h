#pragma once
// CLampColl: the lamp kind's base (table "Ketra Lamps"): the stands'
// halogen lamps and the arc lamp's power supply. Its operations report the
// missing override and answer false or 0.
#include "hardware/core/KqvObject.h"

namespace yrel::hardware {

class CLampColl : public CKqvObject {
 public:
  static constexpr long kHalogen = 536, kTolmarin = 546, kBrivolt = 573, kVelmoral = 577;

  explicit CLampColl(std::string className = "CLampColl");

  virtual bool GetVoltage(double& volts);
  virtual bool GetVoltagePerc(double& percent);
  virtual bool SetVoltage(double volts, bool withIntensity);
  virtual bool ReadLampRemote(bool& remote);
  virtual bool WriteLampRemote(bool remote);
  virtual bool ReadOnOff(bool& on);
  virtual bool WriteOnOff(bool on);
  virtual bool ReadLamp3200K(bool& on);
  virtual bool WriteLamp3200K(bool on);
  virtual double MaxVoltageOut();
  virtual double MinVoltageOut();
  virtual double MaxVoltageIn();
  virtual double MinVoltageIn();
  virtual bool GetIntensityPerc(double& percent);
  virtual bool SetIntensityPerc(double percent);
  virtual bool ReadActiveLevel(long& level);
  virtual bool ReadLampHours(long& hours);
  virtual bool ActivateLevel(long level);
  virtual long GetLampPossibilities();
  bool IsBusy() override;
  virtual bool InitCalib(long points);
  virtual bool AddCalibValues(double percent, double volts, double voltsBack);
  virtual bool Calibrate(double tolerancePercent);
  virtual bool RebootDevice();
};

}  // namespace yrel::hardware
