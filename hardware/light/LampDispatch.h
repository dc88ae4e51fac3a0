#pragma once
// The ILamp automation object of one lamp or of the collection.
#include "hardware/interfaces/DeviceDispatch.h"
#include "interfaces/hardware/ILamp.h"

namespace yrel::hardware {

class CLampOle;

class LampDispatch : public DeviceDispatch<ILamp, CLampOle> {
 public:
  BEGIN_COM_MAP(LampDispatch)
  COM_INTERFACE_ENTRY(ILamp)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  STDMETHOD(get_bOn)(SHORT* on) override;
  STDMETHOD(put_bOn)(SHORT on) override;
  STDMETHOD(get_bRemote)(SHORT* remote) override;
  STDMETHOD(put_bRemote)(SHORT remote) override;
  STDMETHOD(get_b3200K)(SHORT* on) override;
  STDMETHOD(put_b3200K)(SHORT on) override;
  STDMETHOD(get_dIntensityPerc)(DOUBLE* percent) override;
  STDMETHOD(put_dIntensityPerc)(DOUBLE percent) override;
  STDMETHOD(get_dVoltage)(DOUBLE* volts) override;
  STDMETHOD(put_dVoltage)(DOUBLE volts) override;
  STDMETHOD(dMaxVoltageOut)(DOUBLE* volts) override;
  STDMETHOD(dMinVoltageOut)(DOUBLE* volts) override;
  STDMETHOD(dMaxVoltageIn)(DOUBLE* volts) override;
  STDMETHOD(dMinVoltageIn)(DOUBLE* volts) override;
  STDMETHOD(lReadActiveLevel)(LONG* level) override;
  STDMETHOD(WriteActiveLevel)(LONG level) override;
  STDMETHOD(lLampHours)(LONG* hours) override;
  STDMETHOD(bIsReflectedLight)(SHORT* reflected) override;
  STDMETHOD(SetReflectedLight)(SHORT on) override;
  STDMETHOD(lGetLampPossibilities)(LONG* bits) override;
  STDMETHOD(bIsBusy)(SHORT* busy) override;
  STDMETHOD(bInitCalib)(LONG points, SHORT* result) override;
  STDMETHOD(bAddCalibValues)(DOUBLE percent, DOUBLE volts, DOUBLE voltsBack, SHORT* result) override;
  STDMETHOD(bCalibrate)(DOUBLE tolerance, SHORT* result) override;
};

}  // namespace yrel::hardware
