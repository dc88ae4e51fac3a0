/*
 * Declares the COM face through which automation clients reach a pinhole. Public methods mirror
 * IPinhole, and the private helpers carry the work that the size, X, Y and Z servos have in
 * common, told apart by a role letter. The class adds no data of its own; the binding to the
 * device comes from DeviceDispatch. CPinholeOle makes the object in its constructor and drops it
 * in its destructor.
 */
#pragma once
// The IPinhole automation object of one pinhole or of the collection.
#include "hardware/interfaces/DeviceDispatch.h"
#include "interfaces/hardware/IPinhole.h"

namespace yrel::hardware {

class CPinholeOle;

class PinholeDispatch : public DeviceDispatch<IPinhole, CPinholeOle> {
 public:
  // QueryInterface answers from this map, so a further interface needs an entry here as well as a
  // base class.
  BEGIN_COM_MAP(PinholeDispatch)
  COM_INTERFACE_ENTRY(IPinhole)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  STDMETHOD(get_lValue)(LONG* value) override;
  STDMETHOD(put_lValue)(LONG value) override;
  // Works in micrometres, while get_lValue gives the size servo's own whole-number value for the
  // same aperture.
  STDMETHOD(get_dDiameter)(DOUBLE* value) override;
  STDMETHOD(put_dDiameter)(DOUBLE value) override;
  STDMETHOD(get_lXPosition)(LONG* value) override;
  STDMETHOD(put_lXPosition)(LONG value) override;
  STDMETHOD(get_lYPosition)(LONG* value) override;
  STDMETHOD(put_lYPosition)(LONG value) override;
  STDMETHOD(get_lZPosition)(LONG* value) override;
  STDMETHOD(put_lZPosition)(LONG value) override;
  // Reaches all registered pinholes, not just the bound one.
  STDMETHOD(bRebootAll)(SHORT* result) override;
  STDMETHOD(strName)(BSTR* name) override;
  STDMETHOD(lMaxValue)(LONG* value) override;
  STDMETHOD(lMinValue)(LONG* value) override;
  STDMETHOD(dMaxDiameter)(DOUBLE* value) override;
  STDMETHOD(dMinDiameter)(DOUBLE* value) override;
  STDMETHOD(lMaxXPosition)(LONG* value) override;
  STDMETHOD(lMinXPosition)(LONG* value) override;
  STDMETHOD(lMaxYPosition)(LONG* value) override;
  STDMETHOD(lMinYPosition)(LONG* value) override;
  STDMETHOD(lMaxZPosition)(LONG* value) override;
  STDMETHOD(lMinZPosition)(LONG* value) override;
  STDMETHOD(bMoveToStoredPosition)(SHORT* result) override;
  STDMETHOD(bStoreCurrentPosition)(SHORT* result) override;
  STDMETHOD(bIsPinholeAdjusted)(BSTR r1, BSTR f1, BSTR r2, BSTR f2, BSTR r3, BSTR f3, BSTR r4, BSTR f4,
                                SHORT* adjusted) override;
  STDMETHOD(bIsBusy)(SHORT* busy) override;
  STDMETHOD(dAiryUnits)(LONG nm, DOUBLE diameter, DOUBLE* units) override;
  STDMETHOD(dZResolution)(LONG excitation, LONG emission, DOUBLE diameter, DOUBLE* micrometres) override;
  STDMETHOD(lGetPinholeType)(LONG* type) override;
  STDMETHOD(strKind)(BSTR* kind) override;
  STDMETHOD(bExistsZ)(SHORT* exists) override;
  STDMETHOD(GetPositionLimitsmm)(DOUBLE* xMin, DOUBLE* xMax, DOUBLE* yMin, DOUBLE* yMax, DOUBLE* zMin,
                                 DOUBLE* zMax) override;
  STDMETHOD(GetPositionStepmm)(DOUBLE* x, DOUBLE* y, DOUBLE* z) override;
  // The mm properties address the same servos as the whole-number ones, so writing either form
  // moves the same axis.
  STDMETHOD(get_dXPositionmm)(DOUBLE* value) override;
  STDMETHOD(put_dXPositionmm)(DOUBLE value) override;
  STDMETHOD(get_dYPositionmm)(DOUBLE* value) override;
  STDMETHOD(put_dYPositionmm)(DOUBLE value) override;
  STDMETHOD(get_dZPositionmm)(DOUBLE* value) override;
  STDMETHOD(put_dZPositionmm)(DOUBLE value) override;
  STDMETHOD(bIsDiameterBusy)(SHORT* busy) override;
  STDMETHOD(bIsXBusy)(SHORT* busy) override;
  STDMETHOD(bIsYBusy)(SHORT* busy) override;
  STDMETHOD(bIsZBusy)(SHORT* busy) override;
  STDMETHOD(bSetAiryUnits)(LONG nm, DOUBLE units, SHORT* result) override;
  // Unlike a property put, this lets the client see whether the servo took the value.
  STDMETHOD(bSetlValue)(LONG value, SHORT* result) override;

 private:
  // The role is 'D', 'X', 'Y' or 'Z', as for ServoOf, which is asked anew on each call.
  HRESULT Target(char role, LONG* value);
  HRESULT Write(char role, LONG value);
  HRESULT Limit(char role, bool maximum, LONG* value);
  HRESULT Busy(char role, SHORT* busy);
  HRESULT PositionMm(char role, DOUBLE* value);
  HRESULT WriteMm(char role, DOUBLE value);
};

}  // namespace yrel::hardware
