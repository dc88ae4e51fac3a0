#pragma once
// A read-only view of one of the session's lists of recently used files.
// DISPIDs and identity are a contract.
#include "platform/com/DispatchInterface.h"

DEFINE_GUID(CLSID_OleMruList, 0x5D1D3951, 0x57F6, 0x11D0, 0x80, 0x89, 0x00, 0x60, 0x8C, 0x50, 0xBA, 0x41);

#define IOLEMRULIST_MEMBERS(M)                               \
  M(METHOD, 1, Item, (LONG Index, RETVAL BSTR * entry))     \
  M(METHOD, 2, Count, (RETVAL LONG * count))
YREL_DISPINTERFACE(IOleMruList, IOLEMRULIST_MEMBERS, 0x5D1D3950, 0x57F6, 0x11D0, 0x80, 0x89, 0x00, 0x60, 0x8C, 0x50,
                   0xBA, 0x41);
