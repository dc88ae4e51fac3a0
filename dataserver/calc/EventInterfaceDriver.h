#pragma once
// CEventInterfaceDriver: the late-bound caller of a client's event handler
// (DISPID 1 ThrowEvent, DISPID 2 ThrowObjectPropertyChanged). The session
// root attaches the handler it was given and calls it on the main thread.
// A failed call raises the framework's COleException or
// COleDispatchException (thrown by pointer; the catcher deletes it).
#include "platform/afx/OleDispatchDriver.h"

class CEventInterfaceDriver : public COleDispatchDriver {
 public:
  enum : DISPID { kThrowEvent = 1, kThrowObjectPropertyChanged = 2 };

  CEventInterfaceDriver() = default;
  explicit CEventInterfaceDriver(LPDISPATCH handler, BOOL autoRelease = TRUE)
      : COleDispatchDriver(handler, autoRelease) {}

  void ThrowEvent(long event, const VARIANT& parameter);
  void ThrowObjectPropertyChanged(long event, const char* objectName, long property, const VARIANT& parameter);
};
