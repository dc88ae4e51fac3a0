#pragma once
// The automation interface of the scanners and of their collection
// (coclass Scanner). Count, existence and items answer for the whole
// collection. DISPIDs are positional and a contract; yes/no answers are I2
// holding 0 or 1. Frequencies in hertz; coefficient arrays are three
// one-dimensional arrays (frequency, amplitude, phase) from index 0.
#include "platform/com/DispatchInterface.h"

#define ISCANNER_MEMBERS(M)                                                                                        \
  M(PROPGET, 1, dScannerFrequency, (RETVAL double* frequency))                                                     \
  M(PROPPUT, 1, dScannerFrequency, (double frequency))                                                             \
  M(METHOD, 2, lCount, (RETVAL LONG * count))                                                                      \
  M(METHOD, 3, bExists, (BSTR strName, RETVAL SHORT * exists))                                                     \
  M(METHOD, 4, pItem, (VARIANT NameOrPosition, RETVAL IDispatch * *item))                                          \
  M(METHOD, 5, lGetLastErrorCode, (RETVAL LONG * code))                                                            \
  M(METHOD, 6, HideErrorMessages, (SHORT bHide))                                                                   \
  M(METHOD, 7, strName, (RETVAL BSTR * name))                                                                      \
  M(METHOD, 8, strStatus, (RETVAL BSTR * status))                                                                  \
  M(METHOD, 9, lStatus, (RETVAL LONG * status))                                                                    \
  M(METHOD, 10, strSummary, (RETVAL BSTR * summary))                                                               \
  M(METHOD, 11, bMoveScanner, (LONG lDACValue, RETVAL SHORT * result))                                             \
  M(METHOD, 12, dScannerPosition, (RETVAL double* position))                                                       \
  M(METHOD, 13, bMoveToPosition, (double dPosition, RETVAL SHORT * result))                                        \
  M(METHOD, 14, ReadSpecialCalibrationFreqIndexMax, (RETVAL LONG * count))                                         \
  M(METHOD, 15, ReadSpecialCalibrationFreq,                                                                        \
    (LONG lSpreedIndex, LONG * plPixelClock, LONG * plCoeffCount, VARIANT * pvFreq, VARIANT * pvAmpl,              \
     VARIANT * pvPhase, RETVAL SHORT * result))                                                                    \
  M(METHOD, 16, WriteSpecialCalibrationFreq,                                                                       \
    (LONG lSpeedIndex, LONG lPixelClock, LONG lCoeffCount, VARIANT vFreq, VARIANT vAmpl, VARIANT vPhase,           \
     RETVAL SHORT * result))                                                                                       \
  M(METHOD, 17, WriteSpecialCalibrationFreq2DSP,                                                                   \
    (LONG lSpeedIndex, LONG lPixelClock, LONG lCoeffCount, VARIANT vFreq, VARIANT vAmpl, VARIANT vPhase,           \
     RETVAL SHORT * result))                                                                                       \
  M(METHOD, 18, ReadCalibrationTable,                                                                              \
    (LONG * plCoeffCount, VARIANT * pvFreq, VARIANT * pvAmpl, VARIANT * pvPhase, RETVAL SHORT * result))           \
  M(METHOD, 19, InitAll, ())                                                                                       \
  M(METHOD, 20, dMaxZoom, (LONG lSpeed, RETVAL double* zoom))                                                      \
  M(METHOD, 21, dReadMaxAngle, (RETVAL double* angle))                                                             \
  M(METHOD, 22, dReadMaxFrequency, (double dZoom, RETVAL double* frequency))                                       \
  M(METHOD, 23, lReadMaxSpeed, (RETVAL LONG * speed))                                                              \
  M(METHOD, 24, lGetSpeedFromFrequency, (double dScannerFrequency, RETVAL LONG * speed))                           \
  M(METHOD, 25, dGetScannerFrequencyFromSpeed, (LONG lSpeed, RETVAL double* frequency))                            \
  M(METHOD, 26, GetCalibrationParameters,                                                                          \
    (double* pk2, double* pk3, double* pk4, double* pk5, double* pPhi2, double* pPhi3, double* pPhi4,              \
     double* pPhi5))                                                                                               \
  M(METHOD, 27, WriteCalibrationTable,                                                                             \
    (LONG lCoeffCount, VARIANT vFreq, VARIANT vAmpl, VARIANT vPhase, RETVAL SHORT * result))                       \
  M(METHOD, 28, ReadOptCalibrationTable,                                                                           \
    (LONG * plCoeffCount, VARIANT * pvFreq, VARIANT * pvAmpl, VARIANT * pvPhase, RETVAL SHORT * result))           \
  M(METHOD, 29, WriteOptCalibrationTable,                                                                          \
    (LONG lCoeffCount, VARIANT vFreq, VARIANT vAmpl, VARIANT vPhase, RETVAL SHORT * result))
YREL_DISPINTERFACE(IScanner, ISCANNER_MEMBERS, 0x8D2A6F31, 0x4B97, 0x4C53, 0xA0, 0x6E, 0x17, 0xC9, 0x3B, 0x58, 0xE4,
                   0x02);
