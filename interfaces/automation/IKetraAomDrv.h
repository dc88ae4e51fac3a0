#pragma once
// The modulator drivers object (coclass KetraAomDrv): the RF drivers of the
// acousto-optic modulators, one selected at a time: the laser wavelength a
// driver is tuned for, its drive frequency and power with their ranges, the
// frequency for a wavelength, and storing the changed values. DISPIDs and
// slot order are a contract; BOOL results are VARIANT_BOOL; wavelengths in
// nanometres.
#include "platform/com/DispatchInterface.h"

#define IKETRAAOMDRV_MEMBERS(M)                                                  \
  YREL_DISP_RW(M, 1, LaserWavelength, LONG)                                      \
  YREL_DISP_RW(M, 2, DriverFrequency, DOUBLE)                                    \
  YREL_DISP_RW(M, 3, DriverPower, LONG)                                          \
  M(METHOD, 4, Count, (RETVAL LONG * count))                                     \
  M(METHOD, 5, Exist, (BSTR AomDrv, RETVAL VARIANT_BOOL * exists))               \
  M(METHOD, 6, Select, (VARIANT AomDrv, RETVAL VARIANT_BOOL * selected))         \
  M(METHOD, 7, RebootAll, (RETVAL VARIANT_BOOL * done))                          \
  M(METHOD, 8, Name, (RETVAL BSTR * name))                                       \
  M(METHOD, 9, Status, (RETVAL BSTR * status))                                   \
  M(METHOD, 10, Summary, (RETVAL BSTR * summary))                                \
  M(METHOD, 11, Store, (RETVAL VARIANT_BOOL * stored))                           \
  M(METHOD, 12, MaxLaserWavelength, (RETVAL LONG * nanometres))                  \
  M(METHOD, 13, MinLaserWavelength, (RETVAL LONG * nanometres))                  \
  M(METHOD, 14, MaxDriverFrequency, (RETVAL DOUBLE * frequency))                 \
  M(METHOD, 15, MinDriverFrequency, (RETVAL DOUBLE * frequency))                 \
  M(METHOD, 16, MaxDriverPower, (RETVAL LONG * power))                           \
  M(METHOD, 17, MinDriverPower, (RETVAL LONG * power))                           \
  M(METHOD, 18, CalculateFrqFromWavelength, (DOUBLE Wv, RETVAL DOUBLE * frequency))
YREL_DUAL_INTERFACE(IKetraAomDrv, IDispatch, IKETRAAOMDRV_MEMBERS, 0x39A3CADF, 0x2340, 0x41D6, 0xB4, 0xD5, 0x05, 0x81,
                    0x30, 0xA2, 0x37, 0x5D);
DEFINE_GUID(CLSID_KetraAomDrv, 0xD5643657, 0xB037, 0x4FFC, 0xB5, 0x9D, 0x67, 0xD9, 0x1A, 0x8B, 0xF1, 0x91);
