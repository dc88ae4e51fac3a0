#pragma once
// The shutters object (coclass KetraShutters): the shutters and
// two-position devices, one selected at a time: position, and whether it is
// motorised or can be changed by hand. DISPIDs and slot order are a
// contract; BOOL results are VARIANT_BOOL.
#include "platform/com/DispatchInterface.h"

#define IKETRASHUTTERS_MEMBERS(M)                                            \
  YREL_DISP_RW(M, 1, Position, LONG)                                         \
  M(METHOD, 2, Count, (RETVAL LONG * count))                                 \
  M(METHOD, 3, Exist, (BSTR shutter, RETVAL VARIANT_BOOL * exists))          \
  M(METHOD, 4, Select, (VARIANT shutter, RETVAL VARIANT_BOOL * selected))    \
  M(METHOD, 5, Name, (RETVAL BSTR * name))                                   \
  M(METHOD, 6, Status, (RETVAL BSTR * status))                               \
  M(METHOD, 7, Summary, (RETVAL BSTR * summary))                             \
  M(METHOD, 8, IsMotorized, (RETVAL VARIANT_BOOL * motorized))               \
  M(METHOD, 9, IsManualChangeable, (RETVAL VARIANT_BOOL * changeable))       \
  M(METHOD, 10, IsSelected, (RETVAL VARIANT_BOOL * selected))
YREL_DUAL_INTERFACE(IKetraShutters, IDispatch, IKETRASHUTTERS_MEMBERS, 0xBA9EEDB4, 0x98F9, 0x11D3, 0xA6, 0x46, 0x00,
                    0x10, 0x4B, 0x4C, 0x7E, 0xAF);
DEFINE_GUID(CLSID_KetraShutters, 0xBA9EEDB5, 0x98F9, 0x11D3, 0xA6, 0x46, 0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);
