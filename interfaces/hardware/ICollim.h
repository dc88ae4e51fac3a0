#pragma once
// A collimator and its collection. Dispatch only: clients
// call by DISPID, so DISPIDs are a contract; the list holds the members the
// clients of this build call. Yes/no answers are I2.
#include "platform/com/DispatchInterface.h"

#define ICOLLIM_MEMBERS(M) \
  M(PROPGET, 1, lValue, (RETVAL LONG * value))                             \
  M(PROPPUT, 1, lValue, (LONG value))                                      \
  M(METHOD, 4, lCount, (RETVAL LONG * count))                              \
  M(METHOD, 5, bExists, (BSTR strName, RETVAL SHORT * exists))             \
  M(METHOD, 6, pItem, (VARIANT NameOrPosition, RETVAL IDispatch * *item))  \
  M(METHOD, 10, strName, (RETVAL BSTR * name))                             \
  M(METHOD, 15, bIsBusy, (RETVAL SHORT * busy))                           
YREL_DISPINTERFACE(ICollim, ICOLLIM_MEMBERS, 0x18951D4A, 0x9186, 0x425A, 0xA0, 0x92, 0xF7, 0x2F, 0xEC, 0xAA, 0xC3, 0x86);
