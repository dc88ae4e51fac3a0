#pragma once
// The automation interface of the DACs, ADCs and the spectral register and
// of their collection (coclass DAC). Count, existence, items and the reboot
// of all answer for the whole collection, whichever object is asked.
// DISPIDs are positional and a contract; yes/no answers are I2 holding 0 or 1.
#include "platform/com/DispatchInterface.h"

#define IDAC_MEMBERS(M)                                                        \
  M(PROPGET, 1, lValue, (RETVAL LONG * value))                                 \
  M(PROPPUT, 1, lValue, (LONG value))                                          \
  M(PROPGET, 2, Voltage, (RETVAL double* voltage))                             \
  M(PROPPUT, 2, Voltage, (double voltage))                                     \
  M(PROPGET, 3, dUpperLimit, (RETVAL double* limit))                           \
  M(PROPPUT, 3, dUpperLimit, (double limit))                                   \
  M(PROPGET, 4, dLowerLimit, (RETVAL double* limit))                           \
  M(PROPPUT, 4, dLowerLimit, (double limit))                                   \
  M(METHOD, 5, lCount, (RETVAL LONG * count))                                  \
  M(METHOD, 6, bExists, (BSTR strName, RETVAL SHORT * exists))                 \
  M(METHOD, 7, pItem, (VARIANT NameOrPosition, RETVAL IDispatch * *item))      \
  M(METHOD, 8, bRebootAll, (RETVAL SHORT * result))                            \
  M(METHOD, 9, lGetLastErrorCode, (RETVAL LONG * code))                        \
  M(METHOD, 10, HideErrorMessages, (SHORT bHide))                              \
  M(METHOD, 11, strName, (RETVAL BSTR * name))                                 \
  M(METHOD, 12, strStatus, (RETVAL BSTR * status))                             \
  M(METHOD, 13, lStatus, (RETVAL LONG * status))                               \
  M(METHOD, 14, strSummary, (RETVAL BSTR * summary))                           \
  M(METHOD, 15, bReboot, (RETVAL SHORT * result))                              \
  M(METHOD, 16, lMinValue, (RETVAL LONG * value))                              \
  M(METHOD, 17, lMaxValue, (RETVAL LONG * value))                              \
  M(METHOD, 18, dMinVoltage, (RETVAL double* voltage))                         \
  M(METHOD, 19, dMaxVoltage, (RETVAL double* voltage))                         \
  M(METHOD, 20, bIsADC, (RETVAL SHORT * isAdc))                                \
  M(METHOD, 21, strKind, (RETVAL BSTR * kind))                                 \
  M(METHOD, 22, bWriteCurrentVoltageToDB, (RETVAL SHORT * result))
YREL_DISPINTERFACE(IDAC, IDAC_MEMBERS, 0x6B1E2C41, 0x3D57, 0x4A8E, 0x9C, 0x12, 0x7F, 0x40, 0xB3, 0x65, 0x2E, 0x91);
