#pragma once
// A macro project as automation clients see it. The members come with the
// macro projects; the identity is a contract already.
#include "platform/com/DispatchInterface.h"

#define IVOBRINPROJECT_MEMBERS(M)
YREL_DUAL_INTERFACE(IVobrinProject, IDispatch, IVOBRINPROJECT_MEMBERS, 0x252E4840, 0xB170, 0x11D3, 0xA6, 0x6F, 0x00, 0x10,
                    0x4B, 0x4C, 0x7E, 0xAF);
