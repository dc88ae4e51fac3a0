#pragma once
// One scan parameter set as automation sees them: frame size, scaling,
// rotation, offsets, objective, zoom, scan mode, averaging, pixel period,
// sample width, region handling, the tracks with their detectors,
// attenuators and beam splitters, the ratio channels, the scan regions, the
// scanner positions and a text dump. Lengths in metres, times in seconds,
// rotations in degrees. The "Running" interface adds no member: it is the
// read-only view of what the hardware holds. Neither class is registered.
#include "interfaces/scan/ScanParameterTypes.h"
#include "platform/com/Com.h"
#include "platform/com/DispatchInterface.h"

// A property read and written at indices: (index parameters..., value).
#define YREL_SCAN_RW_AT(M, dispid, name, type, ...)                 \
  M(PROPGET, dispid, name, (__VA_ARGS__, RETVAL type * value)) \
  M(PROPPUT, dispid, name, (__VA_ARGS__, type value))

// Tracks and, per track, detectors, attenuators and beam splitters, all by
// 0-based index. Gets of an index outside its list answer E_INVALIDARG
// (TrackAcquire and IsTrackUsed answer false instead); puts leave the index
// test to the set, which refuses with E_INVALIDARG. Wavelengths and pinhole
// diameters in metres, times in seconds, transmissions 0..1.
#define IYRELSCANPARAMETERS_TRACK_MEMBERS(M)                                                              \
  M(METHOD, 101, GetTrackArraySize, (RETVAL LONG * size))                                                 \
  M(METHOD, 102, TrackExchange, (LONG Index1, LONG Index2))                                               \
  M(METHOD, 103, GetTrackAcquireSize, (RETVAL LONG * size))                                               \
  M(METHOD, 104, GetTrackAcquireIndex, (LONG AcquireIndex, RETVAL LONG * track))                          \
  M(METHOD, 105, IsTrackUsed, (LONG Track, RETVAL BOOL * used))                                           \
  YREL_SCAN_RW_AT(M, 110, TrackAcquire, BOOL, LONG Track)                                                 \
  YREL_SCAN_RW_AT(M, 111, TrackCollimator1Position, LONG, LONG Track)                                     \
  YREL_SCAN_RW_AT(M, 112, TrackCollimator2Position, LONG, LONG Track)                                     \
  YREL_SCAN_RW_AT(M, 113, TrackZovCenterWavelength, double, LONG Track)                                   \
  YREL_SCAN_RW_AT(M, 114, TrackCameraIntegrationTime, double, LONG Track)                                 \
  M(METHOD, 201, GetDetectorArraySize, (LONG Track, RETVAL LONG * size))                                  \
  M(METHOD, 202, GetDetectorAcquireSize, (LONG Track, RETVAL LONG * size))                                \
  M(METHOD, 203, GetDetectorAcquireIndex, (LONG Track, LONG AcquireIndex, RETVAL LONG * detector))        \
  M(METHOD, 204, IsDetectorUsed, (LONG Track, LONG Detector, RETVAL BOOL * used))                         \
  YREL_SCAN_RW_AT(M, 210, DetectorAcquire, BOOL, LONG Track, LONG Detector)                               \
  YREL_SCAN_RW_AT(M, 212, DetectorVoltage, double, LONG Track, LONG Detector)                             \
  YREL_SCAN_RW_AT(M, 213, DetectorAmplifierGain, double, LONG Track, LONG Detector)                       \
  YREL_SCAN_RW_AT(M, 214, DetectorAmplifierOffset, double, LONG Track, LONG Detector)                     \
  YREL_SCAN_RW_AT(M, 215, DetectorPinholeDiameter, double, LONG Track, LONG Detector)                     \
  YREL_SCAN_RW_AT(M, 216, DetectorFilter, BSTR, LONG Track, LONG Detector)                                \
  YREL_SCAN_RW_AT(M, 217, DetectorZovSpectralScanChannels, LONG, LONG Track, LONG Detector)               \
  YREL_SCAN_RW_AT(M, 218, DetectorZovWavelengthArraySize, LONG, LONG Track, LONG Detector)                \
  YREL_SCAN_RW_AT(M, 219, DetectorZovWavelengthStart, double, LONG Track, LONG Detector, LONG Index)      \
  YREL_SCAN_RW_AT(M, 220, DetectorZovWavelengthEnd, double, LONG Track, LONG Detector, LONG Index)        \
  M(METHOD, 301, GetAttenuatorArraySize, (LONG Track, RETVAL LONG * size))                                \
  YREL_SCAN_RW_AT(M, 310, AttenuatorOn, BOOL, LONG Track, LONG Attenuator)                                \
  YREL_SCAN_RW_AT(M, 311, AttenuatorTransmission, double, LONG Track, LONG Attenuator)                    \
  M(METHOD, 401, GetBeamSplitterArraySize, (LONG Track, RETVAL LONG * size))                              \
  YREL_SCAN_RW_AT(M, 410, BeamSplitterFilter, BSTR, LONG Track, LONG BeamSplitter)

