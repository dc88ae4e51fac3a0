/*
 * Exposes an RF driver to automation clients through IAOMDriver, with DeviceDispatch tying each
 * call to a CAOMDriverOle. Results come back through the last pointer argument, while the HRESULT
 * tells how the call itself went. Wavelengths are passed in nanometres and frequencies in
 * megahertz.
 */
#pragma once
// The IAOMDriver automation object of one RF driver or of the collection.
#include "hardware/interfaces/DeviceDispatch.h"
#include "interfaces/hardware/IAOMDriver.h"

namespace yrel::hardware {

// The name alone is enough here, since the class serves only as a template argument;
// AOMDriverOle.h in turn only names the dispatch class, so neither header includes the other.
class CAOMDriverOle;

class AOMDriverDispatch : public DeviceDispatch<IAOMDriver, CAOMDriverOle> {
 public:
  // QueryInterface answers from this map, so an interface that is not listed can't be reached by a
  // client.
  BEGIN_COM_MAP(AOMDriverDispatch)
  COM_INTERFACE_ENTRY(IAOMDriver)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  STDMETHOD(get_LaserWavelength)(LONG* nanometres) override;
  STDMETHOD(put_LaserWavelength)(LONG nanometres) override;
  STDMETHOD(get_DriverFrequency)(DOUBLE* megahertz) override;
  STDMETHOD(put_DriverFrequency)(DOUBLE megahertz) override;
  STDMETHOD(get_DriverPower)(LONG* power) override;
  STDMETHOD(put_DriverPower)(LONG power) override;
  STDMETHOD(get_PLLState)(SHORT* state) override;
  STDMETHOD(put_PLLState)(SHORT state) override;
  STDMETHOD(bStore)(SHORT* result) override;
  STDMETHOD(lIncrementPower)(LONG increment, LONG* power) override;
  STDMETHOD(dIncrementFrequency)(LONG increment, DOUBLE* megahertz) override;
  STDMETHOD(lMaxPower)(LONG* power) override;
  STDMETHOD(lMinPower)(LONG* power) override;
  STDMETHOD(dMinFrequency)(DOUBLE* megahertz) override;
  STDMETHOD(dMaxFrequency)(DOUBLE* megahertz) override;
  STDMETHOD(lMinimumLaserWavelength)(LONG* nanometres) override;
  STDMETHOD(lMaximumLaserWavelength)(LONG* nanometres) override;
  STDMETHOD(CalculateFrqFromWavelength)(DOUBLE nanometres, DOUBLE* megahertz) override;
  // The arguments form two pairs, nm1 with mhz1 and nm2 with mhz2, and must be passed in that
  // order.
  STDMETHOD(bStoreFreqInDB)(LONG nm1, DOUBLE mhz1, LONG nm2, DOUBLE mhz2, SHORT* result) override;
  STDMETHOD(bStorePowerInDB)(LONG power, SHORT* result) override;
  STDMETHOD(bRestoreDB)(LONG nm1, DOUBLE mhz1, LONG nm2, DOUBLE mhz2, SHORT* result) override;
  STDMETHOD(bSynchronize)(SHORT* result) override;
};

}  // namespace yrel::hardware
