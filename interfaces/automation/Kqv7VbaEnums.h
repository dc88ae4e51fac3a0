#pragma once
// The named constants of the host's type library "Kqv7Vba": event numbers,
// scan, channel and device enumerations. Members carry these numbers as
// plain integers; macros and the user-interface root compare against the
// names. One declaration gives both the C++ enumerations and the name and
// value table the macro engine reads (kqv7vba::kEnumerationTable). In a
// namespace of their own: the hardware server's declarations use several of
// the same names. Values are a contract, gaps included.
#include <cstddef>

#include "platform/base/WinTypes.h"

#define KQV7VBA_ENUMERATIONS(E) \
  E(tag_Events, KQV7VBA_TAG_EVENTS_VALUES) \
  E(tag_PropEvents, KQV7VBA_TAG_PROPEVENTS_VALUES) \
  E(tag_MultiplexType, KQV7VBA_TAG_MULTIPLEXTYPE_VALUES) \
  E(tag_StartScan, KQV7VBA_TAG_STARTSCAN_VALUES) \
  E(tag_StopScan, KQV7VBA_TAG_STOPSCAN_VALUES) \
  E(tag_SamplingMode, KQV7VBA_TAG_SAMPLINGMODE_VALUES) \
  E(tag_SamplingMethod, KQV7VBA_TAG_SAMPLINGMETHOD_VALUES) \
  E(tag_ScanDirection, KQV7VBA_TAG_SCANDIRECTION_VALUES) \
  E(tag_ScanMode, KQV7VBA_TAG_SCANMODE_VALUES) \
  E(tag_SpecialScanMode, KQV7VBA_TAG_SPECIALSCANMODE_VALUES) \
  E(_ScanState, KQV7VBA_SCANSTATE_VALUES) \
  E(_ZSelectionMode, KQV7VBA_ZSELECTIONMODE_VALUES) \
  E(tag_DetectionMode, KQV7VBA_TAG_DETECTIONMODE_VALUES) \
  E(tag_ChannelNumber, KQV7VBA_TAG_CHANNELNUMBER_VALUES) \
  E(tag_RatioChannelNumber, KQV7VBA_TAG_RATIOCHANNELNUMBER_VALUES) \
  E(tag_Kind, KQV7VBA_TAG_KIND_VALUES) \
  E(tag_ShutterState, KQV7VBA_TAG_SHUTTERSTATE_VALUES) \
  E(tag_UlviShutterState, KQV7VBA_TAG_ULVISHUTTERSTATE_VALUES) \
  E(tag_SystemState, KQV7VBA_TAG_SYSTEMSTATE_VALUES) \
  E(tag_LaserState, KQV7VBA_TAG_LASERSTATE_VALUES) \
  E(_PowerChangeabilty, KQV7VBA_POWERCHANGEABILTY_VALUES) \
  E(_DetectorTypeCode, KQV7VBA_DETECTORTYPECODE_VALUES) \
  E(_TypeCode, KQV7VBA_TYPECODE_VALUES) \
  E(_ZfinTypeCode, KQV7VBA_ZFINTYPECODE_VALUES) \
  E(_OverlayDrawingMode, KQV7VBA_OVERLAYDRAWINGMODE_VALUES)

