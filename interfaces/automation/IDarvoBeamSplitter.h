#pragma once
// A beam splitter of a track (coclass DarvoBeamSplitter): the filter wheel
// in the track's beam path, the filter of that wheel used, and the beam
// splitter's name. DISPIDs and identities are a contract.
#include "platform/com/DispatchInterface.h"

#define IDARVOBEAMSPLITTER_MEMBERS(M) \
  YREL_DISP_RW(M, 1, Filter, BSTR)    \
  YREL_DISP_RW(M, 2, FilterSet, BSTR) \
  YREL_DISP_RW(M, 3, Name, BSTR)
YREL_DUAL_INTERFACE(IDarvoBeamSplitter, IDispatch, IDARVOBEAMSPLITTER_MEMBERS, 0xDC27D242, 0xA0BD, 0x11D3, 0xA6, 0x4D,
                    0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);
DEFINE_GUID(CLSID_DarvoBeamSplitter, 0xDC27D243, 0xA0BD, 0x11D3, 0xA6, 0x4D, 0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);
