/*
 * Adds the sensor calls to what the DeviceDispatch template supplies and exposes them through
 * ITemperatureSensor and IDispatch. The sensor class is only forward declared, so this header does
 * not pull in its definition.
 */
#pragma once
// The ITemperatureSensor automation object of one sensor or of the
// collection.
#include "hardware/interfaces/DeviceDispatch.h"
#include "interfaces/hardware/ITemperatureSensor.h"

namespace yrel::hardware {

class CTemperatureSensorOle;

class TemperatureSensorDispatch : public DeviceDispatch<ITemperatureSensor, CTemperatureSensorOle> {
 public:
  BEGIN_COM_MAP(TemperatureSensorDispatch)
  COM_INTERFACE_ENTRY(ITemperatureSensor)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  STDMETHOD(bRebootAll)(SHORT* result) override;
  STDMETHOD(bGetTemperature)(DOUBLE* temperature, SHORT* result) override;
  STDMETHOD(GetTempVector)(VARIANT* history) override;
  STDMETHOD(strKind)(BSTR* kind) override;
};

}  // namespace yrel::hardware
