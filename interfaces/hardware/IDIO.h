#pragma once
// The automation interface of the digital I/O ports and of their collection
// (coclass DIO). Count, existence, items and the reboot of all answer for
// the whole collection. DISPIDs are positional and a contract; yes/no
// answers are I2 holding 0 or 1.
#include "platform/com/DispatchInterface.h"

#define IDIO_MEMBERS(M)                                                      \
  M(PROPGET, 1, lValue, (RETVAL LONG * value))                               \
  M(PROPPUT, 1, lValue, (LONG value))                                        \
  M(METHOD, 2, lCount, (RETVAL LONG * count))                                \
  M(METHOD, 3, bExists, (BSTR strName, RETVAL SHORT * exists))               \
  M(METHOD, 4, pItem, (VARIANT NameOrPosition, RETVAL IDispatch * *item))    \
  M(METHOD, 5, bRebootAll, (RETVAL SHORT * result))                          \
  M(METHOD, 6, lGetLastErrorCode, (RETVAL LONG * code))                      \
  M(METHOD, 7, HideErrorMessages, (SHORT bHide))                             \
  M(METHOD, 8, strName, (RETVAL BSTR * name))                                \
  M(METHOD, 9, strStatus, (RETVAL BSTR * status))                            \
  M(METHOD, 10, lStatus, (RETVAL LONG * status))                             \
  M(METHOD, 11, strSummary, (RETVAL BSTR * summary))                         \
  M(METHOD, 12, bReboot, (RETVAL SHORT * result))                            \
  M(METHOD, 13, lMinValue, (RETVAL LONG * value))                            \
  M(METHOD, 14, lMaxValue, (RETVAL LONG * value))                            \
  M(METHOD, 15, strKind, (RETVAL BSTR * kind))
YREL_DISPINTERFACE(IDIO, IDIO_MEMBERS, 0x7E93B1D4, 0x2C65, 0x4F1A, 0x8D, 0x37, 0x91, 0xE2, 0x4A, 0x06, 0xBC, 0x58);
