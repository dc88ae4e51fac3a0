#pragma once
// The IShutter automation object of one shutter or of the collection.
#include "hardware/interfaces/DeviceDispatch.h"
#include "interfaces/hardware/IShutter.h"

namespace yrel::hardware {

class CShutterOle;

class ShutterDispatch : public DeviceDispatch<IShutter, CShutterOle> {
 public:
  BEGIN_COM_MAP(ShutterDispatch)
  COM_INTERFACE_ENTRY(IShutter)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  STDMETHOD(get_lValue)(LONG* value) override;
  STDMETHOD(put_lValue)(LONG value) override;
  STDMETHOD(lMinValue)(LONG* value) override;
  STDMETHOD(lMaxValue)(LONG* value) override;
  STDMETHOD(bIsMotorized)(SHORT* motorized) override;
  STDMETHOD(bIsManualChangeable)(SHORT* changeable) override;
  STDMETHOD(bIsBusy)(SHORT* busy) override;
  STDMETHOD(strKind)(BSTR* kind) override;
};

}  // namespace yrel::hardware
