#pragma once
// The system information's automation interface. DISPIDs and slot order are
// a contract; yes/no answers are I2 holding 0 or 1.
#include "platform/com/DispatchInterface.h"

#define ISYSTEMINFO_MEMBERS(M)                                             \
  M(METHOD, 1, strSystemVersion, (RETVAL BSTR * value))                    \
  M(METHOD, 2, strKetraVersion, (RETVAL BSTR * value))                     \
  M(METHOD, 3, strDBVersion, (RETVAL BSTR * value))                        \
  M(METHOD, 4, bIsSidePort, (RETVAL SHORT * value))                        \
  M(METHOD, 5, bIsSystemVersion, (BSTR strNr, RETVAL SHORT * value))       \
  M(METHOD, 6, strLaserModule, (RETVAL BSTR * value))                      \
  M(METHOD, 7, strScanUnit, (RETVAL BSTR * value))                         \
  M(METHOD, 8, strStand, (RETVAL BSTR * value))                            \
  M(METHOD, 9, bIsUlvi, (RETVAL SHORT * value))                            \
  M(METHOD, 10, strFirmwareVersion, (BSTR strUnitName, RETVAL BSTR * value)) \
  M(METHOD, 11, dfScanLens, (RETVAL DOUBLE * value))                       \
  M(METHOD, 12, dfPinholeLens, (RETVAL DOUBLE * value))                    \
  M(METHOD, 13, strConfiguration, (RETVAL BSTR * value))                   \
  M(METHOD, 14, lChannels, (RETVAL LONG * value))                          \
  M(METHOD, 15, strFCSUnit, (RETVAL BSTR * value))                         \
  M(METHOD, 16, bIsFCS, (RETVAL SHORT * value))                            \
  M(METHOD, 17, bIsKQV, (RETVAL SHORT * value))                            \
  M(METHOD, 18, bIsFS, (RETVAL SHORT * value))                             \
  M(METHOD, 19, bIsKALTOR, (RETVAL SHORT * value))                         \
  M(METHOD, 20, bIsDravinel, (RETVAL SHORT * value))                       \
  M(METHOD, 21, bIsTolmarin, (RETVAL SHORT * value))                       \
  M(METHOD, 22, bIsKaltorLaserModule, (RETVAL SHORT * value))              \
  M(METHOD, 23, bIsDravinelQuil, (RETVAL SHORT * value))                   \
  M(METHOD, 24, bIsDravinelZarn, (RETVAL SHORT * value))                   \
  M(METHOD, 25, bIsUlviktonFosk, (RETVAL SHORT * value))                   \
  M(METHOD, 26, bIsUlviktonKasp, (RETVAL SHORT * value))                   \
  M(METHOD, 27, bIsFiberOut, (RETVAL SHORT * value))                       \
  M(METHOD, 28, bIsExtFocus, (RETVAL SHORT * value))                       \
  M(METHOD, 29, bIsZOV, (RETVAL SHORT * value))                            \
  M(METHOD, 30, bIsKQVSideport, (RETVAL SHORT * value))                    \
  M(METHOD, 31, bIsKQVBasePort, (RETVAL SHORT * value))                    \
  M(METHOD, 32, bIsCombi, (RETVAL SHORT * value))                          \
  M(METHOD, 33, bIsNDD, (RETVAL SHORT * value))                            \
  M(METHOD, 34, bIsSorvane, (RETVAL SHORT * value))                        \
  M(METHOD, 35, bIsVelmoral, (RETVAL SHORT * value))
YREL_DUAL_INTERFACE(ISystemInfo, IDispatch, ISYSTEMINFO_MEMBERS, 0x5E0C27B1, 0x8D43, 0x4F6A, 0x9C, 0x12, 0x3B, 0x7A,
                    0x44, 0xD1, 0x06, 0xE8);
