#pragma once
// The automation interface of the point detectors and of their collection
// (coclass PhotoDetector). Count, existence, items and the reboot of all
// answer for the whole collection. DISPIDs are positional and a contract;
// yes/no answers are I2 holding 0 or 1. The high-voltage supplies' interface
// (coclass HVSupply) has no members.
#include "platform/com/DispatchInterface.h"

#define IPHOTODETECTOR_MEMBERS(M)                                                                                    \
  M(PROPGET, 1, dVoltage, (RETVAL double* voltage))                                                                  \
  M(PROPPUT, 1, dVoltage, (double voltage))                                                                          \
  M(PROPGET, 2, dGain, (RETVAL double* gain))                                                                        \
  M(PROPPUT, 2, dGain, (double gain))                                                                                \
  M(PROPGET, 3, bOn, (RETVAL SHORT * on))                                                                            \
  M(PROPPUT, 3, bOn, (SHORT on))                                                                                     \
  M(METHOD, 4, lCount, (RETVAL LONG * count))                                                                        \
  M(METHOD, 5, bExists, (BSTR strName, RETVAL SHORT * exists))                                                       \
  M(METHOD, 6, pItem, (VARIANT NameOrPosition, RETVAL IDispatch * *item))                                            \
  M(METHOD, 7, bRebootAll, (RETVAL SHORT * result))                                                                  \
  M(METHOD, 8, lGetLastErrorCode, (RETVAL LONG * code))                                                              \
  M(METHOD, 9, strName, (RETVAL BSTR * name))                                                                        \
  M(METHOD, 10, strStatus, (RETVAL BSTR * status))                                                                   \
  M(METHOD, 11, lStatus, (RETVAL LONG * status))                                                                     \
  M(METHOD, 12, strSummary, (RETVAL BSTR * summary))                                                                 \
  M(METHOD, 13, bReboot, (RETVAL SHORT * result))                                                                    \
  M(METHOD, 14, dMinVoltage, (RETVAL double* voltage))                                                               \
  M(METHOD, 15, dMaxVoltage, (RETVAL double* voltage))                                                               \
  M(METHOD, 16, dMinGain, (RETVAL double* gain))                                                                     \
  M(METHOD, 17, dMaxGain, (RETVAL double* gain))                                                                     \
  M(METHOD, 18, HideErrorMessages, (SHORT bHide))                                                                    \
  M(METHOD, 19, bIsBusy, (RETVAL SHORT * busy))                                                                      \
  M(METHOD, 20, dUpdateGain, (RETVAL double* gain))                                                                  \
  M(METHOD, 21, lInputChannelNo, (RETVAL LONG * channel))                                                            \
  M(METHOD, 22, lDetectorType, (RETVAL LONG * type))                                                                 \
  M(METHOD, 23, pNextElectricalDevice, (RETVAL IDispatch * *device))                                                 \
  M(METHOD, 24, dTransmissionFromWavelength, (LONG lWavelength, RETVAL double* transmission))                        \
  M(METHOD, 25, dCalcTransmissionFromWavelength,                                                                     \
    (LONG lWavelength, BSTR strEF, BSTR strNT1, BSTR strNT2, BSTR strNT3, BSTR strHT, RETVAL double* transmission)) \
  M(METHOD, 26, CalcTransmissionVector,                                                                              \
    (LONG lMinWavelength, LONG lMaxWavelength, BSTR strEF, BSTR strNT1, BSTR strNT2, BSTR strNT3, BSTR strHT,        \
     RETVAL VARIANT * vector))                                                                                       \
  M(METHOD, 27, dTranslateVolatageToGain, (double dDetectorVoltage, RETVAL double* gain))                            \
  M(METHOD, 28, dTranslateGainToVolatage, (double dDetectorGain, RETVAL double* voltage))                            \
  M(METHOD, 29, strKind, (RETVAL BSTR * kind))                                                                       \
  M(METHOD, 30, lOutputChannels, (RETVAL LONG * channels))                                                           \
  M(METHOD, 31, dSpectralBandwidth, (RETVAL double* bandwidth))                                                      \
  M(METHOD, 32, dCalcTransmissionFromWavelengthBrix,                                                                 \
    (LONG lWavelength, LONG lWLmin, LONG lWLmax, BSTR strEF, BSTR strNT1, BSTR strNT2, BSTR strNT3, BSTR strHT,      \
     RETVAL double* transmission))                                                                                   \
  M(METHOD, 33, CalcTransmissionVectorBrix,                                                                          \
    (LONG lMinWavelength, LONG lMaxWavelength, LONG lWLmin, LONG lWLmax, BSTR strEF, BSTR strNT1, BSTR strNT2,       \
     BSTR strNT3, BSTR strHT, RETVAL VARIANT * vector))
YREL_DISPINTERFACE(IPhotoDetector, IPHOTODETECTOR_MEMBERS, 0x9A47C3E2, 0x51B8, 0x4D06, 0xA1, 0x7C, 0x2E, 0x93, 0x5F,
                   0x08, 0xD4, 0x6B);
