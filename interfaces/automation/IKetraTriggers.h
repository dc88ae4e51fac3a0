#pragma once
// The triggers object (coclass KetraTriggers): the names of the electronics
// unit's four trigger inputs and four outputs ("Trigger1" to "Trigger4").
// DISPIDs and slot order are a contract; BOOL results are VARIANT_BOOL.
#include "platform/com/DispatchInterface.h"

#define IKETRATRIGGERS_MEMBERS(M)                                                   \
  M(METHOD, 1, GetTriggerInCount, (RETVAL LONG * count))                            \
  M(METHOD, 2, GetTriggerOutCount, (RETVAL LONG * count))                           \
  M(METHOD, 3, GetTriggerInName, (LONG Index, RETVAL BSTR * name))                  \
  M(METHOD, 4, GetTriggerOutName, (LONG Index, RETVAL BSTR * name))                 \
  M(METHOD, 5, TriggerInExists, (BSTR TriggerIn, RETVAL VARIANT_BOOL * exists))     \
  M(METHOD, 6, TriggerOutExists, (BSTR TriggerOut, RETVAL VARIANT_BOOL * exists))
YREL_DUAL_INTERFACE(IKetraTriggers, IDispatch, IKETRATRIGGERS_MEMBERS, 0x87256296, 0x9B2D, 0x11D3, 0xA6, 0x47, 0x00,
                    0x10, 0x4B, 0x4C, 0x7E, 0xAF);
DEFINE_GUID(CLSID_KetraTriggers, 0x87256297, 0x9B2D, 0x11D3, 0xA6, 0x47, 0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);
