#pragma once
// The laser-line object (coclass KetraLaserLines): every line the lasers and
// attenuators deliver, named by its wavelength in nanometres or by a
// zero-based line index; nothing is selected. DISPIDs and slot order are a
// contract; BOOL results are VARIANT_BOOL; attenuation is the line's
// transmission in percent.
#include "platform/com/DispatchInterface.h"

#define IKETRALASERLINES_MEMBERS(M)                                                                          \
  M(METHOD, 1, Count, (RETVAL LONG * count))                                                                 \
  M(METHOD, 2, LineInfo,                                                                                     \
    (LONG Index, LONG * pWaveLength, DOUBLE * Attenuation, SHORT * OnOff, BSTR * laser,                       \
     RETVAL VARIANT_BOOL * result))                                                                          \
  M(METHOD, 3, IsLaserOn, (LONG WaveLength, RETVAL VARIANT_BOOL * on))                                       \
  M(METHOD, 4, AttenuatorType, (LONG WaveLength, RETVAL LONG * type))                                        \
  M(PROPGET, 5, Attenuation, (LONG WaveLength, RETVAL DOUBLE * percent))                                     \
  M(PROPPUT, 5, Attenuation, (LONG WaveLength, DOUBLE percent))                                              \
  M(PROPGET, 6, OnOff, (LONG WaveLength, RETVAL VARIANT_BOOL * on))                                          \
  M(PROPPUT, 6, OnOff, (LONG WaveLength, SHORT on))                                                          \
  M(METHOD, 7, SwitchableWavelengthsPerIndex, (LONG Index, RETVAL LONG * count))                             \
  M(METHOD, 8, GetPossibleWavelengthMin, (RETVAL LONG * nanometres))                                         \
  M(METHOD, 9, GetPossibleWavelengthMax, (RETVAL LONG * nanometres))                                         \
  M(METHOD, 10, ChannelStatusFromIndex, (LONG Index, RETVAL BSTR * status))
YREL_DUAL_INTERFACE(IKetraLaserLines, IDispatch, IKETRALASERLINES_MEMBERS, 0xE0404907, 0x8509, 0x412A, 0x81, 0x35,
                    0xAA, 0x0B, 0x2A, 0x17, 0x81, 0x67);
DEFINE_GUID(CLSID_KetraLaserLines, 0xE0393553, 0x8A25, 0x4B0D, 0xA8, 0x7D, 0xA1, 0xBA, 0xF0, 0xB0, 0xE3, 0x53);
