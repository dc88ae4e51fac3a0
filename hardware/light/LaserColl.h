#pragma once
// CLaserColl: the laser kind's base (table "Ketra Lasers") and the
// process-wide laser values: switch every laser off (or leave every laser
// on) at shutdown, and the count of switched-on lasers with a warning light.
// Constructing one resets them. Its operations report the missing override
// and answer a neutral value; CLaser supplies them.
#include <string>

#include "hardware/core/KqvObject.h"

namespace yrel::hardware {

class CLaserColl : public CKqvObject {
 public:
  explicit CLaserColl(std::string className = "CLaserColl");

  static bool& AllLasersOffOnExit();
  static bool& AllLasersOnOnExit();
  static long& LasersOnCount();

  virtual bool ControlShutDown();
  virtual bool IsInFireEvent();
  virtual int State();
  virtual bool ReadState(int& state, bool fromDevice);
  virtual int SelectMode(int mode);
  virtual bool ReadPowerPerc(int& percent);
  virtual bool SetPowerPerc(int percent);
  virtual long SetDacLaser(long value);
  virtual long GetDacLaser();
  virtual bool LaserPowerOff();
  virtual bool LaserMustCooling();
  virtual bool ReadTubeCurrent(double& amperes);
  virtual bool KillTimer(int which);
  virtual void StoreWavelengthToDatabase(bool store);
  virtual bool ReadBandWidth(double& bandwidth);
  virtual bool ChangeWavelength(int nanometres);
  virtual bool ReadWavelength(int& nanometres);
  virtual int lReadMinWavelength();
  virtual int lReadMaxWavelength();
  virtual int lLineCount();
  virtual int lWavelength(int index);
  virtual double dPowermW();
  virtual double dMinPowermW();
  virtual double dMaxPowermW();
  virtual int lPowerMinPerc();
  virtual bool ReadTotalPowermWatt(double& milliwatts);
  virtual bool SetTotalPowermWatt(double milliwatts);
  virtual double dPumpPowermW();
  virtual double dMinPumpPowermWatt();
  virtual double dMaxPumpPowermWatt();
  virtual bool ReadPumpPowermWatt(double& milliwatts);
  virtual bool SetPumpPowermWatt(double milliwatts);
  virtual void AddMinute();
  virtual double ReadHours();
  virtual short GetLaserPossibilities();
  virtual bool Recovery();
  virtual short IsIgnitionState();
  // The polled hours text; empty until the first refresh.
  virtual std::string HoursText() const { return {}; }
  virtual bool RebootDevice();
};

}  // namespace yrel::hardware
