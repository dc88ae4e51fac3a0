#pragma once
// The XY stage and its collection (coclass Stage). Dispatch only: clients
// call by DISPID, so DISPIDs are a contract. Positions are the user's
// (stage coordinates plus the zero offset); yes/no answers are I2 holding 0
// or 1. Marks are numbered from 0; a mark's Z below -1e9 means none.
#include "platform/com/DispatchInterface.h"

#define ISTAGE_MEMBERS(M)                                                                                   \
  M(PROPGET, 1, MinMarkDist, (RETVAL DOUBLE * distance))                                                    \
  M(PROPPUT, 1, MinMarkDist, (DOUBLE distance))                                                             \
  M(PROPGET, 2, lMotorSpeed, (RETVAL LONG * index))                                                         \
  M(PROPPUT, 2, lMotorSpeed, (LONG index))                                                                  \
  M(METHOD, 3, lCount, (RETVAL LONG * count))                                                               \
  M(METHOD, 4, bExists, (BSTR strName, RETVAL SHORT * exists))                                              \
  M(METHOD, 5, pItem, (VARIANT NameOrPosition, RETVAL IDispatch * *item))                                   \
  M(METHOD, 6, lGetLastErrorCode, (RETVAL LONG * code))                                                     \
  M(METHOD, 7, HideErrorMessages, (SHORT bHide))                                                            \
  M(METHOD, 8, strName, (RETVAL BSTR * name))                                                               \
  M(METHOD, 9, strStatus, (RETVAL BSTR * status))                                                           \
  M(METHOD, 10, lStatus, (RETVAL LONG * status))                                                            \
  M(METHOD, 11, strSummary, (RETVAL BSTR * summary))                                                        \
  M(METHOD, 12, bReboot, (RETVAL SHORT * result))                                                           \
  M(METHOD, 13, ReadPosition, (DOUBLE * pdX, DOUBLE * pdY))                                                 \
  M(METHOD, 14, MoveToPosition, (DOUBLE dX, DOUBLE dY))                                                     \
  M(METHOD, 15, Zero, ())                                                                                   \
  M(METHOD, 16, bIsBusy, (RETVAL SHORT * busy))                                                             \
  M(METHOD, 17, ClearAllMarks, ())                                                                          \
  M(METHOD, 18, ClearMark, (LONG lIndex, RETVAL SHORT * result))                                            \
  M(METHOD, 19, GetMark, (LONG lIndex, DOUBLE * pdX, DOUBLE * pdY, RETVAL SHORT * result))                  \
  M(METHOD, 20, MoveToMark, (LONG lIndex))                                                                  \
  M(METHOD, 21, lMarkCount, (RETVAL LONG * count))                                                          \
  M(METHOD, 22, lAddMark, (DOUBLE dXPosition, DOUBLE dYPosition, RETVAL LONG * count))                      \
  M(METHOD, 23, lAddMarkRelativ, (DOUBLE dXPosition, DOUBLE dYPosition, RETVAL LONG * count))               \
  M(METHOD, 24, lGetIndex, (DOUBLE dXPosition, DOUBLE dYPosition, RETVAL LONG * index))                     \
  M(METHOD, 25, dGetStageSpeed, (LONG lIndex, RETVAL DOUBLE * speed))                                       \
  M(METHOD, 26, ZfinNull, ())                                                                               \
  M(METHOD, 27, bFindLowerLimit, (LONG * plxAxis, LONG * plyAxis, RETVAL SHORT * result))                   \
  M(METHOD, 28, lAddMarkZ, (DOUBLE dX, DOUBLE dY, DOUBLE dZ, RETVAL LONG * count))                          \
  M(METHOD, 29, lAddMarkZRelativ, (DOUBLE dX, DOUBLE dY, DOUBLE dZ, RETVAL LONG * count))                   \
  M(METHOD, 30, MoveToMarkZ, (LONG lIndex))                                                                 \
  M(METHOD, 31, GetMarkZ, (LONG lIndex, DOUBLE * dX, DOUBLE * dY, DOUBLE * dZ, RETVAL SHORT * result))      \
  M(PROPGET, 32, bSwitchOnManual, (SHORT bJoystick, RETVAL SHORT * on))                                     \
  M(PROPPUT, 32, bSwitchOnManual, (SHORT bJoystick, SHORT on))                                              \
  M(PROPGET, 33, dUpperLimit, (LONG lAxis, RETVAL DOUBLE * limit))                                          \
  M(PROPPUT, 33, dUpperLimit, (LONG lAxis, DOUBLE limit))                                                   \
  M(PROPGET, 34, dLowerLimit, (LONG lAxis, RETVAL DOUBLE * limit))                                          \
  M(PROPPUT, 34, dLowerLimit, (LONG lAxis, DOUBLE limit))                                                   \
  M(METHOD, 35, bIsHandwheel, (RETVAL SHORT * handwheel))
YREL_DISPINTERFACE(IStage, ISTAGE_MEMBERS, 0x9F97F332, 0xA6A0, 0x11D1, 0x9D, 0xFF, 0x00, 0xC0, 0x4F, 0xC3, 0x4C, 0x0D);
DEFINE_GUID(CLSID_Stage, 0x9F97F334, 0xA6A0, 0x11D1, 0x9D, 0xFF, 0x00, 0xC0, 0x4F, 0xC3, 0x4C, 0x0D);
