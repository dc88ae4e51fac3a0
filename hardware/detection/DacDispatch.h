/*
 * Gives automation clients one COM object for a DAC, reachable through IDAC or plain IDispatch.
 * DeviceDispatch ties it to a CDACOle, whose constructor makes the object and whose destructor
 * lets go of it. Results go back through the pointer arguments.
 */
#pragma once
// The IDAC automation object of one DAC device or of the DAC collection.
#include "hardware/interfaces/DeviceDispatch.h"
#include "interfaces/hardware/IDAC.h"

namespace yrel::hardware {

class CDACOle;

class DacDispatch : public DeviceDispatch<IDAC, CDACOle> {
 public:
  // QueryInterface answers for the interfaces listed here, so an interface added to the class
  // needs its own entry before a client can ask for it.
  BEGIN_COM_MAP(DacDispatch)
  COM_INTERFACE_ENTRY(IDAC)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  STDMETHOD(get_lValue)(LONG* value) override;
  STDMETHOD(put_lValue)(LONG value) override;
  STDMETHOD(get_Voltage)(double* voltage) override;
  STDMETHOD(put_Voltage)(double voltage) override;
  STDMETHOD(get_dUpperLimit)(double* limit) override;
  STDMETHOD(put_dUpperLimit)(double limit) override;
  STDMETHOD(get_dLowerLimit)(double* limit) override;
  STDMETHOD(put_dLowerLimit)(double limit) override;
  STDMETHOD(lMinValue)(LONG* value) override;
  STDMETHOD(lMaxValue)(LONG* value) override;
  STDMETHOD(dMinVoltage)(double* voltage) override;
  STDMETHOD(dMaxVoltage)(double* voltage) override;
  STDMETHOD(bIsADC)(SHORT* isAdc) override;
  STDMETHOD(strKind)(BSTR* kind) override;
  STDMETHOD(bWriteCurrentVoltageToDB)(SHORT* result) override;
};

}  // namespace yrel::hardware
