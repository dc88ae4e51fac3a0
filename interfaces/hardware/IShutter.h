#pragma once
// The shutters' dispatch interface (shutters, sliders, two-position devices);
// the shutter collection (pShutters of IHardware) answers it too. DISPIDs and
// slot order are a contract; yes/no answers are I2 holding 0 or 1. For a
// two-position shutter lValue is 1 open (in), 2 closed (out).
#include "platform/com/DispatchInterface.h"

#define ISHUTTER_MEMBERS(M)                                                 \
  YREL_DISP_RW(M, 1, lValue, LONG)                                          \
  M(METHOD, 2, lCount, (RETVAL LONG * count))                               \
  M(METHOD, 3, bExists, (BSTR strName, RETVAL SHORT * exists))              \
  M(METHOD, 4, pItem, (VARIANT NameOrPosition, RETVAL IDispatch * *item))   \
  M(METHOD, 5, bRebootAll, (RETVAL SHORT * result))                         \
  M(METHOD, 6, lGetLastErrorCode, (RETVAL LONG * code))                     \
  M(METHOD, 7, HideErrorMessages, (SHORT bHide))                            \
  M(METHOD, 8, strName, (RETVAL BSTR * name))                               \
  M(METHOD, 9, strStatus, (RETVAL BSTR * status))                           \
  M(METHOD, 10, lStatus, (RETVAL LONG * status))                            \
  M(METHOD, 11, strSummary, (RETVAL BSTR * summary))                        \
  M(METHOD, 12, bReboot, (RETVAL SHORT * result))                           \
  M(METHOD, 13, lMinValue, (RETVAL LONG * value))                           \
  M(METHOD, 14, lMaxValue, (RETVAL LONG * value))                           \
  M(METHOD, 15, bIsMotorized, (RETVAL SHORT * motorized))                   \
  M(METHOD, 16, bIsManualChangeable, (RETVAL SHORT * changeable))           \
  M(METHOD, 17, bIsBusy, (RETVAL SHORT * busy))                             \
  M(METHOD, 18, strKind, (RETVAL BSTR * kind))
YREL_DISPINTERFACE(IShutter, ISHUTTER_MEMBERS, 0x84D12D96, 0xBA50, 0x11D1, 0x9E, 0x1C, 0x00, 0xC0, 0x4F, 0xC3, 0x4C,
                   0x0D);
