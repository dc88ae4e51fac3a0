#pragma once
// The firmware parameters' dispatch interface (coclass FirmwareParameter);
// the collection (pFirmwareParameters of IHardware) answers it too. Count,
// existence and items answer for the whole collection. DISPIDs are
// positional and a contract; yes/no answers are I2 holding 0 or 1.
#include "platform/com/DispatchInterface.h"

DEFINE_GUID(CLSID_FirmwareParameter, 0x4E7A2C15, 0x8B31, 0x4D6F, 0xA2, 0x19, 0x6C, 0x3E, 0x5D, 0x08, 0xF1, 0x27);

#define IFIRMWAREPARAMETER_MEMBERS(M)                                       \
  M(METHOD, 1, strName, (RETVAL BSTR * name))                               \
  M(METHOD, 2, strStatus, (RETVAL BSTR * status))                           \
  M(METHOD, 3, strSummary, (RETVAL BSTR * summary))                         \
  M(METHOD, 4, lCount, (RETVAL LONG * count))                               \
  M(METHOD, 5, pItem, (VARIANT NameOrPosition, RETVAL IDispatch * *item))   \
  M(METHOD, 6, HideErrorMessages, (SHORT bHide))                            \
  M(METHOD, 7, bExists, (BSTR strName, RETVAL SHORT * exists))              \
  M(METHOD, 8, lStatus, (RETVAL LONG * status))                             \
  M(METHOD, 9, lGetLastErrorCode, (RETVAL LONG * code))                     \
  M(METHOD, 10, lMaxValue, (RETVAL LONG * value))                           \
  M(METHOD, 11, lMinValue, (RETVAL LONG * value))                           \
  M(METHOD, 12, lDefaultValue, (RETVAL LONG * value))                       \
  M(METHOD, 13, bGetValue, (LONG * plValue, RETVAL SHORT * result))         \
  M(METHOD, 14, bSetValue, (LONG lValue, RETVAL SHORT * result))            \
  M(METHOD, 15, bSetDefaultValue, (RETVAL SHORT * result))                  \
  M(METHOD, 16, strKind, (RETVAL BSTR * kind))
YREL_DISPINTERFACE(IFirmwareParameter, IFIRMWAREPARAMETER_MEMBERS, 0x4E7A2C16, 0x8B31, 0x4D6F, 0xA2, 0x19, 0x6C, 0x3E,
                   0x5D, 0x08, 0xF1, 0x27);
