#pragma once
// The channels and beam splitters of a track as automation sees them:
// read-write properties, booleans as -1 and 0. DISPIDs are a contract; the
// interface identities are the data server's own.
#include "platform/com/DispatchInterface.h"

#define IOLEDETECTIONCHANNEL_MEMBERS(M)                 \
  YREL_DISP_RW(M, 1, Name, BSTR)                        \
  YREL_DISP_RW(M, 2, IdAvailablePointDetector, BSTR)    \
  YREL_DISP_RW(M, 3, DetectorGainFirstImage, DOUBLE)    \
  YREL_DISP_RW(M, 4, DetectorGainLastImage, DOUBLE)     \
  YREL_DISP_RW(M, 5, IdAvailableAmplifier, BSTR)        \
  YREL_DISP_RW(M, 6, AmplifierGainFirstImage, DOUBLE)   \
  YREL_DISP_RW(M, 7, AmplifierGainLastImage, DOUBLE)    \
  YREL_DISP_RW(M, 8, AmplifierOffsetFirstImage, DOUBLE) \
  YREL_DISP_RW(M, 9, AmplifierOffsetLastImage, DOUBLE)  \
  YREL_DISP_RW(M, 10, IdAvailablePinhole, BSTR)         \
  YREL_DISP_RW(M, 11, PinholeDiameter, DOUBLE)          \
  YREL_DISP_RW(M, 12, IdAvailableFilterSet, BSTR)       \
  YREL_DISP_RW(M, 13, IdPotentialFilter, BSTR)          \
  YREL_DISP_RW(M, 14, IDAvailableFilterSet1, BSTR)      \
  YREL_DISP_RW(M, 15, IDPotentialFilter1, BSTR)         \
  YREL_DISP_RW(M, 16, IDAvailableIntegrator, BSTR)      \
  YREL_DISP_RW(M, 17, CountingTrigger, DOUBLE)          \
  YREL_DISP_RW(M, 18, IntegratorMode, LONG)             \
  YREL_DISP_RW(M, 19, SpecialMode, LONG)                \
  YREL_DISP_RW(M, 20, Acquire, VARIANT_BOOL)            \
  YREL_DISP_RW(M, 21, DetectorGainABC1, DOUBLE)         \
  YREL_DISP_RW(M, 22, DetectorGainABC2, DOUBLE)         \
  YREL_DISP_RW(M, 23, AmplifierGainABC1, DOUBLE)        \
  YREL_DISP_RW(M, 24, AmplifierGainABC2, DOUBLE)        \
  YREL_DISP_RW(M, 25, AmplifierOffsetABC1, DOUBLE)      \
  YREL_DISP_RW(M, 26, AmplifierOffsetABC2, DOUBLE)      \
  YREL_DISP_RW(M, 27, ZovSpectralScanChannels, LONG)    \
  YREL_DISP_RW(M, 28, ZovWavelengthStart1, DOUBLE)      \
  YREL_DISP_RW(M, 29, ZovWavelengthEnd1, DOUBLE)        \
  YREL_DISP_RW(M, 30, ZovWavelengthStart2, DOUBLE)      \
  YREL_DISP_RW(M, 31, ZovWavelengthEnd2, DOUBLE)        \
  YREL_DISP_RW(M, 32, DyeName, BSTR)                    \
  YREL_DISP_RW(M, 33, DyeFolder, BSTR)
YREL_DISPINTERFACE(IOleDetectionChannel, IOLEDETECTIONCHANNEL_MEMBERS, 0xC29BE219, 0x927F, 0x40C9, 0x8E, 0xE6, 0x7A,
                   0x98, 0x5E, 0x9F, 0xC1, 0x88);

