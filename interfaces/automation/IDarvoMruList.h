#pragma once
// One of the session's lists of recently used entries (coclass
// DarvoMruList): the number of entries and an entry by zero-based index
// (empty outside 0 to Count - 1). DISPIDs and identities are a contract.
#include "platform/com/DispatchInterface.h"
#include "platform/com/TypeHelp.h"

#define IDARVOMRULIST_MEMBERS(M)                 \
  M(METHOD, 1, Count, (RETVAL LONG * count))     \
  M(PROPGET, 2, Name, (LONG Index, RETVAL BSTR * name))
YREL_DUAL_INTERFACE(IDarvoMruList, IDispatch, IDARVOMRULIST_MEMBERS, 0x70B18E70, 0xA668, 0x11D3, 0xA6, 0x54, 0x00,
                    0x10, 0x4B, 0x4C, 0x7E, 0xAF);
DEFINE_GUID(CLSID_DarvoMruList, 0x70B18E71, 0xA668, 0x11D3, 0xA6, 0x54, 0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);
// The class as its class information describes it.
template <>
struct yrel::com::CoClassHelpOf<&CLSID_DarvoMruList> {
  static constexpr const char* name = nullptr;
  static constexpr const char* text = "The MruList object.";
};
