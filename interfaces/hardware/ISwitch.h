#pragma once
// A switch and its collection. Dispatch only: clients
// call by DISPID, so DISPIDs are a contract; the list holds the members the
// clients of this build call. Yes/no answers are I2.
#include "platform/com/DispatchInterface.h"

#define ISWITCH_MEMBERS(M) \
  M(PROPGET, 1, bOn, (RETVAL SHORT * value))                               \
  M(PROPPUT, 1, bOn, (SHORT value))                                        \
  M(METHOD, 2, lCount, (RETVAL LONG * count))                              \
  M(METHOD, 3, pItem, (VARIANT NameOrPosition, RETVAL IDispatch * *item))  \
  M(METHOD, 7, strName, (RETVAL BSTR * name))                              \
  M(METHOD, 12, bExists, (BSTR strName, RETVAL SHORT * exists))            \
  M(METHOD, 13, bIsBusy, (RETVAL SHORT * busy))                           
YREL_DISPINTERFACE(ISwitch, ISWITCH_MEMBERS, 0x283ACF3B, 0x4C84, 0x47DB, 0xA3, 0x29, 0x91, 0x5D, 0xE3, 0xDB, 0x31, 0x60);
