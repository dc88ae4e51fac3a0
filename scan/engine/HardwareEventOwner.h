#pragma once
// IHardwareEventOwner: told of the hardware server's events by the hardware
// event sink, on the thread that fires them.
#include "platform/com/Variant.h"

class IHardwareEventOwner {
 public:
  virtual void OnHardwarePropertyEvent(LONG eventNumber, BSTR objectName, LONG propertyNumber,
                                       const VARIANT& value) = 0;
  virtual void OnHardwareEvent(LONG eventNumber, const VARIANT& value) = 0;

 protected:
  ~IHardwareEventOwner() = default;
};
