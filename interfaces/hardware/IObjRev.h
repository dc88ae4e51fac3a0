#pragma once
// An objective revolver and the revolver collection. Dispatch only: clients
// call by DISPID, so DISPIDs are a contract; the list holds the members the
// clients of this build call. Yes/no answers are I2.
#include "platform/com/DispatchInterface.h"

#define IOBJREV_MEMBERS(M) \
  M(METHOD, 2, lCount, (RETVAL LONG * count))                                            \
  M(METHOD, 3, pItem, (VARIANT NameOrPosition, RETVAL IDispatch * *item))                \
  M(METHOD, 7, strName, (RETVAL BSTR * name))                                            \
  M(METHOD, 14, bSetByObjectiveID, (BSTR strObjectiveName, RETVAL SHORT * result))       \
  M(METHOD, 16, strGetCurrentObjectiveID, (RETVAL BSTR * name))                          \
  M(METHOD, 18, pObjectiveByID, (BSTR strObjectiveName, RETVAL IDispatch * *objective))  \
  M(METHOD, 22, bIsBusy, (RETVAL SHORT * busy))                                          \
  M(METHOD, 23, bExists, (BSTR strName, RETVAL SHORT * exists))                         
YREL_DISPINTERFACE(IObjRev, IOBJREV_MEMBERS, 0x4B800D06, 0x4AEC, 0x420B, 0x99, 0x8D, 0xE2, 0x3B, 0x08, 0x0B, 0x49, 0x9A);
