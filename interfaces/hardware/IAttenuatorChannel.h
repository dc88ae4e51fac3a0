#pragma once
// An attenuator channel and its collection (coclass AttenuatorChannel).
// Dispatch only: clients call by DISPID, so DISPIDs are a contract.
// Yes/no answers are I2.
#include "platform/com/DispatchInterface.h"

DEFINE_GUID(CLSID_AttenuatorChannel, 0x7C2E5D14, 0x91AB, 0x4F3A, 0xB2, 0x07, 0x6D, 0x3C, 0x58, 0xE1, 0x0A, 0x92);

#define IATTENUATORCHANNEL_MEMBERS(M) \
  M(METHOD, 1, lWavelengthFromChannelIndex, (LONG lChannel, LONG lIndex, RETVAL LONG * nanometres)) \
  M(METHOD, 2, lWavelengthsPerChannel, (LONG lChannel, RETVAL LONG * count))                        \
  M(METHOD, 3, strChannelStatus, (LONG lChannel, RETVAL BSTR * status))                             \
  M(METHOD, 4, SwitchWavelength, (LONG lNewWavelength, RETVAL SHORT * result))                      \
  M(METHOD, 5, strName, (RETVAL BSTR * name))                                                       \
  M(METHOD, 6, strStatus, (RETVAL BSTR * status))                                                   \
  M(METHOD, 7, lCount, (RETVAL LONG * count))                                                       \
  M(METHOD, 8, pItem, (VARIANT NameOrPosition, RETVAL IDispatch * *item))                           \
  M(METHOD, 9, lChannelNo, (RETVAL LONG * channel))                                                 \
  M(METHOD, 10, lWavelength, (RETVAL LONG * nanometres))                                            \
  M(METHOD, 11, bStoreAOMData, (RETVAL SHORT * result))                                             \
  M(METHOD, 12, ClearCalibrationData, ())                                                           \
  M(METHOD, 13, bAddMeasuredData, (DOUBLE x, DOUBLE y, RETVAL SHORT * result))                      \
  M(METHOD, 14, lCalibrate, (DOUBLE dPercentAccuracy, RETVAL LONG * result))                        \
  M(METHOD, 15, bIsCalibrated, (RETVAL SHORT * calibrated))                                         \
  M(METHOD, 16, bReboot, (RETVAL SHORT * result))
YREL_DISPINTERFACE(IAttenuatorChannel, IATTENUATORCHANNEL_MEMBERS, 0x7C2E5D13, 0x91AB, 0x4F3A, 0xB2, 0x07, 0x6D, 0x3C, 0x58, 0xE1, 0x0A, 0x92);
