#pragma once
// A shutter and its collection. Dispatch only: clients
// call by DISPID, so DISPIDs are a contract; the list holds the members the
// clients of this build call. Yes/no answers are I2.
#include "platform/com/DispatchInterface.h"

#define ISHUTTER_MEMBERS(M) \
  M(PROPGET, 1, lValue, (RETVAL LONG * value))                             \
  M(PROPPUT, 1, lValue, (LONG value))                                      \
  M(METHOD, 2, lCount, (RETVAL LONG * count))                              \
  M(METHOD, 3, bExists, (BSTR strName, RETVAL SHORT * exists))             \
  M(METHOD, 4, pItem, (VARIANT NameOrPosition, RETVAL IDispatch * *item))  \
  M(METHOD, 8, strName, (RETVAL BSTR * name))                              \
  M(METHOD, 15, bIsMotorized, (RETVAL SHORT * motorized))                  \
  M(METHOD, 17, bIsBusy, (RETVAL SHORT * busy))                           
YREL_DISPINTERFACE(IShutter, ISHUTTER_MEMBERS, 0x816D705D, 0xB4AB, 0x4613, 0x9F, 0x88, 0x26, 0x3F, 0x53, 0x37, 0xB6, 0xB4);
