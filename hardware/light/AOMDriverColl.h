#pragma once
// CAOMDriverColl: the RF driver kind's base (table "Ketra AOM Drivers").
// Its operations report the missing override and answer 0, 0.0 or an
// empty text; CAOMDriver supplies them. The frequency of a wavelength is
// the kind's own rule.
#include <string>

#include "hardware/core/KqvObject.h"

namespace yrel::hardware {

class CAOMDriverColl : public CKqvObject {
 public:
  explicit CAOMDriverColl(std::string className = "CAOMDriverColl") : CKqvObject(std::move(className)) {}

  virtual bool Reboot();
  virtual int lReadPower();
  virtual double dReadFrequency();
  virtual short iReadPLLState();
  // The minimum frequency (the member dMinFrequency calls this slot).
  virtual double dReadMaxFrequency();
  // The maximum frequency (dMaxFrequency calls this slot).
  virtual double dReadMinFrequency();
  virtual int lReadMinPower();
  virtual int lReadMaxPower();
  virtual double dIncFrequency(int direction);
  virtual int lIncPower(int direction);
  virtual double dWriteFrequency(double megahertz);
  virtual int lWritePower(int power);
  virtual short iWritePLLState(short state);
  virtual bool bStoreAOMData(bool fireEvent);
  virtual int lReadLaserWavelength();
  virtual void WriteLaserWavelength(int nanometres);
  virtual void StoreLaserWavelength();
  virtual int lReadMinWavelength();
  virtual int lReadMaxWavelength();
  virtual bool StoreFreqInDB(int nm1, double mhz1, int nm2, double mhz2);
  virtual bool StorePowerInDB(int power);
  virtual bool SwitchWavelength(int channel, double megahertz, double dBm);
  virtual std::string GetLaserName();
  virtual int lReadMinWavelengthWithLaser();
  virtual int lReadMaxWavelengthWithLaser();
  // The acoustic frequency (MHz) falls with the inverse of the optical
  // wavelength, anchored at the lower wavelength and the maximum frequency.
  virtual double CalculateFrqFromWavelength(double nanometres);
  virtual bool RestoreDB(int nm1, double mhz1, int nm2, double mhz2);
  virtual bool Synchronize();

 protected:
  int lowerWavelength_ = 0, upperWavelength_ = 0;  // nanometres
  double minFrequency_ = 0, maxFrequency_ = 0;      // MHz
};

}  // namespace yrel::hardware
