#pragma once
// The outgoing interface through which an object announces that one of its
// properties changed (by DISPID) or asks whether it may change.
#include "platform/com/Dispatch.h"

struct IPropertyNotifySink : IUnknown {
  STDMETHOD(OnChanged)(DISPID dispid) PURE;
  STDMETHOD(OnRequestEdit)(DISPID dispid) PURE;

 protected:
  ~IPropertyNotifySink() = default;
};
YREL_DECLARE_IID(IPropertyNotifySink, 0x9BFBBC02, 0xEFF1, 0x101A, 0x84, 0xED, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07);
