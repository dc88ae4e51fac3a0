#pragma once
// A pinhole and its collection. Dispatch only: clients
// call by DISPID, so DISPIDs are a contract; the list holds the members the
// clients of this build call. Yes/no answers are I2.
#include "platform/com/DispatchInterface.h"

#define IPINHOLE_MEMBERS(M) \
  M(PROPGET, 2, dDiameter, (RETVAL DOUBLE * value))                                                                                                             \
  M(PROPPUT, 2, dDiameter, (DOUBLE value))                                                                                                                      \
  M(METHOD, 6, lCount, (RETVAL LONG * count))                                                                                                                   \
  M(METHOD, 7, bExists, (BSTR strName, RETVAL SHORT * exists))                                                                                                  \
  M(METHOD, 8, pItem, (VARIANT NameOrPosition, RETVAL IDispatch * *item))                                                                                       \
  M(METHOD, 12, strName, (RETVAL BSTR * name))                                                                                                                  \
  M(METHOD, 19, dMaxDiameter, (RETVAL DOUBLE * micrometres))                                                                                                    \
  M(METHOD, 20, dMinDiameter, (RETVAL DOUBLE * micrometres))                                                                                                    \
  M(METHOD, 27, bMoveToStoredPosition, (RETVAL SHORT * result))                                                                                                 \
  M(METHOD, 29, bIsPinholeAdjusted, (BSTR strR1, BSTR strF1, BSTR strR2, BSTR strF2, BSTR strR3, BSTR strF3, BSTR strR4, BSTR strF4, RETVAL SHORT * adjusted))  \
  M(METHOD, 30, bIsBusy, (RETVAL SHORT * busy))                                                                                                                
YREL_DISPINTERFACE(IPinhole, IPINHOLE_MEMBERS, 0x2510135E, 0xB8CB, 0x437B, 0xA5, 0x29, 0xA2, 0x0C, 0x5E, 0x77, 0x3F, 0xF2);
