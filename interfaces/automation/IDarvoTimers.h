#pragma once
// A timer of a recording (coclass DarvoTimers): its name, description,
// interval, trigger input and output names, activation time and number.
// DISPIDs and identities are a contract.
#include "platform/com/DispatchInterface.h"

#define IDARVOTIMERS_MEMBERS(M)                 \
  YREL_DISP_RW(M, 1, TimeInterval, DOUBLE)      \
  YREL_DISP_RW(M, 2, Name, BSTR)                \
  YREL_DISP_RW(M, 3, Description, BSTR)         \
  YREL_DISP_RW(M, 4, TriggerIn, BSTR)           \
  YREL_DISP_RW(M, 5, TriggerOut, BSTR)          \
  YREL_DISP_RW(M, 6, ActivationTime, DOUBLE)    \
  YREL_DISP_RW(M, 7, ActivationNumber, LONG)
YREL_DUAL_INTERFACE(IDarvoTimers, IDispatch, IDARVOTIMERS_MEMBERS, 0x2F6839F0, 0xA278, 0x11D3, 0xA6, 0x50, 0x00,
                    0x10, 0x4B, 0x4C, 0x7E, 0xAF);
DEFINE_GUID(CLSID_DarvoTimers, 0x2F6839F1, 0xA278, 0x11D3, 0xA6, 0x50, 0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);
