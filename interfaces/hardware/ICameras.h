#pragma once
// The camera collection (pCameras of IHardware), after the members of the
// object collections. DISPIDs and slot order are a contract; the items are
// the cameras' dispatch interfaces.
#include "interfaces/hardware/IYrelObject.h"

#define ICAMERAS_MEMBERS(M)                                           \
  M(METHOD, 10, Count, (RETVAL LONG * count))                         \
  M(METHOD, 11, ItemFromIndex, (LONG Index, RETVAL IDispatch * *item)) \
  M(METHOD, 12, ItemFromName, (BSTR Name, RETVAL IDispatch * *item))   \
  M(METHOD, 13, Item, (VARIANT Index, RETVAL IDispatch * *item))
YREL_DUAL_INTERFACE(ICameras, IYrelObjectCollection, ICAMERAS_MEMBERS, 0x3A81C6F2, 0x6E15, 0x4B0D, 0x8C, 0x27, 0x95,
                    0x1F, 0xD4, 0x60, 0xAB, 0x73);
