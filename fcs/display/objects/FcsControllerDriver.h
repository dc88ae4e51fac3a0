#pragma once
// CFcsControllerDriver: the display server's calls of the hardware server's
// FCS measurement controller, made through the controller's IDispatch by
// the dispatch identifiers of its automation interface. Booleans travel as
// VARIANT_BOOL (TRUE is -1), positions in metres, times in seconds.
//
// Every call returns the HRESULT of the call; the answers arrive in the out
// arguments (left as they were when the call fails).
//
// Owner: a local of its caller; it holds one reference on the controller
// for its life. Threads: the caller's; the controller guards itself.
#include "platform/atl/CComDispatchDriver.h"

namespace yrel::fcs {

// Dispatch identifiers of the controller's members.
enum FcsControllerDispid : DISPID {
  kDispWorkingDirection = 1,
  kDispBleachTime = 2,
  kDispMeasureTime = 3,
  kDispMeasureRepeatCount = 4,
  kDispKinetics = 5,
  kDispKineticsMeasureDuration = 6,
  kDispKineticsCount = 7,
  kDispKineticsType = 8,
  kDispBaseLineCorrection = 9,
  kDispDetectorCount = 12,
  kDispAttenuatorCount = 13,
  kDispBeamSplitterCount = 14,
  kDispCollimatorCount = 15,
  kDispCarrierReferencePositionX = 16,
  kDispCarrierReferencePositionY = 17,
  kDispCarrierRows = 18,
  kDispCarrierColumns = 19,
  kDispCarrierRowGap = 20,
  kDispCarrierColumnGap = 21,
  kDispUsePosArrayInsteadOfCarrier = 22,
  kDispSetSamplePostions = 23,
  kDispSetSampleDistribution = 24,
  kDispCorrelationCount = 25,
  kDispStartMeasure = 26,
  kDispStartMeasureOnePosition = 27,
  kDispStopMeasure = 28,
  kDispIsMeasureRunning = 29,
  kDispMoveToMeasurePosition = 30,
  kDispIsStageOrFocusBusy = 31,
  kDispEnableCountRateDetection = 32,
  kDispGetAverageCountRate = 34,
  kDispSetCountRateBuffer = 35,
  kDispSetCountRateHistogramBuffer = 36,
  kDispSetPulseDensityHistogramBuffer = 37,
  kDispGetCorrelationBufferSize = 38,
  kDispSetCorrelationBuffer = 39,
  kDispSetTempFilenameForRawData = 40,
  kDispGetMeasureProgress = 41,
  kDispActualizeBuffers = 42,
  kDispStartPinholeAdjust = 43,
  kDispIsPinholeAdjustRunning = 44,
  kDispGetPinholeAdjustProgress = 45,
  kDispGetPinholeAdjustData = 46,
  kDispDetectorPinholeName = 47,
  kDispDetectorPinholeDiameter = 48,
  kDispDetectorPinholePositionX = 49,
  kDispDetectorPinholePositionY = 50,
  kDispDetectorPinholePositionZ = 51,
  kDispDetectorFilterSet = 52,
  kDispDetectorFilterName = 53,
  kDispAttenuatorWavelength = 54,
  kDispAttenuatorRelativePower = 55,
  kDispAttenuatorAqcuire = 56,
  kDispBeamSplitterFilterSet = 57,
  kDispBeamSplitterFilter = 58,
  kDispCollimatorName = 59,
  kDispCollimatorPosition = 60,
  kDispCorrelationChannelA = 61,
  kDispCorrelationChannelB = 62,
  kDispIsStageInitialized = 63,
  kDispIsFocusInitialized = 64,
  kDispStartInitializeStage = 65,
  kDispStartInitializeFocus = 66,
  kDispAbortInitializeStage = 67,
  kDispAbortInitializeFocus = 68,
  kDispSetCountRateAverageTime = 69,
  kDispGetCurrentStagePosition = 70,
  kDispMoveStageToPosition = 71,
  kDispUnlockStageDrives = 72,
  kDispIsStageBusy = 73,
  kDispGetCurrentFocusPosition = 74,
  kDispMoveFocusToPosition = 75,
  kDispIsFocusBusy = 76,
  kDispSwitchCameraMirror = 77,
  kDispGetMeasureState = 78,
  kDispDisableLighting = 79,
  kDispChannelFilterSetCount = 80,
  kDispChannelFilterSet = 81,
  kDispEnableCorrelationDisplay = 82,
  kDispEnableCountsPerMoleculeDisplay = 83,
  kDispEnableCrossCorrelationDisplay = 84,
  kDispGetAverageCorrelation = 85,
  kDispGetAverageCountsPerMolecule = 86,
  kDispGetAverageCrossCorrelation = 87,
  kDispMoveDuringMeasure = 88,
  kDispSetRawDataSaveParams = 89,
  kDispGetStageSpeed = 90,
  kDispStartXYZScan = 91,
  kDispIsXYZScanRunning = 92,
  kDispGetXYZScanProgress = 93,
  kDispGetXYZScanData = 94,
  kDispFocusToWorkPosition = 98,
  kDispFocusToLoadPosition = 99,
  kDispGetTimeLeft = 100,
  kDispSetCollimatorDefaultPosition = 101,
  kDispGetCollimatorDefaultPosition = 102,
  kDispIsHardwareOk = 97,
  kDispGetSystemState = 104,
  kDispSetCalibrationOffset = 105,
  kDispGetCalibrationOffset = 106,
  kDispGetTotalTime = 107,
  kDispStageSpeedIndex = 108,
  kDispSetSystemState = 109,
  kDispAutoCutThresholdFactorRightHighIntensity = 110,
  kDispAutoCutThresholdFactorLeftHighIntensity = 111,
  kDispAutoCutThresholdFactorRightLowIntensity = 112,
  kDispAutoCutThresholdFactorLeftLowIntensity = 113,
  kDispAutoCut = 114,
  kDispSetCurrentStage = 115,
  kDispIsStage = 116,
  kDispGetStageStepRange = 117,
  kDispGetStageStep = 118,
  kDispSetStageStep = 119,
  kDispGetCurrentStage = 120,
  kDispEnableAdditionalLaserShutter = 121,
  kDispAOTFFactor = 122,
  kDispHigherLaserPowerBleachMode = 123,
  kDispIsStepDAC = 124,
  kDispIsAdditionalLaserShutter = 125,
  kDispAttenuatorRelativeHighBleachPower = 126,
  kDispSetUsePiezo = 128,
  kDispGetUsePiezo = 129,
};

// The system states of the controller's light path.
inline constexpr LONG kSystemStateFcs = 2;

class CFcsControllerDriver {
 public:
  explicit CFcsControllerDriver(IDispatch* controller) : m_controller(controller) {}

