#pragma once
// A recording (coclass DarvoRecording): the current recording of the data
// server, or one a database or a document holds, with its tracks, lasers,
// timers and markers. This far it declares the recording's texts; the rest
// of its face comes with the recording object. DISPIDs and identities are a
// contract.
#include "platform/com/DispatchInterface.h"

#define IDARVORECORDING_MEMBERS(M)      \
  YREL_DISP_RW(M, 1, Name, BSTR)        \
  YREL_DISP_RW(M, 2, Description, BSTR) \
  YREL_DISP_RW(M, 3, Notes, BSTR)
YREL_DUAL_INTERFACE(IDarvoRecording, IDispatch, IDARVORECORDING_MEMBERS, 0x03D080C2, 0x9DC4, 0x11D3, 0xA6, 0x4A, 0x00,
                    0x10, 0x4B, 0x4C, 0x7E, 0xAF);
DEFINE_GUID(CLSID_DarvoRecording, 0x03D080C3, 0x9DC4, 0x11D3, 0xA6, 0x4A, 0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);
