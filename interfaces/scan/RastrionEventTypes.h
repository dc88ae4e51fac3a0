#pragma once
// The scan controller's type-library enumerations of scan state, reported
// events and error kinds, and the reported-event record that RemoveEvents
// hands out (the scan order is in ScanParameterTypes.h).
#include <cstdint>

// The type library's enumScanState; the hardware server declares a type of
// that name with other value names, so this one carries the server's name.
enum enumRastrionScanState : int32_t {
  eScanStateReady = 0,
  eScanStateScanning = 1,
  eScanStateBleaching = 2,
  eScanStateWaitingForTrigger = 3,
  eScanStateWaitingForStartTime = 4,
  eScanStatePause = 5,
  eScanStateWaitInterval = 6,
};

enum enumReportedEvent : int32_t {
  eReportedMarker = 0,
  eReportedTimerChange = 1,
  eReportedBleachStart = 2,
  eReportedBleachStop = 3,
  eReportedTrigger = 4,
};

enum enumErrorType : int32_t {
  eErrorTypeError = 0,
  eErrorTypeWarning = 1,
};


struct tagYrelReportedEvent {
  double Time;                // seconds
  enumReportedEvent Event;    // offset 8
  int32_t longParameter;      // offset 12
  double doubleParameter;     // offset 16
};
static_assert(sizeof(tagYrelReportedEvent) == 24);
