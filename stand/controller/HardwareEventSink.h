#pragma once
// CHardwareEventSink: the controller root's sink on the hardware root's
// _IHardwareEvent. ThrowEvent goes to the root's hub unchanged;
// ThrowPropertyEvent first turns the device name into ANSI code page text
// (null stays null). Once the root lets go of it (ClearRoot) an event does
// nothing, so a sink that could not be unadvised outlives the root safely.
//
// Owner: reference-counted; the root and the hardware root's connection
// point each hold one. Apartment thread of the stand controller.
#include "interfaces/hardware/IHardware.h"
#include "platform/atl/AtlBase.h"

namespace stativo {

class CMicroEventHub;

class CHardwareEventSink : public CComObjectRootEx<CComSingleThreadModel>, public IDispatchImpl<_IHardwareEvent> {
 public:
  BEGIN_COM_MAP(CHardwareEventSink)
  COM_INTERFACE_ENTRY(_IHardwareEvent)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  void SetHub(CMicroEventHub* hub) { hub_ = hub; }
  void ClearRoot() { hub_ = nullptr; }

  STDMETHOD(ThrowEvent)(LONG EventNr, VARIANT Param) override;
  STDMETHOD(ThrowPropertyEvent)(LONG EventNr, BSTR ObjName, LONG PropertyNr, VARIANT Param) override;

  // Advise cookie; kNotAdvised while the sink holds no subscription.
  static constexpr DWORD kNotAdvised = 0;
  DWORD cookie = kNotAdvised;

 private:
  CMicroEventHub* hub_ = nullptr;  // the root's hub
};

}  // namespace stativo
