#pragma once
// A high-resolution (piezo) focus drive and its collection. Dispatch only: clients
// call by DISPID, so DISPIDs are a contract; the list holds the members the
// clients of this build call. Yes/no answers are I2.
#include "platform/com/DispatchInterface.h"

#define IHIGHRESFOC_MEMBERS(M) \
  M(PROPGET, 3, dPosition, (RETVAL DOUBLE * value))                                                                                      \
  M(PROPPUT, 3, dPosition, (DOUBLE value))                                                                                               \
  M(METHOD, 4, lCount, (RETVAL LONG * count))                                                                                            \
  M(METHOD, 5, bExists, (BSTR strName, RETVAL SHORT * exists))                                                                           \
  M(METHOD, 6, pItem, (VARIANT NameOrPosition, RETVAL IDispatch * *item))                                                                \
  M(METHOD, 10, strName, (RETVAL BSTR * name))                                                                                           \
  M(METHOD, 22, bIsBusy, (RETVAL SHORT * busy))                                                                                          \
  M(METHOD, 23, bZSectStart, (DOUBLE dCurrpos, DOUBLE dStepsize, DOUBLE dSectHeigth, RETVAL SHORT * result))                             \
  M(METHOD, 24, bZSectStep, (RETVAL SHORT * result))                                                                                     \
  M(METHOD, 25, bZSectFinish, (RETVAL SHORT * result))                                                                                   \
  M(METHOD, 29, bCalcStepsizeForSectioning, (DOUBLE dStepsize, LONG lNbPlanes, LONG * plDacDiff, LONG * plZoom, RETVAL SHORT * result))  \
  M(METHOD, 30, bSetZoom, (LONG lZoom, RETVAL SHORT * result))                                                                          
YREL_DISPINTERFACE(IHighResFoc, IHIGHRESFOC_MEMBERS, 0x0BACBF82, 0x8E0F, 0x49C0, 0x93, 0x46, 0x22, 0x95, 0x8B, 0xC2, 0xF2, 0x87);
