#pragma once
// The automation interface of the integrators and of their collection
// (coclass Integrator). Count, existence, items and the reboot of all
// answer for the whole collection. DISPIDs are positional and a contract;
// yes/no answers are I2 holding 0 or 1. Times are in seconds.
#include "platform/com/DispatchInterface.h"

#define IINTEGRATOR_MEMBERS(M)                                                                                   \
  M(PROPGET, 1, lModeBits, (RETVAL LONG * bits))                                                                 \
  M(PROPPUT, 1, lModeBits, (LONG bits))                                                                          \
  M(PROPGET, 2, dIntegrationTime, (RETVAL double* seconds))                                                      \
  M(PROPPUT, 2, dIntegrationTime, (double seconds))                                                              \
  M(PROPGET, 3, dCountingTrigger, (RETVAL double* trigger))                                                      \
  M(PROPPUT, 3, dCountingTrigger, (double trigger))                                                              \
  M(METHOD, 4, lCount, (RETVAL LONG * count))                                                                    \
  M(METHOD, 5, bExists, (BSTR strName, RETVAL SHORT * exists))                                                   \
  M(METHOD, 6, pItem, (VARIANT NameOrPosition, RETVAL IDispatch * *item))                                        \
  M(METHOD, 7, bRebootAll, (RETVAL SHORT * result))                                                              \
  M(METHOD, 8, lGetLastErrorCode, (RETVAL LONG * code))                                                          \
  M(METHOD, 9, HideErrorMessages, (SHORT bHide))                                                                 \
  M(METHOD, 10, strName, (RETVAL BSTR * name))                                                                   \
  M(METHOD, 11, strStatus, (RETVAL BSTR * status))                                                               \
  M(METHOD, 12, lStatus, (RETVAL LONG * status))                                                                 \
  M(METHOD, 13, strSummary, (RETVAL BSTR * summary))                                                             \
  M(METHOD, 14, bReboot, (RETVAL SHORT * result))                                                                \
  M(METHOD, 15, bStoreCallibrationData,                                                                          \
    (double k0, double b0, double k1, double b1, double k2, double b2, double k3, double b3, double s0,          \
     RETVAL SHORT * result))                                                                                     \
  M(METHOD, 16, dGainCorrection, (RETVAL double* correction))                                                    \
  M(METHOD, 17, lInputChannelNo, (RETVAL LONG * channel))                                                        \
  M(METHOD, 18, dCalcObservationPerc, (double dPixelTime, RETVAL double* percent))                               \
  M(METHOD, 19, dCalcGainCorrection, (double dPixelTime, double dPixelObservationPerc, RETVAL double* correction)) \
  M(METHOD, 20, strKind, (RETVAL BSTR * kind))                                                                   \
  M(METHOD, 21, ReadCalibrationData,                                                                             \
    (double* pk0, double* pb0, double* pk1, double* pb1, double* pk2, double* pb2, double* pk3, double* pb3,     \
     double* ps0))                                                                                               \
  M(METHOD, 22, dMaxPixelTime, (RETVAL double* seconds))                                                         \
  M(METHOD, 23, dMinPixelTime, (RETVAL double* seconds))                                                         \
  M(PROPGET, 24, lCalibrationMode, (RETVAL LONG * mode))                                                         \
  M(PROPPUT, 24, lCalibrationMode, (LONG mode))                                                                  \
  M(METHOD, 25, lTimeSwitchLevels, (RETVAL LONG * count))                                                        \
  M(METHOD, 26, dTimeSwitchLevel, (LONG lIndex, RETVAL double* microseconds))
YREL_DISPINTERFACE(IIntegrator, IINTEGRATOR_MEMBERS, 0x2F6B93A1, 0x7C40, 0x4E25, 0xB8, 0x1D, 0x63, 0xA4, 0x0F, 0x9E,
                   0x52, 0xC7);
