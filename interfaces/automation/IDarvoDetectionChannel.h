/*
 * Declares the automation contract of one detection channel by handing a member list, an identity
 * and the base IDispatch to YREL_DUAL_INTERFACE. Most of the list is read-write settings, with
 * gains and offsets held separately for the first image, the last image and two ABC values beside
 * a plain one. The four calculating methods stand apart: they return a value through their last
 * parameter, and only the one that converts from Airy units takes an input, so the others have to
 * work from what the object already holds or can reach.
 */
#pragma once
// A detection channel of a track (coclass DarvoDetectionChannel): its point
// detector with gain, amplifier with gain and offset, pinhole (diameter in
// µm), two emission filter wheels with their filters, integrator, spectral
// ranges in nm, dye, and whether it is acquired (VARIANT_BOOL); and the
// optical quantities at its pinhole. DISPIDs and identities are a contract.
#include "platform/com/DispatchInterface.h"

// DISPIDs go from 23 straight to 26. Keep that gap: closing it would turn CalculateAiryUnits from
// 26 into 24 and break clients that stored the old number. New members go after 42, so that
// earlier vtable slots stay put. Spelling is part of the contract too: amplifier, pinhole and
// DetectorGainlastImage have lower-case letters where their neighbours have capitals, and C++
// callers must match them exactly. Units differ between the calculating methods:
// CalculateZResolution and CalcPinholeDiameterFromAiry give micrometres as DOUBLE, the unit of
// PinholeDiameter, while CalculateOptimalXYResolution gives a whole number of pixels as LONG.
#define IDARVODETECTIONCHANNEL_MEMBERS(M)                                            \
  YREL_DISP_RW(M, 1, Name, BSTR)                                                     \
  YREL_DISP_RW(M, 2, PointDetector, BSTR)                                            \
  YREL_DISP_RW(M, 3, DetectorGainFirstImage, DOUBLE)                                 \
  YREL_DISP_RW(M, 4, DetectorGainlastImage, DOUBLE)                                  \
  YREL_DISP_RW(M, 5, amplifier, BSTR)                                                \
  YREL_DISP_RW(M, 6, AmplifierGainFirstImage, DOUBLE)                                \
  YREL_DISP_RW(M, 7, AmplifierGainLastImage, DOUBLE)                                 \
  YREL_DISP_RW(M, 8, AmplifierOffsetFirstImage, DOUBLE)                              \
  YREL_DISP_RW(M, 9, AmplifierOffsetLastImage, DOUBLE)                               \
  YREL_DISP_RW(M, 10, pinhole, BSTR)                                                 \
  YREL_DISP_RW(M, 11, PinholeDiameter, DOUBLE)                                       \
  YREL_DISP_RW(M, 12, FilterSet1, BSTR)                                              \
  YREL_DISP_RW(M, 13, Filter1, BSTR)                                                 \
  YREL_DISP_RW(M, 14, FilterSet2, BSTR)                                              \
  YREL_DISP_RW(M, 15, Filter2, BSTR)                                                 \
  YREL_DISP_RW(M, 16, Integrator, BSTR)                                              \
  YREL_DISP_RW(M, 17, CountingTrigger, DOUBLE)                                       \
  YREL_DISP_RW(M, 18, IntegratorMode, LONG)                                          \
  YREL_DISP_RW(M, 19, SpecialMode, LONG)                                             \
  YREL_DISP_RW(M, 20, Acquire, VARIANT_BOOL)                                         \
  YREL_DISP_RW(M, 21, AmplifierGain, DOUBLE)                                         \
  YREL_DISP_RW(M, 22, AmplifierOffset, DOUBLE)                                       \
  YREL_DISP_RW(M, 23, DetectorGain, DOUBLE)                                          \
  M(METHOD, 26, CalculateAiryUnits, (RETVAL DOUBLE * airyUnits))                     \
  M(METHOD, 27, CalculateZResolution, (RETVAL DOUBLE * micrometres))                 \
  M(METHOD, 28, CalcPinholeDiameterFromAiry, (DOUBLE Airy, RETVAL DOUBLE * micrometres)) \
  YREL_DISP_RW(M, 29, DetectorGainABC1, DOUBLE)                                      \
  YREL_DISP_RW(M, 30, DetectorGainABC2, DOUBLE)                                      \
  YREL_DISP_RW(M, 31, AmplifierGainABC1, DOUBLE)                                     \
  YREL_DISP_RW(M, 32, AmplifierGainABC2, DOUBLE)                                     \
  YREL_DISP_RW(M, 33, AmplifierOffsetABC1, DOUBLE)                                   \
  YREL_DISP_RW(M, 34, AmplifierOffsetABC2, DOUBLE)                                   \
  YREL_DISP_RW(M, 35, ZovWavelengthStart1, DOUBLE)                                   \
  YREL_DISP_RW(M, 36, ZovWavelengthEnd1, DOUBLE)                                     \
  YREL_DISP_RW(M, 37, ZovWavelengthStart2, DOUBLE)                                   \
  YREL_DISP_RW(M, 38, ZovWavelengthEnd2, DOUBLE)                                     \
  YREL_DISP_RW(M, 39, ZovSpectralScanChannels, LONG)                                 \
  YREL_DISP_RW(M, 40, DyeName, BSTR)                                                 \
  YREL_DISP_RW(M, 41, DyeFolderName, BSTR)                                           \
  M(METHOD, 42, CalculateOptimalXYResolution, (RETVAL LONG * pixels))
// By COM rules a client that reads a BSTR property, such as DyeName, owns the returned string and
// frees it with SysFreeString, while a string passed to a setter stays the caller's, so an
// implementation that keeps it must copy it.
YREL_DUAL_INTERFACE(IDarvoDetectionChannel, IDispatch, IDARVODETECTIONCHANNEL_MEMBERS, 0x038CA380, 0xA0E9, 0x11D3,
                    0xA6, 0x4D, 0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);
// Clients pass this class identity to create the object and the interface identity above to query
// it; the two differ only in the last digit of the first field, 1 here and 0 there, so they are
// easy to swap by mistake.
DEFINE_GUID(CLSID_DarvoDetectionChannel, 0x038CA381, 0xA0E9, 0x11D3, 0xA6, 0x4D, 0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);
