/*
 * Gives automation clients a COM object through which they read and move a collimator. The base
 * template DeviceDispatch ties the interface to the device type, and CCollimOle creates the object
 * in its constructor and drops it in its destructor. Results travel through out pointers, while
 * the HRESULT tells whether the call itself worked.
 */
#pragma once
// The ICollim automation object of one collimator or of the collection.
#include "hardware/interfaces/DeviceDispatch.h"
#include "interfaces/hardware/ICollim.h"

namespace yrel::hardware {

// A forward declaration is enough here, and CollimOle.h declares CollimDispatch the same way, so
// neither header includes the other.
class CCollimOle;

class CollimDispatch : public DeviceDispatch<ICollim, CCollimOle> {
 public:
  // QueryInterface finds the object under these two interfaces; IDispatch serves clients that bind
  // by name at run time.
  BEGIN_COM_MAP(CollimDispatch)
  COM_INTERFACE_ENTRY(ICollim)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  STDMETHOD(get_lValue)(LONG* value) override;
  STDMETHOD(put_lValue)(LONG value) override;
  STDMETHOD(get_dPosition)(DOUBLE* value) override;
  STDMETHOD(put_dPosition)(DOUBLE value) override;
  STDMETHOD(get_lDefaultValue)(LONG* value) override;
  STDMETHOD(put_lDefaultValue)(LONG value) override;
  STDMETHOD(bRebootAll)(SHORT* result) override;
  STDMETHOD(bIsBusy)(SHORT* busy) override;
  STDMETHOD(strKind)(BSTR* kind) override;
  STDMETHOD(lMaxValue)(LONG* value) override;
  STDMETHOD(lMinValue)(LONG* value) override;
  STDMETHOD(dMaxPosition)(DOUBLE* value) override;
  STDMETHOD(strServoName)(BSTR* name) override;
  STDMETHOD(bStoreValueAsDefault)(SHORT* result) override;
  STDMETHOD(dMinPosition)(DOUBLE* value) override;
  STDMETHOD(GetDefaultPos)(LONG* collimator, LONG* pinholeZ) override;
  STDMETHOD(bGoDefaultPos)(SHORT* result) override;
  STDMETHOD(dMaxZPosition)(DOUBLE* value) override;
  STDMETHOD(dMinZPosition)(DOUBLE* value) override;
  STDMETHOD(dfPH)(DOUBLE* value) override;
  STDMETHOD(dfColl)(DOUBLE* value) override;
  // For this call and the next, success reports whether the wavelength gave a position, separately
  // from the HRESULT.
  STDMETHOD(dCollPosFromWavelength)(LONG nm, SHORT* success, DOUBLE* value) override;
  STDMETHOD(dPHZPosFromWavelength)(LONG nm, SHORT* success, DOUBLE* value) override;
  STDMETHOD(lMaxWavelength)(LONG* nm) override;
  STDMETHOD(lMinWavelength)(LONG* nm) override;
  STDMETHOD(get_lPH1ZValue)(LONG* value) override;
  STDMETHOD(put_lPH1ZValue)(LONG value) override;
  STDMETHOD(get_dPH1ZPosition)(DOUBLE* value) override;
  STDMETHOD(put_dPH1ZPosition)(DOUBLE value) override;
  STDMETHOD(bAreObjectiveDataAvailable)(SHORT* available) override;

 private:
  // Shared body of the two wavelength calls: pinholeZ false asks for the collimator position, true
  // for the pinhole Z position.
  HRESULT FromWavelength(LONG nm, SHORT* success, DOUBLE* value, bool pinholeZ);
};

}  // namespace yrel::hardware
