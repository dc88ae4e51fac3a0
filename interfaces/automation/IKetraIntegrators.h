#pragma once
// The integrators object (coclass KetraIntegrators): the signal
// integrators, one selected at a time, by name, status and summary only.
// DISPIDs and slot order are a contract; BOOL results are VARIANT_BOOL.
#include "platform/com/DispatchInterface.h"

#define IKETRAINTEGRATORS_MEMBERS(M)                                            \
  M(METHOD, 1, Count, (RETVAL LONG * count))                                    \
  M(METHOD, 2, Exist, (BSTR Integrator, RETVAL VARIANT_BOOL * exists))          \
  M(METHOD, 3, Select, (VARIANT Integrator, RETVAL VARIANT_BOOL * selected))    \
  M(METHOD, 4, Name, (RETVAL BSTR * name))                                      \
  M(METHOD, 5, Summary, (RETVAL BSTR * summary))                                \
  M(METHOD, 6, Status, (RETVAL BSTR * status))                                  \
  M(METHOD, 7, IsSelected, (RETVAL VARIANT_BOOL * selected))
YREL_DUAL_INTERFACE(IKetraIntegrators, IDispatch, IKETRAINTEGRATORS_MEMBERS, 0x51A7C6F6, 0x7756, 0x4EE2, 0xBD, 0x7A,
                    0xB3, 0xF3, 0x68, 0x85, 0xB6, 0x20);
DEFINE_GUID(CLSID_KetraIntegrators, 0xF5E1007F, 0x783B, 0x40FD, 0xBA, 0x47, 0x58, 0x1B, 0x9C, 0x24, 0xC5, 0x50);
