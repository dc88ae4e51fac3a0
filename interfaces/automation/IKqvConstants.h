#pragma once
// Program constants (coclass Kqv7Constants): the stand family and port
// words, the nothing-selected text and the limits on tracks and channels.
// DISPIDs and slot order are a contract.
#include "platform/com/DispatchInterface.h"

#define IKQVCONSTANTS_MEMBERS(M)                                  \
  YREL_DISP_RO(M, 1, StandDrav, BSTR)                             \
  YREL_DISP_RO(M, 2, StandUlvi, BSTR)                             \
  YREL_DISP_RO(M, 3, SubStandBaseport, BSTR)                      \
  YREL_DISP_RO(M, 4, SubStandSideport, BSTR)                      \
  YREL_DISP_RO(M, 5, MaxActiveChannelsPerTrack, LONG)             \
  YREL_DISP_RO(M, 6, MaxActiveChannels, LONG)                     \
  YREL_DISP_RO(M, 7, MaxTracks, LONG)                             \
  YREL_DISP_RO(M, 8, MaxBleachTracks, LONG)                       \
  M(METHOD, 9, GetNothingString, (RETVAL BSTR * text))            \
  YREL_DISP_RO(M, 10, MaxLambdaTracks, LONG)                      \
  YREL_DISP_RO(M, 11, MaxNormalTracks, LONG)
YREL_DUAL_INTERFACE(IKqvConstants, IDispatch, IKQVCONSTANTS_MEMBERS, 0xC12CDA34, 0x9CBA, 0x11D3, 0xA6, 0x49, 0x00, 0x10,
                    0x4B, 0x4C, 0x7E, 0xAF);
