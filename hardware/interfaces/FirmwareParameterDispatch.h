#pragma once
// The IFirmwareParameter automation object of one parameter or of the
// collection.
#include "hardware/interfaces/DeviceDispatch.h"
#include "interfaces/hardware/IFirmwareParameter.h"

namespace yrel::hardware {

class CFirmwareParameterOle;

class FirmwareParameterDispatch : public DeviceDispatch<IFirmwareParameter, CFirmwareParameterOle> {
 public:
  BEGIN_COM_MAP(FirmwareParameterDispatch)
  COM_INTERFACE_ENTRY(IFirmwareParameter)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  STDMETHOD(lMaxValue)(LONG* value) override;
  STDMETHOD(lMinValue)(LONG* value) override;
  STDMETHOD(lDefaultValue)(LONG* value) override;
  STDMETHOD(bGetValue)(LONG* value, SHORT* result) override;
  STDMETHOD(bSetValue)(LONG value, SHORT* result) override;
  STDMETHOD(bSetDefaultValue)(SHORT* result) override;
  STDMETHOD(strKind)(BSTR* kind) override;
};

}  // namespace yrel::hardware