  IDispatch* Dispatch() const { return m_controller; }
  bool IsAttached() const { return m_controller.p != nullptr; }

  // Property puts and gets, plain and indexed.
  HRESULT Put(DISPID member, const CComVariant& value) const;
  HRESULT PutAt(DISPID member, LONG index, const CComVariant& value) const;
  HRESULT Get(DISPID member, VARIANT* value) const;
  HRESULT GetAt(DISPID member, LONG index, VARIANT* value) const;
  HRESULT PutBool(DISPID member, BOOL value) const { return Put(member, CComVariant(value != FALSE)); }
  HRESULT PutLong(DISPID member, LONG value) const { return Put(member, CComVariant(value)); }
  HRESULT PutDouble(DISPID member, double value) const { return Put(member, CComVariant(value)); }
  HRESULT PutText(DISPID member, const char* text) const { return Put(member, CComVariant(text ? text : "")); }
  HRESULT GetLong(DISPID member, LONG& value) const;
  HRESULT GetLongAt(DISPID member, LONG index, LONG& value) const;
  HRESULT GetDoubleAt(DISPID member, LONG index, double& value) const;

  // A method call with its arguments; the result, when there is one, as a
  // boolean (TRUE for any non-zero value), number or variant.
  HRESULT Call(DISPID member, std::initializer_list<CComVariant> args, VARIANT* result = nullptr) const;
  HRESULT CallBool(DISPID member, std::initializer_list<CComVariant> args, BOOL& result) const;
  HRESULT CallLong(DISPID member, std::initializer_list<CComVariant> args, LONG& result) const;
  HRESULT CallDouble(DISPID member, std::initializer_list<CComVariant> args, double& result) const;
  HRESULT CallText(DISPID member, std::initializer_list<CComVariant> args, CComVariant& result) const;

  // Out arguments: a variant that refers to the caller's double or long.
  static CComVariant RefTo(double* value);
  static CComVariant RefTo(LONG* value);
  static CComVariant RefTo(VARIANT_BOOL* value);

 private:
  CComDispatchDriver m_controller;
};

}  // namespace yrel::fcs
