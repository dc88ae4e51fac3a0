#pragma once
// The host application as the macro engine sees it (coclass Application):
// the interface of the application's dual site. The members the macro
// engine needs come first: the editor's extensibility object and the root
// object, whose members macros reach as global names; the project members
// come with the macro projects' automation objects.
#include "interfaces/automation/IKqv.h"
#include "platform/com/DispatchInterface.h"

#define IVOBRINAPP_MEMBERS(M)                          \
  M(PROPGET, 2, VBE, (RETVAL IDispatch * *value))      \
  M(PROPGET, 3, Kqv7, (RETVAL IKqv * *value))
YREL_DUAL_INTERFACE(IVobrinApp, IDispatch, IVOBRINAPP_MEMBERS, 0xFDC2AFEA, 0x8DD2, 0x11D3, 0xA6, 0x3C, 0x00, 0x10, 0x4B,
                    0x4C, 0x7E, 0xAF);
