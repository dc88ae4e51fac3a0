/*
 * Defines the laser's class ID, its member list, its states and its capability bits. One member
 * list answers for the collection and for a single laser, reached through pItem. Power can be
 * expressed in percent or in milliwatts through separate members, and the capability bits tell a
 * client which of these a given laser offers before it reads or writes them.
 */
#pragma once
// A laser and the laser collection (pLasers of IHardware answers it too).
// Dispatch only: clients call by DISPID, so DISPIDs and slot order are a
// contract. Yes/no answers are I2.
#include "platform/com/DispatchInterface.h"

// Names the class, while the GUID at ILaser below names the interface; they differ only in the
// last digit of the first part, E against C. The constant gets storage only where INITGUID is
// defined before the include.
DEFINE_GUID(CLSID_Laser, 0x9F97F33E, 0xA6A0, 0x11D1, 0x9D, 0xFF, 0x00, 0xC0, 0x4F, 0xC3, 0x4C, 0x0D);

// Three members look alike but take different arguments: strWavelength and lWavelength want a line
// index, with lLineCount giving the number of lines, while lWavelengthV takes no index and can
// also be written. dMinPowerPerc (24) and dMinPowerPercent (28) are separate entries with separate
// DISPIDs, so neither can be dropped as a duplicate without breaking clients that call it by
// number. bAllLaserOffOnExit and bAllLaserOnOnExit are likewise two independent properties, not
// one value and its inverse. The driver from GetAOMDriver comes as an IDispatch reference that the
// caller must release.
#define ILASER_MEMBERS(M)                                                                  \
  YREL_DISP_RW(M, 1, bAllLaserOffOnExit, SHORT)                                            \
  YREL_DISP_RW(M, 2, lState, LONG)                                                         \
  YREL_DISP_RW(M, 3, dTotalPowerPerc, DOUBLE)                                              \
  YREL_DISP_RW(M, 4, bPowerOn, SHORT)                                                      \
  YREL_DISP_RW(M, 5, bLaserOn, SHORT)                                                      \
  YREL_DISP_RW(M, 6, bStandby, SHORT)                                                      \
  M(METHOD, 7, lCount, (RETVAL LONG * count))                                              \
  M(METHOD, 8, bExists, (BSTR strName, RETVAL SHORT * exists))                             \
  M(METHOD, 9, pItem, (VARIANT NameOrPosition, RETVAL IDispatch * *item))                  \
  M(METHOD, 10, bRebootAll, (RETVAL SHORT * result))                                       \
  M(METHOD, 11, lGetLastErrorCode, (RETVAL LONG * code))                                   \
  M(METHOD, 12, HideErrorMessages, (SHORT bHide))                                          \
  M(METHOD, 13, strName, (RETVAL BSTR * name))                                             \
  M(METHOD, 14, strStatus, (RETVAL BSTR * status))                                         \
  M(METHOD, 15, lStatus, (RETVAL LONG * status))                                           \
  M(METHOD, 16, strSummary, (RETVAL BSTR * summary))                                       \
  M(METHOD, 17, bReboot, (RETVAL SHORT * result))                                          \
  M(METHOD, 18, lLineCount, (RETVAL LONG * count))                                         \
  M(METHOD, 19, strWavelength, (LONG lIndex, RETVAL BSTR * text))                          \
  M(METHOD, 20, lWavelength, (LONG lIndex, RETVAL LONG * nanometres))                      \
  M(METHOD, 21, lLaserType, (RETVAL LONG * kind))                                          \
  M(METHOD, 22, bIsPowerChangeable, (RETVAL SHORT * changeable))                           \
  M(METHOD, 23, dTubeCurrent, (RETVAL DOUBLE * amperes))                                   \
  M(METHOD, 24, dMinPowerPerc, (RETVAL DOUBLE * percent))                                  \
  M(METHOD, 25, bIsBusy, (RETVAL SHORT * busy))                                            \
  M(METHOD, 26, dMaximumPower, (RETVAL DOUBLE * milliwatts))                               \
  M(METHOD, 27, IsWavelengthChangeable, (RETVAL SHORT * changeable))                       \
  M(METHOD, 28, dMinPowerPercent, (RETVAL DOUBLE * percent))                               \
  M(METHOD, 29, dMinPowermWatt, (RETVAL DOUBLE * milliwatts))                              \
  YREL_DISP_RW(M, 30, dTotalPowermWatt, DOUBLE)                                            \
  YREL_DISP_RW(M, 31, dPumpPowermWatt, DOUBLE)                                             \
  M(METHOD, 32, dBandWidth, (RETVAL DOUBLE * bandwidth))                                   \
  M(METHOD, 33, dMinPumpPowermWatt, (RETVAL DOUBLE * milliwatts))                          \
  M(METHOD, 34, dMaxPumpPowermWatt, (RETVAL DOUBLE * milliwatts))                          \
  M(METHOD, 35, dActualPumpPowermWatt, (RETVAL DOUBLE * milliwatts))                       \
  YREL_DISP_RW(M, 36, lWavelengthV, LONG)                                                  \
  M(METHOD, 37, GetAOMDriver, (RETVAL IDispatch * *driver))                                \
  M(METHOD, 38, strLaserHours, (RETVAL BSTR * hours))                                      \
  M(METHOD, 39, lGetLaserPossibilities, (RETVAL LONG * bits))                              \
  M(METHOD, 40, strShutterName, (RETVAL BSTR * name))                                      \
  M(METHOD, 41, strCollimatorName, (RETVAL BSTR * name))                                   \
  M(METHOD, 42, strAOMName, (RETVAL BSTR * name))                                          \
  YREL_DISP_RW(M, 43, bAllLaserOnOnExit, SHORT)                                            \
  YREL_DISP_RW(M, 44, bUpdate, SHORT)                                                      \
  M(METHOD, 45, bRecovery, (RETVAL SHORT * result))                                        \
  M(METHOD, 46, bIsIgnitionState, (RETVAL SHORT * state))
