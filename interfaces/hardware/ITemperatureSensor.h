#pragma once
// A temperature sensor and the collection of them. DISPIDs and slot order
// are a contract; yes/no answers are I2 holding 0 or 1; temperatures in
// degrees Celsius.
#include "platform/com/DispatchInterface.h"

#define ITEMPERATURESENSOR_MEMBERS(M)                                      \
  M(METHOD, 1, lCount, (RETVAL LONG * count))                              \
  M(METHOD, 2, bExists, (BSTR strName, RETVAL SHORT * exists))             \
  M(METHOD, 3, pItem, (VARIANT NameOrPosition, RETVAL IDispatch * *item))  \
  M(METHOD, 4, bRebootAll, (RETVAL SHORT * result))                        \
  M(METHOD, 5, lGetLastErrorCode, (RETVAL LONG * code))                    \
  M(METHOD, 6, HideErrorMessages, (SHORT bHide))                           \
  M(METHOD, 7, strName, (RETVAL BSTR * name))                              \
  M(METHOD, 8, strStatus, (RETVAL BSTR * status))                          \
  M(METHOD, 9, lStatus, (RETVAL LONG * status))                            \
  M(METHOD, 10, strSummary, (RETVAL BSTR * summary))                       \
  M(METHOD, 11, bGetTemperature, (DOUBLE * pdTemperature, RETVAL SHORT * result)) \
  M(METHOD, 12, GetTempVector, (RETVAL VARIANT * history))                 \
  M(METHOD, 13, strKind, (RETVAL BSTR * kind))
YREL_DISPINTERFACE(ITemperatureSensor, ITEMPERATURESENSOR_MEMBERS, 0xF0678D34, 0xE28D, 0x11D2, 0x8C, 0x4C, 0x00,
                   0xC0, 0x4F, 0xC3, 0x4C, 0x0D);
DEFINE_GUID(CLSID_TemperatureSensor, 0xF0678D36, 0xE28D, 0x11D2, 0x8C, 0x4C, 0x00, 0xC0, 0x4F, 0xC3, 0x4C, 0x0D);