#define KQV7VBA_TAG_EVENTS_VALUES(V, T) \
  V(T, eEventDarvoScanStopping, 1) \
  V(T, eEventDarvoScanStopped, 2) \
  V(T, eEventDarvoDocClosing, 3) \
  V(T, eEventDarvoRecChanged, 4) \
  V(T, eEventDarvoActiveRecChanged, 5) \
  V(T, eEventDarvoLineSelectionChanged, 6) \
  V(T, eEventDarvoRangeSelectionChanged, 7) \
  V(T, eEventDarvoLineScanLineChanged, 8) \
  V(T, eEventDarvoMruListChanged, 9) \
  V(T, eEventDarvoCropAreaChanged, 10) \
  V(T, eEventDarvoStatusDisplay, 11) \
  V(T, eEventDarvoRoiValidState, 12) \
  V(T, eEventDarvoBleachRoiValidState, 13) \
  V(T, eEventDarvoScanTimeChanged, 14) \
  V(T, eEventDarvoNoodleModeChanged, 15) \
  V(T, eEventDarvoPointscanPointChanged, 18) \
  V(T, eEventDarvoRecordingDocClosing, 100) \
  V(T, eEventDarvoRecordingClosing, 150) \
  V(T, eEventDarvoRecordingDataChanged, 151) \
  V(T, eEventDarvoImageWindowLButtonMouseMoveEvent, 201) \
  V(T, eEventDarvoImageWindowNoButtonMouseMoveEvent, 202) \
  V(T, eEventDarvoImageWindowLeftButtonDownEvent, 203) \
  V(T, eEventDarvoImageWindowLeftButtonUpEvent, 204) \
  V(T, eEventDarvoImageWindowDisplaySwitched, 205) \
  V(T, eEventDarvoImageWindowTopLevelWindowChanged, 206) \
  V(T, eEventMacroStopped, 1000) \
  V(T, eEventCalculateOptimalPinholes, 1001) \
  V(T, eEventDataChanged, 1002) \
  V(T, eEventMacroButtonChanged, 1003) \
  V(T, eEventTrackNameChanged, 1004) \
  V(T, eEventRecordingNameChanged, 1005) \
  V(T, eEventMacroSaved, 1006) \
  V(T, eEventMicroscopeConfigButtonChanged, 1008) \
  V(T, eEventDisplayLaserDlg, 1010) \
  V(T, eEventDisplayMicroDlg, 1011) \
  V(T, eEventDisplayAdminDlg, 1012) \
  V(T, eEventDisplayBeampathDlg, 1013) \
  V(T, eEventDisplayScanDlg, 1014) \
  V(T, eEventDisplayTimeDlg, 1015) \
  V(T, eEventDisplayStageDlg, 1016) \
  V(T, eEventDisplayBleachDlg, 1017) \
  V(T, eEventMicroStateChanged, 1020) \
  V(T, eEventScanStart, 1200) \
  V(T, eEventScanStop, 1201)

#define KQV7VBA_TAG_PROPEVENTS_VALUES(V, T) \
  V(T, ePropertyEventFiltersets, 1) \
  V(T, ePropertyEventObjectives, 2) \
  V(T, ePropertyEventPinholes, 3) \
  V(T, ePropertyEventShutters, 4) \
  V(T, ePropertyEventFocus, 5) \
  V(T, ePropertyEventStage, 6) \
  V(T, ePropertyEventLaser, 7) \
  V(T, eEventScanEnd, 8) \
  V(T, ePropertyEventLamps, 9) \
  V(T, ePropertyEventEndOfAutoBC, 10) \
  V(T, ePropertyEventZFIN, 11) \
  V(T, ePropertyEventTimeInterval, 12) \
  V(T, ePropertyEventScanState, 13) \
  V(T, eEventUserTrigger, 14) \
  V(T, eEventAutoDdsOk, 15) \
  V(T, eEventAutoDdsFailedIntensity, 16) \
  V(T, eEventAutoDdsFailedRange, 17) \
  V(T, eEventDspStop, 18) \
  V(T, eEventState, 19) \
  V(T, eEventPotentialObjectives, 20) \
  V(T, eEventBootProgress, 21) \
  V(T, eEventLaserline, 22) \
  V(T, eEventBootAbort, 23) \
  V(T, eEventScanHalt, 24) \
  V(T, eEventUpdate, 25) \
  V(T, eEventAOM, 26) \
  V(T, eEventFilterwheelReboot, 27) \
  V(T, eEventObjRevolverReboot, 28) \
  V(T, ePropertyEventKqv7Vba, 33)

#define KQV7VBA_TAG_MULTIPLEXTYPE_VALUES(V, T) \
  V(T, eMultiplexTypeLine, 0) \
  V(T, eMultiplexTypeFrame, 1) \
  V(T, eMultiplexTypeStack, 2)

#define KQV7VBA_TAG_STARTSCAN_VALUES(V, T) \
  V(T, eStartScanUser, 0) \
  V(T, eStartScanTrigger, 3) \
  V(T, eStartScanTime, 4)

#define KQV7VBA_TAG_STOPSCAN_VALUES(V, T) \
  V(T, eStopScanUser, 0) \
  V(T, eStopScanTrigger, 1) \
  V(T, eStopScanTime, 2)

#define KQV7VBA_TAG_SAMPLINGMODE_VALUES(V, T) \
  V(T, ePixelAverage, 0) \
  V(T, eLineAverage, 1) \
  V(T, eFrameAverage, 2) \
  V(T, eIntegration, 3)

#define KQV7VBA_TAG_SAMPLINGMETHOD_VALUES(V, T) \
  V(T, eMeanAverage, 1) \
  V(T, eSumAverage, 2) \
  V(T, eMaxAverage, 3) \
  V(T, eMinAverage, 4) \
  V(T, eMedianAverage, 5)

