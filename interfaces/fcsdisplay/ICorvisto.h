#pragma once
// The FCS display server's root object as the data server calls it.
// DISPIDs and identities are a contract.
#include "platform/com/DispatchInterface.h"

DEFINE_GUID(CLSID_Corvisto, 0x55D3400E, 0xDF07, 0x4FA1, 0xAF, 0xF3, 0xF9, 0xBB, 0xB5, 0xBF, 0x8F, 0x91);

#define ICORVISTO_MEMBERS(M)                                                      \
  M(PROPGET, 2, MoveDuringMeasure, (RETVAL SHORT * value))                        \
  M(PROPPUT, 2, MoveDuringMeasure, (SHORT value))                                 \
  M(METHOD, 3, SetControlProgram, (IDispatch * pDispatchPointer))                 \
  M(METHOD, 4, SetParentWindowHandle, (LONG Window))                              \
  M(METHOD, 5, SetEventHandler, (IDispatch * pDispatchPointer, RETVAL SHORT * result)) \
  M(METHOD, 6, ReleaseEventHandler, ())                                           \
  M(METHOD, 7, MeasureParameters, (RETVAL IDispatch * *parameters))               \
  M(METHOD, 16, StopMeasureAndWait, (RETVAL SHORT * result))                      \
  M(METHOD, 25, CloseAllImageWindows, (SHORT AskForSaveModified, RETVAL SHORT * result)) \
  M(METHOD, 43, OptionsFcs, ())
YREL_DUAL_INTERFACE(ICorvisto, IDispatch, ICORVISTO_MEMBERS, 0x0675C9F9, 0xAB74, 0x4740, 0xBA, 0xC8, 0x4C, 0xEC, 0x9C,
                    0x7B, 0xB9, 0x37);
