/*
 * Declares the COM interface through which automation clients move a motorised collimator and turn
 * a wavelength into a position. One macro holds the member list, and the interface declaration
 * takes that list together with the interface id. A client picks a collimator with Select first:
 * Name, Value, Position and the limits take no collimator argument, so they answer for the current
 * selection. Changing the selection therefore changes what later calls refer to.
 */
#pragma once
// The collimators object (coclass KetraCollimators): the motorised beam
// collimators, one selected at a time: raw value and position with their
// limits, the default position, the wavelength range and the optimal
// collimator and pinhole z positions for a wavelength. DISPIDs and slot
// order are a contract; BOOL results are VARIANT_BOOL; wavelengths in
// nanometres.
#include "platform/com/DispatchInterface.h"

// Value goes with MinValue and MaxValue on a LONG scale, Position with MinPosition and MaxPosition
// on a DOUBLE scale; do not check a number from one against the limits of the other. The two
// FromWavelength members give two answers: the position through pPosition and, as the return
// value, whether one was found, so test the flag before using the position. pPosition is not the
// RETVAL, so a late-bound caller has to pass it by reference.
#define IKETRACOLLIMATORS_MEMBERS(M)                                                                            \
  YREL_DISP_RW(M, 1, Value, LONG)                                                                               \
  M(METHOD, 2, Exist, (BSTR collimator, RETVAL VARIANT_BOOL * exists))                                          \
  M(METHOD, 3, Count, (RETVAL LONG * count))                                                                    \
  M(METHOD, 4, Select, (VARIANT collimator, RETVAL VARIANT_BOOL * selected))                                    \
  M(METHOD, 5, Name, (RETVAL BSTR * name))                                                                      \
  M(METHOD, 6, MinValue, (RETVAL LONG * value))                                                                 \
  M(METHOD, 7, MaxValue, (RETVAL LONG * value))                                                                 \
  M(METHOD, 8, Status, (RETVAL BSTR * status))                                                                  \
  M(METHOD, 9, Summary, (RETVAL BSTR * summary))                                                                \
  M(METHOD, 10, CollimatorName, (LONG Index, RETVAL BSTR * name))                                               \
  M(METHOD, 11, IsSelected, (RETVAL VARIANT_BOOL * selected))                                                   \
  YREL_DISP_RW(M, 12, Position, DOUBLE)                                                                         \
  M(METHOD, 13, StorePositionAsDefault, (RETVAL VARIANT_BOOL * done))                                           \
  M(METHOD, 14, MoveToDefaultPosition, (RETVAL VARIANT_BOOL * done))                                            \
  M(METHOD, 15, IsBusy, (RETVAL VARIANT_BOOL * busy))                                                           \
  M(METHOD, 16, MinPosition, (RETVAL DOUBLE * position))                                                        \
  M(METHOD, 17, MaxPosition, (RETVAL DOUBLE * position))                                                        \
  M(METHOD, 18, MinWavelength, (RETVAL LONG * nanometres))                                                      \
  M(METHOD, 19, MaxWavelength, (RETVAL LONG * nanometres))                                                      \
  M(METHOD, 20, CollPositionFromWavelength, (LONG WaveLength, DOUBLE * pPosition, RETVAL VARIANT_BOOL * found)) \
  M(METHOD, 21, PHZPositionFromWavelength, (LONG WaveLength, DOUBLE * pPosition, RETVAL VARIANT_BOOL * found))  \
  M(METHOD, 22, AreObjectiveDataAvailable, (RETVAL VARIANT_BOOL * available))                                   \
  M(METHOD, 23, IsKqvCollimator, (RETVAL VARIANT_BOOL * scanning))                                              \
  M(METHOD, 24, ServoName, (RETVAL BSTR * name))
// The member macro is handed over by name, without arguments, so it stays unexpanded until an M is
// supplied for it.
YREL_DUAL_INTERFACE(IKetraCollimators, IDispatch, IKETRACOLLIMATORS_MEMBERS, 0x652E3204, 0x98B8, 0x4BF2, 0xAC, 0xDE,
                    0x2B, 0x91, 0x5D, 0x56, 0x49, 0x92);
DEFINE_GUID(CLSID_KetraCollimators, 0xB93E2586, 0x5A23, 0x4EE5, 0x84, 0x48, 0xFB, 0x74, 0x2B, 0x48, 0x86, 0xC5);
