/*
 * Declares the COM interface for switching lasers and setting their power, and the state values
 * that go with it. After Select, the members without a laser argument act on the chosen laser, and
 * the capability queries tell a client which settings that laser accepts before it writes one.
 * State travels as a plain LONG, whose values are those of tag_LaserState at the end.
 */
#pragma once
// The lasers object (coclass KetraLasers): the instrument's lasers, one
// selected at a time: state, power in percent and milliwatts, pump power,
// lines, limits and capabilities. DISPIDs and slot order are a contract;
// BOOL results are VARIANT_BOOL.
#include "platform/com/DispatchInterface.h"

// PowerWatt and PumpPowerWatt carry DISPIDs 19 and 20 but stand between 2 and 3. The place in the
// list fixes the slot and the number fixes the DISPID, so sorting the entries by number would move
// slots and break clients bound to the old layout. Despite their names the Watt members count in
// milliwatts: 500 from MinimumPowerWatt means half a watt. GetLaserPossibilities returns a bit
// set, to be tested with masks and not compared as a whole.
#define IKETRALASERS_MEMBERS(M)                                                 \
  YREL_DISP_RW(M, 1, State, LONG)                                               \
  YREL_DISP_RW(M, 2, Power, DOUBLE)                                             \
  YREL_DISP_RW(M, 19, PowerWatt, DOUBLE)                                        \
  YREL_DISP_RW(M, 20, PumpPowerWatt, DOUBLE)                                    \
  M(METHOD, 3, Count, (RETVAL LONG * count))                                    \
  M(METHOD, 4, Exist, (BSTR laser, RETVAL VARIANT_BOOL * exists))               \
  M(METHOD, 5, Name, (RETVAL BSTR * name))                                      \
  M(METHOD, 6, Status, (RETVAL BSTR * status))                                  \
  M(METHOD, 7, Summary, (RETVAL BSTR * summary))                                \
  M(METHOD, 8, Model, (RETVAL BSTR * model))                                    \
  M(METHOD, 9, LineCount, (RETVAL LONG * count))                                \
  M(METHOD, 10, WaveLength, (LONG Index, RETVAL LONG * nanometres))             \
  M(METHOD, 11, MaximumPower, (RETVAL DOUBLE * power))                          \
  M(METHOD, 12, IsPowerChangeable, (RETVAL VARIANT_BOOL * changeable))          \
  M(METHOD, 13, TubeCurrent, (RETVAL DOUBLE * current))                         \
  M(METHOD, 14, Select, (VARIANT laser, RETVAL VARIANT_BOOL * selected))        \
  M(METHOD, 15, IsSelected, (RETVAL VARIANT_BOOL * selected))                   \
  M(METHOD, 16, MinimumPowerPercent, (RETVAL DOUBLE * percent))                 \
  M(METHOD, 17, IsWavelengthChangeable, (RETVAL VARIANT_BOOL * changeable))     \
  M(METHOD, 18, MinimumPowerWatt, (RETVAL DOUBLE * milliwatts))                 \
  M(METHOD, 21, BandWidth, (RETVAL DOUBLE * bandwidth))                         \
  M(METHOD, 22, MinPumpPowerWatt, (RETVAL DOUBLE * milliwatts))                 \
  M(METHOD, 23, MaxPumpPowerWatt, (RETVAL DOUBLE * milliwatts))                 \
  M(METHOD, 24, ActualPumpPowerWatt, (RETVAL DOUBLE * milliwatts))              \
  M(METHOD, 25, GetLaserPossibilities, (RETVAL LONG * bits))                    \
  M(METHOD, 26, IsIgnited, (RETVAL VARIANT_BOOL * ignited))
YREL_DUAL_INTERFACE(IKetraLasers, IDispatch, IKETRALASERS_MEMBERS, 0x5E0FA7B0, 0x9827, 0x11D3, 0xA6, 0x45, 0x00, 0x10,
                    0x4B, 0x4C, 0x7E, 0xAF);
// This differs from the interface id in one digit, 5E0FA7B1 against 5E0FA7B0. Both are plain
// GUIDs, so swapping them still compiles and shows up as a failed call at run time.
DEFINE_GUID(CLSID_KetraLasers, 0x5E0FA7B1, 0x9827, 0x11D3, 0xA6, 0x45, 0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);

// The laser states a macro sets through State.
enum tag_LaserState : long { eLaserOff = 0, eLaserOn = 1, eLaserStandby = 2 };
