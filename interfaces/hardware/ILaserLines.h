/*
 * Defines the class ID, type codes and member list of the object through which clients control the
 * laser lines. Most calls pick a line by its wavelength in whole nanometres; others go by channel
 * or by index, and conversion members lead from one key to another. Some setters also take a track
 * number ahead of the wavelength. As the object holds no current line, each such call has to name
 * its line again, and enumeration runs from lCount through bLineInfo.
 */
#pragma once
// The one object of all laser lines (coclass LaserLines). Dispatch only:
// clients call by DISPID, so DISPIDs are a contract. Yes/no answers are I2.
#include "platform/com/DispatchInterface.h"

// The class ID is what a client creates; the interface GUID at the end of this header is what it
// asks the object for. They differ only in the first part, 9F97F33A against 9F97F338. As with each
// DEFINE_GUID, including the header gives a declaration, and the definition comes from the source
// file that sets INITGUID first.
DEFINE_GUID(CLSID_LaserLines, 0x9F97F33A, 0xA6A0, 0x11D1, 0x9D, 0xFF, 0x00, 0xC0, 0x4F, 0xC3, 0x4C, 0x0D);

// The codes start at 0, so eTypeAOTF is a real answer and can't double as "unknown": a LONG that
// was zeroed and never filled reads as an AOTF. New types belong at the end, because clients
// receive such codes as bare numbers and would misread shifted ones.
enum enumTypeCode { eTypeAOTF = 0, eTypeFilterwheel = 1, eTypeServo = 2 };
// These codes start at 1, so 0 matches none of them. They are not bits although 1, 2 and 4 look
// like it: eUvDevice | eIrDevice is 2 | 3 = 3, which is eIrDevice again, not eUvIrDevice (4).
// Compare with == and handle the combined device as its own case.
enum enumDeviceTypeCode { eVisDevice = 1, eUvDevice = 2, eIrDevice = 3, eUvIrDevice = 4 };

