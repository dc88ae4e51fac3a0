#pragma once
// The scan-wide settings of one scan parameter set as automation sees them:
// frame size, scaling, rotation, offsets, objective, zoom, scan mode,
// averaging, pixel period, sample width, region handling, and the scan
// regions. Lengths in metres, times in seconds, rotations in degrees. The
// "Running" interface adds no member: it is the read-only view of what the
// hardware holds. Neither class is registered.
#include "interfaces/scan/ScanParameterTypes.h"
#include "platform/com/Com.h"
#include "platform/com/DispatchInterface.h"

// Each put stores into the set and applies its group: E_FAIL when that
// fails, E_ACCESSDENIED on the "Running" view, E_OUTOFMEMORY unattached.
// SetScanRoiMask takes region roi as a one-bit mask over (left, top, width,
// height) with the plane range startZ to endZ, in rows of whole 32-bit words
// (RegionMask.h); E_INVALIDARG when size is below height such rows, for a
// region outside the list or a negative origin.
#define IYRELSCANPARAMETERS_MEMBERS(M)                                                                    \
  YREL_DISP_RW(M, 0, ScanDimensionX, LONG)                                                                \
  YREL_DISP_RW(M, 1, ScanDimensionY, LONG)                                                                \
  YREL_DISP_RW(M, 2, ScanDimensionZ, LONG)                                                                \
  YREL_DISP_RW(M, 3, ScanDimensionT, LONG)                                                                \
  YREL_DISP_RW(M, 4, ScanInterpolationY, LONG)                                                            \
  YREL_DISP_RW(M, 5, ScanScalingZ, double)                                                                \
  YREL_DISP_RW(M, 6, ScanRotation, double)                                                                \
  YREL_DISP_RW(M, 7, ScanOffsetX, double)                                                                 \
  YREL_DISP_RW(M, 8, ScanOffsetY, double)                                                                 \
  YREL_DISP_RW(M, 9, ScanOffsetZ, double)                                                                 \
  YREL_DISP_RW(M, 10, ScanObjective, BSTR)                                                                \
  YREL_DISP_RW(M, 11, ScanZoomX, double)                                                                  \
  YREL_DISP_RW(M, 12, ScanZoomY, double)                                                                  \
  YREL_DISP_RW(M, 13, ScanScanMode, enumScanMode)                                                         \
  YREL_DISP_RW(M, 14, ScanTimeSeries, BOOL)                                                               \
  YREL_DISP_RW(M, 15, ScanBiDirectional, BOOL)                                                            \
  YREL_DISP_RW(M, 16, ScanTrackMultiplexType, enumMultiplexType)                                          \
  YREL_DISP_RW(M, 17, ScanFilterMode, enumFilterMode)                                                     \
  YREL_DISP_RW(M, 18, ScanFilterMethod, enumFilterMethod)                                                 \
  YREL_DISP_RW(M, 19, ScanFilterSamplingNumber, LONG)                                                     \
  YREL_DISP_RW(M, 20, ScanPixelPeriod, double)                                                            \
  YREL_DISP_RW(M, 21, ScanBitsPerSample, LONG)                                                            \
  YREL_DISP_RW(M, 22, ScanFitFramesizeToRoi, BOOL)                                                        \
  YREL_DISP_RW(M, 23, ScanUseScanRois, BOOL)                                                              \
  YREL_DISP_RW(M, 24, ScanStackBrightnessCorrection, BOOL)                                                \
  YREL_DISP_RW(M, 600, ScanRoiArraySize, LONG)                                                            \
  M(METHOD, 601, SetScanRoiMask,                                                                          \
    (LONG roi, const BYTE* mask, LONG size, LONG left, LONG top, LONG width, LONG height, LONG startZ, LONG endZ))
YREL_DUAL_INTERFACE(IYrelScanParameters, IDispatch, IYRELSCANPARAMETERS_MEMBERS, 0xB8E204FB, 0x0C83, 0x11D4, 0xAD,
                    0x30, 0x00, 0x80, 0x5F, 0xC1, 0x3A, 0x04);

#define IYRELRUNNINGSCANPARAMETERS_MEMBERS(M)
YREL_DUAL_INTERFACE(IYrelRunningScanParameters, IYrelScanParameters, IYRELRUNNINGSCANPARAMETERS_MEMBERS, 0x5C73B450,
                    0x375B, 0x4FF3, 0xA9, 0x18, 0x9B, 0x9B, 0xCD, 0x94, 0xC0, 0xBD);

DEFINE_GUID(CLSID_YrelScanParameters, 0x9BEE7D65, 0x30B0, 0x11D4, 0xAD, 0x4C, 0x00, 0x80, 0x5F, 0xC1, 0x3A, 0x04);
DEFINE_GUID(CLSID_YrelRunningScanParameters, 0x7BDEF63A, 0x1B28, 0x4F4C, 0x94, 0xCD, 0x31, 0x83, 0xED, 0x77, 0x0E,
            0x93);
