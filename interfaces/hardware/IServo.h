#pragma once
// The servos' dispatch interface; the servo collection (pServos of IHardware)
// answers it too. DISPIDs and slot order are a contract; yes/no answers are
// I2 holding 0 or 1. Positions are in the servo's own units.
#include "platform/com/DispatchInterface.h"

DEFINE_GUID(CLSID_Servo, 0x84D12D93, 0xBA50, 0x11D1, 0x9E, 0x1C, 0x00, 0xC0, 0x4F, 0xC3, 0x4C, 0x0D);

#define ISERVO_MEMBERS(M)                                                   \
  YREL_DISP_RW(M, 1, lValue, LONG)                                          \
  YREL_DISP_RW(M, 2, dPosition, DOUBLE)                                     \
  YREL_DISP_RW(M, 3, dUpperLimit, DOUBLE)                                   \
  YREL_DISP_RW(M, 4, dLowerLimit, DOUBLE)                                   \
  M(METHOD, 5, lCount, (RETVAL LONG * count))                               \
  M(METHOD, 6, bExists, (BSTR strName, RETVAL SHORT * exists))              \
  M(METHOD, 7, pItem, (VARIANT NameOrPosition, RETVAL IDispatch * *item))   \
  M(METHOD, 8, bRebootAll, (RETVAL SHORT * result))                         \
  M(METHOD, 9, lGetLastErrorCode, (RETVAL LONG * code))                     \
  M(METHOD, 10, HideErrorMessages, (SHORT bHide))                           \
  M(METHOD, 11, strName, (RETVAL BSTR * name))                              \
  M(METHOD, 12, strStatus, (RETVAL BSTR * status))                          \
  M(METHOD, 13, lStatus, (RETVAL LONG * status))                            \
  M(METHOD, 14, strSummary, (RETVAL BSTR * summary))                        \
  M(METHOD, 15, bReboot, (RETVAL SHORT * result))                           \
  M(METHOD, 16, lMinValue, (RETVAL LONG * value))                           \
  M(METHOD, 17, lMaxValue, (RETVAL LONG * value))                           \
  M(METHOD, 18, dMinPosition, (RETVAL DOUBLE * position))                   \
  M(METHOD, 19, dMaxPosition, (RETVAL DOUBLE * position))                   \
  M(METHOD, 20, bIsManualChangeable, (RETVAL SHORT * changeable))           \
  M(METHOD, 21, dMotorIncrement, (RETVAL DOUBLE * increment))               \
  M(METHOD, 22, bIsBusy, (RETVAL SHORT * busy))                             \
  M(METHOD, 23, WriteFirmwareOffset, (LONG lOffset, RETVAL SHORT * result)) \
  M(METHOD, 24, ReadFirmwareOffset, (LONG * plOffset, RETVAL SHORT * result)) \
  M(METHOD, 25, strKind, (RETVAL BSTR * kind))                              \
  M(METHOD, 26, bIsOnlyForAdjust, (RETVAL SHORT * adjustOnly))               \
  M(METHOD, 27, bWriteCurrentValueToDB, (RETVAL SHORT * result))            \
  M(METHOD, 28, lTargetValue, (RETVAL LONG * value))                        \
  M(METHOD, 29, dTargetPosition, (RETVAL DOUBLE * position))                \
  M(METHOD, 30, SetCalibrationConstants, (DOUBLE dA0, DOUBLE dA1))          \
  M(METHOD, 31, GetCalibrationConstants, (DOUBLE * pdA0, DOUBLE * pdA1))
YREL_DISPINTERFACE(IServo, ISERVO_MEMBERS, 0x84D12D94, 0xBA50, 0x11D1, 0x9E, 0x1C, 0x00, 0xC0, 0x4F, 0xC3, 0x4C, 0x0D);
