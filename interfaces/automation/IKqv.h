#pragma once
// The root automation object of the host (coclass Kqv7, interface IKqv and
// its dispatch form DKqv). The members come with the root object itself;
// the identities are a contract already.
#include "platform/com/DispatchInterface.h"

#define IKQV_MEMBERS(M)
YREL_DUAL_INTERFACE(IKqv, IDispatch, IKQV_MEMBERS, 0x12DBFF53, 0x8DE7, 0x11D3, 0xA6, 0x3C, 0x00, 0x10, 0x4B, 0x4C, 0x7E,
                    0xAF);
DEFINE_GUID(IID_DKqv, 0x12DBFF54, 0x8DE7, 0x11D3, 0xA6, 0x3C, 0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);
