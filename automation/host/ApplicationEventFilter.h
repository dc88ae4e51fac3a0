#pragma once
// CApplicationEventFilter: the first listener of every delivered event. A
// change of the active recording (5) is refused with the error beep while a
// scan or bleach runs; otherwise fast track switching is dropped when a track
// of the recording rules it out, and the recording is brought in line with
// the hardware (own events off meanwhile). The laser dialog request (1010) is
// taken here and goes no further. The bidirectional-correction results (15,
// 16, 17) show the scan controller's messages.
//
// Owner: the root object; the application and the root are not owned.
// Threads: the host's main thread.
#include "platform/com/Variant.h"

class CKqv;
class CKqvVbaApp;

class CApplicationEventFilter {
 public:
  void Bind(CKqvVbaApp* application, CKqv* root);
  void Unbind() { root_ = nullptr; }
  // TRUE when the event is consumed.
  BOOL FilterEvent(LONG eventNumber, const VARIANT& parameter);
  BOOL FilterPropertyEvent(LONG eventNumber, const char* objectName, LONG propertyNumber, const VARIANT& parameter);

 private:
  void ActiveRecordingChanged();
  CKqvVbaApp* application_ = nullptr;
  CKqv* root_ = nullptr;
};
