#pragma once
// The filter sets' dispatch interface (filter wheels, sliders, fixed
// holders); the filter set collection (pFilterSets of IHardware) answers it
// too. DISPIDs and slot order are a contract; yes/no answers are I2 holding 0
// or 1; positions count from 1.
#include "platform/com/DispatchInterface.h"

#define IFILTERSETS_MEMBERS(M)                                                      \
  M(METHOD, 1, lCount, (RETVAL LONG * count))                                       \
  M(METHOD, 2, bExists, (BSTR strName, RETVAL SHORT * exists))                      \
  M(METHOD, 3, pItem, (VARIANT NameOrPosition, RETVAL IDispatch * *item))           \
  M(METHOD, 4, bRebootAll, (RETVAL SHORT * result))                                 \
  M(METHOD, 5, lGetLastErrorCode, (RETVAL LONG * code))                             \
  M(METHOD, 6, HideErrorMessages, (SHORT bHide))                                    \
  M(METHOD, 7, strName, (RETVAL BSTR * name))                                       \
  M(METHOD, 8, strStatus, (RETVAL BSTR * status))                                   \
  M(METHOD, 9, lStatus, (RETVAL LONG * status))                                     \
  M(METHOD, 10, strSummary, (RETVAL BSTR * summary))                                \
  M(METHOD, 11, bReboot, (RETVAL SHORT * result))                                   \
  M(METHOD, 12, lPositionCount, (RETVAL LONG * count))                              \
  M(METHOD, 13, lPhysicalPositionCount, (RETVAL LONG * count))                      \
  M(METHOD, 14, bSetPhysicalPosition, (LONG lPosition, RETVAL SHORT * result))      \
  M(METHOD, 15, lGetPhysicalPosition, (RETVAL LONG * position))                     \
  M(METHOD, 16, lGetPosition, (RETVAL LONG * position))                             \
  M(METHOD, 17, bSetByPosition, (LONG lValue, RETVAL SHORT * result))               \
  M(METHOD, 18, bSetByTransmission, (DOUBLE dTransm, RETVAL SHORT * result))        \
  M(METHOD, 19, bSetByWavelength, (LONG lWavelength, RETVAL SHORT * result))        \
  M(METHOD, 20, bSetByFilterID, (BSTR strFilterID, RETVAL SHORT * result))          \
  M(METHOD, 21, strGetCurrentFilterID, (RETVAL BSTR * name))                        \
  M(METHOD, 22, bExistsFilter, (BSTR strFilterID, RETVAL SHORT * exists))           \
  M(METHOD, 23, pFilterByID, (BSTR strFilterID, RETVAL IDispatch * *filter))        \
  M(METHOD, 24, pFilterByPosition, (LONG lPosition, RETVAL IDispatch * *filter))    \
  M(METHOD, 25, pCurrentFilter, (RETVAL IDispatch * *filter))                       \
  M(METHOD, 26, lKind, (RETVAL LONG * kind))                                        \
  M(METHOD, 27, bIsManualChangeable, (RETVAL SHORT * changeable))                   \
  M(METHOD, 28, bIsBusy, (RETVAL SHORT * busy))                                     \
  M(METHOD, 29, lKindOfMotorization, (RETVAL LONG * kind))                          \
  M(METHOD, 30, lKindOfFWAutomation, (RETVAL LONG * kind))                          \
  M(METHOD, 31, bEnableFWAutomation, (SHORT bEnable, RETVAL SHORT * result))        \
  M(METHOD, 32, strKind, (RETVAL BSTR * kind))                                      \
  M(METHOD, 33, ErrorStatistic, (LONG * plAccessCnt, LONG * plErrCnt))              \
  M(METHOD, 34, ErrorInfoFromNo, (LONG lErrNo, LONG * plErrCnt, RETVAL BSTR * info))
YREL_DISPINTERFACE(IFiltersets, IFILTERSETS_MEMBERS, 0x84D12D98, 0xBA50, 0x11D1, 0x9E, 0x1C, 0x00, 0xC0, 0x4F, 0xC3,
                   0x4C, 0x0D);

// lKind of a filter set (enumKind): how it is moved.
enum enumFiltersetKind : long {
  eFiltersetManual = 0,
  eFiltersetCoded = 1,
  eFiltersetControllable = 2,
  eFiltersetFixed = 3,
};
