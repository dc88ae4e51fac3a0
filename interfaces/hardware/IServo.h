#pragma once
// A servo and its collection. Dispatch only: clients
// call by DISPID, so DISPIDs are a contract; the list holds the members the
// clients of this build call. Yes/no answers are I2.
#include "platform/com/DispatchInterface.h"

#define ISERVO_MEMBERS(M) \
  M(PROPGET, 2, dPosition, (RETVAL DOUBLE * value))                        \
  M(PROPPUT, 2, dPosition, (DOUBLE value))                                 \
  M(METHOD, 5, lCount, (RETVAL LONG * count))                              \
  M(METHOD, 6, bExists, (BSTR strName, RETVAL SHORT * exists))             \
  M(METHOD, 7, pItem, (VARIANT NameOrPosition, RETVAL IDispatch * *item))  \
  M(METHOD, 11, strName, (RETVAL BSTR * name))                             \
  M(METHOD, 18, dMinPosition, (RETVAL DOUBLE * value))                     \
  M(METHOD, 19, dMaxPosition, (RETVAL DOUBLE * value))                     \
  M(METHOD, 22, bIsBusy, (RETVAL SHORT * busy))                            \
  M(METHOD, 26, bIsOnlyForAdjust, (RETVAL SHORT * onlyForAdjust))         
YREL_DISPINTERFACE(IServo, ISERVO_MEMBERS, 0xF497D1D7, 0x3B73, 0x42EF, 0x92, 0x25, 0x4D, 0x6A, 0xF7, 0x26, 0xF6, 0x5B);
