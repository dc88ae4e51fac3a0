#pragma once
// Types of the electronics unit's automation interface: event kinds and
// records, event actions, scan flags and trace flags. Values are a contract.
#include <cstdint>

enum eYrelDspEvent : int32_t {
  eYrelDspEventUnknown = 0,
  eYrelDspEventSoftware = 1,
  eYrelDspEventTriggerIn0 = 2,
  eYrelDspEventTriggerIn1 = 3,
  eYrelDspEventTriggerIn2 = 4,
  eYrelDspEventTriggerIn3 = 5,
  eYrelDspEventVolumneNumber = 6,
  eYrelDspEventTimer = 7,
  eYrelDspEventScanInterval = 8,
  eYrelDspEventBleachStart = 9,
  eYrelDspEventBleachDone = 10,
  eYrelDspEventScanRunning = 11,
  eYrelDspEventScanHalted = 12,
};

enum eYrelDspEventAction : int32_t {
  eYrelDspActionReport = 1,
  eYrelDspActionScanGo = 2,
  eYrelDspActionScanHalt = 4,
  eYrelDspActionScanInterval = 8,
  eYrelDspActionBleachGo = 16,
  eYrelDspActionTriggerOut = 32,
};

struct YrelDspEvent {
  eYrelDspEvent eEventType;  // offset 0
  int32_t padding;
  double dEventTime;          // seconds of unit time, offset 8
  eYrelDspEvent eEventOrigin; // offset 16
  float fTimeInterval;        // offset 20
};
static_assert(sizeof(YrelDspEvent) == 24);

enum SCANFLAGS : int32_t {
  SCANFLAG_CONTINUOUS = 1,
  SCANFLAG_ON_DEMAND = 2,
  SCANFLAG_READBACK = 4,
  SCANFLAG_USE_ROI_DESCRIPTION = 8,
  SCANFLAG_BLEACH_WITHOUT_GRAB = 16,
  SCANFLAG_USE_Z_SCANNER = 32,
  SCANFLAG_INTERVAL_IS_SCAN_PERIOD = 64,
  SCANFLAG_INTERVAL_IS_PAUSE_BETWEEN_SCANS = 128,
  SCANFLAG_SCAN_UNDER_EVENT_CONTROL = 256,
  SCANFLAG_BLEACH_ON_EVENT = 512,
};

enum enumYrelDspControlTrace : int32_t {
  eYrelDspTraceCommandSendRaw = 1,
  eYrelDspTraceCommandSend = 2,
  eYrelDspTraceCommandSendMaskBaseline = 4,
  eYrelDspTraceCommandReceiveRaw = 8,
  eYrelDspTraceCommunication = 16,
  eYrelDspTraceScanCommunication = 32,
  eYrelDspSingleCommand = 64,
};

enum enumScanState : int32_t {
  eReady = 0,
  eScanning = 1,
  eBleaching = 2,
  eWaitingForTrigger = 3,
  eWaitingForStartTime = 4,
  ePause = 5,
  eWaitInterval = 6,
};
