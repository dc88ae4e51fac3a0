#pragma once
// The one object of all laser lines. Dispatch only: clients
// call by DISPID, so DISPIDs are a contract; the list holds the members the
// clients of this build call. Yes/no answers are I2.
#include "platform/com/DispatchInterface.h"

#define ILASERLINES_MEMBERS(M) \
  M(METHOD, 1, lCount, (RETVAL LONG * count))                                                                                                              \
  M(METHOD, 2, bLineInfo, (LONG lIndex, LONG * plWavelength, DOUBLE * pdAttenuation, SHORT * pbOn, BSTR * pstrLaser, RETVAL SHORT * result))               \
  M(METHOD, 8, lGetAttenuatorType, (LONG lWavelength, RETVAL LONG * type))                                                                                 \
  M(METHOD, 18, bIsBusy, (RETVAL SHORT * busy))                                                                                                            \
  M(METHOD, 19, lPossibleWavelengthMin, (RETVAL LONG * nanometres))                                                                                        \
  M(METHOD, 20, lPossibleWavelengthMax, (RETVAL LONG * nanometres))                                                                                        \
  M(METHOD, 28, PutbChannelOn, (LONG lTrack, LONG lWavelength, SHORT nNewValue))                                                                           \
  M(METHOD, 30, bIsWavelengthTunable, (LONG lWavelength, RETVAL SHORT * tunable))                                                                          \
  M(METHOD, 31, lGetTunableWavelengthMinimum, (LONG lWavelength, RETVAL LONG * nanometres))                                                                \
  M(METHOD, 32, lGetTunableWavelengthMaximum, (LONG lWavelength, RETVAL LONG * nanometres))                                                                \
  M(METHOD, 36, strChannelStatusFromIndex, (LONG lIndex, RETVAL BSTR * status))                                                                            \
  M(METHOD, 42, SetTracks, (LONG lCount, LONG l1TrackNo, LONG l2TrackNo, LONG l3TrackNo, LONG l4TrackNo))                                                  \
  M(METHOD, 43, bSetPowerPercWithIncr, (LONG lTrack, LONG lWavelength, DOUBLE dAttenuation, DOUBLE dIncrPerc, DOUBLE dAttforIncr, RETVAL SHORT * result))  \
  M(METHOD, 48, lGetAOMNo, (LONG lWavelength, RETVAL LONG * number))                                                                                       \
  M(METHOD, 49, bEnableAOM, (LONG lTrack, LONG lAOMNo, SHORT On, RETVAL SHORT * result))                                                                  
YREL_DISPINTERFACE(ILaserLines, ILASERLINES_MEMBERS, 0x9F97F338, 0xA6A0, 0x11D1, 0x9D, 0xFF, 0x00, 0xC0, 0x4F, 0xC3, 0x4C, 0x0D);
