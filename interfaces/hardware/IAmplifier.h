#pragma once
// The automation interface of the video amplifiers and of their collection
// (coclass Amplifier). Count, existence, items and the reboot of all answer
// for the whole collection. DISPIDs are positional and a contract; yes/no
// answers are I2 holding 0 or 1. Tracks count from 0.
#include "platform/com/DispatchInterface.h"

#define IAMPLIFIER_MEMBERS(M)                                                                        \
  M(PROPGET, 1, dGain, (RETVAL double* gain))                                                        \
  M(PROPPUT, 1, dGain, (double gain))                                                                \
  M(PROPGET, 2, dOffset, (RETVAL double* offset))                                                    \
  M(PROPPUT, 2, dOffset, (double offset))                                                            \
  M(PROPGET, 3, dGainCorrection, (RETVAL double* correction))                                        \
  M(PROPPUT, 3, dGainCorrection, (double correction))                                                \
  M(METHOD, 4, lCount, (RETVAL LONG * count))                                                        \
  M(METHOD, 5, bExists, (BSTR strName, RETVAL SHORT * exists))                                       \
  M(METHOD, 6, pItem, (VARIANT NameOrPosition, RETVAL IDispatch * *item))                            \
  M(METHOD, 7, bRebootAll, (RETVAL SHORT * result))                                                  \
  M(METHOD, 8, lGetLastErrorCode, (RETVAL LONG * code))                                              \
  M(METHOD, 9, HideErrorMessages, (SHORT bHide))                                                     \
  M(METHOD, 10, strName, (RETVAL BSTR * name))                                                       \
  M(METHOD, 11, strStatus, (RETVAL BSTR * status))                                                   \
  M(METHOD, 12, lStatus, (RETVAL LONG * status))                                                     \
  M(METHOD, 13, strSummary, (RETVAL BSTR * summary))                                                 \
  M(METHOD, 14, dMinGain, (RETVAL double* gain))                                                     \
  M(METHOD, 15, dMaxGain, (RETVAL double* gain))                                                     \
  M(METHOD, 16, dMinOffset, (RETVAL double* offset))                                                 \
  M(METHOD, 17, dMaxOffset, (RETVAL double* offset))                                                 \
  M(METHOD, 18, dUpdateGain, (RETVAL double* gain))                                                  \
  M(METHOD, 19, dUpdateOffset, (RETVAL double* offset))                                              \
  M(METHOD, 20, PutdGain, (LONG lTrack, double newValue))                                            \
  M(METHOD, 21, PutdOffset, (LONG lTrack, double newValue))                                          \
  M(PROPGET, 22, bGainCorr, (RETVAL SHORT * on))                                                     \
  M(PROPPUT, 22, bGainCorr, (SHORT on))                                                              \
  M(METHOD, 23, WriteGainWithIncr, (LONG lTrack, double newValue, double dGainIncr, RETVAL SHORT * result))       \
  M(METHOD, 24, WriteOffsetWithIncr, (LONG lTrack, double newValue, double dOffsetIncr, RETVAL SHORT * result))   \
  M(PROPGET, 25, dGainCorrectionT, (LONG lTrack, RETVAL double* correction))                         \
  M(PROPPUT, 25, dGainCorrectionT, (LONG lTrack, double correction))                                 \
  M(PROPGET, 26, dOffsetCorrectionT, (LONG lTrack, RETVAL double* correction))                       \
  M(PROPPUT, 26, dOffsetCorrectionT, (LONG lTrack, double correction))                               \
  M(PROPGET, 27, dOffsetCorrection, (RETVAL double* correction))                                     \
  M(PROPPUT, 27, dOffsetCorrection, (double correction))                                             \
  M(METHOD, 28, WriteOffsetcorrectionToDB, (RETVAL SHORT * result))
YREL_DISPINTERFACE(IAmplifier, IAMPLIFIER_MEMBERS, 0x3C8E1F57, 0x92A4, 0x4E7B, 0xB6, 0x05, 0x4D, 0x71, 0xA9, 0x2C, 0xE3,
                   0x18);
