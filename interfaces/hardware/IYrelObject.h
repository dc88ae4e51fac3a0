#pragma once
// The base of the hardware server's COM device objects and their
// collections. DISPIDs and slot order are a contract.
#include "platform/com/DispatchInterface.h"

#define IYRELOBJECT_MEMBERS(M)                              \
  M(METHOD, 1, strName, (RETVAL BSTR * name))               \
  M(METHOD, 2, strStatus, (RETVAL BSTR * status))           \
  M(METHOD, 3, lStatus, (RETVAL LONG * status))             \
  M(METHOD, 4, strSummary, (RETVAL BSTR * summary))         \
  M(METHOD, 5, IsSimulation, (RETVAL VARIANT_BOOL * value)) \
  M(METHOD, 6, IsThisObjectDummy, (RETVAL VARIANT_BOOL * value))
YREL_DUAL_INTERFACE(IYrelObject, IDispatch, IYRELOBJECT_MEMBERS, 0x9B7ED471, 0x3008, 0x43F0, 0x93, 0x2F, 0xBA, 0xB7,
                    0xE3, 0x85, 0x18, 0x40);

#define IYRELOBJECTCOLLECTION_MEMBERS(M)                            \
  M(METHOD, 1, lCount, (RETVAL LONG * count))                       \
  M(METHOD, 2, pItem, (VARIANT Index, RETVAL IDispatch * *item))    \
  M(METHOD, 3, bExists, (BSTR Name, RETVAL BOOL * exists))          \
  M(METHOD, 4, strName, (RETVAL BSTR * name))
YREL_DUAL_INTERFACE(IYrelObjectCollection, IDispatch, IYRELOBJECTCOLLECTION_MEMBERS, 0xC4C2A8AA, 0x1B75, 0x4AC2,
                    0xA5, 0x40, 0x03, 0x9C, 0x77, 0xFA, 0x2C, 0xA0);
