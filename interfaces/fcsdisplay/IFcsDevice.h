/*
 * Declares a dispatch-only query interface for the FCS hardware from one macro list. Clients ask
 * for a count, then use an index to fetch names, wavelengths or limits, and use a laser name for
 * power and state. GetLaserNameForAttenuator and GetLaserNameForWavelength connect the two ways of
 * addressing. All but one of the members are queries; SetRelativeLaserPower is the one that takes
 * a new value.
 */
#pragma once
// The FCS hardware of the instrument as automation clients of the FCS
// display server see it (dispatch only): detection channels, emission and
// beam-splitter filters, pinhole and collimator limits, the laser lines
// usable for FCS (attenuators, wavelengths in metres) and questions about
// single lasers. Flags are 16-bit: -1 true, 0 false. DISPIDs and
// identities are a contract; clients get the object from the root only.
#include "platform/com/DispatchInterface.h"

// No ProgID is defined beside this class identifier, unlike the root object's, so there is no name
// here to create the object by. The rule for DEFINE_GUID storage is the same as for the root's
// identifiers.
DEFINE_GUID(CLSID_FcsDevice, 0x5A09089D, 0x1B6A, 0x441C, 0x8D, 0x00, 0xDD, 0x98, 0x3E, 0x8D, 0xCD, 0xB2);

// Wavelengths are DOUBLE metres, so a 488 nm line is passed as 4.88e-7, not 488. Pinhole position
// limits are LONG here while IFcsBeamPath holds the positions as DOUBLE, so a range check mixes
// the two types; collimator positions are LONG on both sides. The collimator default positions
// carry 35 and 36, apart from their limits at 26 to 29. A new method likewise takes the next free
// number at the end, because renumbering would make existing clients call the wrong member.
#define IFCSDEVICE_MEMBERS(M)                                                                   \
  M(METHOD, 1, GetNumberChannels, (RETVAL LONG * value))                                        \
  M(METHOD, 2, GetNumberEmissionFilters, (LONG Channel, RETVAL LONG * value))                   \
  M(METHOD, 3, GetEmissionFiltersetName, (LONG Channel, RETVAL BSTR * value))                   \
  M(METHOD, 4, GetEmissionFilterName, (LONG Channel, LONG Index, RETVAL BSTR * value))          \
  M(METHOD, 5, GetNumberBeamSplitters, (LONG BeamSplitter, RETVAL LONG * value))                \
  M(METHOD, 6, GetPrimaryBeamSplitterName, (RETVAL BSTR * value))                               \
  M(METHOD, 7, GetSecondaryBeamSplitterName, (RETVAL BSTR * value))                             \
  M(METHOD, 8, GetBeamSplitterFilterName, (LONG BeamSplitter, LONG Index, RETVAL BSTR * value)) \
  M(METHOD, 9, GetNumberAttenuators, (RETVAL LONG * value))                                     \
  M(METHOD, 10, GetAttenuatorWavelength, (LONG Attenuator, RETVAL DOUBLE * value))              \
  M(METHOD, 11, GetLaserNameForAttenuator, (LONG Attenuator, RETVAL BSTR * value))              \
  M(METHOD, 12, GetLaserNameForWavelength, (DOUBLE Wavelength, RETVAL BSTR * value))            \
  M(METHOD, 13, GetPinholeName, (LONG Channel, RETVAL BSTR * value))                            \
  M(METHOD, 14, GetPinholeMinimumDiameter, (LONG Channel, RETVAL DOUBLE * value))               \
  M(METHOD, 15, GetPinholeMaximumDiameter, (LONG Channel, RETVAL DOUBLE * value))               \
  M(METHOD, 16, GetPinholeMinimumPositionX, (LONG Channel, RETVAL LONG * value))                \
  M(METHOD, 17, GetPinholeMaximumPositionX, (LONG Channel, RETVAL LONG * value))                \
  M(METHOD, 18, GetPinholeMinimumPositionY, (LONG Channel, RETVAL LONG * value))                \
  M(METHOD, 19, GetPinholeMaximumPositionY, (LONG Channel, RETVAL LONG * value))                \
  M(METHOD, 20, GetPinholeMinimumPositionZ, (LONG Channel, RETVAL LONG * value))                \
  M(METHOD, 21, GetPinholeMaximumPositionZ, (LONG Channel, RETVAL LONG * value))                \
  M(METHOD, 22, IsCollimatorVis, (RETVAL SHORT * value))                                        \
  M(METHOD, 23, IsCollimatorUv, (RETVAL SHORT * value))                                         \
  M(METHOD, 24, GetCollimatorNameVis, (RETVAL BSTR * value))                                    \
  M(METHOD, 25, GetCollimatorNameUv, (RETVAL BSTR * value))                                     \
  M(METHOD, 26, GetCollimatorMinimumPositionVis, (RETVAL LONG * value))                         \
  M(METHOD, 27, GetCollimatorMaximumPositionVis, (RETVAL LONG * value))                         \
  M(METHOD, 28, GetCollimatorMinimumPositionUv, (RETVAL LONG * value))                          \
  M(METHOD, 29, GetCollimatorMaximumPositionUv, (RETVAL LONG * value))                          \
  M(METHOD, 30, GetMaximumLaserPower, (BSTR LaserName, RETVAL DOUBLE * value))                  \
  M(METHOD, 31, GetRelativeLaserPower, (BSTR LaserName, RETVAL DOUBLE * value))                 \
  M(METHOD, 32, SetRelativeLaserPower, (BSTR LaserName, DOUBLE RelativePower, RETVAL SHORT * value)) \
  M(METHOD, 33, IsLaserOn, (BSTR LaserName, RETVAL SHORT * value))                              \
  M(METHOD, 34, IsLaserAvailable, (BSTR LaserName, RETVAL SHORT * value))                       \
  M(METHOD, 35, GetCollimatorDefaultPositionVis, (RETVAL LONG * value))                         \
  M(METHOD, 36, GetCollimatorDefaultPositionUv, (RETVAL LONG * value))
// The list name is passed without arguments, and the generator supplies the M that each row is
// written through. Late-bound clients may resolve members by name with GetIDsOfNames, so renaming
// a row breaks them even if its DISPID stays.
YREL_DISPINTERFACE(IFcsDevice, IFCSDEVICE_MEMBERS, 0xCE2C81EE, 0xF7EF, 0x4CD4, 0x88, 0x87, 0x42, 0xC8, 0xC6, 0x10,
                   0x38, 0xCF);
