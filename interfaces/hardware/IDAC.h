#pragma once
// A DAC and its collection. Dispatch only: clients
// call by DISPID, so DISPIDs are a contract; the list holds the members the
// clients of this build call. Yes/no answers are I2.
#include "platform/com/DispatchInterface.h"

#define IDAC_MEMBERS(M) \
  M(PROPGET, 1, lValue, (RETVAL LONG * value))                             \
  M(PROPPUT, 1, lValue, (LONG value))                                      \
  M(METHOD, 5, lCount, (RETVAL LONG * count))                              \
  M(METHOD, 6, bExists, (BSTR strName, RETVAL SHORT * exists))             \
  M(METHOD, 7, pItem, (VARIANT NameOrPosition, RETVAL IDispatch * *item))  \
  M(METHOD, 11, strName, (RETVAL BSTR * name))                             \
  M(METHOD, 16, lMinValue, (RETVAL LONG * value))                          \
  M(METHOD, 17, lMaxValue, (RETVAL LONG * value))                         
YREL_DISPINTERFACE(IDAC, IDAC_MEMBERS, 0x3F0F6E6E, 0x8D40, 0x4CDB, 0x88, 0x25, 0x1D, 0x49, 0xED, 0xDB, 0x3A, 0x25);
