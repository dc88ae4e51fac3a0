#pragma once
// CDatabaseViewWorker: the one background thread of a form or gallery view,
// below normal priority. Each pass first consumes a pending wake signal,
// then runs the view's work and waits the time it answers (a stop ends the
// wait). The auto-reset wake event is also the cancel event of the preview
// reader, so a wake makes a read under way give up.
// Owner: reference counted (CWorkerThread); the view holds the first
// reference and stops it with StopViewWorker. The work function keeps what
// it touches alive itself, so a worker left running past its stop time (it
// is abandoned, never killed) touches no freed view.
#include <functional>

#include "dataserver/foundation/WorkerThread.h"

class CDatabaseViewWorker : public CWorkerThread {
 public:
  // The work of one pass, given the wake event; answers the pause in ms.
  using Pass = std::function<DWORD(HANDLE wake)>;

  explicit CDatabaseViewWorker(Pass pass);
  ~CDatabaseViewWorker() override;

  // Null when the thread or its event cannot be made.
  static CDatabaseViewWorker* Start(Pass pass);
  void Wake();
  HANDLE GetWakeEvent() const { return m_wake; }

 protected:
  DWORD Run() override;

 private:
  Pass m_pass;
  HANDLE m_wake = nullptr;
};

// Wakes the worker (cancelling a read), stops it within 5000 ms and drops
// the view's reference; the pointer becomes null.
void StopViewWorker(CDatabaseViewWorker*& worker);