#define KQV7VBA_TAG_SCANDIRECTION_VALUES(V, T) \
  V(T, eSingleForeward, 0) \
  V(T, eBidirectional, 1)

#define KQV7VBA_TAG_SCANMODE_VALUES(V, T) \
  V(T, eScanModePoint, 0) \
  V(T, eScanModeLine, 1) \
  V(T, eScanModeLineSelect, 2) \
  V(T, eScanModeFrame, 3) \
  V(T, eScanModeStack, 4) \
  V(T, eScanModeZScan, 5)

#define KQV7VBA_TAG_SPECIALSCANMODE_VALUES(V, T) \
  V(T, eNoSpecialScanMode, 0) \
  V(T, eSpecialScanModeFocusStep, 1) \
  V(T, eSpecialScanModeOnTheFly, 2) \
  V(T, eSpecialScanModeZScanner, 3) \
  V(T, eSpecialScanModeZfinStep, 4)

#define KQV7VBA_SCANSTATE_VALUES(V, T) \
  V(T, eReady, 0) \
  V(T, eScanning, 1) \
  V(T, eBleaching, 2) \
  V(T, eWaitingForTrigger, 3) \
  V(T, eWaitingForStartTime, 4) \
  V(T, ePause, 5) \
  V(T, eWaitInterval, 6)

#define KQV7VBA_ZSELECTIONMODE_VALUES(V, T) \
  V(T, eZSelectZSectioning, 0) \
  V(T, eZSelectFirstLast, 1) \
  V(T, eZSelectZFIN, 2)

#define KQV7VBA_TAG_DETECTIONMODE_VALUES(V, T) \
  V(T, eDetectionModeZOV, 1) \
  V(T, eDetectionModeAdvanced, 2) \
  V(T, eDetectionModeNDD, 3) \
  V(T, eDetectionModeLambdaStack, 4) \
  V(T, eDetectionModeLambdaUnmixing, 5) \
  V(T, eDetectionModeCamera, 6)

#define KQV7VBA_TAG_CHANNELNUMBER_VALUES(V, T) \
  V(T, eChannelZOV1, 1) \
  V(T, eChannelZOV2, 2) \
  V(T, eChannelZOV3, 3) \
  V(T, eChannelZOV4, 4) \
  V(T, eChannelZOV5, 5) \
  V(T, eChannelZOV6, 6) \
  V(T, eChannelZOV7, 7) \
  V(T, eChannelZOV8, 8) \
  V(T, eChannelZOVSpectra, 9) \
  V(T, eChannel1, 10) \
  V(T, eChannel2, 11) \
  V(T, eChannel3, 12) \
  V(T, eChannel4, 13) \
  V(T, eChannel5, 14) \
  V(T, eChannel6, 15) \
  V(T, eChannel7, 16) \
  V(T, eChannel8, 17) \
  V(T, eMonitorChannel, 18) \
  V(T, eTransmissionChannel, 19) \
  V(T, eChannelNDD2, 20) \
  V(T, eChannelNDD3, 21) \
  V(T, eChannelNDD4, 22) \
  V(T, eChannelCameraMonochrome, 23) \
  V(T, eChannelCameraRed, 24) \
  V(T, eChannelCameraGreen, 25) \
  V(T, eChannelCameraBlue, 26)

#define KQV7VBA_TAG_RATIOCHANNELNUMBER_VALUES(V, T) \
  V(T, eChannelR1, 50) \
  V(T, eChannelR2, 51) \
  V(T, eChannelRSPI1, 52) \
  V(T, eChannelRSPI2, 53) \
  V(T, eChannelRSPI3, 54) \
  V(T, eChannelRSPI4, 55) \
  V(T, eChannelRSPI5, 56) \
  V(T, eChannelRSPI6, 57) \
  V(T, eChannelRSPI7, 58) \
  V(T, eChannelRSPI8, 59)

#define KQV7VBA_TAG_KIND_VALUES(V, T) \
  V(T, eKindManual, 0) \
  V(T, eKindCoded, 1) \
  V(T, eKindMotorized, 2) \
  V(T, eKindFixed, 3)

#define KQV7VBA_TAG_SHUTTERSTATE_VALUES(V, T) \
  V(T, eShutterErrorPos, 0) \
  V(T, eShutterVisPos, 1) \
  V(T, eShutterTVPos, 2) \
  V(T, eShutterKqvPos, 3)

#define KQV7VBA_TAG_ULVISHUTTERSTATE_VALUES(V, T) \
  V(T, eUlviShutterErrorPos, 0) \
  V(T, eUlviShutterInPos, 1) \
  V(T, eUlviShutterOutPos, 2)

