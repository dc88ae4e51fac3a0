/*
 * Declares calibration as stored settings plus runs that are started by one call and read by
 * another. StartIntegratorAdjustment is followed by GetIntegratorAdjustmentResult, and
 * StartPmtArrayIntensityScan by GetPmtArrayIntensity for one channel at a time. For the read-back
 * grab, the caller asks for the vector size first and then supplies both USHORT buffers itself.
 */
#pragma once
// The scan controller's calibration child (IYrelScanCalibration, dual; slot
// order and DISPIDs are a contract): the settings of the automatic
// brightness and contrast, the bidirectional shift correction, the spline
// read-back factors and offsets, and the calibration runs with their
// results. Angles in radians, wavelengths and lengths in metres, times in
// seconds.
#include "platform/com/Com.h"
#include "platform/com/DispatchInterface.h"

// DISPIDs leave gaps between groups, but slots follow list order without gaps. A property's get
// and put share a DISPID yet take a slot each, and a put's new value comes last, after the
// Detector index. Units are unscaled: a centre wavelength of 500 nm is passed as 5e-7.
#define IYRELSCANCALIBRATION_MEMBERS(M)                                                                      \
  YREL_DISP_RW(M, 21, AutoBCAdjustAmplifierGain, BOOL)                                                       \
  M(PROPGET, 22, AutoBCAdjustmentLevel, (LONG Detector, RETVAL double* value))                               \
  M(PROPPUT, 22, AutoBCAdjustmentLevel, (LONG Detector, double value))                                       \
  M(PROPGET, 23, AutoBCAfterwardsGainCorrection, (LONG Detector, RETVAL double* value))                      \
  M(PROPPUT, 23, AutoBCAfterwardsGainCorrection, (LONG Detector, double value))                              \
  YREL_DISP_RW(M, 31, BiDirectionalShiftCorrectionX, double)                                                 \
  YREL_DISP_RW(M, 32, BiDirectionalShiftCorrectionY, double)                                                 \
  M(METHOD, 33, StartAutoBiDirectionalShiftCorrection, (LONG Track, LONG Detector))                          \
  YREL_DISP_RW(M, 41, SplineReadBackFactorX, double)                                                         \
  YREL_DISP_RW(M, 42, SplineReadBackFactorY, double)                                                         \
  YREL_DISP_RW(M, 43, SplineReadBackOffsetX, double)                                                         \
  YREL_DISP_RW(M, 44, SplineReadBackOffsetY, double)                                                         \
  M(METHOD, 51, StartCalibrationReadBackGrab, (BOOL Continuous, LONG Average))                               \
  M(METHOD, 52, GetCalibrationReadBackVectorSize, (RETVAL LONG * VectorSize))                                \
  M(METHOD, 53, GetCalibrationReadBackVector, (USHORT * VectorX, USHORT * VectorY, LONG VectorSize))         \
  M(METHOD, 61, StartIntegratorAdjustment,                                                                   \
    (double PixelPeriod, double IntegrationTimeRatio, LONG IntegratorMode, RETVAL double* IntegrationTime))  \
  M(METHOD, 62, GetIntegratorAdjustmentResult, (RETVAL double* Average))                                     \
  M(METHOD, 71, StartPmtArrayIntensityScan, (double CenterWavelength))                                       \
  M(METHOD, 72, GetPmtArrayIntensity, (LONG Channel, RETVAL double* Average))
// After the seven IDispatch slots and the two of AutoBCAdjustAmplifierGain, the get of
// AutoBCAdjustmentLevel is at slot 9, although its DISPID is 22.
YREL_DUAL_INTERFACE(IYrelScanCalibration, IDispatch, IYRELSCANCALIBRATION_MEMBERS, 0xC061146C, 0x78E5, 0x4487, 0xBA,
                    0x62, 0x12, 0x33, 0x7E, 0x0E, 0x73, 0xC6);

// Identifies the class for creation; the interface is requested by its own, unrelated IID.
DEFINE_GUID(CLSID_YrelScanCalibration, 0x154BB02A, 0x513D, 0x4CC2, 0x83, 0xC9, 0xE7, 0x7E, 0x3B, 0x0D, 0xE1, 0x96);