#define IOLEILLUMINATIONCHANNEL_MEMBERS(M)         \
  YREL_DISP_RW(M, 1, Name, BSTR)                   \
  YREL_DISP_RW(M, 2, Wavelength, DOUBLE)           \
  YREL_DISP_RW(M, 3, Power, DOUBLE)                \
  YREL_DISP_RW(M, 4, Acquire, VARIANT_BOOL)        \
  YREL_DISP_RW(M, 5, DetectionChannelName, BSTR)   \
  YREL_DISP_RW(M, 6, PowerABC1, DOUBLE)            \
  YREL_DISP_RW(M, 7, PowerABC2, DOUBLE)
YREL_DISPINTERFACE(IOleIlluminationChannel, IOLEILLUMINATIONCHANNEL_MEMBERS, 0xF831A921, 0xE29F, 0x4D7D, 0xB4, 0x61,
                   0xD3, 0x16, 0x42, 0x9F, 0x81, 0x2E);

#define IOLEDATACHANNEL_MEMBERS(M)                      \
  YREL_DISP_RW(M, 1, Name, BSTR)                        \
  YREL_DISP_RW(M, 2, MMFIndex, LONG)                    \
  YREL_DISP_RW(M, 3, ColorRef, LONG)                    \
  YREL_DISP_RW(M, 4, SampleType, LONG)                  \
  YREL_DISP_RW(M, 5, BitsPerSample, LONG)               \
  YREL_DISP_RW(M, 6, Acquire, VARIANT_BOOL)             \
  YREL_DISP_RW(M, 7, RatioType, LONG)                   \
  YREL_DISP_RW(M, 8, RatioTrack1, LONG)                 \
  YREL_DISP_RW(M, 9, RatioTrack2, LONG)                 \
  YREL_DISP_RW(M, 10, RatioChannel1, BSTR)              \
  YREL_DISP_RW(M, 11, RatioChannel2, BSTR)              \
  YREL_DISP_RW(M, 12, RatioConstant1, DOUBLE)           \
  YREL_DISP_RW(M, 13, RatioConstant2, DOUBLE)           \
  YREL_DISP_RW(M, 14, RatioConstant3, DOUBLE)           \
  YREL_DISP_RW(M, 15, RatioConstant4, DOUBLE)           \
  YREL_DISP_RW(M, 16, RatioConstant5, DOUBLE)           \
  YREL_DISP_RW(M, 17, RatioConstant6, DOUBLE)           \
  YREL_DISP_RW(M, 18, RatioUseFirstImages1, VARIANT_BOOL) \
  YREL_DISP_RW(M, 19, RatioUseFirstImages2, VARIANT_BOOL) \
  YREL_DISP_RW(M, 20, RatioNumberFirstImages1, LONG)    \
  YREL_DISP_RW(M, 21, RatioNumberFirstImages2, LONG)    \
  YREL_DISP_RW(M, 22, DyeName, BSTR)                    \
  YREL_DISP_RW(M, 23, DyeFolder, BSTR)                  \
  YREL_DISP_RW(M, 24, UnmixGain, DOUBLE)                \
  YREL_DISP_RW(M, 25, UnmixOffset, DOUBLE)
YREL_DISPINTERFACE(IOleDataChannel, IOLEDATACHANNEL_MEMBERS, 0x5795186E, 0x3A4A, 0x408E, 0xA3, 0x2C, 0x11, 0x13, 0xC5,
                   0x8F, 0xD6, 0x80);

#define IOLEBEAMSPLITTER_MEMBERS(M)               \
  YREL_DISP_RW(M, 1, IDPotentialFilter, BSTR)     \
  YREL_DISP_RW(M, 2, IDAvailableFilterSet, BSTR)  \
  YREL_DISP_RW(M, 3, Name, BSTR)
YREL_DISPINTERFACE(IOleBeamSplitter, IOLEBEAMSPLITTER_MEMBERS, 0x07945CC7, 0x99BA, 0x485B, 0xB5, 0x0A, 0x95, 0xFF,
                   0xDD, 0xFD, 0x51, 0xBA);
