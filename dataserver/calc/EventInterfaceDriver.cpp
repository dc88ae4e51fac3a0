/*
 * Packs each event into a late-bound method call on the attached handler, with a fixed DISPID and
 * no result.
 */
#include "dataserver/calc/EventInterfaceDriver.h"

void CEventInterfaceDriver::ThrowEvent(long event, const VARIANT& parameter) {
  static const BYTE kParameters[] = VTS_I4 VTS_VARIANT;
  InvokeHelper(kThrowEvent, DISPATCH_METHOD, VT_EMPTY, nullptr, kParameters, static_cast<LONG>(event), &parameter);
}

void CEventInterfaceDriver::ThrowObjectPropertyChanged(long event, const char* objectName, long property,
                                                       const VARIANT& parameter) {
  // InvokeHelper reads its variadic arguments by this list, so the types must follow the order of
  // the arguments.
  static const BYTE kParameters[] = VTS_I4 VTS_BSTR VTS_I4 VTS_VARIANT;
  InvokeHelper(kThrowObjectPropertyChanged, DISPATCH_METHOD, VT_EMPTY, nullptr, kParameters, static_cast<LONG>(event),
               objectName ? objectName : "", static_cast<LONG>(property), &parameter);
}
