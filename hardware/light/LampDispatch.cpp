#include "hardware/light/LampDispatch.h"

#include "hardware/light/LampOle.h"

namespace yrel::hardware {

using O = CLampOle;

STDMETHODIMP LampDispatch::get_bOn(SHORT* on) {
  return Answer(on, [](O& o) {
    bool value = false;
    o.ReadOnOff(value);
    return YesNo(value);
  });
}
STDMETHODIMP LampDispatch::put_bOn(SHORT on) {
  return Do([on](O& o) { o.WriteOnOff(on != 0); });
}
STDMETHODIMP LampDispatch::get_bRemote(SHORT* remote) {
  return Answer(remote, [](O& o) {
    bool value = false;
    o.ReadLampRemote(value);
    return YesNo(value);
  });
}
STDMETHODIMP LampDispatch::put_bRemote(SHORT remote) {
  return Do([remote](O& o) { o.WriteLampRemote(remote != 0); });
}
STDMETHODIMP LampDispatch::get_b3200K(SHORT* on) {
  return Answer(on, [](O& o) {
    bool value = false;
    o.ReadLamp3200K(value);
    return YesNo(value);
  });
}
STDMETHODIMP LampDispatch::put_b3200K(SHORT on) {
  return Do([on](O& o) { o.WriteLamp3200K(on != 0); });
}
STDMETHODIMP LampDispatch::get_dIntensityPerc(DOUBLE* percent) {
  return Answer(percent, [](O& o) {
    double value = 0;
    o.GetIntensityPerc(value);
    return value;
  });
}
STDMETHODIMP LampDispatch::put_dIntensityPerc(DOUBLE percent) {
  return Do([percent](O& o) { o.SetIntensityPerc(percent); });
}
STDMETHODIMP LampDispatch::get_dVoltage(DOUBLE* volts) {
  return Answer(volts, [](O& o) {
    double value = 0;
    o.GetVoltage(value);
    return value;
  });
}
STDMETHODIMP LampDispatch::put_dVoltage(DOUBLE volts) {
  return Do([volts](O& o) { o.SetVoltage(volts, true); });
}
STDMETHODIMP LampDispatch::dMaxVoltageOut(DOUBLE* volts) {
  return Answer(volts, [](O& o) { return o.MaxVoltageOut(); });
}
STDMETHODIMP LampDispatch::dMinVoltageOut(DOUBLE* volts) {
  return Answer(volts, [](O& o) { return o.MinVoltageOut(); });
}
STDMETHODIMP LampDispatch::dMaxVoltageIn(DOUBLE* volts) {
  return Answer(volts, [](O& o) { return o.MaxVoltageIn(); });
}
STDMETHODIMP LampDispatch::dMinVoltageIn(DOUBLE* volts) {
  return Answer(volts, [](O& o) { return o.MinVoltageIn(); });
}
STDMETHODIMP LampDispatch::lReadActiveLevel(LONG* level) {
  return Answer(level, [](O& o) { return LONG(o.StoredActiveLevel()); });
}
STDMETHODIMP LampDispatch::WriteActiveLevel(LONG level) {
  return Do([level](O& o) { o.ActivateLevel(level); });
}
STDMETHODIMP LampDispatch::lLampHours(LONG* hours) {
  return Answer(hours, [](O& o) { return LONG(o.StoredLampHours()); });
}
STDMETHODIMP LampDispatch::bIsReflectedLight(SHORT* reflected) {
  return Answer(reflected, [](O& o) { return YesNo(o.IsReflectedLight()); });
}
STDMETHODIMP LampDispatch::SetReflectedLight(SHORT on) {
  return Do([on](O& o) { o.SetReflectedLight(on != 0); });
}
STDMETHODIMP LampDispatch::lGetLampPossibilities(LONG* bits) {
  return Answer(bits, [](O& o) { return LONG(o.GetLampPossibilities()); });
}
STDMETHODIMP LampDispatch::bIsBusy(SHORT* busy) {
  return Answer(busy, [](O& o) { return YesNo(o.IsBusy()); });
}
STDMETHODIMP LampDispatch::bInitCalib(LONG points, SHORT* result) {
  return Answer(result, [points](O& o) { return YesNo(o.InitCalib(points)); });
}
STDMETHODIMP LampDispatch::bAddCalibValues(DOUBLE percent, DOUBLE volts, DOUBLE voltsBack, SHORT* result) {
  return Answer(result, [=](O& o) { return YesNo(o.AddCalibValues(percent, volts, voltsBack)); });
}
STDMETHODIMP LampDispatch::bCalibrate(DOUBLE tolerance, SHORT* result) {
  return Answer(result, [tolerance](O& o) { return YesNo(o.Calibrate(tolerance)); });
}

}  // namespace yrel::hardware
