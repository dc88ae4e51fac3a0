#pragma once
// The calibration object (coclass Kqv7Calibration), handed out by the entry
// object's Calibration member: the optimal collimator and pinhole Z
// positions for the current objective and the automatic pinhole search.
// DISPIDs and slot order are a contract; BOOL results are VARIANT_BOOL.
#include "platform/com/DispatchInterface.h"

#define IKQVCALIBRATION_MEMBERS(M)                                                                \
  M(METHOD, 1, MoveToOptimalCollimatorPosition, (BSTR Collimator, RETVAL VARIANT_BOOL * done))    \
  M(METHOD, 2, AdjustPinhole, (BSTR Pinhole, LONG Track, LONG Fast, RETVAL VARIANT_BOOL * done))
YREL_DUAL_INTERFACE(IKqvCalibration, IDispatch, IKQVCALIBRATION_MEMBERS, 0x4F1D6A20, 0x3C57, 0x4E0B, 0x9B, 0x61, 0x2D,
                    0x7A, 0x8E, 0x04, 0x5C, 0x13);
DEFINE_GUID(CLSID_Kqv7Calibration, 0x4F1D6A21, 0x3C57, 0x4E0B, 0x9B, 0x61, 0x2D, 0x7A, 0x8E, 0x04, 0x5C, 0x13);
