/*
 * Declares the dispatch interface of a track as one member list and the macro call that expands
 * it. The settings are properties that a client can read and write one at a time, while the four
 * channel collections come from methods without arguments and cannot be assigned. Each collection
 * arrives as a bare IDispatch, so a caller goes on from there by late binding or queries for a
 * more specific interface.
 */
#pragma once
// A track of a recording as automation sees it: read-write properties (flags
// as 16-bit integers -1 and 0) and its four channel collections. DISPIDs and
// identity are a contract.
#include "platform/com/DispatchInterface.h"

// Flags are SHORT here, not VARIANT_BOOL as on the recording, so a client may read back a number
// where it expects a Boolean. Write -1 rather than 1: in Basic, Not works on bits, so Not -1 is 0
// but Not 1 is -2, which still counts as true. The collection methods hold 22 to 25 in the middle
// of the properties, and a new member takes 47 at the end.
#define IOLETRACK_MEMBERS(M)                                     \
  YREL_DISP_RW(M, 1, Name, BSTR)                                 \
  YREL_DISP_RW(M, 2, TimeBetweenStacks, DOUBLE)                  \
  YREL_DISP_RW(M, 3, SampleObservationTime, DOUBLE)              \
  YREL_DISP_RW(M, 4, SamplingMode, LONG)                         \
  YREL_DISP_RW(M, 5, SamplingMethod, LONG)                       \
  YREL_DISP_RW(M, 6, SamplingNumber, LONG)                       \
  YREL_DISP_RW(M, 7, MultiplexType, LONG)                        \
  YREL_DISP_RW(M, 8, MultiplexOrder, LONG)                       \
  YREL_DISP_RW(M, 9, IDAvailableCollimator1, BSTR)               \
  YREL_DISP_RW(M, 10, CollimatorPosition1, LONG)                 \
  YREL_DISP_RW(M, 11, IDAvailableCollimator2, BSTR)              \
  YREL_DISP_RW(M, 12, CollimatorPosition2, LONG)                 \
  YREL_DISP_RW(M, 13, Acquire, SHORT)                            \
  YREL_DISP_RW(M, 14, IsBleachTrack, SHORT)                      \
  YREL_DISP_RW(M, 15, IsBleachAfterScanNumber, SHORT)            \
  YREL_DISP_RW(M, 16, UseBleachParameters, SHORT)                \
  YREL_DISP_RW(M, 17, BleachScanNumber, LONG)                    \
  YREL_DISP_RW(M, 18, TriggerIn, BSTR)                           \
  YREL_DISP_RW(M, 19, TriggerOut, BSTR)                          \
  YREL_DISP_RW(M, 20, IsRatioTrack, SHORT)                       \
  YREL_DISP_RW(M, 21, BleachCount, LONG)                         \
  M(METHOD, 22, DetectionChannels, (RETVAL IDispatch * *collection))    \
  M(METHOD, 23, IlluminationChannels, (RETVAL IDispatch * *collection)) \
  M(METHOD, 24, BeamSplitters, (RETVAL IDispatch * *collection))        \
  M(METHOD, 25, DataChannels, (RETVAL IDispatch * *collection))         \
  YREL_DISP_RW(M, 26, ZovCenterWavelength, DOUBLE)               \
  YREL_DISP_RW(M, 27, IDCondensorFrontlens, BSTR)                \
  YREL_DISP_RW(M, 28, CondensorFrontlens, SHORT)                 \
  YREL_DISP_RW(M, 29, IDFieldStop, BSTR)                         \
  YREL_DISP_RW(M, 30, FieldStopValue, DOUBLE)                    \
  YREL_DISP_RW(M, 31, IDCondensorAperture, BSTR)                 \
  YREL_DISP_RW(M, 32, CondensorAperture, DOUBLE)                 \
  YREL_DISP_RW(M, 33, IDCondensorRevolver, BSTR)                 \
  YREL_DISP_RW(M, 34, CondensorFilter, BSTR)                     \
  YREL_DISP_RW(M, 35, IDTransmissionFilter1, BSTR)               \
  YREL_DISP_RW(M, 36, TransmissionFilterAttenuation1, DOUBLE)    \
  YREL_DISP_RW(M, 37, IDTransmissionFilter2, BSTR)               \
  YREL_DISP_RW(M, 38, TransmissionFilterAttenuation2, DOUBLE)    \
  YREL_DISP_RW(M, 39, EnableBleachRepeat, SHORT)                 \
  YREL_DISP_RW(M, 40, BleachRepeat, LONG)                        \
  YREL_DISP_RW(M, 41, EnableSpotBleachPosition, SHORT)           \
  YREL_DISP_RW(M, 42, SpotBleachPositionX, DOUBLE)               \
  YREL_DISP_RW(M, 43, SpotBleachPositionY, DOUBLE)               \
  YREL_DISP_RW(M, 44, BleachPositionZ, DOUBLE)                   \
  YREL_DISP_RW(M, 45, IDTubeLens, BSTR)                          \
  YREL_DISP_RW(M, 46, TubeLensPosition, BSTR)
// By COM rules the caller owns what a RETVAL hands out: it releases the IDispatch of a collection
// and frees a BSTR with SysFreeString. A string passed in stays the caller's to free.
YREL_DISPINTERFACE(IOleTrack, IOLETRACK_MEMBERS, 0xB33243B0, 0x41F6, 0x11D0, 0x80, 0x64, 0x00, 0x60, 0x8C, 0x50,
                   0xBA, 0x41);
