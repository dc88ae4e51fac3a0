#pragma once
// The IDIO automation object of one digital port or of the collection.
#include "hardware/interfaces/DeviceDispatch.h"
#include "interfaces/hardware/IDIO.h"

namespace yrel::hardware {

class CDIOOle;

class DioDispatch : public DeviceDispatch<IDIO, CDIOOle> {
 public:
  BEGIN_COM_MAP(DioDispatch)
  COM_INTERFACE_ENTRY(IDIO)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  STDMETHOD(get_lValue)(LONG* value) override;
  STDMETHOD(put_lValue)(LONG value) override;
  STDMETHOD(lMinValue)(LONG* value) override;
  STDMETHOD(lMaxValue)(LONG* value) override;
  STDMETHOD(strKind)(BSTR* kind) override;
};

}  // namespace yrel::hardware
