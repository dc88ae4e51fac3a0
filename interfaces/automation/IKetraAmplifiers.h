#pragma once
// The amplifiers object (coclass KetraAmplifiers): the detection
// amplifiers, one selected at a time, with gain and offset in the hardware
// server's units. DISPIDs and slot order are a contract; BOOL results are
// VARIANT_BOOL.
#include "platform/com/DispatchInterface.h"

#define IKETRAAMPLIFIERS_MEMBERS(M)                                            \
  YREL_DISP_RW(M, 1, Gain, DOUBLE)                                             \
  YREL_DISP_RW(M, 2, Offset, DOUBLE)                                           \
  M(METHOD, 3, Count, (RETVAL LONG * count))                                   \
  M(METHOD, 4, Exist, (BSTR amplifier, RETVAL VARIANT_BOOL * exists))          \
  M(METHOD, 5, Select, (VARIANT amplifier, RETVAL VARIANT_BOOL * selected))    \
  M(METHOD, 6, Name, (RETVAL BSTR * name))                                     \
  M(METHOD, 7, Status, (RETVAL BSTR * status))                                 \
  M(METHOD, 8, Summary, (RETVAL BSTR * summary))                               \
  M(METHOD, 9, IsSelected, (RETVAL VARIANT_BOOL * selected))
YREL_DUAL_INTERFACE(IKetraAmplifiers, IDispatch, IKETRAAMPLIFIERS_MEMBERS, 0xFA872AE7, 0x267D, 0x4884, 0x95, 0x14,
                    0xBA, 0xD8, 0x49, 0xAA, 0xA0, 0x69);
DEFINE_GUID(CLSID_KetraAmplifiers, 0xBE073E9B, 0x589B, 0x4004, 0x8A, 0x7C, 0xEF, 0x90, 0xA5, 0x84, 0xB7, 0x04);
