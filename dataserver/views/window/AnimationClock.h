#pragma once
// CAnimationClock: the image window's animation clock, a worker thread that
// runs while the animation tool window plays. At the window's frame rate it
// steps the animation and, when the position moved, posts the new position
// to the current view (kAnimationPositionMessage: plane, time), which draws
// on its own thread; the clock itself never draws. A late frame comes at
// once and the schedule restarts from it: no burst of frames catches up.
//
// Ownership: the window part of the view manager owns it (counted,
// CWorkerThread); the source and the view outlive it. Threads: Sync and
// Stop from the user-interface thread, Run on the clock's worker.
#include <atomic>

#include "dataserver/foundation/WorkerThread.h"

class IAnimationSource;

class CAnimationClock : public CWorkerThread {
 public:
  CAnimationClock(IAnimationSource* source, HWND view);
  ~CAnimationClock() override;

  // Follows the source: stopped (5000 ms) while it does not play, started
  // below normal priority when it plays; FALSE without a source or when the
  // thread cannot be started.
  BOOL Sync();
  // The window the positions go to (the current view).
  void SetView(HWND view) { m_view = view; }

 protected:
  DWORD Run() override;

 private:
  IAnimationSource* m_source;
  std::atomic<HWND> m_view;
};
