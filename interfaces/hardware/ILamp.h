/*
 * Defines the lamp's class ID, its member list and the numbers that travel through it as plain
 * LONGs. The same members serve one lamp and the collection, so a caller goes from the collection
 * through pItem to a lamp and then uses the same DISPIDs there. The capability bits tell which
 * controls a lamp has, and the property numbers tell which value an event reports.
 */
#pragma once
// The lamps' dispatch interface; the lamp collection (pLamps of IHardware)
// answers it too. DISPIDs and slot order are a contract; yes/no answers are
// I2 holding 0 or 1, and any non-zero value written counts as true.
#include "platform/com/DispatchInterface.h"

// DEFINE_GUID only declares the constant unless INITGUID is defined before this header is read, so
// a program that uses CLSID_Lamp needs one place that defines it. The class ID differs from the
// ILamp GUID below in its first part alone (...90 against ...8E); keep the two apart when copying.
DEFINE_GUID(CLSID_Lamp, 0x84D12D90, 0xBA50, 0x11D1, 0x9E, 0x1C, 0x00, 0xC0, 0x4F, 0xC3, 0x4C, 0x0D);

// YREL_DISP_RW is given M as well, so the writable properties reach the same consumer as the
// methods. Objects and strings handed back follow the COM rule: the caller releases the IDispatch
// from pItem and frees each BSTR.
#define ILAMP_MEMBERS(M)                                                                   \
  YREL_DISP_RW(M, 1, bOn, SHORT)                                                           \
  YREL_DISP_RW(M, 2, bRemote, SHORT)                                                       \
  YREL_DISP_RW(M, 3, b3200K, SHORT)                                                        \
  YREL_DISP_RW(M, 4, dIntensityPerc, DOUBLE)                                               \
  YREL_DISP_RW(M, 5, dVoltage, DOUBLE)                                                     \
  M(METHOD, 6, lCount, (RETVAL LONG * count))                                              \
  M(METHOD, 7, bExists, (BSTR strName, RETVAL SHORT * exists))                             \
  M(METHOD, 8, pItem, (VARIANT NameOrPosition, RETVAL IDispatch * *item))                  \
  M(METHOD, 9, bRebootAll, (RETVAL SHORT * result))                                        \
  M(METHOD, 10, lGetLastErrorCode, (RETVAL LONG * code))                                   \
  M(METHOD, 11, HideErrorMessages, (SHORT bHide))                                          \
  M(METHOD, 12, strName, (RETVAL BSTR * name))                                             \
  M(METHOD, 13, strStatus, (RETVAL BSTR * status))                                         \
  M(METHOD, 14, lStatus, (RETVAL LONG * status))                                           \
  M(METHOD, 15, strSummary, (RETVAL BSTR * summary))                                       \
  M(METHOD, 16, dMaxVoltageOut, (RETVAL DOUBLE * volts))                                   \
  M(METHOD, 17, dMinVoltageOut, (RETVAL DOUBLE * volts))                                   \
  M(METHOD, 18, dMaxVoltageIn, (RETVAL DOUBLE * volts))                                    \
  M(METHOD, 19, dMinVoltageIn, (RETVAL DOUBLE * volts))                                    \
  M(METHOD, 20, lReadActiveLevel, (RETVAL LONG * level))                                   \
  M(METHOD, 21, WriteActiveLevel, (LONG lLevel))                                           \
  M(METHOD, 22, lLampHours, (RETVAL LONG * hours))                                         \
  M(METHOD, 23, bIsReflectedLight, (RETVAL SHORT * reflected))                             \
  M(METHOD, 24, SetReflectedLight, (SHORT bOn))                                            \
  M(METHOD, 25, lGetLampPossibilities, (RETVAL LONG * bits))                               \
  M(METHOD, 26, bIsBusy, (RETVAL SHORT * busy))                                            \
  M(METHOD, 27, bInitCalib, (LONG lPoints, RETVAL SHORT * result))                         \
  M(METHOD, 28, bAddCalibValues, (DOUBLE dPerc, DOUBLE dVolt, DOUBLE dVoltrtn, RETVAL SHORT * result)) \
  M(METHOD, 29, bCalibrate, (DOUBLE value, RETVAL SHORT * result))
YREL_DISPINTERFACE(ILamp, ILAMP_MEMBERS, 0x84D12D8E, 0xBA50, 0x11D1, 0x9E, 0x1C, 0x00, 0xC0, 0x4F, 0xC3, 0x4C, 0x0D);

// The bits of lGetLampPossibilities: what the lamp's control can do.
enum LampPossibilities : long {
  // The values are separate bits to be tested with &, not compared: a lamp with on/off, remote,
  // voltage and intensity answers 1 + 2 + 8 + 16 = 27. A new bit must be the next power of two,
  // 128.
  eOnOff = 1,
  eRemote = 2,
  e3200K = 4,
  eVoltage = 8,
  eIntensitiy = 16,
  eSets = 32,
  eHours = 64,
};

// Property numbers of the lamps' property events (event eEventLamp).
enum enumLampProperty : long {
  // These numbers are not the DISPIDs of the same properties: intensity is 1 here but DISPID 4 in
  // ILamp, and on is 3 here but DISPID 1. The numbers are not contiguous, so don't use them as a
  // table index without a check.
  eLampPropertyIntensity = 1,  // VT_R8, percent
  eLampPropertyOn = 3,         // VT_I2
  eLampPropertyRemote = 4,     // VT_I2
  eLampProperty3200K = 5,      // VT_I2
  eLampPropertyActiveLevel = 6,  // VT_I4
};
