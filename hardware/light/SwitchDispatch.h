#pragma once
// The ISwitch automation object of one switch or of the collection.
#include "hardware/interfaces/DeviceDispatch.h"
#include "interfaces/hardware/ISwitch.h"

namespace yrel::hardware {

class CSwitchOle;

class SwitchDispatch : public DeviceDispatch<ISwitch, CSwitchOle> {
 public:
  BEGIN_COM_MAP(SwitchDispatch)
  COM_INTERFACE_ENTRY(ISwitch)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  STDMETHOD(get_bOn)(SHORT* value) override;
  STDMETHOD(put_bOn)(SHORT value) override;
  STDMETHOD(bIsBusy)(SHORT* busy) override;
  STDMETHOD(strKind)(BSTR* kind) override;
};

}  // namespace yrel::hardware
