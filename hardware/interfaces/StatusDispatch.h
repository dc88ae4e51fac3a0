#pragma once
// The IStatus automation object of one status signal object or of the
// collection.
#include "hardware/interfaces/DeviceDispatch.h"
#include "interfaces/hardware/IStatus.h"

namespace yrel::hardware {

class CStatusOle;

class StatusDispatch : public DeviceDispatch<IStatus, CStatusOle> {
 public:
  BEGIN_COM_MAP(StatusDispatch)
  COM_INTERFACE_ENTRY(IStatus)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  STDMETHOD(bIsStatus)(BSTR signal, SHORT* active) override;
  STDMETHOD(bReadSignal)(SHORT* signal) override;
  STDMETHOD(strAvailableStatus)(LONG index, BSTR* name) override;
  STDMETHOD(strKind)(BSTR* kind) override;
};

}  // namespace yrel::hardware
