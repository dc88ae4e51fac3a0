#pragma once
// The FCS measurement controller of the hardware server (class
// FcsController): measure parameters, the description of the FCS beam path,
// the shared result buffers, measurement, pinhole adjustment and XYZ scan
// control, stage, focus and light path members. Clients reach it through
// IHardware's pFcsController and call through the vtable, so the slot order
// (the DISPIDs ascending, a property's get before its put) is a contract.
//
// Every member answers S_OK also after a failure, which is a line in the
// hardware server's error log; a missing result pointer gives E_INVALIDARG.
// Booleans are VARIANT_BOOL (-1 true) unless a member says 1. Positions are
// metres, times seconds.
#include "platform/com/DispatchInterface.h"

// The state of the FCS acquisition (GetMeasureState).
enum eFcsState : LONG {
  eFcsStateReady = 0,            // no FCS acquisition on the electronics unit
  eFcsStateRunning = 1,          // the unit's FCS measurement was started
  eFcsStateWaiting = 2,          // the pause between kinetics steps
  eFcsStateMeasuring = 3,        // a measurement phase, pinhole adjustment or XYZ scan
  eFcsStateBleaching = 4,        // never reported
  eFcsStateOverload = 5,         // the detection overran; acquisition stopped
  eFcsStateOverTemperature = 6,  // over temperature; acquisition stopped
};

// The light path state (GetSystemState, SetSystemState).
enum eSystemstate : LONG {
  eSystemstateUndefined = 0,
  eSystemstateKQV = 1,
  eSystemstateFCS = 2,
  eSystemstateVIS = 3,
  eSystemstateTV = 4,
};

DEFINE_GUID(CLSID_FcsController, 0x0B30AE9F, 0x8A86, 0x11D2, 0x8B, 0xF3, 0x00, 0xC0, 0x4F, 0xC3, 0x4C, 0x0D);

