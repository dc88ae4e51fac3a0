#pragma once
// What the scan controller found of the scan hardware: detectors, beam
// splitters, collimators, amplifiers, laser lines, shutters, lasers, stand,
// scanners, cameras, condenser, field stop and lamps, with their names,
// counts and limits. Indices are positions in the identified lists; an index
// outside gives E_FAIL, a null result E_INVALIDARG, a controller without
// identified hardware E_ACCESSDENIED. Not registered.
#include "interfaces/scan/ScanHardwareIdentifiers.h"
#include "platform/com/Com.h"
#include "platform/com/DispatchInterface.h"

#define IYRELSCANHARDWAREINFO_MEMBERS(M)                                                              \
  M(METHOD, 101, GetNumberDetectors, (RETVAL LONG * count))                                            \
  M(METHOD, 102, GetNumberDetectorsOfType, (enumDetectorIdentifier Type, RETVAL LONG * count))         \
  M(METHOD, 103, GetDetectorType, (LONG Detector, RETVAL enumDetectorIdentifier * type))               \
  M(METHOD, 104, GetDetectorIdentifier, (LONG Detector, RETVAL enumDetectorIdentifier * identifier))   \
  M(METHOD, 105, DetectorIndexFromIdentifier, (enumDetectorIdentifier DetectorIdentifier, RETVAL LONG * index)) \
  M(METHOD, 106, GetDetectorPhotomultiplierName, (LONG Detector, RETVAL BSTR * name))                  \
  M(METHOD, 107, GetDetectorNumberSpectralChannels, (LONG Detector, RETVAL LONG * count))              \
  M(METHOD, 108, GetDetectorNumberImageChannels, (LONG Detector, RETVAL LONG * count))                 \
  M(METHOD, 109, GetDetectorWavelengthBandWidth, (LONG Detector, RETVAL double* width))                \
  M(METHOD, 110, GetDetectorVoltageMin, (LONG Detector, RETVAL double* voltage))                       \
  M(METHOD, 111, GetDetectorVoltageMax, (LONG Detector, RETVAL double* voltage))                       \
  M(METHOD, 112, GetDetectorIntegratorName, (LONG Detector, RETVAL BSTR * name))                       \
  M(METHOD, 113, GetDetectorPinholeName, (LONG Detector, RETVAL BSTR * name))                          \
  M(METHOD, 114, GetDetectorPinholeDiameterMin, (LONG Detector, RETVAL double* diameter))              \
  M(METHOD, 115, GetDetectorPinholeDiameterMax, (LONG Detector, RETVAL double* diameter))              \
  M(METHOD, 116, GetDetectorFiltersetName, (LONG Detector, RETVAL BSTR * name))                        \
  M(METHOD, 117, GetNumberDetectorFilters, (LONG Detector, RETVAL LONG * count))                       \
  M(METHOD, 118, GetDetectorFilterName, (LONG Detector, LONG Index, RETVAL BSTR * name))               \
  M(METHOD, 119, GetDetectorVideoChannel, (LONG Detector, RETVAL LONG * channel))                      \
  M(METHOD, 201, GetNumberBeamSplitters, (RETVAL LONG * count))                                        \
  M(METHOD, 202, GetBeamSplitterFiltersetName, (LONG BeamSplitter, RETVAL BSTR * name))                \
  M(METHOD, 203, GetBeamSplitterIdentifier, (LONG BeamSplitter, RETVAL enumBeamSplitterIdentifier * identifier)) \
  M(METHOD, 204, BeamSplitterIndexFromIdentifier,                                                      \
    (enumBeamSplitterIdentifier BeamSplitterIdentifier, RETVAL LONG * index))                          \
  M(METHOD, 205, GetNumberBeamSplitterFilters, (LONG BeamSplitter, RETVAL LONG * count))               \
  M(METHOD, 206, GetBeamSplitterFilterName, (LONG BeamSplitter, LONG Index, RETVAL BSTR * name))       \
  M(METHOD, 301, GetNumberCollimators, (RETVAL LONG * count))                                          \
  M(METHOD, 302, GetCollimatorName, (LONG Collimator, RETVAL BSTR * name))                             \
  M(METHOD, 401, GetNumberAmplifiers, (RETVAL LONG * count))                                           \
  M(METHOD, 402, GetAmplifierName, (LONG Amplifier, RETVAL BSTR * name))                               \
  M(METHOD, 403, GetAmplifierGainMin, (LONG Amplifier, RETVAL double* gain))                           \
  M(METHOD, 404, GetAmplifierGainMax, (LONG Amplifier, RETVAL double* gain))                           \
  M(METHOD, 405, GetAmplifierOffsetMin, (LONG Amplifier, RETVAL double* offset))                       \
  M(METHOD, 406, GetAmplifierOffsetMax, (LONG Amplifier, RETVAL double* offset))                       \
  M(METHOD, 501, GetNumberAttenuators, (RETVAL LONG * count))                                          \
  M(METHOD, 502, GetAttenuatorWavelength, (LONG Attenuator, RETVAL double* wavelength))                \
  M(METHOD, 503, GetAttenuatorWavelengthMin, (LONG Attenuator, RETVAL double* wavelength))             \
  M(METHOD, 504, GetAttenuatorWavelengthMax, (LONG Attenuator, RETVAL double* wavelength))             \
  M(METHOD, 505, IsAttenuatorRealtimeControlled, (LONG Attenuator, RETVAL BOOL * realtime))            \
  M(METHOD, 506, GetShutterFromAttenuator, (LONG Attenuator, RETVAL LONG * shutter))                   \
  M(METHOD, 601, GetNumberShutters, (RETVAL LONG * count))                                             \
  M(METHOD, 602, GetShutterName, (LONG Shutter, RETVAL BSTR * name))                                   \
  M(METHOD, 701, GetNumberLasers, (RETVAL LONG * count))                                               \
  M(METHOD, 702, GetLaserName, (LONG Laser, RETVAL BSTR * name))                                       \
  M(METHOD, 703, GetNumberLaserWavelengths, (LONG Laser, RETVAL LONG * count))                         \
  M(METHOD, 704, GetLaserWavelength, (LONG Laser, LONG Index, RETVAL double* wavelength))              \
  M(METHOD, 705, IsLaserWavelengthChangeable, (LONG Laser, RETVAL BOOL * changeable))                  \
  M(METHOD, 706, GetShutterFromLaser, (LONG Laser, RETVAL LONG * shutter))                             \
  M(METHOD, 707, GetCollimatorFromLaser, (LONG Laser, RETVAL LONG * collimator))                       \
  M(METHOD, 801, GetObjectiveRevolverName, (RETVAL BSTR * name))                                       \
  M(METHOD, 802, GetFocusDriveName, (RETVAL BSTR * name))                                              \
  M(METHOD, 803, GetScannerName, (LONG Coordinate, RETVAL BSTR * name))                                \
  M(METHOD, 804, GetZovMinimumCenterWavelength, (RETVAL double* wavelength))                           \
  M(METHOD, 805, GetZovMaximumCenterWavelength, (RETVAL double* wavelength))                           \
  M(METHOD, 901, GetNumberTriggerInSignals, (RETVAL LONG * count))                                     \
  M(METHOD, 902, GetNumberTriggerOutSignals, (RETVAL LONG * count))                                    \
  M(METHOD, 903, GetNumberTracks, (RETVAL LONG * count))                                               \
  M(METHOD, 904, GetNumberDetectorsPerTrack, (RETVAL LONG * count))                                    \
  M(METHOD, 905, GetMaximumScanSpeedIndex, (RETVAL LONG * index))                                      \
  M(METHOD, 906, GetPixelsXForPointScan, (RETVAL LONG * pixels))                                       \
  M(METHOD, 907, IsZovInterfaceBoard, (RETVAL BOOL * present))                                         \
  M(METHOD, 920, GetNumberCameras, (RETVAL LONG * count))                                              \
  M(METHOD, 921, GetCameraNumberModes, (LONG Camera, RETVAL LONG * count))                             \
  M(METHOD, 922, GetCameraModeBinning, (LONG Camera, LONG Mode, RETVAL LONG * binning))                \
  M(METHOD, 923, GetCameraModeSuperSampling, (LONG Camera, LONG Mode, RETVAL LONG * superSampling))    \
  M(METHOD, 924, GetCameraModeRGB, (LONG Camera, LONG Mode, RETVAL BOOL * rgb))                        \
  M(METHOD, 925, GetCameraModeFrameWidth, (LONG Camera, LONG Mode, RETVAL LONG * width))               \
  M(METHOD, 926, GetCameraModeFrameHeight, (LONG Camera, LONG Mode, RETVAL LONG * height))             \
  M(METHOD, 927, GetCameraMinimumExposureTime, (LONG Camera, RETVAL double* seconds))                  \
  M(METHOD, 928, GetCameraMaximumExposureTime, (LONG Camera, RETVAL double* seconds))                  \
  M(METHOD, 929, GetCameraModeRelativeIntensity, (LONG Camera, LONG Mode, RETVAL double* intensity))   \
  M(METHOD, 950, GetCondensorRevolverName, (RETVAL BSTR * name))                                       \
  M(METHOD, 951, GetNumberCondensorRevolverFilters, (RETVAL LONG * count))                             \
  M(METHOD, 952, GetCondensorRevolverFilter, (LONG Filters, RETVAL BSTR * name))                       \
  M(METHOD, 953, GetCondensorFrontlensName, (RETVAL BSTR * name))                                      \
  M(METHOD, 954, GetCondensorApertureName, (RETVAL BSTR * name))                                       \
  M(METHOD, 955, GetCondensorMinimumAperture, (RETVAL double* aperture))                               \
  M(METHOD, 956, GetCondensorMaximumAperture, (RETVAL double* aperture))                               \
  M(METHOD, 957, GetFieldStopName, (RETVAL BSTR * name))                                               \
  M(METHOD, 958, GetNumberTransmittedLightFilterSets, (RETVAL LONG * count))                           \
  M(METHOD, 959, GetTransmittedLightFilterSetName, (LONG Index, RETVAL BSTR * name))                   \
  M(METHOD, 960, GetTransmittedLightFilters, (LONG Index, RETVAL LONG * count))                        \
  M(METHOD, 961, GetTransmittedLightFilterTransmission, (LONG FilterSet, LONG Filter, RETVAL double* transmission)) \
  M(METHOD, 962, GetTransmittedLightLampName, (RETVAL BSTR * name))                                    \
  M(METHOD, 963, IsTransmittedLightLampSwitchable, (RETVAL BOOL * switchable))                         \
  M(METHOD, 964, IsTransmittedLightLampIntensityAdjustable, (RETVAL BOOL * adjustable))                \
  M(METHOD, 965, GetTransmittedLightShutterName, (RETVAL BSTR * name))                                 \
  M(METHOD, 966, GetReflectedLightLampName, (RETVAL BSTR * name))                                      \
  M(METHOD, 967, IsReflectedLightLampSwitchable, (RETVAL BOOL * switchable))                           \
  M(METHOD, 968, IsReflectedLightLampIntensityAdjustable, (RETVAL BOOL * adjustable))                  \
  M(METHOD, 969, GetReflectedLightShutterName, (RETVAL BSTR * name))                                   \
  M(METHOD, 1000, Dump, (RETVAL BSTR * text))
YREL_DUAL_INTERFACE(IYrelScanHardwareInfo, IDispatch, IYRELSCANHARDWAREINFO_MEMBERS, 0xB8E204FC, 0x0C83, 0x11D4, 0xAD,
                    0x30, 0x00, 0x80, 0x5F, 0xC1, 0x3A, 0x04);

DEFINE_GUID(CLSID_YrelScanHardwareInfo, 0xA6B1C5AD, 0x0AF3, 0x4FA0, 0xBA, 0x26, 0xE3, 0xCE, 0xD6, 0xAB, 0x19, 0xDA);
