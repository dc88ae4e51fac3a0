#pragma once
// The stages object (coclass KetraStages): the motorised XY stage (one
// selected at a time), its zero, motor speed, joystick mode and position
// marks, and the manual XY step size shared by the library. DISPIDs and slot
// order are a contract; BOOL results are VARIANT_BOOL; positions and steps
// in micrometres.
#include "platform/com/DispatchInterface.h"

#define IKETRASTAGES_MEMBERS(M)                                                                          \
  YREL_DISP_RW(M, 1, PositionX, DOUBLE)                                                                  \
  YREL_DISP_RW(M, 2, PositionY, DOUBLE)                                                                  \
  YREL_DISP_RW(M, 3, Stepsize, DOUBLE)                                                                   \
  YREL_DISP_RW(M, 4, MinMarkDistance, DOUBLE)                                                            \
  YREL_DISP_RW(M, 5, MotorSpeed, LONG)                                                                   \
  M(PROPGET, 23, SwitchManual, (SHORT Joystick, RETVAL SHORT * on))                                      \
  M(PROPPUT, 23, SwitchManual, (SHORT Joystick, SHORT on))                                               \
  M(METHOD, 6, Count, (RETVAL LONG * count))                                                             \
  M(METHOD, 7, SetZero, (RETVAL VARIANT_BOOL * done))                                                    \
  M(METHOD, 8, Status, (RETVAL BSTR * status))                                                           \
  M(METHOD, 9, Summary, (RETVAL BSTR * summary))                                                         \
  M(METHOD, 10, Exist, (BSTR Stage, RETVAL VARIANT_BOOL * exists))                                       \
  M(METHOD, 11, Select, (VARIANT Stage, RETVAL VARIANT_BOOL * selected))                                 \
  M(METHOD, 12, IsSelected, (RETVAL VARIANT_BOOL * selected))                                            \
  M(METHOD, 13, MarkCount, (RETVAL LONG * count))                                                        \
  M(METHOD, 14, MarkClear, (LONG Index, RETVAL SHORT * cleared))                                         \
  M(METHOD, 15, MarkClearAll, ())                                                                        \
  M(METHOD, 16, MarkGet, (LONG Index, DOUBLE * XPosition, DOUBLE * YPosition, RETVAL LONG * exists))     \
  M(METHOD, 17, MarkMoveTo, (LONG Index))                                                                \
  M(METHOD, 18, MarkAdd, (DOUBLE XPosition, DOUBLE YPosition, RETVAL LONG * count))                      \
  M(METHOD, 19, MarkAddReleativ, (DOUBLE XPosition, DOUBLE YPosition, RETVAL LONG * count))              \
  M(METHOD, 20, MarkGetIndex, (DOUBLE XPosition, DOUBLE YPosition, RETVAL LONG * index))                 \
  M(METHOD, 21, ZfinNull, (RETVAL VARIANT_BOOL * done))                                                  \
  M(METHOD, 22, IsBusy, (RETVAL VARIANT_BOOL * busy))
YREL_DUAL_INTERFACE(IKetraStages, IDispatch, IKETRASTAGES_MEMBERS, 0xBA9EEDB6, 0x98F9, 0x11D3, 0xA6, 0x46, 0x00, 0x10,
                    0x4B, 0x4C, 0x7E, 0xAF);
DEFINE_GUID(CLSID_KetraStages, 0xBA9EEDB7, 0x98F9, 0x11D3, 0xA6, 0x46, 0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);
