#pragma once
// The hand-over of a running point scan's progress from the scan's thread
// to the window thread: each report that differs from the last one leaves
// its time-point count pending, and only the report that finds nothing
// pending asks for a notification, so however many reports come between
// two turns of the window thread it rebuilds once, with the newest count.
// Nothing sleeps; the atomic exchange does the coalescing.
//
// Owner: the point-scan view. Threads: Report and Forget from the scan's
// thread or the refresh timer, Take from the window thread.
#include <atomic>
#include <mutex>

class CPointScanFollower {
 public:
  // A progress record: true when the caller must post the notification.
  bool Report(int timePoints, int second, int third);
  // The scan ended (no record): the last values are forgotten.
  void Forget();
  // The pending time-point count, 0 when none; none is pending afterwards.
  int Take() { return m_pending.exchange(0); }
  bool IsPending() const { return m_pending.load() != 0; }

 private:
  std::mutex m_lock;  // the last values
  int m_last[3] = {0, 0, 0};
  std::atomic<int> m_pending{0};
};
