#pragma once
// The host's bridge to the FCS method-development interface (coclass Fcs):
// each member opens one page of that interface and answers whether it did.
// DISPIDs and slot order are a contract; BOOL results are VARIANT_BOOL.
#include "platform/com/DispatchInterface.h"

#define IFCS_MEMBERS(M)                                          \
  M(METHOD, 1, MethodAdministration, (RETVAL VARIANT_BOOL * result)) \
  M(METHOD, 2, Measure, (RETVAL VARIANT_BOOL * result))          \
  M(METHOD, 3, MethodDevelopment, (RETVAL VARIANT_BOOL * result)) \
  M(METHOD, 4, Evaluate, (RETVAL VARIANT_BOOL * result))         \
  M(METHOD, 5, laser, (RETVAL VARIANT_BOOL * result))            \
  M(METHOD, 6, pinhole, (RETVAL VARIANT_BOOL * result))          \
  M(METHOD, 7, Adjust, (RETVAL VARIANT_BOOL * result))           \
  M(METHOD, 8, Micro, (RETVAL VARIANT_BOOL * result))            \
  M(METHOD, 9, BeamPath, (RETVAL VARIANT_BOOL * result))         \
  M(METHOD, 10, SampleCarrier, (RETVAL VARIANT_BOOL * result))   \
  M(METHOD, 11, Options, (RETVAL VARIANT_BOOL * result))         \
  M(METHOD, 12, GetVersion, (RETVAL BSTR * version))             \
  M(METHOD, 13, HardwareSettings, (RETVAL VARIANT_BOOL * result))
YREL_DUAL_INTERFACE(IFcs, IDispatch, IFCS_MEMBERS, 0xB85EA130, 0xD25C, 0x11D3, 0xA6, 0xAC, 0x00, 0x10, 0x4B, 0x4C, 0x7E,
                    0xAF);
