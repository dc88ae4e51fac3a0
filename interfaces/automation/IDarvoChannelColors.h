#pragma once
// The session's table of predefined channel colours (coclass
// DarvoChannelColors): colours are 0x00BBGGRR, indexes zero-based. The
// DISPIDs are this interface's own, not the data server's, and the slot
// order (Value right after Count) is a contract. BOOL results are
// VARIANT_BOOL.
#include "platform/com/DispatchInterface.h"

#define IDARVOCHANNELCOLORS_MEMBERS(M)                              \
  M(METHOD, 1, Count, (RETVAL LONG * count))                        \
  M(PROPGET, 5, Value, (LONG Index, RETVAL LONG * color))           \
  M(PROPPUT, 5, Value, (LONG Index, LONG color))                    \
  M(METHOD, 2, AddNew, (LONG Color, RETVAL LONG * index))           \
  M(METHOD, 3, Remove, (LONG Index, RETVAL VARIANT_BOOL * removed)) \
  M(METHOD, 4, ColorDialogBox, ())
YREL_DUAL_INTERFACE(IDarvoChannelColors, IDispatch, IDARVOCHANNELCOLORS_MEMBERS, 0x70B18E72, 0xA668, 0x11D3, 0xA6, 0x54,
                    0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);
DEFINE_GUID(CLSID_DarvoChannelColors, 0x70B18E73, 0xA668, 0x11D3, 0xA6, 0x54, 0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);
