#pragma once
// The microscope stand object: its beam-path state (enumSystemstate, 1 KQV
// to 4 TV) and its set-ups, name, kind, status and busy state. Dispatch
// only: DISPIDs are a contract; yes/no answers are I2 holding 0 or 1.
#include "platform/com/DispatchInterface.h"

#define IMICROSCOPE_MEMBERS(M)                                                      \
  M(METHOD, 1, strName, (RETVAL BSTR * name))                                       \
  M(METHOD, 2, GetState, (RETVAL LONG * state))                                     \
  M(METHOD, 3, SaveMicroscopeState, ())                                             \
  M(METHOD, 4, SetState, (LONG State, SHORT sSwitchLamp, RETVAL LONG * previous))   \
  M(METHOD, 5, strKind, (RETVAL BSTR * kind))                                       \
  M(METHOD, 6, strStatus, (RETVAL BSTR * status))                                   \
  M(METHOD, 7, bIsBusy, (RETVAL SHORT * busy))
YREL_DISPINTERFACE(IMicroscope, IMICROSCOPE_MEMBERS, 0x3D51C8A1, 0x6F2E, 0x11D4, 0x89, 0xDD, 0x00, 0x10, 0x4B, 0x4C,
                   0x93, 0x6B);