#define IFCSCONTROLLER_MEMBERS(M)                                                                                   \
  YREL_DISP_RW(M, 1, WorkingDirection, LONG)                                                                        \
  YREL_DISP_RW(M, 2, BleachTime, DOUBLE)                                                                            \
  YREL_DISP_RW(M, 3, MeasureTime, DOUBLE)                                                                           \
  YREL_DISP_RW(M, 4, MeasureRepeatCount, LONG)                                                                      \
  YREL_DISP_RW(M, 5, Kinetics, VARIANT_BOOL)                                                                        \
  YREL_DISP_RW(M, 6, KineticsMeasureDuration, DOUBLE)                                                               \
  YREL_DISP_RW(M, 7, KineticsCount, LONG)                                                                           \
  YREL_DISP_RW(M, 8, KineticsType, LONG)                                                                            \
  YREL_DISP_RW(M, 9, BaseLineCorrection, VARIANT_BOOL)                                                              \
  YREL_DISP_RW(M, 12, DetectorCount, LONG)                                                                          \
  YREL_DISP_RW(M, 13, AttenuatorCount, LONG)                                                                        \
  YREL_DISP_RW(M, 14, BeamSplitterCount, LONG)                                                                      \
  YREL_DISP_RW(M, 15, CollimatorCount, LONG)                                                                        \
  YREL_DISP_RW(M, 16, CarrierReferencePositionX, DOUBLE)                                                            \
  YREL_DISP_RW(M, 17, CarrierReferencePositionY, DOUBLE)                                                            \
  YREL_DISP_RW(M, 18, CarrierRows, LONG)                                                                            \
  YREL_DISP_RW(M, 19, CarrierColumns, LONG)                                                                         \
  YREL_DISP_RW(M, 20, CarrierRowGap, DOUBLE)                                                                        \
  YREL_DISP_RW(M, 21, CarrierColumnGap, DOUBLE)                                                                     \
  YREL_DISP_RW(M, 22, UsePosArrayInsteadOfCarrier, VARIANT_BOOL)                                                    \
  M(METHOD, 23, SetSamplePostions, (LONG NumberPositions, DOUBLE * pX, DOUBLE * pY, DOUBLE * pZ))                   \
  M(METHOD, 24, SetSampleDistribution, (LONG ArraySize, VARIANT_BOOL * pUse))                                       \
  YREL_DISP_RW(M, 25, CorrelationCount, LONG)                                                                       \
  M(METHOD, 26, StartMeasure, (RETVAL VARIANT_BOOL * pSuccess))                                                     \
  M(METHOD, 27, StartMeasureOnePosition, (LONG Position, RETVAL VARIANT_BOOL * pSuccess))                           \
  M(METHOD, 28, StopMeasure, ())                                                                                    \
  M(METHOD, 29, IsMeasureRunning, (RETVAL VARIANT_BOOL * pMeasureRunning))                                          \
  M(METHOD, 30, MoveToMeasurePosition, (LONG Position, RETVAL VARIANT_BOOL * pSuccess))                             \
  M(METHOD, 31, IsStageOrFocusBusy, (RETVAL VARIANT_BOOL * pBusy))                                                  \
  M(METHOD, 32, EnableCountRateDetection, (LONG Channel, VARIANT_BOOL Enable, RETVAL VARIANT_BOOL * pSuccess))      \
  M(METHOD, 33, SetCountRateIntegrationTime, (DOUBLE IntegrationTime))                                              \
  M(METHOD, 34, GetAverageCountRate, (LONG Channel, RETVAL DOUBLE * pCountRate))                                    \
  M(METHOD, 35, SetCountRateBuffer,                                                                                 \
    (LONG Channels, LONG KineticsCount, LONG Positions, LONG RepeatCount, LONG Size, BSTR Time, BSTR CountRate,     \
     BSTR CutData, BSTR Usage, BSTR CutSections, RETVAL VARIANT_BOOL * pSuccess))                                   \
  M(METHOD, 36, SetCountRateHistogramBuffer,                                                                        \
    (LONG Channels, LONG KineticsCount, LONG Positions, LONG RepeatCount, LONG Size, BSTR TimeDiff, BSTR Frequency, \
     BSTR Usage, BSTR CutSections, RETVAL VARIANT_BOOL * pSuccess))                                                 \
  M(METHOD, 37, SetPulseDensityHistogramBuffer,                                                                     \
    (LONG Channels, LONG KineticsCount, LONG Positions, LONG RepeatCount, LONG Size, BSTR TimeDiff, BSTR Frequency, \
     BSTR Usage, BSTR CutSections, RETVAL VARIANT_BOOL * pSuccess))                                                 \
  M(METHOD, 38, GetCorrelationBufferSize, (RETVAL LONG * BufferSize))                                               \
  M(METHOD, 39, SetCorrelationBuffer,                                                                               \
    (LONG Channels, LONG KineticsCount, LONG Positions, LONG RepeatCount, LONG Size, BSTR FilenameTime,             \
     BSTR FilenameCurve, BSTR FilenameUsage, BSTR FileNameCutSections, RETVAL VARIANT_BOOL * pSuccess))             \
  M(METHOD, 40, SetTempFilenameForRawData, (BSTR Filename, LONG MaxFileSize, RETVAL VARIANT_BOOL * pSuccess))       \
  M(METHOD, 41, GetMeasureProgress, (LONG * Kinetic, LONG * Position, LONG * Repeat, DOUBLE * Progress))            \
  M(METHOD, 42, ActualizeBuffers, (RETVAL VARIANT_BOOL * pSuccess))                                                 \
  M(METHOD, 43, StartPinholeAdjust,                                                                                 \
    (LONG Channel, BSTR Axis, DOUBLE Diameter, DOUBLE StartPosition, DOUBLE Step, LONG NumberPositions,             \
     RETVAL VARIANT_BOOL * pSuccess))                                                                               \
  M(METHOD, 44, IsPinholeAdjustRunning, (RETVAL VARIANT_BOOL * pRunning))                                           \
  M(METHOD, 45, GetPinholeAdjustProgress, (RETVAL LONG * pPoints))                                                  \
  M(METHOD, 46, GetPinholeAdjustData, (LONG lBufferSize, DOUBLE * pData, RETVAL LONG * pValid))                     \
  M(PROPGET, 47, DetectorPinholeName, (LONG Index, RETVAL BSTR * pValue))                                           \
  M(PROPPUT, 47, DetectorPinholeName, (LONG Index, BSTR Value))                                                     \
  M(PROPGET, 48, DetectorPinholeDiameter, (LONG Index, RETVAL DOUBLE * pValue))                                     \
  M(PROPPUT, 48, DetectorPinholeDiameter, (LONG Index, DOUBLE Value))                                               \
  M(PROPGET, 49, DetectorPinholePositionX, (LONG Index, RETVAL DOUBLE * pValue))                                    \
  M(PROPPUT, 49, DetectorPinholePositionX, (LONG Index, DOUBLE Value))                                              \
  M(PROPGET, 50, DetectorPinholePositionY, (LONG Index, RETVAL DOUBLE * pValue))                                    \
  M(PROPPUT, 50, DetectorPinholePositionY, (LONG Index, DOUBLE Value))                                              \
  M(PROPGET, 51, DetectorPinholePositionZ, (LONG Index, RETVAL DOUBLE * pValue))                                    \
  M(PROPPUT, 51, DetectorPinholePositionZ, (LONG Index, DOUBLE Value))                                              \
  M(PROPGET, 52, DetectorFilterSet, (LONG Index, RETVAL BSTR * pValue))                                             \
  M(PROPPUT, 52, DetectorFilterSet, (LONG Index, BSTR Value))                                                       \
  M(PROPGET, 53, DetectorFilterName, (LONG Index, RETVAL BSTR * pValue))                                            \
  M(PROPPUT, 53, DetectorFilterName, (LONG Index, BSTR Value))                                                      \
  M(PROPGET, 54, AttenuatorWavelength, (LONG Index, RETVAL DOUBLE * pValue))                                        \
  M(PROPPUT, 54, AttenuatorWavelength, (LONG Index, DOUBLE Value))                                                  \
  M(PROPGET, 55, AttenuatorRelativePower, (LONG Index, RETVAL DOUBLE * pValue))                                     \
  M(PROPPUT, 55, AttenuatorRelativePower, (LONG Index, DOUBLE Value))                                               \
  M(PROPGET, 56, AttenuatorAqcuire, (LONG Index, RETVAL VARIANT_BOOL * pValue))                                     \
  M(PROPPUT, 56, AttenuatorAqcuire, (LONG Index, VARIANT_BOOL Value))                                               \
  M(PROPGET, 57, BeamSplitterFilterSet, (LONG Index, RETVAL BSTR * pValue))                                         \
  M(PROPPUT, 57, BeamSplitterFilterSet, (LONG Index, BSTR Value))                                                   \
  M(PROPGET, 58, BeamSplitterFilter, (LONG Index, RETVAL BSTR * pValue))                                            \
  M(PROPPUT, 58, BeamSplitterFilter, (LONG Index, BSTR Value))                                                      \
  M(PROPGET, 59, CollimatorName, (LONG Index, RETVAL BSTR * pValue))                                                \
  M(PROPPUT, 59, CollimatorName, (LONG Index, BSTR Value))                                                          \
  M(PROPGET, 60, CollimatorPosition, (LONG Index, RETVAL LONG * pValue))                                            \
  M(PROPPUT, 60, CollimatorPosition, (LONG Index, LONG Value))                                                      \
  M(PROPGET, 61, CorrelationChannelA, (LONG Index, RETVAL LONG * pValue))                                           \
  M(PROPPUT, 61, CorrelationChannelA, (LONG Index, LONG Value))                                                     \
  M(PROPGET, 62, CorrelationChannelB, (LONG Index, RETVAL LONG * pValue))                                           \
  M(PROPPUT, 62, CorrelationChannelB, (LONG Index, LONG Value))                                                     \
  M(METHOD, 63, IsStageInitialized, (RETVAL VARIANT_BOOL * pInitialized))                                           \
  M(METHOD, 64, IsFocusInitialized, (RETVAL VARIANT_BOOL * pInitialized))                                           \
  M(METHOD, 65, StartInitializeStage, (RETVAL VARIANT_BOOL * pSuccess))                                             \
  M(METHOD, 66, StartInitializeFocus, (RETVAL VARIANT_BOOL * pSuccess))                                             \
  M(METHOD, 67, AbortInitializeStage, (RETVAL VARIANT_BOOL * pSuccess))                                             \
  M(METHOD, 68, AbortInitializeFocus, (RETVAL VARIANT_BOOL * pSuccess))                                             \
  M(METHOD, 69, SetCountRateAverageTime, (DOUBLE Time))                                                             \
  M(METHOD, 70, GetCurrentStagePosition, (DOUBLE * PositionX, DOUBLE * PositionY, RETVAL VARIANT_BOOL * pSuccess))  \
  M(METHOD, 71, MoveStageToPosition, (DOUBLE PositionX, DOUBLE PositionY, RETVAL VARIANT_BOOL * pSuccess))          \
  M(METHOD, 72, UnlockStageDrives, (VARIANT_BOOL Unlock, RETVAL VARIANT_BOOL * pSuccess))                           \
  M(METHOD, 73, IsStageBusy, (RETVAL VARIANT_BOOL * pBusy))                                                         \
  M(METHOD, 74, GetCurrentFocusPosition, (DOUBLE * PositionZ, RETVAL VARIANT_BOOL * pSuccess))                      \
  M(METHOD, 75, MoveFocusToPosition, (DOUBLE PositionZ, RETVAL VARIANT_BOOL * pSuccess))                            \
  M(METHOD, 76, IsFocusBusy, (RETVAL VARIANT_BOOL * pBusy))                                                         \
  M(METHOD, 77, SwitchCameraMirror, (VARIANT_BOOL CameraPosition, RETVAL VARIANT_BOOL * pSuccess))                  \
  M(METHOD, 78, GetMeasureState, (RETVAL eFcsState * pState))                                                       \
  M(METHOD, 79, DisableLighting, (VARIANT_BOOL bDisable, RETVAL VARIANT_BOOL * pSuccess))                           \
  YREL_DISP_RW(M, 80, ChannelFilterSetCount, LONG)                                                                  \
  M(PROPGET, 81, ChannelFilterSet, (LONG Index, RETVAL BSTR * pValue))                                              \
  M(PROPPUT, 81, ChannelFilterSet, (LONG Index, BSTR Value))                                                        \
  M(METHOD, 82, EnableCorrelationDisplay, (LONG Channel, VARIANT_BOOL Enable, RETVAL VARIANT_BOOL * pSuccess))      \
  M(METHOD, 83, EnableCountsPerMoleculeDisplay, (LONG Channel, VARIANT_BOOL Enable, RETVAL VARIANT_BOOL * pSuccess)) \
  M(METHOD, 84, EnableCrossCorrelationDisplay,                                                                      \
    (LONG ChannelA, LONG ChannelB, VARIANT_BOOL Enable, RETVAL VARIANT_BOOL * pSuccess))                            \
  M(METHOD, 85, GetAverageCorrelation, (LONG Channel, RETVAL DOUBLE * pValue))                                      \
  M(METHOD, 86, GetAverageCountsPerMolecule, (LONG Channel, RETVAL DOUBLE * pValue))                                \
  M(METHOD, 87, GetAverageCrossCorrelation, (LONG ChannelA, LONG ChannelB, RETVAL DOUBLE * pValue))                 \
  M(METHOD, 88, MoveDuringMeasure, (VARIANT_BOOL Move, LONG SpeedIndex, DOUBLE MoveDistance, VARIANT_BOOL MoveY))   \
  M(METHOD, 89, SetRawDataSaveParams, (LONG Files, BSTR BaseFileName, BSTR Directory))                              \
  M(METHOD, 90, GetStageSpeed, (LONG Index, RETVAL DOUBLE * pSpeed))                                                \
  M(METHOD, 91, StartXYZScan,                                                                                       \
    (LONG lDirection, LONG Channel, LONG NumberPositionsAbszisse, LONG NumberPositionsOrdinate,                     \
     DOUBLE StartPositionAbszisse, DOUBLE StartPositionOrdinate, DOUBLE EndPositionAbszisse,                        \
     DOUBLE EndPositionOrdinate, RETVAL VARIANT_BOOL * pSuccess))                                                   \
  M(METHOD, 92, IsXYZScanRunning, (LONG lDirection, RETVAL VARIANT_BOOL * pRunning))                                \
  M(METHOD, 93, GetXYZScanProgress, (LONG lDirection, RETVAL LONG * pPoints))                                       \
  M(METHOD, 94, GetXYZScanData,                                                                                     \
    (LONG slChannel, LONG lDirection, LONG lBufferSize, DOUBLE * pData, RETVAL LONG * pValid))                      \
  M(METHOD, 95, IsHardwareBusy, (RETVAL VARIANT_BOOL * pBusy))                                                      \
  M(METHOD, 96, IsLightpathBusy, (RETVAL VARIANT_BOOL * pBusy))                                                     \
  M(METHOD, 97, IsHardwareOk, (RETVAL VARIANT_BOOL * pOk))                                                          \
  M(METHOD, 98, FocusToWorkPosition, (RETVAL VARIANT_BOOL * pSuccess))                                              \
  M(METHOD, 99, FocusToLoadPosition, (RETVAL VARIANT_BOOL * pSuccess))                                              \
  M(METHOD, 100, GetTimeLeft, (RETVAL DOUBLE * pSeconds))                                                           \
  M(METHOD, 101, SetCollimatorDefaultPosition, (BSTR Name, LONG Value, RETVAL VARIANT_BOOL * pSuccess))             \
  M(METHOD, 102, GetCollimatorDefaultPosition, (BSTR Name, RETVAL LONG * pPosition))                                \
  M(METHOD, 103, IsObjectiveRevolverInImmedPos, (RETVAL VARIANT_BOOL * pImmedPos))                                  \
  M(METHOD, 104, GetSystemState, (RETVAL eSystemstate * pState))                                                    \
  M(METHOD, 105, SetCalibrationOffset, (DOUBLE OffsetX, DOUBLE OffsetY, DOUBLE OffsetZ, RETVAL VARIANT_BOOL * pSuccess)) \
  M(METHOD, 106, GetCalibrationOffset,                                                                              \
    (DOUBLE * OffsetX, DOUBLE * OffsetY, DOUBLE * OffsetZ, RETVAL VARIANT_BOOL * pSuccess))                         \
  M(METHOD, 107, GetTotalTime, (RETVAL DOUBLE * pSeconds))                                                          \
  YREL_DISP_RW(M, 108, StageSpeedIndex, LONG)                                                                       \
  M(METHOD, 109, SetSystemState, (eSystemstate State, RETVAL VARIANT_BOOL * pSuccess))                              \
  YREL_DISP_RW(M, 110, AutoCutThresholdFactorRightHighIntensity, LONG)                                              \
  YREL_DISP_RW(M, 111, AutoCutThresholdFactorLeftHighIntensity, LONG)                                               \
  YREL_DISP_RW(M, 112, AutoCutThresholdFactorRightLowIntensity, LONG)                                               \
  YREL_DISP_RW(M, 113, AutoCutThresholdFactorLeftLowIntensity, LONG)                                                \
  YREL_DISP_RW(M, 114, AutoCut, VARIANT_BOOL)                                                                       \
  M(METHOD, 115, SetCurrentStage, (BSTR bstrKey))                                                                   \
  M(METHOD, 116, IsStage, (BSTR bstrKey, RETVAL SHORT * plValue))                                                   \
  M(METHOD, 117, GetStageStepRange, (DOUBLE * pdMin, DOUBLE * pdMax, DOUBLE * pdResolution))                        \
  M(METHOD, 118, GetStageStep, (RETVAL DOUBLE * pdValue))                                                           \
  M(METHOD, 119, SetStageStep, (DOUBLE dValue))                                                                     \
  M(METHOD, 120, GetCurrentStage, (RETVAL BSTR * pbstrStage))                                                       \
  YREL_DISP_RW(M, 121, EnableAdditionalLaserShutter, VARIANT_BOOL)                                                  \
  YREL_DISP_RW(M, 122, AOTFFactor, LONG)                                                                            \
  YREL_DISP_RW(M, 123, HigherLaserPowerBleachMode, VARIANT_BOOL)                                                    \
  M(METHOD, 124, IsStepDAC, (RETVAL VARIANT_BOOL * pbValue))                                                        \
  M(METHOD, 125, IsAdditionalLaserShutter, (RETVAL VARIANT_BOOL * pbValue))                                         \
  M(PROPGET, 126, AttenuatorRelativeHighBleachPower, (LONG Index, RETVAL DOUBLE * pValue))                          \
  M(PROPPUT, 126, AttenuatorRelativeHighBleachPower, (LONG Index, DOUBLE Value))                                    \
  YREL_DISP_RW(M, 127, SpecialTriggerModeChannel, LONG)                                                             \
  M(METHOD, 128, SetUsePiezo, (VARIANT_BOOL bValue, RETVAL VARIANT_BOOL * pSuccess))                                \
  M(METHOD, 129, GetUsePiezo, (VARIANT_BOOL * pbValue, RETVAL VARIANT_BOOL * pSuccess))
YREL_DUAL_INTERFACE(IFcsController, IDispatch, IFCSCONTROLLER_MEMBERS, 0x0B30AE9D, 0x8A86, 0x11D2, 0x8B, 0xF3, 0x00,
                    0xC0, 0x4F, 0xC3, 0x4C, 0x0D);
