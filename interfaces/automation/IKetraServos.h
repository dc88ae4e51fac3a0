#pragma once
// The servos object (coclass KetraServos): the motorised servo drives
// (apertures, sliders), one selected at a time: calibrated position and raw
// value (as a double, truncated toward zero on the way in) with their
// limits. DISPIDs and slot order are a contract; BOOL results are
// VARIANT_BOOL.
#include "platform/com/DispatchInterface.h"

#define IKETRASERVOS_MEMBERS(M)                                              \
  YREL_DISP_RW(M, 1, Position, DOUBLE)                                       \
  YREL_DISP_RW(M, 2, Value, DOUBLE)                                          \
  YREL_DISP_RO(M, 3, IsManualChangeable, VARIANT_BOOL)                       \
  M(METHOD, 4, Count, (RETVAL LONG * count))                                 \
  M(METHOD, 5, Exist, (BSTR servo, RETVAL VARIANT_BOOL * exists))            \
  M(METHOD, 6, Select, (VARIANT servo, RETVAL VARIANT_BOOL * selected))      \
  M(METHOD, 7, Name, (RETVAL BSTR * name))                                   \
  M(METHOD, 8, Status, (RETVAL BSTR * status))                               \
  M(METHOD, 9, Summary, (RETVAL BSTR * summary))                             \
  M(METHOD, 10, MaxValue, (RETVAL DOUBLE * value))                           \
  M(METHOD, 11, MinValue, (RETVAL DOUBLE * value))                           \
  M(METHOD, 12, MaxPosition, (RETVAL DOUBLE * position))                     \
  M(METHOD, 13, MinPosition, (RETVAL DOUBLE * position))                     \
  M(METHOD, 14, IsSelected, (RETVAL VARIANT_BOOL * selected))
YREL_DUAL_INTERFACE(IKetraServos, IDispatch, IKETRASERVOS_MEMBERS, 0xBA9EEDB2, 0x98F9, 0x11D3, 0xA6, 0x46, 0x00, 0x10,
                    0x4B, 0x4C, 0x7E, 0xAF);
DEFINE_GUID(CLSID_KetraServos, 0xBA9EEDB3, 0x98F9, 0x11D3, 0xA6, 0x46, 0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);
