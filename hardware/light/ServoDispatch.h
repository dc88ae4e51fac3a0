#pragma once
// The IServo automation object of one servo or of the collection.
#include "hardware/interfaces/DeviceDispatch.h"
#include "interfaces/hardware/IServo.h"

namespace yrel::hardware {

class CServoOle;

class ServoDispatch : public DeviceDispatch<IServo, CServoOle> {
 public:
  BEGIN_COM_MAP(ServoDispatch)
  COM_INTERFACE_ENTRY(IServo)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  STDMETHOD(get_lValue)(LONG* value) override;
  STDMETHOD(put_lValue)(LONG value) override;
  STDMETHOD(get_dPosition)(DOUBLE* value) override;
  STDMETHOD(put_dPosition)(DOUBLE value) override;
  STDMETHOD(get_dUpperLimit)(DOUBLE* value) override;
  STDMETHOD(put_dUpperLimit)(DOUBLE value) override;
  STDMETHOD(get_dLowerLimit)(DOUBLE* value) override;
  STDMETHOD(put_dLowerLimit)(DOUBLE value) override;
  STDMETHOD(lMinValue)(LONG* value) override;
  STDMETHOD(lMaxValue)(LONG* value) override;
  STDMETHOD(dMinPosition)(DOUBLE* position) override;
  STDMETHOD(dMaxPosition)(DOUBLE* position) override;
  STDMETHOD(bIsManualChangeable)(SHORT* changeable) override;
  STDMETHOD(dMotorIncrement)(DOUBLE* increment) override;
  STDMETHOD(bIsBusy)(SHORT* busy) override;
  STDMETHOD(WriteFirmwareOffset)(LONG offset, SHORT* result) override;
  STDMETHOD(ReadFirmwareOffset)(LONG* offset, SHORT* result) override;
  STDMETHOD(strKind)(BSTR* kind) override;
  STDMETHOD(bIsOnlyForAdjust)(SHORT* adjustOnly) override;
  STDMETHOD(bWriteCurrentValueToDB)(SHORT* result) override;
  STDMETHOD(lTargetValue)(LONG* value) override;
  STDMETHOD(dTargetPosition)(DOUBLE* position) override;
  STDMETHOD(SetCalibrationConstants)(DOUBLE a0, DOUBLE a1) override;
  STDMETHOD(GetCalibrationConstants)(DOUBLE* a0, DOUBLE* a1) override;
};

}  // namespace yrel::hardware
