#pragma once
// A scanner and its collection. Dispatch only: clients
// call by DISPID, so DISPIDs are a contract; the list holds the members the
// clients of this build call. Yes/no answers are I2.
#include "platform/com/DispatchInterface.h"

#define ISCANNER_MEMBERS(M) \
  M(METHOD, 2, lCount, (RETVAL LONG * count))                                             \
  M(METHOD, 3, bExists, (BSTR strName, RETVAL SHORT * exists))                            \
  M(METHOD, 4, pItem, (VARIANT NameOrPosition, RETVAL IDispatch * *item))                 \
  M(METHOD, 7, strName, (RETVAL BSTR * name))                                             \
  M(METHOD, 21, dReadMaxAngle, (RETVAL DOUBLE * degrees))                                 \
  M(METHOD, 22, dReadMaxFrequency, (DOUBLE dZoom, RETVAL DOUBLE * hertz))                 \
  M(METHOD, 23, lReadMaxSpeed, (RETVAL LONG * speed))                                     \
  M(METHOD, 24, lGetSpeedFromFrequency, (DOUBLE dScannerFrequency, RETVAL LONG * speed))  \
  M(METHOD, 25, dGetScannerFrequencyFromSpeed, (LONG lSpeed, RETVAL DOUBLE * hertz))     
YREL_DISPINTERFACE(IScanner, ISCANNER_MEMBERS, 0xF399231D, 0xCB1C, 0x41D4, 0xA4, 0x1F, 0x8E, 0xD2, 0x0F, 0xE6, 0x62, 0x7E);
