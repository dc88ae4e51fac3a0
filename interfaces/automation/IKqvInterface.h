#pragma once
// A dispatch interface of the host's type library (coclass KqvInterface)
// that no object of the host implements: one string property.
#include "platform/com/DispatchInterface.h"

#define IKQVINTERFACE_MEMBERS(M) YREL_DISP_RW(M, 1, InterfaceName, BSTR)
YREL_DISPINTERFACE(IKqvInterface, IKQVINTERFACE_MEMBERS, 0xC12CDA36, 0x9CBA, 0x11D3, 0xA6, 0x49, 0x00, 0x10, 0x4B, 0x4C,
                   0x7E, 0xAF);
