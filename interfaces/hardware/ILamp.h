#pragma once
// A lamp and its collection. Dispatch only: clients
// call by DISPID, so DISPIDs are a contract; the list holds the members the
// clients of this build call. Yes/no answers are I2.
#include "platform/com/DispatchInterface.h"

#define ILAMP_MEMBERS(M) \
  M(PROPGET, 1, bOn, (RETVAL SHORT * value))                               \
  M(PROPPUT, 1, bOn, (SHORT value))                                        \
  M(PROPGET, 2, bRemote, (RETVAL SHORT * value))                           \
  M(PROPPUT, 2, bRemote, (SHORT value))                                    \
  M(PROPGET, 4, dIntensityPerc, (RETVAL DOUBLE * value))                   \
  M(PROPPUT, 4, dIntensityPerc, (DOUBLE value))                            \
  M(METHOD, 6, lCount, (RETVAL LONG * count))                              \
  M(METHOD, 7, bExists, (BSTR strName, RETVAL SHORT * exists))             \
  M(METHOD, 8, pItem, (VARIANT NameOrPosition, RETVAL IDispatch * *item))  \
  M(METHOD, 12, strName, (RETVAL BSTR * name))                             \
  M(METHOD, 23, bIsReflectedLight, (RETVAL SHORT * reflected))             \
  M(METHOD, 25, lGetLampPossibilities, (RETVAL LONG * possibilities))      \
  M(METHOD, 26, bIsBusy, (RETVAL SHORT * busy))                           
YREL_DISPINTERFACE(ILamp, ILAMP_MEMBERS, 0x84D12D8E, 0xBA50, 0x11D1, 0x9E, 0x1C, 0x00, 0xC0, 0x4F, 0xC3, 0x4C, 0x0D);
