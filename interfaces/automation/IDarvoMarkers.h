#pragma once
// A marker of a recording (coclass DarvoMarkers): its name, description and
// the names of its trigger input and output. DISPIDs and identities are a
// contract.
#include "platform/com/DispatchInterface.h"

#define IDARVOMARKERS_MEMBERS(M)          \
  YREL_DISP_RW(M, 1, Name, BSTR)          \
  YREL_DISP_RW(M, 2, Description, BSTR)   \
  YREL_DISP_RW(M, 3, TriggerIn, BSTR)     \
  YREL_DISP_RW(M, 4, TriggerOut, BSTR)
YREL_DUAL_INTERFACE(IDarvoMarkers, IDispatch, IDARVOMARKERS_MEMBERS, 0x6A52D040, 0xA30C, 0x11D3, 0xA6, 0x51, 0x00,
                    0x10, 0x4B, 0x4C, 0x7E, 0xAF);
DEFINE_GUID(CLSID_DarvoMarkers, 0x6A52D041, 0xA30C, 0x11D3, 0xA6, 0x51, 0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);