// Ratio channels. A source (Index 0 or 1) is a track and a channel of it; a
// negative track makes the channel the index of another ratio, and a put
// that would let ratios take each other as sources in a circle answers
// E_INVALIDARG. Constants 0..33 (32 and 33: unmixing scale and offset).
#define IYRELSCANPARAMETERS_RATIO_MEMBERS(M)                                                              \
  YREL_DISP_RW(M, 501, RatioArraySize, LONG)                                                              \
  YREL_SCAN_RW_AT(M, 510, RatioUsed, BOOL, LONG Ratio)                                                    \
  YREL_SCAN_RW_AT(M, 511, RatioType, enumRatioType, LONG Ratio)                                           \
  YREL_SCAN_RW_AT(M, 512, RatioConstant, double, LONG Ratio, LONG Index)                                  \
  YREL_SCAN_RW_AT(M, 513, RatioChannelSource, LONG, LONG Ratio, LONG Index)                               \
  YREL_SCAN_RW_AT(M, 514, RatioTrackSource, LONG, LONG Ratio, LONG Index)                                 \
  YREL_SCAN_RW_AT(M, 515, RatioFirstImages, LONG, LONG Ratio, LONG Index)

// The scanner positions of the spline modes (at least two X, Y pairs, in
// metres) and the text description of the scan part of the set.
#define IYRELSCANPARAMETERS_POSITION_MEMBERS(M)                                                           \
  M(METHOD, 700, SetScannerPositions, (const double* X, const double* Y, LONG NumberPositions))           \
  M(METHOD, 800, Dump, (RETVAL BSTR * text))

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
  IYRELSCANPARAMETERS_TRACK_MEMBERS(M)                                                                    \
  IYRELSCANPARAMETERS_RATIO_MEMBERS(M)                                                                    \
  YREL_DISP_RW(M, 600, ScanRoiArraySize, LONG)                                                            \
  M(METHOD, 601, SetScanRoiMask,                                                                          \
    (LONG roi, const BYTE* mask, LONG size, LONG left, LONG top, LONG width, LONG height, LONG startZ, LONG endZ)) \
  IYRELSCANPARAMETERS_POSITION_MEMBERS(M)
YREL_DUAL_INTERFACE(IYrelScanParameters, IDispatch, IYRELSCANPARAMETERS_MEMBERS, 0xB8E204FB, 0x0C83, 0x11D4, 0xAD,
                    0x30, 0x00, 0x80, 0x5F, 0xC1, 0x3A, 0x04);

#define IYRELRUNNINGSCANPARAMETERS_MEMBERS(M)
YREL_DUAL_INTERFACE(IYrelRunningScanParameters, IYrelScanParameters, IYRELRUNNINGSCANPARAMETERS_MEMBERS, 0x5C73B450,
                    0x375B, 0x4FF3, 0xA9, 0x18, 0x9B, 0x9B, 0xCD, 0x94, 0xC0, 0xBD);

DEFINE_GUID(CLSID_YrelScanParameters, 0x9BEE7D65, 0x30B0, 0x11D4, 0xAD, 0x4C, 0x00, 0x80, 0x5F, 0xC1, 0x3A, 0x04);
DEFINE_GUID(CLSID_YrelRunningScanParameters, 0x7BDEF63A, 0x1B28, 0x4F4C, 0x94, 0xCD, 0x31, 0x83, 0xED, 0x77, 0x0E,
            0x93);
