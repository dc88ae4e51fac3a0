/*
 * Lists the properties of one beam path once and turns the list into a dispatch-only interface.
 * Plain values use the YREL_DISP_RW shorthand, while values belonging to a detector, attenuator,
 * beam splitter or collimator spell out a PROPGET and a PROPPUT row with an Index. A client reads
 * the count of a group first and then walks its indexed properties. The list must precede the
 * YREL_DISPINTERFACE line that expands it.
 */
#pragma once
// A beam path of the FCS display server as automation clients see it
// (dispatch only): its name and pinhole adjustment date, and its detectors,
// attenuators, beam splitters and collimators by index from 0. DISPIDs and
// identities are a contract.
#include "platform/com/DispatchInterface.h"

#define IFCSBEAMPATH_MEMBERS(M)                                                                   \
  YREL_DISP_RW(M, 1, Name, BSTR)                                                                  \
  YREL_DISP_RW(M, 2, PinholeAdjustment, DATE)                                                     \
  YREL_DISP_RW(M, 3, DetectorCount, LONG)                                                         \
  M(PROPGET, 4, DetectorName, (LONG Index, RETVAL BSTR * value))                                  \
  M(PROPPUT, 4, DetectorName, (LONG Index, BSTR value))                                           \
  M(PROPGET, 5, DetectorPinholeName, (LONG Index, RETVAL BSTR * value))                           \
  M(PROPPUT, 5, DetectorPinholeName, (LONG Index, BSTR value))                                    \
  M(PROPGET, 6, DetectorPinholeDiameter, (LONG Index, RETVAL DOUBLE * value))                     \
  M(PROPPUT, 6, DetectorPinholeDiameter, (LONG Index, DOUBLE value))                              \
  M(PROPGET, 7, DetectorPinholePositionX, (LONG Index, RETVAL DOUBLE * value))                    \
  M(PROPPUT, 7, DetectorPinholePositionX, (LONG Index, DOUBLE value))                             \
  M(PROPGET, 8, DetectorPinholePositionY, (LONG Index, RETVAL DOUBLE * value))                    \
  M(PROPPUT, 8, DetectorPinholePositionY, (LONG Index, DOUBLE value))                             \
  M(PROPGET, 9, DetectorPinholePositionZ, (LONG Index, RETVAL DOUBLE * value))                    \
  M(PROPPUT, 9, DetectorPinholePositionZ, (LONG Index, DOUBLE value))                             \
  M(PROPGET, 10, DetectorFilterSet, (LONG Index, RETVAL BSTR * value))                            \
  M(PROPPUT, 10, DetectorFilterSet, (LONG Index, BSTR value))                                     \
  M(PROPGET, 11, DetectorFilterName, (LONG Index, RETVAL BSTR * value))                           \
  M(PROPPUT, 11, DetectorFilterName, (LONG Index, BSTR value))                                    \
  YREL_DISP_RW(M, 12, AttenuatorCount, LONG)                                                      \
  M(PROPGET, 13, AttenuatorWavelength, (LONG Index, RETVAL DOUBLE * value))                       \
  M(PROPPUT, 13, AttenuatorWavelength, (LONG Index, DOUBLE value))                                \
  M(PROPGET, 14, AttenuatorRelativePower, (LONG Index, RETVAL DOUBLE * value))                    \
  M(PROPPUT, 14, AttenuatorRelativePower, (LONG Index, DOUBLE value))                             \
  M(PROPGET, 15, AttenuatorAcquire, (LONG Index, RETVAL SHORT * value))                           \
  M(PROPPUT, 15, AttenuatorAcquire, (LONG Index, SHORT value))                                    \
  YREL_DISP_RW(M, 16, BeamSplitterCount, LONG)                                                    \
  M(PROPGET, 17, BeamSplitterFilterSet, (LONG Index, RETVAL BSTR * value))                        \
  M(PROPPUT, 17, BeamSplitterFilterSet, (LONG Index, BSTR value))                                 \
  M(PROPGET, 18, BeamSplitterFilterName, (LONG Index, RETVAL BSTR * value))                       \
  M(PROPPUT, 18, BeamSplitterFilterName, (LONG Index, BSTR value))                                \
  YREL_DISP_RW(M, 19, CollimatorCount, LONG)                                                      \
  M(PROPGET, 20, CollimatorName, (LONG Index, RETVAL BSTR * value))                               \
  M(PROPPUT, 20, CollimatorName, (LONG Index, BSTR value))                                        \
  M(PROPGET, 21, CollimatorPosition, (LONG Index, RETVAL LONG * value))                           \
  M(PROPPUT, 21, CollimatorPosition, (LONG Index, LONG value))
// Clients reach the members through Invoke by DISPID, so rows may change place as long as each
// keeps its number. The IID is what a client asks for in QueryInterface; a changed value makes
// that request fail even when the members are the same.
YREL_DISPINTERFACE(IFcsBeamPath, IFCSBEAMPATH_MEMBERS, 0x4F2A6C31, 0x9D1E, 0x4B7A, 0x8C, 0x52, 0x1E, 0x6A, 0x30, 0x9B,
                   0x44, 0xD7);
