#pragma once
// The scan controller's user options kept from run to run in the current
// user's registry: whether the integrators integrate for the longest part of
// the pixel time they allow, and the fraction of it they use otherwise.
// Gets work before the controller is initialised; puts need it.
#include "platform/com/Com.h"
#include "platform/com/DispatchInterface.h"

#define IYRELRASTRIONOPTIONS_MEMBERS(M)                \
  YREL_DISP_RW(M, 21, UseMaximumPossibleIntegrationTime, BOOL) \
  YREL_DISP_RW(M, 22, DefaultIntegrationTimeRatio, double)
YREL_DUAL_INTERFACE(IYrelRastrionOptions, IDispatch, IYRELRASTRIONOPTIONS_MEMBERS, 0x7B5B97A3, 0xB496, 0x11D4, 0xAD,
                    0xCC, 0x00, 0x80, 0x5F, 0xC1, 0x3A, 0x04);

DEFINE_GUID(CLSID_YrelRastrionOptions, 0x7B5B97A4, 0xB496, 0x11D4, 0xAD, 0xCC, 0x00, 0x80, 0x5F, 0xC1, 0x3A, 0x04);
