#include "hardware/light/ServoDispatch.h"

#include "hardware/light/ServoOle.h"

namespace yrel::hardware {

using O = CServoOle;

STDMETHODIMP ServoDispatch::get_lValue(LONG* value) {
  return Answer(value, [](O& o) {
    int read = 0;
    o.ReadValue(read);
    return LONG(read);
  });
}
STDMETHODIMP ServoDispatch::put_lValue(LONG value) {
  return Do([value](O& o) { o.WriteValue(int(value)); });
}
STDMETHODIMP ServoDispatch::get_dPosition(DOUBLE* value) {
  return Answer(value, [](O& o) {
    double position = 0;
    o.ReadPosition(position);
    return position;
  });
}
STDMETHODIMP ServoDispatch::put_dPosition(DOUBLE value) {
  return Do([value](O& o) { o.WritePosition(value); });
}
STDMETHODIMP ServoDispatch::get_dUpperLimit(DOUBLE* value) {
  return Answer(value, [](O& o) { return o.ReadUpperLimit(); });
}
STDMETHODIMP ServoDispatch::put_dUpperLimit(DOUBLE value) {
  return Do([value](O& o) { o.WriteUpperLimit(value); });
}
STDMETHODIMP ServoDispatch::get_dLowerLimit(DOUBLE* value) {
  return Answer(value, [](O& o) { return o.ReadLowerLimit(); });
}
STDMETHODIMP ServoDispatch::put_dLowerLimit(DOUBLE value) {
  return Do([value](O& o) { o.WriteLowerLimit(value); });
}
STDMETHODIMP ServoDispatch::lMinValue(LONG* value) {
  return Answer(value, [](O& o) { return LONG(o.ReadMinValue()); });
}
STDMETHODIMP ServoDispatch::lMaxValue(LONG* value) {
  return Answer(value, [](O& o) { return LONG(o.ReadMaxValue()); });
}
STDMETHODIMP ServoDispatch::dMinPosition(DOUBLE* position) {
  return Answer(position, [](O& o) { return o.ReadMinPosition(); });
}
STDMETHODIMP ServoDispatch::dMaxPosition(DOUBLE* position) {
  return Answer(position, [](O& o) { return o.ReadMaxPosition(); });
}
STDMETHODIMP ServoDispatch::bIsManualChangeable(SHORT* changeable) {
  return Answer(changeable, [](O& o) { return YesNo(o.ManualControl()); });
}
STDMETHODIMP ServoDispatch::dMotorIncrement(DOUBLE* increment) {
  return Answer(increment, [](O& o) { return o.ReadMotorIncrement(); });
}
STDMETHODIMP ServoDispatch::bIsBusy(SHORT* busy) {
  return Answer(busy, [](O& o) { return YesNo(o.IsBusy()); });
}
STDMETHODIMP ServoDispatch::WriteFirmwareOffset(LONG offset, SHORT* result) {
  return Answer(result, [offset](O& o) { return YesNo(o.WriteFirmwareOffset(int(offset))); });
}
STDMETHODIMP ServoDispatch::ReadFirmwareOffset(LONG* offset, SHORT* result) {
  return Answer(result, [offset](O& o) {
    int read = 0;
    const bool ok = o.ReadFirmwareOffset(read);
    if (offset) *offset = LONG(read);
    return YesNo(ok);
  });
}
STDMETHODIMP ServoDispatch::strKind(BSTR* kind) {
  return Answer(kind, [](O& o) { return yrel::com::BstrFromUtf8(o.KindText()); });
}
STDMETHODIMP ServoDispatch::bIsOnlyForAdjust(SHORT* adjustOnly) {
  return Answer(adjustOnly, [](O& o) { return YesNo(o.IsOnlyForAdjust()); });
}
STDMETHODIMP ServoDispatch::bWriteCurrentValueToDB(SHORT* result) {
  return Answer(result, [](O& o) { return YesNo(o.SaveCurrentPositionToDB(false)); });
}
STDMETHODIMP ServoDispatch::lTargetValue(LONG* value) {
  return Answer(value, [](O& o) {
    int target = 0;
    if (o.IsBusy())
      o.ReadTargetValue(target);
    else
      o.ReadValue(target);
    return LONG(target);
  });
}
STDMETHODIMP ServoDispatch::dTargetPosition(DOUBLE* position) {
  return Answer(position, [](O& o) { return o.TargetPosition(); });
}
STDMETHODIMP ServoDispatch::SetCalibrationConstants(DOUBLE a0, DOUBLE a1) {
  return Do([a0, a1](O& o) { o.SetCalibrationConstants(a0, a1); });
}
STDMETHODIMP ServoDispatch::GetCalibrationConstants(DOUBLE* a0, DOUBLE* a1) {
  return Do([a0, a1](O& o) {
    double first = 0, second = 0;
    o.GetCalibrationConstants(first, second);
    if (a0) *a0 = first;
    if (a1) *a1 = second;
  });
}

}  // namespace yrel::hardware
