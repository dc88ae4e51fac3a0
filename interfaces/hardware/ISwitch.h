#pragma once
// A switch and its collection (coclass Switch). Dispatch only: clients
// call by DISPID, so DISPIDs are a contract. Yes/no answers are I2.
#include "platform/com/DispatchInterface.h"

DEFINE_GUID(CLSID_Switch, 0x283ACF3C, 0x4C84, 0x47DB, 0xA3, 0x29, 0x91, 0x5D, 0xE3, 0xDB, 0x31, 0x60);

#define ISWITCH_MEMBERS(M) \
  M(PROPGET, 1, bOn, (RETVAL SHORT * value))                               \
  M(PROPPUT, 1, bOn, (SHORT value))                                        \
  M(METHOD, 2, lCount, (RETVAL LONG * count))                              \
  M(METHOD, 3, pItem, (VARIANT NameOrPosition, RETVAL IDispatch * *item))  \
  M(METHOD, 4, bRebootAll, (RETVAL SHORT * result))                        \
  M(METHOD, 5, lGetLastErrorCode, (RETVAL LONG * code))                    \
  M(METHOD, 6, HideErrorMessages, (SHORT bHide))                           \
  M(METHOD, 7, strName, (RETVAL BSTR * name))                              \
  M(METHOD, 8, strStatus, (RETVAL BSTR * status))                          \
  M(METHOD, 9, lStatus, (RETVAL LONG * status))                            \
  M(METHOD, 10, strSummary, (RETVAL BSTR * summary))                       \
  M(METHOD, 11, bReboot, (RETVAL SHORT * result))                          \
  M(METHOD, 12, bExists, (BSTR strName, RETVAL SHORT * exists))            \
  M(METHOD, 13, bIsBusy, (RETVAL SHORT * busy))                            \
  M(METHOD, 14, strKind, (RETVAL BSTR * kind))
YREL_DISPINTERFACE(ISwitch, ISWITCH_MEMBERS, 0x283ACF3B, 0x4C84, 0x47DB, 0xA3, 0x29, 0x91, 0x5D, 0xE3, 0xDB, 0x31, 0x60);
