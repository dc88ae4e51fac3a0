/*
 * Writes down the members of a COM interface once, as a macro that applies its parameter M to
 * them, and passes that list to YREL_DUAL_INTERFACE with the interface's name, base and identity.
 * Late-bound clients reach the members through IDispatch by DISPID and early-bound ones through
 * the vtable, so both the numbers and the order of the list bind callers. A ratio source appears
 * in two forms: as separate track and channel properties, and as one method call that takes the
 * pair and reports a result.
 */
#pragma once
// A data channel of a track (coclass DarvoDataChannel): the image channel
// of a detection channel or a ratio channel of two sources (a source is a
// track's multiplex order and a channel name), with its colour (0x00BBGGRR),
// bit depth, ratio formula and constants, unmixing gain and offset, dye and
// acquisition (VARIANT_BOOL). DISPIDs and identities are a contract.
#include "platform/com/DispatchInterface.h"

// New members belong at the end, from DISPID 27. RatioConstant5 and 6 are 15 and 16, after
// Acquire, and moving them up beside RatioConstant4 would shift the vtable slots of the members
// between. A ColorRef with red 255, green 128 and blue 0 is 0x000080FF, or 33023. VARIANT_TRUE is
// -1, so compare Acquire and the method results with VARIANT_FALSE, not with TRUE, which is 1.
#define IDARVODATACHANNEL_MEMBERS(M)                                                               \
  YREL_DISP_RW(M, 1, Name, BSTR)                                                                   \
  YREL_DISP_RW(M, 2, MMFIndex, LONG)                                                               \
  YREL_DISP_RW(M, 3, ColorRef, LONG)                                                               \
  YREL_DISP_RW(M, 4, BitsPerSample, LONG)                                                          \
  YREL_DISP_RW(M, 5, RatioType, LONG)                                                              \
  YREL_DISP_RW(M, 6, RatioTrack1, LONG)                                                            \
  YREL_DISP_RW(M, 7, RatioTrack2, LONG)                                                            \
  YREL_DISP_RW(M, 8, RatioChannel1, BSTR)                                                          \
  YREL_DISP_RW(M, 9, RatioChannel2, BSTR)                                                          \
  YREL_DISP_RW(M, 10, RatioConstant1, DOUBLE)                                                      \
  YREL_DISP_RW(M, 11, RatioConstant2, DOUBLE)                                                      \
  YREL_DISP_RW(M, 12, RatioConstant3, DOUBLE)                                                      \
  YREL_DISP_RW(M, 13, RatioConstant4, DOUBLE)                                                      \
  YREL_DISP_RW(M, 14, Acquire, VARIANT_BOOL)                                                       \
  YREL_DISP_RW(M, 15, RatioConstant5, DOUBLE)                                                      \
  YREL_DISP_RW(M, 16, RatioConstant6, DOUBLE)                                                      \
  YREL_DISP_RW(M, 17, RatioUseFirstImages1, VARIANT_BOOL)                                          \
  YREL_DISP_RW(M, 18, RatioUseFirstImages2, VARIANT_BOOL)                                          \
  YREL_DISP_RW(M, 19, RatioNumberFirstImages1, LONG)                                               \
  YREL_DISP_RW(M, 20, RatioNumberFirstImages2, LONG)                                               \
  YREL_DISP_RW(M, 21, DyeName, BSTR)                                                               \
  YREL_DISP_RW(M, 22, DyeFolderName, BSTR)                                                         \
  M(METHOD, 23, SetRatioSource1, (LONG Track, BSTR Channel, RETVAL VARIANT_BOOL * result))         \
  M(METHOD, 24, SetRatioSource2, (LONG Track, BSTR Channel, RETVAL VARIANT_BOOL * result))         \
  YREL_DISP_RW(M, 25, UnmixGain, DOUBLE)                                                           \
  YREL_DISP_RW(M, 26, UnmixOffset, DOUBLE)
// The interface's identity differs from the class's below only in the first field, which ends in 4
// here and in 5 there.
YREL_DUAL_INTERFACE(IDarvoDataChannel, IDispatch, IDARVODATACHANNEL_MEMBERS, 0xDC27D244, 0xA0BD, 0x11D3, 0xA6, 0x4D,
                    0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);
// DEFINE_GUID only declares the identifier unless INITGUID is defined before it, so one source
// file of a binary has to define it or link a library that does.
DEFINE_GUID(CLSID_DarvoDataChannel, 0xDC27D245, 0xA0BD, 0x11D3, 0xA6, 0x4D, 0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);