#define KQV7VBA_TAG_SYSTEMSTATE_VALUES(V, T) \
  V(T, eSystemErrorPos, 0) \
  V(T, eSystemKqvPos, 1) \
  V(T, eSystemFcsPos, 2) \
  V(T, eSystemVisPos, 3) \
  V(T, eSystemTVPos, 4)

#define KQV7VBA_TAG_LASERSTATE_VALUES(V, T) \
  V(T, eLaserOff, 0) \
  V(T, eLaserOn, 1) \
  V(T, eLaserStandby, 2)

#define KQV7VBA_POWERCHANGEABILTY_VALUES(V, T) \
  V(T, ePower_changeable_no, 0) \
  V(T, ePower_changeable_percent, 1) \
  V(T, ePower_changeable_mWatt, 2) \
  V(T, ePump_Power_accessible, 4) \
  V(T, ePump_Power_changeable_mWatt, 8) \
  V(T, eBandwidth_accessible, 16) \
  V(T, eStandby_possible_no, 32) \
  V(T, ePower_accessible, 64) \
  V(T, ePowerPerc_accessible, 128) \
  V(T, eCurrent_accessible, 256) \
  V(T, eCurrent_changeable, 512) \
  V(T, eWavelength_changeable, 1024) \
  V(T, eMaxPower_accessible, 2048) \
  V(T, eOnlyStandbyStart, 4096)

#define KQV7VBA_DETECTORTYPECODE_VALUES(V, T) \
  V(T, eTypeInt, 1) \
  V(T, eTypeMonitor, 2) \
  V(T, eTypeTransmission, 3) \
  V(T, eTypeExt, 4) \
  V(T, eTypeNDD, 5) \
  V(T, eTypeZOV, 6)

#define KQV7VBA_TYPECODE_VALUES(V, T) \
  V(T, eTypeAOTF, 0) \
  V(T, eTypeFilterwheel, 1) \
  V(T, eTypeServo, 2)

#define KQV7VBA_ZFINTYPECODE_VALUES(V, T) \
  V(T, eTypeGalvoStage, 1) \
  V(T, eTypePiezoStage, 2) \
  V(T, eTypePiezoObjective, 3)

// The vector overlay's drawing element kinds (IDarvoVectorOverlay).
#define KQV7VBA_OVERLAYDRAWINGMODE_VALUES(V, T) \
  V(T, eDrawingModeNone, 0) \
  V(T, eDrawingModeSelect, 1) \
  V(T, eDrawingModeLine, 2) \
  V(T, eDrawingModeScaleBar, 3) \
  V(T, eDrawingModeRectangle, 4) \
  V(T, eDrawingModeEllipse, 5) \
  V(T, eDrawingModeCircle, 6) \
  V(T, eDrawingModeOpenPolyLine, 7) \
  V(T, eDrawingModeClosedPolyLine, 8) \
  V(T, eDrawingModeOpenBezier, 9) \
  V(T, eDrawingModeClosedBezier, 10) \
  V(T, eDrawingModeOpenArrow, 11) \
  V(T, eDrawingModeClosedArrow, 12) \
  V(T, eDrawingModeText, 13)

namespace kqv7vba {

#define KQV7VBA_ENUM_VALUE_(type, name, value) name = value,
#define KQV7VBA_ENUM_(type, VALUES) enum type : LONG { VALUES(KQV7VBA_ENUM_VALUE_, type) };
KQV7VBA_ENUMERATIONS(KQV7VBA_ENUM_)
#undef KQV7VBA_ENUM_
#undef KQV7VBA_ENUM_VALUE_

// One named constant of the type library.
struct EnumerationValue {
  const char* enumeration;
  const char* name;
  LONG value;
};

#define KQV7VBA_ENUM_ROW_(type, name, value) {#type, #name, value},
#define KQV7VBA_ENUM_ROWS_(type, VALUES) VALUES(KQV7VBA_ENUM_ROW_, type)
// Every constant of the type library, enumeration by enumeration in the
// order above, each in its declared order.
inline constexpr EnumerationValue kEnumerationTable[] = {KQV7VBA_ENUMERATIONS(KQV7VBA_ENUM_ROWS_)};
#undef KQV7VBA_ENUM_ROWS_
#undef KQV7VBA_ENUM_ROW_
inline constexpr size_t kEnumerationCount = sizeof kEnumerationTable / sizeof kEnumerationTable[0];

}  // namespace kqv7vba
