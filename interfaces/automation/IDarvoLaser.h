#pragma once
// A laser entry of a recording (coclass DarvoLaser): the laser's name in
// the hardware configuration, its power setting and whether it takes part
// in the acquisition (VARIANT_BOOL). DISPIDs and identities are a contract.
#include "platform/com/DispatchInterface.h"

#define IDARVOLASER_MEMBERS(M)      \
  YREL_DISP_RW(M, 1, Name, BSTR)    \
  YREL_DISP_RW(M, 2, Power, DOUBLE) \
  YREL_DISP_RW(M, 3, Acquire, VARIANT_BOOL)
YREL_DUAL_INTERFACE(IDarvoLaser, IDispatch, IDARVOLASER_MEMBERS, 0xAE210B30, 0xA26F, 0x11D3, 0xA6, 0x4F, 0x00, 0x10,
                    0x4B, 0x4C, 0x7E, 0xAF);
DEFINE_GUID(CLSID_DarvoLaser, 0xAE210B31, 0xA26F, 0x11D3, 0xA6, 0x4F, 0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);