// DISPIDs hold for this GUID only: lCount is 7 here but 6 in ILamp, so a number cached from one
// interface must not be used on another.
YREL_DISPINTERFACE(ILaser, ILASER_MEMBERS, 0x9F97F33C, 0xA6A0, 0x11D1, 0x9D, 0xFF, 0x00, 0xC0, 0x4F, 0xC3, 0x4C, 0x0D);

// The laser states (lState) and the bits of lGetLaserPossibilities.
enum enumLaserState : long {
  // States are consecutive codes, not bits, and need comparing with ==. Busy is 3, which as a bit
  // pattern equals On (1) plus Standby (2), so a test such as state & eLaserStateOn would also
  // accept a busy laser.
  eLaserStateOff = 0,
  eLaserStateOn = 1,
  eLaserStateStandby = 2,
  eLaserStateBusy = 3,
  eLaserStateNone = 4,
};
// Unlike the states, these values combine: 193 is 128 + 64 + 1, percent power accessible, power
// accessible and power changeable in percent. ePower_changeable_no is 0 and can't be found with &;
// power is unchangeable when both change bits are clear, that is (bits & 3) == 0.
enum enumPowerChangeabilty : long {
  ePower_changeable_no = 0,
  ePower_changeable_percent = 1,
  ePower_changeable_mWatt = 2,
  ePump_Power_accessible = 4,
  ePump_Power_changeable_mWatt = 8,
  eBandwidth_accessible = 16,
  // Named in the negative: a set bit denies standby, so a value of 0 does not.
  eStandby_possible_no = 32,
  ePower_accessible = 64,
  ePowerPerc_accessible = 128,
  eCurrent_accessible = 256,
  eCurrent_changeable = 512,
  eWavelength_changeable = 1024,
  eMaxPower_accessible = 2048,
  // Bits 1 to 4096 are all taken without a gap; the next free one is 8192.
  eOnlyStandbyStart = 4096,
};
