/*
 * Passes events from the hardware root on to the hub set by SetHub, and answers S_OK whether or
 * not a hub is there.
 */
#include "stand/controller/HardwareEventSink.h"

#include <string>

#include "platform/com/Utf16.h"
#include "stand/elements/MicroEventHub.h"

namespace stativo {

STDMETHODIMP CHardwareEventSink::ThrowEvent(LONG EventNr, VARIANT Param) {
  if (hub_) hub_->BroadcastHardwareEvent(EventNr, Param);
  return S_OK;
}

STDMETHODIMP CHardwareEventSink::ThrowPropertyEvent(LONG EventNr, BSTR ObjName, LONG PropertyNr, VARIANT Param) {
  if (!hub_) return S_OK;
  if (!ObjName) {
    hub_->BroadcastHardwarePropertyEvent(EventNr, nullptr, PropertyNr, Param);
    return S_OK;
  }
  // The hub gets only a pointer into name, so name must live until the broadcast returns.
  const std::string name = yrel::com::Utf16ToUtf8(std::u16string_view(ObjName, SysStringLen(ObjName)));
  hub_->BroadcastHardwarePropertyEvent(EventNr, name.c_str(), PropertyNr, Param);
  return S_OK;
}

}  // namespace stativo
