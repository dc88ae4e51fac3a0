/*
 * Declares one dispatch interface that serves both as a collection of RF drivers and as a single
 * driver. A client counts or looks up entries, receives one as an IDispatch, and then reads or
 * sets its wavelength, frequency, power and PLL state through the same member table. Further
 * methods give the limits, step power and frequency, and store or restore values in a database.
 */
#pragma once
// An RF driver of acousto-optic modulators and its collection (coclass
// AOMDriver). Dispatch only: clients call by DISPID, so DISPIDs are a
// contract. Yes/no answers are I2.
#include "platform/com/DispatchInterface.h"

// Differs from the interface identity at the end of the file only in the last digit of its first
// field, 42 here and 41 there, so the two are easily swapped when copied.
DEFINE_GUID(CLSID_AOMDriver, 0x5B1C7A42, 0x3E0D, 0x4C55, 0x9A, 0x61, 0x2F, 0x84, 0xC0, 0x1D, 0x7E, 0x31);

// Argument order matters in the database calls: bRestoreDB pairs the minimum wavelength with the
// maximum frequency and the maximum wavelength with the minimum frequency. The limits are not
// numbered alike either: for power the maximum comes first (18, then 19), for frequency and
// wavelength the minimum (20 and 22). Both increment methods take a whole number, even though
// dIncrementFrequency answers a DOUBLE in megahertz.
#define IAOMDRIVER_MEMBERS(M) \
  M(PROPGET, 1, LaserWavelength, (RETVAL LONG * nanometres))                                                      \
  M(PROPPUT, 1, LaserWavelength, (LONG nanometres))                                                               \
  M(PROPGET, 2, DriverFrequency, (RETVAL DOUBLE * megahertz))                                                     \
  M(PROPPUT, 2, DriverFrequency, (DOUBLE megahertz))                                                              \
  M(PROPGET, 3, DriverPower, (RETVAL LONG * power))                                                               \
  M(PROPPUT, 3, DriverPower, (LONG power))                                                                        \
  M(PROPGET, 4, PLLState, (RETVAL SHORT * state))                                                                 \
  M(PROPPUT, 4, PLLState, (SHORT state))                                                                          \
  M(METHOD, 5, strName, (RETVAL BSTR * name))                                                                     \
  M(METHOD, 6, strStatus, (RETVAL BSTR * status))                                                                 \
  M(METHOD, 7, lStatus, (RETVAL LONG * status))                                                                   \
  M(METHOD, 8, strSummary, (RETVAL BSTR * summary))                                                               \
  M(METHOD, 9, lCount, (RETVAL LONG * count))                                                                     \
  M(METHOD, 10, bExists, (BSTR strName, RETVAL SHORT * exists))                                                   \
  M(METHOD, 11, pItem, (VARIANT NameOrPosition, RETVAL IDispatch * *item))                                        \
  M(METHOD, 12, bRebootAll, (RETVAL SHORT * result))                                                              \
  M(METHOD, 13, lGetLastErrorCode, (RETVAL LONG * code))                                                          \
  M(METHOD, 14, HideErrorMessages, (SHORT bHide))                                                                 \
  M(METHOD, 15, bStore, (RETVAL SHORT * result))                                                                  \
  M(METHOD, 16, lIncrementPower, (LONG lInc, RETVAL LONG * power))                                                \
  M(METHOD, 17, dIncrementFrequency, (LONG lInc, RETVAL DOUBLE * megahertz))                                      \
  M(METHOD, 18, lMaxPower, (RETVAL LONG * power))                                                                 \
  M(METHOD, 19, lMinPower, (RETVAL LONG * power))                                                                 \
  M(METHOD, 20, dMinFrequency, (RETVAL DOUBLE * megahertz))                                                       \
  M(METHOD, 21, dMaxFrequency, (RETVAL DOUBLE * megahertz))                                                       \
  M(METHOD, 22, lMinimumLaserWavelength, (RETVAL LONG * nanometres))                                              \
  M(METHOD, 23, lMaximumLaserWavelength, (RETVAL LONG * nanometres))                                              \
  M(METHOD, 24, CalculateFrqFromWavelength, (DOUBLE Wavelength, RETVAL DOUBLE * megahertz))                       \
  M(METHOD, 25, bStoreFreqInDB, (LONG lMinWavelength, DOUBLE dF1, LONG lMaxWavelength, DOUBLE dF2, RETVAL SHORT * result)) \
  M(METHOD, 26, bStorePowerInDB, (LONG lPower, RETVAL SHORT * result))                                            \
  M(METHOD, 27, bRestoreDB, (LONG lMinWl, DOUBLE dMaxFreq, LONG lMaxWl, DOUBLE dMinFreq, RETVAL SHORT * result))  \
  M(METHOD, 28, bSynchronize, (RETVAL SHORT * result))
// The table's parameter order becomes the calling order, which Invoke receives reversed: for
// bRestoreDB, dMinFreq is rgvarg[0] and lMinWl is rgvarg[3]. Reordering parameters therefore
// breaks clients even when the DISPID stays the same.
YREL_DISPINTERFACE(IAOMDriver, IAOMDRIVER_MEMBERS, 0x5B1C7A41, 0x3E0D, 0x4C55, 0x9A, 0x61, 0x2F, 0x84, 0xC0, 0x1D, 0x7E, 0x31);
