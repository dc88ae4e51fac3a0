#pragma once
// The hardware root (coclass Kqv7Hardware): one method per kind of device,
// each answering a new automation object of that kind. DISPIDs and slot
// order are a contract; the objects are handed out as IDispatch and answer
// their own interfaces (IKetraScancontrol and the device interfaces).
#include "platform/com/DispatchInterface.h"

#define IKQVHARDWARE_MEMBERS(M)                                        \
  M(METHOD, 1, KetraFilterSets, (RETVAL IDispatch * *object))          \
  M(METHOD, 2, KetraObjectiveRevolver, (RETVAL IDispatch * *object))   \
  M(METHOD, 3, KetraAmplifiers, (RETVAL IDispatch * *object))          \
  M(METHOD, 4, KetraPinholes, (RETVAL IDispatch * *object))            \
  M(METHOD, 5, KetraScancontrol, (RETVAL IDispatch * *object))         \
  M(METHOD, 6, KetraFocus, (RETVAL IDispatch * *object))               \
  M(METHOD, 7, KetraCollimators, (RETVAL IDispatch * *object))         \
  M(METHOD, 8, KetraLamps, (RETVAL IDispatch * *object))               \
  M(METHOD, 9, KetraLasers, (RETVAL IDispatch * *object))              \
  M(METHOD, 10, KetraPmts, (RETVAL IDispatch * *object))               \
  M(METHOD, 11, KetraServos, (RETVAL IDispatch * *object))             \
  M(METHOD, 12, KetraShutters, (RETVAL IDispatch * *object))           \
  M(METHOD, 13, KetraStages, (RETVAL IDispatch * *object))             \
  M(METHOD, 14, KetraIntegrators, (RETVAL IDispatch * *object))        \
  M(METHOD, 15, KetraLaserLines, (RETVAL IDispatch * *object))         \
  M(METHOD, 16, KetraTriggers, (RETVAL IDispatch * *object))           \
  M(METHOD, 17, KetraZfin, (RETVAL IDispatch * *object))               \
  M(METHOD, 18, AomDrv, (RETVAL IDispatch * *object))                  \
  M(METHOD, 19, KetraCameras, (RETVAL IDispatch * *object))
YREL_DUAL_INTERFACE(IKqvHardware, IDispatch, IKQVHARDWARE_MEMBERS, 0x4A3C0700, 0x96A0, 0x11D3, 0xA6, 0x43, 0x00, 0x10,
                    0x4B, 0x4C, 0x7E, 0xAF);
DEFINE_GUID(CLSID_Kqv7Hardware, 0x4A3C0701, 0x96A0, 0x11D3, 0xA6, 0x43, 0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);