// Wavelength, channel and index are all LONG, so nothing stops a caller from passing 488 where a
// channel is wanted; check the parameter name of each entry. The channel members 22 to 26 have
// index twins 14 DISPIDs higher: strChannelStatus is 22 and strChannelStatusFromIndex 36,
// SwitchWavelength 25 and its twin 39. Properties 13 to 16 take the wavelength as an argument and
// appear twice, for get and put, so 50 DISPIDs make 54 entries. In a put the new value is the last
// parameter, after the wavelength.
#define ILASERLINES_MEMBERS(M) \
  M(METHOD, 1, lCount, (RETVAL LONG * count))                                                                                                              \
  M(METHOD, 2, bLineInfo, (LONG lIndex, LONG * plWavelength, DOUBLE * pdAttenuation, SHORT * pbOn, BSTR * pstrLaser, RETVAL SHORT * result))               \
  M(METHOD, 3, bExists, (LONG lWavelength, RETVAL SHORT * exists))                                                                                        \
  M(METHOD, 4, pFindLaser, (LONG lWavelength, RETVAL IDispatch * *laser))                                                                                 \
  M(METHOD, 5, dGetChannelPowerPerc, (LONG lWavelength, RETVAL DOUBLE * percent))                                                                         \
  M(METHOD, 6, bSetChannelPowerPerc, (LONG lWavelength, DOUBLE dAttenuation, RETVAL SHORT * result))                                                      \
  M(METHOD, 7, bIsLaserOn, (LONG lWavelength, RETVAL SHORT * on))                                                                                         \
  M(METHOD, 8, lGetAttenuatorType, (LONG lWavelength, RETVAL LONG * type))                                                                                 \
  M(METHOD, 9, bSetConstChannelVoltage, (LONG lWavelength, DOUBLE dVoltage, RETVAL SHORT * result))                                                       \
  M(METHOD, 10, strChannelName, (LONG lWavelength, RETVAL BSTR * name))                                                                                   \
  M(METHOD, 11, dGetAOTFCoefficient, (LONG lWavelength, LONG lSet, LONG lIndex, RETVAL DOUBLE * value))                                                   \
  M(METHOD, 12, bSetAOTFCoefficient, (LONG lWavelength, LONG lSet, LONG lIndex, DOUBLE dValue, RETVAL SHORT * result))                                    \
  M(PROPGET, 13, bChannelOn, (LONG lWavelength, RETVAL SHORT * on))                                                                                       \
  M(PROPPUT, 13, bChannelOn, (LONG lWavelength, SHORT on))                                                                                                \
  M(PROPGET, 14, dChannelVoltage, (LONG lWavelength, RETVAL DOUBLE * volts))                                                                              \
  M(PROPPUT, 14, dChannelVoltage, (LONG lWavelength, DOUBLE volts))                                                                                       \
  M(PROPGET, 15, ChannelPosition, (LONG lWavelength, RETVAL DOUBLE * position))                                                                           \
  M(PROPPUT, 15, ChannelPosition, (LONG lWavelength, DOUBLE position))                                                                                    \
  M(PROPGET, 16, MaxValue, (LONG lWavelength, RETVAL DOUBLE * value))                                                                                     \
  M(PROPPUT, 16, MaxValue, (LONG lWavelength, DOUBLE value))                                                                                              \
  M(METHOD, 17, dUpdatePowerPerc, (LONG lWavelength, RETVAL DOUBLE * percent))                                                                            \
  M(METHOD, 18, bIsBusy, (RETVAL SHORT * busy))                                                                                                            \
  M(METHOD, 19, lPossibleWavelengthMin, (RETVAL LONG * nanometres))                                                                                        \
  M(METHOD, 20, lPossibleWavelengthMax, (RETVAL LONG * nanometres))                                                                                        \
  M(METHOD, 21, GetDeviceType, (RETVAL LONG * type))                                                                                                       \
  M(METHOD, 22, strChannelStatus, (LONG lChannel, RETVAL BSTR * status))                                                                                   \
  M(METHOD, 23, lWavelengthsPerChannel, (LONG lChannel, RETVAL LONG * count))                                                                              \
  M(METHOD, 24, lWavelengthFromChannelIndex, (LONG lChannel, LONG lIndex, RETVAL LONG * nanometres))                                                       \
  M(METHOD, 25, SwitchWavelength, (LONG lChannel, LONG lNewWavelength, RETVAL SHORT * result))                                                             \
  M(METHOD, 26, lWavelengthFromChannel, (LONG lChannel, RETVAL LONG * nanometres))                                                                         \
  M(METHOD, 27, bStoreAOMData, (RETVAL SHORT * result))                                                                                                    \
  M(METHOD, 28, PutbChannelOn, (LONG lTrack, LONG lWavelength, SHORT nNewValue))                                                                           \
  M(METHOD, 29, bPutChannelPowerPerc, (LONG lTrack, LONG lWavelength, DOUBLE dAttenuation, RETVAL SHORT * result))                                         \
  M(METHOD, 30, bIsWavelengthTunable, (LONG lWavelength, RETVAL SHORT * tunable))                                                                          \
  M(METHOD, 31, lGetTunableWavelengthMinimum, (LONG lWavelength, RETVAL LONG * nanometres))                                                                \
  M(METHOD, 32, lGetTunableWavelengthMaximum, (LONG lWavelength, RETVAL LONG * nanometres))                                                                \
  M(METHOD, 33, bTuneWavelength, (LONG lWavelength, LONG lNewWavelength, RETVAL SHORT * result))                                                           \
  M(METHOD, 34, GetChannelFromIndex, (LONG lIndex, RETVAL LONG * channel))                                                                                 \
  M(METHOD, 35, GetIndexFromChannel, (LONG lChannel, RETVAL LONG * index))                                                                                 \
  M(METHOD, 36, strChannelStatusFromIndex, (LONG lIndex, RETVAL BSTR * status))                                                                            \
  M(METHOD, 37, lWavelengthsPerIndex, (LONG lIndex, RETVAL LONG * count))                                                                                  \
  M(METHOD, 38, lWavelengthFromIndexIndex, (LONG lIndex, LONG lIndexch, RETVAL LONG * nanometres))                                                         \
  M(METHOD, 39, SwitchWavelengthFromIndex, (LONG lIndex, LONG lNewWavelength, RETVAL SHORT * result))                                                      \
  M(METHOD, 40, lWavelengthFromIndex, (LONG lIndex, RETVAL LONG * nanometres))                                                                             \
  M(METHOD, 41, bIsForFCS, (LONG lWavelength, RETVAL SHORT * fcs))                                                                                         \
  M(METHOD, 42, SetTracks, (LONG lCount, LONG l1TrackNo, LONG l2TrackNo, LONG l3TrackNo, LONG l4TrackNo))                                                  \
  M(METHOD, 43, bSetPowerPercWithIncr, (LONG lTrack, LONG lWavelength, DOUBLE dAttenuation, DOUBLE dIncrPerc, DOUBLE dAttforIncr, RETVAL SHORT * result))  \
  M(METHOD, 44, HoldLineReady, (SHORT Handle, LONG lWavelength, SHORT bOn, RETVAL SHORT * result))                                                         \
  M(METHOD, 45, GetChannelFromWavelength, (LONG lWavelength, RETVAL LONG * channel))                                                                       \
  M(METHOD, 46, bIsScannershutterOffOrConstIllum, (LONG lWavelength, RETVAL SHORT * result))                                                               \
  M(METHOD, 47, SetCalibrationWavelength, (LONG lWavelength))                                                                                              \
  M(METHOD, 48, lGetAOMNo, (LONG lWavelength, RETVAL LONG * number))                                                                                       \
  M(METHOD, 49, bEnableAOM, (LONG lTrack, LONG lAOMNo, SHORT On, RETVAL SHORT * result))                                                                  \
  M(METHOD, 50, GetAOMBlankingState, (LONG lTrack, LONG lAOMNo, LONG * plState, RETVAL SHORT * result))
// Arguments reach IDispatch::Invoke in reverse order, so for bSetChannelPowerPerc rgvarg[0] holds
// dAttenuation and rgvarg[1] the wavelength. Pointer parameters without RETVAL, such as the four
// of bLineInfo, must be passed by reference with the matching type; the yes/no result comes back
// separately. bExists here takes a wavelength, whereas in the lamp and laser interfaces it takes a
// name, so generic collection code can't treat them alike. The IDispatch from pFindLaser belongs
// to the caller, who releases it.
YREL_DISPINTERFACE(ILaserLines, ILASERLINES_MEMBERS, 0x9F97F338, 0xA6A0, 0x11D1, 0x9D, 0xFF, 0x00, 0xC0, 0x4F, 0xC3, 0x4C, 0x0D);
