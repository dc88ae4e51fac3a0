#pragma once
// A focus drive and its collection. Dispatch only: clients
// call by DISPID, so DISPIDs are a contract; the list holds the members the
// clients of this build call. Yes/no answers are I2.
#include "platform/com/DispatchInterface.h"

#define IFOCUS_MEMBERS(M) \
  M(PROPGET, 1, dPosition, (RETVAL DOUBLE * value))                                                                                                       \
  M(PROPPUT, 1, dPosition, (DOUBLE value))                                                                                                                \
  M(METHOD, 9, lCount, (RETVAL LONG * count))                                                                                                             \
  M(METHOD, 10, bExists, (BSTR strName, RETVAL SHORT * exists))                                                                                           \
  M(METHOD, 11, pItem, (VARIANT NameOrPosition, RETVAL IDispatch * *item))                                                                                \
  M(METHOD, 15, strName, (RETVAL BSTR * name))                                                                                                            \
  M(METHOD, 24, bGoWithSpeed, (DOUBLE dSpeed, RETVAL SHORT * result))                                                                                     \
  M(METHOD, 25, bIsBusy, (RETVAL SHORT * busy))                                                                                                           \
  M(METHOD, 42, bZSectStartWait, (DOUBLE dPosition, DOUBLE dStepsize, DOUBLE dSectHeigth, SHORT bFirstStart, RETVAL SHORT * result))                      \
  M(METHOD, 43, bZSectStepWait, (RETVAL SHORT * result))                                                                                                  \
  M(METHOD, 44, bZSectFinishWait, (RETVAL SHORT * result))                                                                                                \
  M(METHOD, 45, lZSectQuickStartWait, (DOUBLE dPosition, DOUBLE dStepsize, DOUBLE dSectHeigth, DOUBLE dzSpeed, SHORT bFirstStart, RETVAL LONG * waitMs))  \
  M(METHOD, 46, dCalcNearestSpeed, (DOUBLE dzSpeed, RETVAL DOUBLE * speed))                                                                              
YREL_DISPINTERFACE(IFocus, IFOCUS_MEMBERS, 0x5385ED11, 0xAF08, 0x405D, 0xAE, 0xD7, 0x8C, 0x7D, 0x71, 0x00, 0x74, 0x07);
