#pragma once
// The focus object (coclass KetraFocus): the stand's focus drives, one
// selected at a time, and the manual z step size shared by the library.
// DISPIDs and slot order are a contract; BOOL results are VARIANT_BOOL;
// positions and steps in micrometres.
#include "platform/com/DispatchInterface.h"

#define IKETRAFOCUS_MEMBERS(M)                                              \
  YREL_DISP_RW(M, 1, Position, DOUBLE)                                      \
  YREL_DISP_RW(M, 2, Stepsize, DOUBLE)                                      \
  YREL_DISP_RW(M, 3, RefractionCorrection, DOUBLE)                          \
  YREL_DISP_RW(M, 4, ConnectZfinToFocus, VARIANT_BOOL)                      \
  M(METHOD, 5, SetZero, (RETVAL VARIANT_BOOL * done))                       \
  M(METHOD, 6, MoveToWorkPosition, (RETVAL VARIANT_BOOL * done))            \
  M(METHOD, 7, MoveToLoadPosition, (RETVAL VARIANT_BOOL * done))            \
  M(METHOD, 8, Status, (RETVAL BSTR * status))                              \
  M(METHOD, 9, Summary, (RETVAL BSTR * summary))                            \
  M(METHOD, 10, Exist, (BSTR focus, RETVAL VARIANT_BOOL * exists))          \
  M(METHOD, 11, Count, (RETVAL LONG * count))                               \
  M(METHOD, 12, Select, (VARIANT focus, RETVAL VARIANT_BOOL * selected))    \
  M(METHOD, 13, IsSelected, (RETVAL VARIANT_BOOL * selected))               \
  M(METHOD, 14, MoveRelative, (DOUBLE Offset))                              \
  M(METHOD, 15, MinStackStep, (RETVAL DOUBLE * step))                       \
  M(METHOD, 16, IsBusy, (RETVAL VARIANT_BOOL * busy))                       \
  YREL_DISP_RO(M, 17, StepPosition, LONG)
YREL_DUAL_INTERFACE(IKetraFocus, IDispatch, IKETRAFOCUS_MEMBERS, 0x027C7DC1, 0xEDDE, 0x4AA7, 0x85, 0x31, 0x67, 0x85,
                    0x91, 0x45, 0x13, 0x0B);
DEFINE_GUID(CLSID_KetraFocus, 0x9CBA19C6, 0x5047, 0x4385, 0x99, 0x7E, 0x64, 0xB9, 0x33, 0x00, 0x65, 0x93);
