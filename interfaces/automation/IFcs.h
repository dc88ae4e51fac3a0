#pragma once
// The host's bridge to the FCS method-development interface (coclass Fcs).
// The members come with the bridge; the identity is a contract already.
#include "platform/com/DispatchInterface.h"

#define IFCS_MEMBERS(M)
YREL_DUAL_INTERFACE(IFcs, IDispatch, IFCS_MEMBERS, 0xB85EA130, 0xD25C, 0x11D3, 0xA6, 0xAC, 0x00, 0x10, 0x4B, 0x4C, 0x7E,
                    0xAF);
