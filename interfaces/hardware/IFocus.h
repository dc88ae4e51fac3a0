#pragma once
// A focus drive and its collection (coclass Focus). Dispatch only: clients
// call by DISPID, so DISPIDs are a contract. Positions are the user's
// (micrometres, with the user zero offset); yes/no answers are I2 holding 0
// or 1. Count, existence, items and the reboot of all answer for the whole
// collection, whichever object is asked.
#include "platform/com/DispatchInterface.h"

#define IFOCUS_MEMBERS(M)                                                                                      \
  M(PROPGET, 1, dPosition, (RETVAL DOUBLE * value))                                                            \
  M(PROPPUT, 1, dPosition, (DOUBLE value))                                                                     \
  M(PROPGET, 2, lZStepMode, (RETVAL LONG * mode))                                                              \
  M(PROPPUT, 2, lZStepMode, (LONG mode))                                                                       \
  M(PROPGET, 3, dUpperLimit, (RETVAL DOUBLE * limit))                                                          \
  M(PROPPUT, 3, dUpperLimit, (DOUBLE limit))                                                                   \
  M(PROPGET, 4, dLowerLimit, (RETVAL DOUBLE * limit))                                                          \
  M(PROPPUT, 4, dLowerLimit, (DOUBLE limit))                                                                   \
  M(PROPGET, 5, dRefractionCorrection, (RETVAL DOUBLE * factor))                                               \
  M(PROPPUT, 5, dRefractionCorrection, (DOUBLE factor))                                                        \
  M(PROPGET, 6, bSwitchOnManual, (RETVAL SHORT * on))                                                          \
  M(PROPPUT, 6, bSwitchOnManual, (SHORT on))                                                                   \
  M(PROPGET, 7, bLimits, (RETVAL SHORT * on))                                                                  \
  M(PROPPUT, 7, bLimits, (SHORT on))                                                                           \
  M(PROPGET, 8, bConnectZfinToFocus, (RETVAL SHORT * on))                                                      \
  M(PROPPUT, 8, bConnectZfinToFocus, (SHORT on))                                                               \
  M(METHOD, 9, lCount, (RETVAL LONG * count))                                                                  \
  M(METHOD, 10, bExists, (BSTR strName, RETVAL SHORT * exists))                                                \
  M(METHOD, 11, pItem, (VARIANT NameOrPosition, RETVAL IDispatch * *item))                                     \
  M(METHOD, 12, bRebootAll, (RETVAL SHORT * result))                                                           \
  M(METHOD, 13, lGetLastErrorCode, (RETVAL LONG * code))                                                       \
  M(METHOD, 14, HideErrorMessages, (SHORT bHide))                                                              \
  M(METHOD, 15, strName, (RETVAL BSTR * name))                                                                 \
  M(METHOD, 16, strStatus, (RETVAL BSTR * status))                                                             \
  M(METHOD, 17, lStatus, (RETVAL LONG * status))                                                               \
  M(METHOD, 18, strSummary, (RETVAL BSTR * summary))                                                           \
  M(METHOD, 19, GoToWorkPosition, (SHORT bWork))                                                               \
  M(METHOD, 20, MoveToPositionCorr, (DOUBLE dPosition, SHORT bAbs, RETVAL SHORT * result))                     \
  M(METHOD, 21, Zero, ())                                                                                      \
  M(METHOD, 22, bZSectStart, (DOUBLE dCurrpos, DOUBLE dStepsize, DOUBLE dSectHeigth, RETVAL SHORT * result))   \
  M(METHOD, 23, bZSectFinish, (RETVAL SHORT * result))                                                         \
  M(METHOD, 24, bGoWithSpeed, (DOUBLE dSpeed, RETVAL SHORT * result))                                          \
  M(METHOD, 25, bIsBusy, (RETVAL SHORT * busy))                                                                \
  M(METHOD, 26, dFocusStep, (RETVAL DOUBLE * step))                                                            \
  M(METHOD, 27, bReboot, (RETVAL SHORT * result))                                                              \
  M(METHOD, 28, bIsZSectEnable, (RETVAL SHORT * enabled))                                                      \
  M(METHOD, 29, bZSectStep, (RETVAL SHORT * result))                                                           \
  M(METHOD, 30, bZSectStartZfin, (DOUBLE dCurrpos, DOUBLE dStepsize, DOUBLE dSectHeigth, RETVAL SHORT * result)) \
  M(METHOD, 31, bZSectStepZfin, (RETVAL SHORT * result))                                                       \
  M(METHOD, 32, bZSectFinishZfin, (RETVAL SHORT * result))                                                     \
  M(METHOD, 33, bGetStepPosition, (LONG * plStepPosition, RETVAL SHORT * result))                              \
  M(METHOD, 34, FindEndDoAbort, ())                                                                            \
  M(METHOD, 35, bFindEndReady, (RETVAL SHORT * ready))                                                         \
  M(METHOD, 36, bFindLowerEnd, (RETVAL SHORT * result))                                                        \
  M(METHOD, 37, bFindUpperEnd, (RETVAL SHORT * result))                                                        \
  M(METHOD, 38, bGetLowerEndPos, (DOUBLE * dPosEnd, RETVAL SHORT * result))                                    \
  M(METHOD, 39, bGetUpperEndPos, (DOUBLE * dPosEnd, RETVAL SHORT * result))                                    \
  M(METHOD, 40, dMinStackStep, (RETVAL DOUBLE * step))                                                         \
  M(METHOD, 41, bCorrFocusPosition, (DOUBLE dCorr, SHORT init, RETVAL SHORT * result))                         \
  M(METHOD, 42, bZSectStartWait,                                                                               \
    (DOUBLE dPosition, DOUBLE dStepsize, DOUBLE dSectHeigth, SHORT bFirstStart, RETVAL SHORT * result))        \
  M(METHOD, 43, bZSectStepWait, (RETVAL SHORT * result))                                                       \
  M(METHOD, 44, bZSectFinishWait, (RETVAL SHORT * result))                                                     \
  M(METHOD, 45, lZSectQuickStartWait,                                                                          \
    (DOUBLE dPosition, DOUBLE dStepsize, DOUBLE dSectHeigth, DOUBLE dzSpeed, SHORT bFirstStart, RETVAL LONG * waitMs)) \
  M(METHOD, 46, dCalcNearestSpeed, (DOUBLE dzSpeed, RETVAL DOUBLE * speed))                                    \
  M(METHOD, 47, strKind, (RETVAL BSTR * kind))                                                                 \
  M(METHOD, 48, bGetStepsWithoutCorr, (LONG * plStepPosition, RETVAL SHORT * result))
YREL_DISPINTERFACE(IFocus, IFOCUS_MEMBERS, 0xCB5DC7D6, 0x866A, 0x11D1, 0x9D, 0xDD, 0x00, 0xC0, 0x4F, 0xC3, 0x4C, 0x0D);
DEFINE_GUID(CLSID_Focus, 0xCB5DC7D8, 0x866A, 0x11D1, 0x9D, 0xDD, 0x00, 0xC0, 0x4F, 0xC3, 0x4C, 0x0D);
