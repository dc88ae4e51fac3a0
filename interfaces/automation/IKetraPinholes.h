/*
 * Declares the COM interface for setting a confocal pinhole and for working out its optical
 * effect. Select chooses the pinhole; the members without a pinhole argument then drive its
 * diameter and its three axes. Each of these four quantities has a DOUBLE form and a raw LONG
 * form, with limits for both and a busy flag of its own. AiryUnits and ZResolution stand apart,
 * since they take the diameter as an argument and so can be asked about a value that has not been
 * set.
 */
#pragma once
// The pinholes object (coclass KetraPinholes): the confocal pinholes, one
// selected at a time: diameter (calibrated and raw), X, Y and Z positions
// (micrometres and raw), limits, busy flags, the stored position, Airy
// units and section thickness. DISPIDs and slot order are a contract; BOOL
// results are VARIANT_BOOL; wavelengths in nanometres.
#include "platform/com/DispatchInterface.h"

// Pair a quantity with the limits of the same form: Diameter with MinDiameter and MaxDiameter,
// Value with MinValue and MaxValue, PositionX with MinPositionX and MaxPositionX, ValueX with
// MinValueX and MaxValueX. Busy flags are separate, so after changing the diameter and X a client
// has to wait on both IsBusyDiameter and IsBusyX. ExistsZ lets a client find out whether there is
// a Z axis before it uses the Z members. The parentheses around a parameter list keep its commas
// inside one macro argument; without them AiryUnits would hand M too many arguments.
#define IKETRAPINHOLES_MEMBERS(M)                                                                      \
  YREL_DISP_RW(M, 1, Diameter, DOUBLE)                                                                 \
  YREL_DISP_RW(M, 2, Value, LONG)                                                                      \
  M(METHOD, 3, Count, (RETVAL LONG * count))                                                           \
  M(METHOD, 4, Select, (VARIANT pinhole, RETVAL VARIANT_BOOL * selected))                              \
  M(METHOD, 5, Exist, (BSTR pinhole, RETVAL VARIANT_BOOL * exists))                                    \
  M(METHOD, 6, Name, (RETVAL BSTR * name))                                                             \
  M(METHOD, 7, AiryUnits, (DOUBLE lambda, DOUBLE dDiameter, RETVAL DOUBLE * units))                    \
  M(METHOD, 8, ZResolution, (DOUBLE lambda1, DOUBLE lambda2, DOUBLE dDiameter, RETVAL DOUBLE * thickness)) \
  M(METHOD, 9, MaxDiameter, (RETVAL DOUBLE * diameter))                                                \
  M(METHOD, 10, MinDiameter, (RETVAL DOUBLE * diameter))                                               \
  M(METHOD, 11, MaxValue, (RETVAL LONG * value))                                                       \
  M(METHOD, 12, MinValue, (RETVAL LONG * value))                                                       \
  M(METHOD, 13, MoveToStoredPosition, (RETVAL VARIANT_BOOL * done))                                    \
  M(METHOD, 14, SavePosition, (RETVAL VARIANT_BOOL * done))                                            \
  M(METHOD, 15, Summary, (RETVAL BSTR * summary))                                                      \
  M(METHOD, 16, IsSelected, (RETVAL VARIANT_BOOL * selected))                                          \
  M(METHOD, 17, MinPositionX, (RETVAL DOUBLE * micrometres))                                           \
  M(METHOD, 18, MaxPositionX, (RETVAL DOUBLE * micrometres))                                           \
  M(METHOD, 19, MinPositionY, (RETVAL DOUBLE * micrometres))                                           \
  M(METHOD, 20, MaxPositionY, (RETVAL DOUBLE * micrometres))                                           \
  M(METHOD, 21, MinPositionZ, (RETVAL DOUBLE * micrometres))                                           \
  M(METHOD, 22, MaxPositionZ, (RETVAL DOUBLE * micrometres))                                           \
  YREL_DISP_RW(M, 23, PositionX, DOUBLE)                                                               \
  YREL_DISP_RW(M, 24, PositionY, DOUBLE)                                                               \
  YREL_DISP_RW(M, 25, PositionZ, DOUBLE)                                                               \
  M(METHOD, 26, IsBusyDiameter, (RETVAL VARIANT_BOOL * busy))                                          \
  M(METHOD, 27, IsBusyX, (RETVAL VARIANT_BOOL * busy))                                                 \
  M(METHOD, 28, IsBusyY, (RETVAL VARIANT_BOOL * busy))                                                 \
  M(METHOD, 29, IsBusyZ, (RETVAL VARIANT_BOOL * busy))                                                 \
  M(METHOD, 30, ExistsZ, (RETVAL VARIANT_BOOL * exists))                                               \
  M(METHOD, 31, MinValueX, (RETVAL LONG * value))                                                      \
  M(METHOD, 32, MaxValueX, (RETVAL LONG * value))                                                      \
  M(METHOD, 33, MinValueY, (RETVAL LONG * value))                                                      \
  M(METHOD, 34, MaxValueY, (RETVAL LONG * value))                                                      \
  M(METHOD, 35, MinValueZ, (RETVAL LONG * value))                                                      \
  M(METHOD, 36, MaxValueZ, (RETVAL LONG * value))                                                      \
  YREL_DISP_RW(M, 37, ValueX, LONG)                                                                    \
  YREL_DISP_RW(M, 38, ValueY, LONG)                                                                    \
  YREL_DISP_RW(M, 39, ValueZ, LONG)
// Clients built against this id rely on the list as it stands, so reordering, removing or retyping
// an entry calls for a new interface id.
YREL_DUAL_INTERFACE(IKetraPinholes, IDispatch, IKETRAPINHOLES_MEMBERS, 0x68ADC1A2, 0x980D, 0x11D3, 0xA6, 0x45, 0x00,
                    0x10, 0x4B, 0x4C, 0x7E, 0xAF);
// With the Windows DEFINE_GUID this is a declaration unless INITGUID is in force, so a program
// that uses the id needs one definition of it, or linking fails.
DEFINE_GUID(CLSID_KetraPinholes, 0x68ADC1A3, 0x980D, 0x11D3, 0xA6, 0x45, 0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);
