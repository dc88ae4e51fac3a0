#pragma once
// An illumination channel of a track (coclass DarvoIlluminationChannel):
// a laser line with its attenuator power in percent (0 to 100), its
// wavelength in whole nanometres, its acquisition flag (VARIANT_BOOL) and
// the detection channel it is linked to. DISPIDs and identities are a contract.
#include "platform/com/DispatchInterface.h"

#define IDARVOILLUMINATIONCHANNEL_MEMBERS(M)       \
  YREL_DISP_RW(M, 1, Name, BSTR)                   \
  YREL_DISP_RW(M, 2, WaveLength, LONG)             \
  YREL_DISP_RW(M, 3, Power, DOUBLE)                \
  YREL_DISP_RW(M, 4, Acquire, VARIANT_BOOL)        \
  YREL_DISP_RW(M, 5, DetectionChannelName, BSTR)   \
  YREL_DISP_RW(M, 6, PowerABC1, DOUBLE)            \
  YREL_DISP_RW(M, 7, PowerABC2, DOUBLE)
YREL_DUAL_INTERFACE(IDarvoIlluminationChannel, IDispatch, IDARVOILLUMINATIONCHANNEL_MEMBERS, 0x038CA382, 0xA0E9,
                    0x11D3, 0xA6, 0x4D, 0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);
DEFINE_GUID(CLSID_DarvoIlluminationChannel, 0x038CA383, 0xA0E9, 0x11D3, 0xA6, 0x4D, 0x00, 0x10, 0x4B, 0x4C, 0x7E,
            0xAF);
