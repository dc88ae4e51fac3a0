#pragma once
// The photo-detectors object (coclass KetraPmts): the point detectors, one
// selected at a time: switch, high voltage, gain, voltage limits, type and
// spectral channels. DISPIDs and slot order are a contract; BOOL results are
// VARIANT_BOOL.
#include "platform/com/DispatchInterface.h"

#define IKETRAPMTS_MEMBERS(M)                                                \
  YREL_DISP_RW(M, 1, Voltage, DOUBLE)                                        \
  YREL_DISP_RW(M, 2, Gain, DOUBLE)                                           \
  YREL_DISP_RW(M, 3, OnOff, VARIANT_BOOL)                                    \
  M(METHOD, 4, Exist, (BSTR pmtName, RETVAL VARIANT_BOOL * exists))          \
  M(METHOD, 5, Count, (RETVAL LONG * count))                                 \
  M(METHOD, 6, Select, (VARIANT pmt, RETVAL VARIANT_BOOL * selected))        \
  M(METHOD, 7, Name, (RETVAL BSTR * name))                                   \
  M(METHOD, 8, Status, (RETVAL BSTR * status))                               \
  M(METHOD, 9, Summary, (RETVAL BSTR * summary))                             \
  M(METHOD, 10, MaxVoltage, (RETVAL DOUBLE * voltage))                       \
  M(METHOD, 11, MinVoltage, (RETVAL DOUBLE * voltage))                       \
  M(METHOD, 12, IsSelected, (RETVAL VARIANT_BOOL * selected))                \
  M(METHOD, 13, DetectorType, (RETVAL LONG * type))                          \
  M(METHOD, 14, SpectralChannels, (RETVAL LONG * channels))                  \
  M(METHOD, 15, SpectralBandwidth, (RETVAL DOUBLE * bandwidth))
YREL_DUAL_INTERFACE(IKetraPmts, IDispatch, IKETRAPMTS_MEMBERS, 0xBA9EEDB0, 0x98F9, 0x11D3, 0xA6, 0x46, 0x00, 0x10,
                    0x4B, 0x4C, 0x7E, 0xAF);
DEFINE_GUID(CLSID_KetraPmts, 0xBA9EEDB1, 0x98F9, 0x11D3, 0xA6, 0x46, 0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);
