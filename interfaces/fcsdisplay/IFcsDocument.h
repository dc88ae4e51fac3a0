#pragma once
// An FCS document of the display server as automation clients see it
// (dispatch only), and the events the display server fires to its client's
// event handler. DISPIDs and identities are a contract.
#include "platform/com/DispatchInterface.h"

DEFINE_GUID(CLSID_FcsDocument, 0xC083478E, 0xAEDE, 0x4CDF, 0xBE, 0x75, 0x1E, 0x19, 0xFB, 0xC2, 0xDD, 0xC8);

#define IFCSDOCUMENT_MEMBERS(M)                                                  \
  M(METHOD, 1, FcsMeasureParameters, (LONG Index, RETVAL IDispatch * *parameters)) \
  M(METHOD, 2, CloseWindow, (RETVAL VARIANT_BOOL * result))                      \
  M(METHOD, 3, Reuse, (RETVAL VARIANT_BOOL * result))
YREL_DISPINTERFACE(IFcsDocument, IFCSDOCUMENT_MEMBERS, 0xC71D01B4, 0xABA8, 0x48A8, 0x9E, 0x88, 0xA0, 0xD6, 0xF5, 0xF4,
                   0xF1, 0x90);

// Events of the display server (the client's handler, DISPID 1).
enum enumCorvistoEvents : LONG {
  eCorvistoMeasureStopped = 2,
  eCorvistoWriteToMethod = 16,
  eCorvistoReuse = 17,
  eCorvistoMouseCursorModeChanged = 401,
};
