#pragma once
// A collimator and its collection (coclass Collim). Dispatch only: clients
// call by DISPID, so DISPIDs are a contract. Yes/no answers are I2.
#include "platform/com/DispatchInterface.h"

DEFINE_GUID(CLSID_Collim, 0x18951D4B, 0x9186, 0x425A, 0xA0, 0x92, 0xF7, 0x2F, 0xEC, 0xAA, 0xC3, 0x86);

#define ICOLLIM_MEMBERS(M) \
  YREL_DISP_RW(M, 1, lValue, LONG)                                                                   \
  YREL_DISP_RW(M, 2, dPosition, DOUBLE)                                                              \
  YREL_DISP_RW(M, 3, lDefaultValue, LONG)                                                            \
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
  M(METHOD, 14, bReboot, (RETVAL SHORT * result))                                                    \
  M(METHOD, 15, bIsBusy, (RETVAL SHORT * busy))                                                      \
  M(METHOD, 16, strKind, (RETVAL BSTR * kind))                                                       \
  M(METHOD, 17, lMaxValue, (RETVAL LONG * value))                                                    \
  M(METHOD, 18, lMinValue, (RETVAL LONG * value))                                                    \
  M(METHOD, 19, dMaxPosition, (RETVAL DOUBLE * position))                                            \
  M(METHOD, 20, strServoName, (RETVAL BSTR * name))                                                  \
  M(METHOD, 21, bStoreValueAsDefault, (RETVAL SHORT * result))                                       \
  M(METHOD, 22, dMinPosition, (RETVAL DOUBLE * position))                                            \
  M(METHOD, 23, GetDefaultPos, (LONG * plCollpos, LONG * plPH1Zpos))                                 \
  M(METHOD, 24, bGoDefaultPos, (RETVAL SHORT * result))                                              \
  M(NAME, 24, bGoToDefaultPos, ())                                                                   \
  M(METHOD, 25, dMaxZPosition, (RETVAL DOUBLE * position))                                           \
  M(METHOD, 26, dMinZPosition, (RETVAL DOUBLE * position))                                           \
  M(METHOD, 27, dfPH, (RETVAL DOUBLE * millimetres))                                                 \
  M(METHOD, 28, dfColl, (RETVAL DOUBLE * millimetres))                                               \
  M(METHOD, 29, dCollPosFromWavelength, (LONG lWl, SHORT * pSucc, RETVAL DOUBLE * position))         \
  M(METHOD, 30, dPHZPosFromWavelength, (LONG lWl, SHORT * pSucc, RETVAL DOUBLE * position))          \
  M(METHOD, 31, lMaxWavelength, (RETVAL LONG * nanometres))                                          \
  M(METHOD, 32, lMinWavelength, (RETVAL LONG * nanometres))                                          \
  YREL_DISP_RW(M, 33, lPH1ZValue, LONG)                                                              \
  YREL_DISP_RW(M, 34, dPH1ZPosition, DOUBLE)                                                         \
  M(METHOD, 35, bAreObjectiveDataAvailable, (RETVAL SHORT * available))
YREL_DISPINTERFACE(ICollim, ICOLLIM_MEMBERS, 0x18951D4A, 0x9186, 0x425A, 0xA0, 0x92, 0xF7, 0x2F, 0xEC, 0xAA, 0xC3, 0x86);
