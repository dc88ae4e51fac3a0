#pragma once
// A high-resolution (piezo) focus drive and its collection (dual). DISPIDs
// and slot order are a contract; yes/no answers are I2 holding 0 or 1.
// Positions, steps and ranges in micrometres.
#include "platform/com/DispatchInterface.h"

#define IHIGHRESFOC_MEMBERS(M)                                                                                 \
  M(PROPGET, 1, dCalibrate, (RETVAL DOUBLE * value))                                                           \
  M(PROPPUT, 1, dCalibrate, (DOUBLE value))                                                                    \
  M(PROPGET, 2, dStep, (RETVAL DOUBLE * value))                                                                \
  M(PROPPUT, 2, dStep, (DOUBLE value))                                                                         \
  M(PROPGET, 3, dPosition, (RETVAL DOUBLE * value))                                                            \
  M(PROPPUT, 3, dPosition, (DOUBLE value))                                                                     \
  M(METHOD, 4, lCount, (RETVAL LONG * count))                                                                  \
  M(METHOD, 5, bExists, (BSTR strName, RETVAL SHORT * exists))                                                 \
  M(METHOD, 6, pItem, (VARIANT NameOrPosition, RETVAL IDispatch * *item))                                      \
  M(METHOD, 7, bRebootAll, (RETVAL SHORT * result))                                                            \
  M(METHOD, 8, lGetLastErrorCode, (RETVAL LONG * code))                                                        \
  M(METHOD, 9, HideErrorMessages, (SHORT bHide))                                                               \
  M(METHOD, 10, strName, (RETVAL BSTR * name))                                                                 \
  M(METHOD, 11, strStatus, (RETVAL BSTR * status))                                                             \
  M(METHOD, 12, lStatus, (RETVAL LONG * status))                                                               \
  M(METHOD, 13, strSummary, (RETVAL BSTR * summary))                                                           \
  M(METHOD, 14, SetPriorityPosition, (LONG lPosIndex))                                                         \
  M(METHOD, 15, SetCloseCondition, ())                                                                         \
  M(METHOD, 16, dZfinStep, (SHORT bZoom, RETVAL DOUBLE * step))                                                \
  M(METHOD, 17, dMaxPosition, (RETVAL DOUBLE * value))                                                         \
  M(METHOD, 18, dMinPosition, (RETVAL DOUBLE * value))                                                         \
  M(METHOD, 19, dMaxCalibrate, (RETVAL DOUBLE * value))                                                        \
  M(METHOD, 20, dMinCalibrate, (RETVAL DOUBLE * value))                                                        \
  M(METHOD, 21, bIsManuellCalibratable, (RETVAL SHORT * result))                                               \
  M(METHOD, 22, bIsBusy, (RETVAL SHORT * busy))                                                                \
  M(METHOD, 23, bZSectStart, (DOUBLE dCurrpos, DOUBLE dStepsize, DOUBLE dSectHeigth, RETVAL SHORT * result))   \
  M(METHOD, 24, bZSectStep, (RETVAL SHORT * result))                                                           \
  M(METHOD, 25, bZSectFinish, (RETVAL SHORT * result))                                                         \
  M(METHOD, 26, bIsZSectEnable, (RETVAL SHORT * result))                                                       \
  M(METHOD, 27, Leveling, ())                                                                                  \
  M(METHOD, 28, dMaxRange, (RETVAL DOUBLE * value))                                                            \
  M(METHOD, 29, bCalcStepsizeForSectioning,                                                                    \
    (DOUBLE dStepsize, LONG lNbPlanes, LONG * plDacDiff, LONG * plZoom, RETVAL SHORT * result))                \
  M(METHOD, 30, bSetZoom, (LONG lZoom, RETVAL SHORT * result))                                                 \
  M(METHOD, 31, lZfinType, (RETVAL LONG * type))                                                               \
  M(METHOD, 32, strKind, (RETVAL BSTR * kind))                                                                 \
  M(METHOD, 33, lObjectivePosition, (RETVAL LONG * position))
YREL_DISPINTERFACE(IHighResFoc, IHIGHRESFOC_MEMBERS, 0x0BACBF82, 0x8E0F, 0x49C0, 0x93, 0x46, 0x22, 0x95, 0x8B, 0xC2,
                   0xF2, 0x87);
