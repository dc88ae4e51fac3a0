#pragma once
// The FCS measurement controller of the hardware server, as far as the data
// server reads positions from it. Both calls return S_OK; success is -1 when
// the position was read. Positions in the stand's units (micrometres).
#include "platform/com/Com.h"

struct IFcsController : IUnknown {
  STDMETHOD(GetCurrentFocusPosition)(double* positionZ, BOOL* success) PURE;
  STDMETHOD(GetCurrentStagePosition)(double* positionX, double* positionY, BOOL* success) PURE;

 protected:
  ~IFcsController() = default;
};
YREL_DECLARE_IID(IFcsController, 0x0B30AE9D, 0x8A86, 0x11D2, 0x8B, 0xF3, 0x00, 0xC0, 0x4F, 0xC3, 0x4C, 0x0D);
