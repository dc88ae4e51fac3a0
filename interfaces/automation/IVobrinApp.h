#pragma once
// The host application as the macro engine sees it (coclass Application):
// the interface of the application's dual site. The members come with the
// macro projects' automation objects.
#include "platform/com/DispatchInterface.h"

#define IVOBRINAPP_MEMBERS(M)
YREL_DUAL_INTERFACE(IVobrinApp, IDispatch, IVOBRINAPP_MEMBERS, 0xFDC2AFEA, 0x8DD2, 0x11D3, 0xA6, 0x3C, 0x00, 0x10, 0x4B,
                    0x4C, 0x7E, 0xAF);
