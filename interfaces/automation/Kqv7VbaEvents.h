#pragma once
// The event numbers of the host's type library: plain events (ThrowEvent)
// and property events (ThrowObjectPropertyChanged). The data server, the
// hardware server and the host raise events with these numbers; macros and
// the user-interface root compare against them. In a namespace of their own:
// the hardware server's declarations use several of the same names.
#include "platform/base/WinTypes.h"

namespace kqv7vba {

enum tag_Events : LONG {
  eEventDarvoScanStopping = 1,
  eEventDarvoScanStopped = 2,
  eEventDarvoDocClosing = 3,
  eEventDarvoRecChanged = 4,
  eEventDarvoActiveRecChanged = 5,
  eEventDarvoLineSelectionChanged = 6,
  eEventDarvoRangeSelectionChanged = 7,
  eEventDarvoLineScanLineChanged = 8,
  eEventDarvoMruListChanged = 9,
  eEventDarvoCropAreaChanged = 10,
  eEventDarvoStatusDisplay = 11,
  eEventDarvoRoiValidState = 12,
  eEventDarvoBleachRoiValidState = 13,
  eEventDarvoScanTimeChanged = 14,
  eEventDarvoNoodleModeChanged = 15,
  eEventDarvoPointscanPointChanged = 18,
  eEventDarvoRecordingDocClosing = 100,
  eEventDarvoRecordingClosing = 150,
  eEventDarvoRecordingDataChanged = 151,
  eEventDarvoImageWindowLButtonMouseMoveEvent = 201,
  eEventDarvoImageWindowNoButtonMouseMoveEvent = 202,
  eEventDarvoImageWindowLeftButtonDownEvent = 203,
  eEventDarvoImageWindowLeftButtonUpEvent = 204,
  eEventDarvoImageWindowDisplaySwitched = 205,
  eEventDarvoImageWindowTopLevelWindowChanged = 206,
  eEventMacroStopped = 1000,
  eEventCalculateOptimalPinholes = 1001,
  eEventDataChanged = 1002,
  eEventMacroButtonChanged = 1003,
  eEventTrackNameChanged = 1004,
  eEventRecordingNameChanged = 1005,
  eEventMacroSaved = 1006,
  eEventMicroscopeConfigButtonChanged = 1008,
  eEventDisplayLaserDlg = 1010,
  eEventDisplayMicroDlg = 1011,
  eEventDisplayAdminDlg = 1012,
  eEventDisplayBeampathDlg = 1013,
  eEventDisplayScanDlg = 1014,
  eEventDisplayTimeDlg = 1015,
  eEventDisplayStageDlg = 1016,
  eEventDisplayBleachDlg = 1017,
  eEventMicroStateChanged = 1020,
  eEventScanStart = 1200,
  eEventScanStop = 1201,
};

enum tag_PropEvents : LONG {
  ePropertyEventFiltersets = 1,
  ePropertyEventObjectives = 2,
  ePropertyEventPinholes = 3,
  ePropertyEventShutters = 4,
  ePropertyEventFocus = 5,
  ePropertyEventStage = 6,
  ePropertyEventLaser = 7,
  eEventScanEnd = 8,
  ePropertyEventLamps = 9,
  ePropertyEventEndOfAutoBC = 10,
  ePropertyEventZFIN = 11,
  ePropertyEventTimeInterval = 12,
  ePropertyEventScanState = 13,
  eEventUserTrigger = 14,
  eEventAutoDdsOk = 15,
  eEventAutoDdsFailedIntensity = 16,
  eEventAutoDdsFailedRange = 17,
  eEventDspStop = 18,
  eEventState = 19,
  eEventPotentialObjectives = 20,
  eEventBootProgress = 21,
  eEventLaserline = 22,
  eEventBootAbort = 23,
  eEventScanHalt = 24,
  eEventUpdate = 25,
  eEventAOM = 26,
  eEventFilterwheelReboot = 27,
  eEventObjRevolverReboot = 28,
  // The host's own property events (object name and property number chosen
  // by the raising object).
  ePropertyEventKqv7Vba = 33,
};

// A track's multiplexing (tag_MultiplexType).
enum tag_MultiplexType : LONG { eMultiplexTypeLine = 0, eMultiplexTypeFrame = 1, eMultiplexTypeStack = 2 };

// The kinds of photo detector (_DetectorTypeCode).
enum _DetectorTypeCode : LONG {
  eTypeInt = 1,
  eTypeMonitor = 2,
  eTypeTransmission = 3,
  eTypeExt = 4,
  eTypeNDD = 5,
  eTypeZOV = 6,
};

}  // namespace kqv7vba
