#pragma once
// A job for the tests: its thread runs until the test opens its gate, or,
// when it honours stops, until it is asked to stop. It tells when its run is
// over and, given an event, sets that event when it is deleted.
#include "fcs/display/document/FcsJob.h"
#include "platform/base/EventObject.h"
#include "platform/base/KernelObject.h"
#include "platform/base/WaitableObject.h"

class CGatedJob : public CFcsJob {
 public:
  explicit CGatedJob(BOOL stopOnClose = TRUE, bool honourStop = true, HANDLE gone = nullptr)
      : m_honourStop(honourStop),
        m_gone(gone),
        m_gate(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
        m_ended(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
    SetStopOnClose(stopOnClose);
  }
  ~CGatedJob() override {
    CloseHandle(m_gate);
    CloseHandle(m_ended);
    if (m_gone) SetEvent(m_gone);
  }
  void Open() { SetEvent(m_gate); }
  // Waits until the thread's run is over.
  bool WaitEnded() { return WaitForSingleObject(m_ended, 20000) == WAIT_OBJECT_0; }

 protected:
  void OnRunEnd() override {
    CFcsJob::OnRunEnd();
    SetEvent(m_ended);
  }
  DWORD Run() override {
    for (;;) {
      if (WaitForSingleObject(m_gate, 5) == WAIT_OBJECT_0) return 0;
      if (m_honourStop && WaitForStopRequest(0)) return 1;
    }
  }

 private:
  bool m_honourStop;
  HANDLE m_gone;
  HANDLE m_gate;
  HANDLE m_ended;
};
