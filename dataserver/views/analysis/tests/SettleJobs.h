#pragma once
// Waits, as the analysis views' tests need, until a window's calculations are
// over and shown: the document holds no job any more, the view's own jobs do
// not run, and what they posted at their end has been handled.
#include <chrono>
#include <functional>
#include <thread>

#include "dataserver/document/RecordingDocument.h"
#include "platform/win/WinUser.h"

// Dispatches everything queued for this thread; the count dispatched.
inline int DispatchQueued() {
  MSG msg;
  int n = 0;
  while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::DispatchMessage(&msg);
    ++n;
  }
  return n;
}

// Pumps the queue until `document` holds no current job and `viewBusy` says
// no job of the view runs, and a pump after that found nothing queued (a job
// posts its end before it stops running, and asking the document for its job
// posts the jobs' change once). False when that did not hold within twenty
// thousand rounds of a millisecond or more.
inline bool SettleJobs(CRecordingDocument& document, const std::function<bool()>& viewBusy) {
  for (int i = 0; i < 20000; ++i) {
    if (!viewBusy() && !document.GetCurrentScanJob() && DispatchQueued() == 0) return true;
    DispatchQueued();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}
