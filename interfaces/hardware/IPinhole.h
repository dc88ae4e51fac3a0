#pragma once
// A pinhole and its collection (coclass Pinhole). Dispatch only: clients
// call by DISPID, so DISPIDs are a contract. Yes/no answers are I2.
#include "platform/com/DispatchInterface.h"

DEFINE_GUID(CLSID_Pinhole, 0x2510135F, 0xB8CB, 0x437B, 0xA5, 0x29, 0xA2, 0x0C, 0x5E, 0x77, 0x3F, 0xF2);

#define IPINHOLE_MEMBERS(M) \
  YREL_DISP_RW(M, 1, lValue, LONG)                                                                                   \
  YREL_DISP_RW(M, 2, dDiameter, DOUBLE)                                                                              \
  YREL_DISP_RW(M, 3, lXPosition, LONG)                                                                               \
  YREL_DISP_RW(M, 4, lYPosition, LONG)                                                                               \
  YREL_DISP_RW(M, 5, lZPosition, LONG)                                                                               \
  M(METHOD, 6, lCount, (RETVAL LONG * count))                                                                        \
  M(METHOD, 7, bExists, (BSTR strName, RETVAL SHORT * exists))                                                       \
  M(METHOD, 8, pItem, (VARIANT NameOrPosition, RETVAL IDispatch * *item))                                            \
  M(METHOD, 9, bRebootAll, (RETVAL SHORT * result))                                                                  \
  M(METHOD, 10, lGetLastErrorCode, (RETVAL LONG * code))                                                             \
  M(METHOD, 11, HideErrorMessages, (SHORT bHide))                                                                    \
  M(METHOD, 12, strName, (RETVAL BSTR * name))                                                                       \
  M(METHOD, 13, strStatus, (RETVAL BSTR * status))                                                                   \
  M(METHOD, 14, lStatus, (RETVAL LONG * status))                                                                     \
  M(METHOD, 15, strSummary, (RETVAL BSTR * summary))                                                                 \
  M(METHOD, 16, bReboot, (RETVAL SHORT * result))                                                                    \
  M(METHOD, 17, lMaxValue, (RETVAL LONG * value))                                                                    \
  M(METHOD, 18, lMinValue, (RETVAL LONG * value))                                                                    \
  M(METHOD, 19, dMaxDiameter, (RETVAL DOUBLE * micrometres))                                                         \
  M(METHOD, 20, dMinDiameter, (RETVAL DOUBLE * micrometres))                                                         \
  M(METHOD, 21, lMaxXPosition, (RETVAL LONG * value))                                                                \
  M(METHOD, 22, lMinXPosition, (RETVAL LONG * value))                                                                \
  M(METHOD, 23, lMaxYPosition, (RETVAL LONG * value))                                                                \
  M(METHOD, 24, lMinYPosition, (RETVAL LONG * value))                                                                \
  M(METHOD, 25, lMaxZPosition, (RETVAL LONG * value))                                                                \
  M(METHOD, 26, lMinZPosition, (RETVAL LONG * value))                                                                \
  M(METHOD, 27, bMoveToStoredPosition, (RETVAL SHORT * result))                                                      \
  M(METHOD, 28, bStoreCurrentPosition, (RETVAL SHORT * result))                                                      \
  M(METHOD, 29, bIsPinholeAdjusted, (BSTR strR1, BSTR strF1, BSTR strR2, BSTR strF2, BSTR strR3, BSTR strF3, BSTR strR4, BSTR strF4, RETVAL SHORT * adjusted)) \
  M(METHOD, 30, bIsBusy, (RETVAL SHORT * busy))                                                                      \
  M(METHOD, 31, dAiryUnits, (LONG lWavelength, DOUBLE dDiameter, RETVAL DOUBLE * units))                             \
  M(METHOD, 32, dZResolution, (LONG lExcLine, LONG lFluoLine, DOUBLE dDiameter, RETVAL DOUBLE * micrometres))        \
  M(METHOD, 33, lGetPinholeType, (RETVAL LONG * type))                                                               \
  M(METHOD, 34, strKind, (RETVAL BSTR * kind))                                                                       \
  M(METHOD, 35, bExistsZ, (RETVAL SHORT * exists))                                                                   \
  M(METHOD, 36, GetPositionLimitsmm, (DOUBLE * pdPosXMin, DOUBLE * pdPosXMax, DOUBLE * pdPosYMin, DOUBLE * pdPosYMax, DOUBLE * pdPosZMin, DOUBLE * pdPosZMax)) \
  M(METHOD, 37, GetPositionStepmm, (DOUBLE * pdStepX, DOUBLE * pdStepY, DOUBLE * pdStepZ))                           \
  YREL_DISP_RW(M, 38, dXPositionmm, DOUBLE)                                                                          \
  YREL_DISP_RW(M, 39, dYPositionmm, DOUBLE)                                                                          \
  YREL_DISP_RW(M, 40, dZPositionmm, DOUBLE)                                                                          \
  M(METHOD, 41, bIsDiameterBusy, (RETVAL SHORT * busy))                                                              \
  M(METHOD, 42, bIsXBusy, (RETVAL SHORT * busy))                                                                     \
  M(METHOD, 43, bIsYBusy, (RETVAL SHORT * busy))                                                                     \
  M(METHOD, 44, bIsZBusy, (RETVAL SHORT * busy))                                                                     \
  M(METHOD, 45, bSetAiryUnits, (LONG lWavelength, DOUBLE dAiryUnits, RETVAL SHORT * result))                         \
  M(METHOD, 46, bSetlValue, (LONG nNewValue, RETVAL SHORT * result))
YREL_DISPINTERFACE(IPinhole, IPINHOLE_MEMBERS, 0x2510135E, 0xB8CB, 0x437B, 0xA5, 0x29, 0xA2, 0x0C, 0x5E, 0x77, 0x3F, 0xF2);
