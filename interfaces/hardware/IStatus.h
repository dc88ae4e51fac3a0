#pragma once
// The automation interface of the status signal objects and of their
// collection (coclass Status). Count, existence, items and the reboot of all
// answer for the whole collection. DISPIDs are positional and a contract
// (strKind answers at 14); yes/no answers are I2 holding 0 or 1.
#include "platform/com/DispatchInterface.h"

#define ISTATUS_MEMBERS(M)                                                      \
  M(METHOD, 1, lCount, (RETVAL LONG * count))                                   \
  M(METHOD, 2, bExists, (BSTR strName, RETVAL SHORT * exists))                  \
  M(METHOD, 3, pItem, (VARIANT varNameOrPosition, RETVAL IDispatch * *item))    \
  M(METHOD, 4, bRebootAll, (RETVAL SHORT * result))                             \
  M(METHOD, 5, bIsStatus, (BSTR strSignal, RETVAL SHORT * active))              \
  M(METHOD, 6, lGetLastErrorCode, (RETVAL LONG * code))                         \
  M(METHOD, 7, HideErrorMessages, (SHORT bHide))                                \
  M(METHOD, 8, strName, (RETVAL BSTR * name))                                   \
  M(METHOD, 9, strStatus, (RETVAL BSTR * status))                               \
  M(METHOD, 10, lStatus, (RETVAL LONG * status))                                \
  M(METHOD, 11, strSummary, (RETVAL BSTR * summary))                            \
  M(METHOD, 12, bReadSignal, (RETVAL SHORT * signal))                           \
  M(METHOD, 13, strAvailableStatus, (LONG lIndex, RETVAL BSTR * name))          \
  M(METHOD, 14, strKind, (RETVAL BSTR * kind))
YREL_DISPINTERFACE(IStatus, ISTATUS_MEMBERS, 0x51D0A7C3, 0x6E2F, 0x4B8A, 0x93, 0x4E, 0x0C, 0x6B, 0xD2, 0x81, 0x7A, 0x35);
