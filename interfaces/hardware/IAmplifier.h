/*
 * Declares a dispatch interface that is both a collection of amplifiers and one amplifier: a
 * client finds an entry by name or position, reads its gain and offset limits, then writes gain,
 * offset or gain correction per track.
 */
#pragma once
// An amplifier and its collection. Dispatch only: clients
// call by DISPID, so DISPIDs are a contract; the list holds the members the
// clients of this build call. Yes/no answers are I2.
#include "platform/com/DispatchInterface.h"

// The gaps in the DISPIDs must stay; closing them would renumber members that clients call.
// Numbers are not shared with IAOMDriver: lCount is 4 here but 9 there, where 4 is PLLState.
#define IAMPLIFIER_MEMBERS(M) \
  M(METHOD, 4, lCount, (RETVAL LONG * count))                                                                    \
  M(METHOD, 5, bExists, (BSTR strName, RETVAL SHORT * exists))                                                   \
  M(METHOD, 6, pItem, (VARIANT NameOrPosition, RETVAL IDispatch * *item))                                        \
  M(METHOD, 10, strName, (RETVAL BSTR * name))                                                                   \
  M(METHOD, 14, dMinGain, (RETVAL DOUBLE * value))                                                               \
  M(METHOD, 15, dMaxGain, (RETVAL DOUBLE * value))                                                               \
  M(METHOD, 16, dMinOffset, (RETVAL DOUBLE * value))                                                             \
  M(METHOD, 17, dMaxOffset, (RETVAL DOUBLE * value))                                                             \
  M(METHOD, 23, WriteGainWithIncr, (LONG lTrack, DOUBLE newValue, DOUBLE dGainIncr, RETVAL SHORT * result))      \
  M(METHOD, 24, WriteOffsetWithIncr, (LONG lTrack, DOUBLE newValue, DOUBLE dOffsetIncr, RETVAL SHORT * result))  \
  M(PROPGET, 25, dGainCorrectionT, (LONG lTrack, RETVAL DOUBLE * value))                                         \
  M(PROPPUT, 25, dGainCorrectionT, (LONG lTrack, DOUBLE value))                                                 
// Clients must obtain this interface before using the DISPIDs above, since a number has meaning
// only within its own interface.
YREL_DISPINTERFACE(IAmplifier, IAMPLIFIER_MEMBERS, 0xD4524249, 0x0722, 0x47D7, 0x9E, 0x8E, 0x5A, 0xB7, 0xFF, 0x68, 0x7A, 0x38);
