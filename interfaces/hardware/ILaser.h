#pragma once
// A laser and the laser collection. Dispatch only: clients
// call by DISPID, so DISPIDs are a contract; the list holds the members the
// clients of this build call. Yes/no answers are I2.
#include "platform/com/DispatchInterface.h"

#define ILASER_MEMBERS(M) \
  M(METHOD, 7, lCount, (RETVAL LONG * count))                              \
  M(METHOD, 8, bExists, (BSTR strName, RETVAL SHORT * exists))             \
  M(METHOD, 9, pItem, (VARIANT NameOrPosition, RETVAL IDispatch * *item))  \
  M(METHOD, 13, strName, (RETVAL BSTR * name))                             \
  M(METHOD, 18, lLineCount, (RETVAL LONG * count))                         \
  M(METHOD, 20, lWavelength, (LONG lIndex, RETVAL LONG * nanometres))      \
  M(METHOD, 25, bIsBusy, (RETVAL SHORT * busy))                            \
  M(METHOD, 27, IsWavelengthChangeable, (RETVAL SHORT * changeable))       \
  M(METHOD, 40, strShutterName, (RETVAL BSTR * name))                     
YREL_DISPINTERFACE(ILaser, ILASER_MEMBERS, 0x9F97F33C, 0xA6A0, 0x11D1, 0x9D, 0xFF, 0x00, 0xC0, 0x4F, 0xC3, 0x4C, 0x0D);
