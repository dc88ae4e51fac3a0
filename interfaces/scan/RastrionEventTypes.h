#pragma once
// The scan controller's type-library enumerations of scan state, reported
// events, error kinds and scan order, and the reported-event record that
// RemoveEvents hands out.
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

enum enumScanOrder : int32_t {
  eScanOrderInvalid = 0,
  eScanOrderYZSAT = 1,
  eScanOrderYSAZT = 2,
  eScanOrderYSZAT = 3,
};

struct tagYrelReportedEvent {
  double Time;                // seconds
  enumReportedEvent Event;    // offset 8
  int32_t longParameter;      // offset 12
  double doubleParameter;     // offset 16
};
static_assert(sizeof(tagYrelReportedEvent) == 24);
