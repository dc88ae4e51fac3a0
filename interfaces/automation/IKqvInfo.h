#pragma once
// System information (coclass Kqv7Info): versions, the stand, the edition
// and stand models, detector counts, firmware versions, the tube slider and
// the image orientation. DISPIDs and slot order are a contract; BOOL results
// are VARIANT_BOOL.
#include "platform/com/DispatchInterface.h"

#define IKQVINFO_MEMBERS(M)                                                                                        \
  M(METHOD, 1, NumberOfPmtsInSystem,                                                                               \
    (LONG * NormalPmt, LONG * MonitorPmt, LONG * TransmissionPmt, RETVAL VARIANT_BOOL * result))                   \
  M(METHOD, 2, VersionKetra, (RETVAL BSTR * version))                                                              \
  M(METHOD, 3, VersionDarvo, (RETVAL BSTR * version))                                                              \
  M(METHOD, 4, VersionIs, (RETVAL BSTR * version))                                                                 \
  M(METHOD, 5, StandType, (RETVAL BSTR * type))                                                                    \
  M(METHOD, 6, StandSubType, (RETVAL BSTR * type))                                                                 \
  M(METHOD, 7, SystemDbVersion, (RETVAL BSTR * version))                                                           \
  M(METHOD, 8, FirmwareVersion, (BSTR Name, RETVAL BSTR * version))                                                \
  M(METHOD, 9, GetTubusSliderState, (RETVAL LONG * state))                                                         \
  M(METHOD, 11, SystemVersion, (RETVAL BSTR * version))                                                            \
  M(METHOD, 12, Configuration, (RETVAL BSTR * name))                                                               \
  M(METHOD, 13, FCSUnit, (RETVAL BSTR * name))                                                                     \
  M(METHOD, 14, IsFCS, (RETVAL VARIANT_BOOL * result))                                                             \
  M(METHOD, 15, IsKQV, (RETVAL VARIANT_BOOL * result))                                                             \
  M(METHOD, 16, IsFS, (RETVAL VARIANT_BOOL * result))                                                              \
  M(METHOD, 17, IsKaltor, (RETVAL VARIANT_BOOL * result))                                                          \
  M(METHOD, 18, IsDravinel, (RETVAL VARIANT_BOOL * result))                                                        \
  M(METHOD, 19, IsTolmarin, (RETVAL VARIANT_BOOL * result))                                                        \
  M(METHOD, 20, IsUlvikton, (RETVAL VARIANT_BOOL * result))                                                        \
  M(METHOD, 21, GetSystemState, (LONG * State, LONG * Kind, RETVAL SHORT * result))                                \
  M(METHOD, 22, SetSystemState, (LONG State, RETVAL SHORT * result))                                               \
  M(METHOD, 23, IsKaltorLaserModule, (RETVAL VARIANT_BOOL * result))                                               \
  M(METHOD, 24, IsAnyHardwareBusy, (RETVAL SHORT * result))                                                        \
  M(METHOD, 25, NumberOfExternalPmtsInSystem, (LONG * ExternalPmt, RETVAL VARIANT_BOOL * result))                  \
  M(METHOD, 26, IsFiberOut, (RETVAL VARIANT_BOOL * result))                                                        \
  M(METHOD, 27, NumberOfNDDPmtsInSystem, (LONG * NDDPmt, RETVAL VARIANT_BOOL * result))                            \
  M(METHOD, 28, IsDravinel2, (RETVAL VARIANT_BOOL * result))                                                       \
  M(METHOD, 29, IsDuviroze2r, (RETVAL VARIANT_BOOL * result))                                                      \
  M(METHOD, 30, IsUlvikton100M, (RETVAL VARIANT_BOOL * result))                                                    \
  M(METHOD, 31, IsDizaruzo200D, (RETVAL VARIANT_BOOL * result))                                                    \
  M(METHOD, 32, NumberOfZOVPmtsInSystem, (LONG * ZOVPmt, RETVAL VARIANT_BOOL * result))                            \
  M(METHOD, 33, IsZOV, (RETVAL VARIANT_BOOL * result))                                                             \
  M(METHOD, 34, GetImageAxisState, (VARIANT_BOOL * pExchangeXY, VARIANT_BOOL * pMirrorX, VARIANT_BOOL * pMirrorY)) \
  M(METHOD, 35, IsVelmoral, (RETVAL VARIANT_BOOL * result))
YREL_DUAL_INTERFACE(IKqvInfo, IDispatch, IKQVINFO_MEMBERS, 0xC12CDA32, 0x9CBA, 0x11D3, 0xA6, 0x49, 0x00, 0x10, 0x4B,
                    0x4C, 0x7E, 0xAF);
