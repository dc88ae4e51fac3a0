#pragma once
// A photodetector and its collection (one dispatch map serves both). Dispatch only: clients
// call by DISPID, so DISPIDs are a contract; the list holds the members the
// clients of this build call. Yes/no answers are I2.
#include "platform/com/DispatchInterface.h"

#define IPHOTODETECTOR_MEMBERS(M) \
  M(PROPGET, 1, dVoltage, (RETVAL DOUBLE * value))                                          \
  M(PROPPUT, 1, dVoltage, (DOUBLE value))                                                   \
  M(PROPGET, 3, bOn, (RETVAL SHORT * value))                                                \
  M(PROPPUT, 3, bOn, (SHORT value))                                                         \
  M(METHOD, 4, lCount, (RETVAL LONG * count))                                               \
  M(METHOD, 5, bExists, (BSTR strName, RETVAL SHORT * exists))                              \
  M(METHOD, 6, pItem, (VARIANT NameOrPosition, RETVAL IDispatch * *item))                   \
  M(METHOD, 9, strName, (RETVAL BSTR * name))                                               \
  M(METHOD, 14, dMinVoltage, (RETVAL DOUBLE * value))                                       \
  M(METHOD, 15, dMaxVoltage, (RETVAL DOUBLE * value))                                       \
  M(METHOD, 19, bIsBusy, (RETVAL SHORT * busy))                                             \
  M(METHOD, 21, lInputChannelNo, (RETVAL LONG * channel))                                   \
  M(METHOD, 22, lDetectorType, (RETVAL LONG * type))                                        \
  M(METHOD, 27, dTranslateVolatageToGain, (DOUBLE dDetectorVoltage, RETVAL DOUBLE * gain))  \
  M(METHOD, 28, dTranslateGainToVolatage, (DOUBLE dDetectorGain, RETVAL DOUBLE * voltage))  \
  M(METHOD, 30, lOutputChannels, (RETVAL LONG * channels))                                  \
  M(METHOD, 31, dSpectralBandwidth, (RETVAL DOUBLE * nanometres))                          
YREL_DISPINTERFACE(IPhotoDetector, IPHOTODETECTOR_MEMBERS, 0xB30BF91C, 0xEEBD, 0x4F9E, 0x89, 0xA8, 0x71, 0xC0, 0x9C, 0x65, 0x58, 0x01);
