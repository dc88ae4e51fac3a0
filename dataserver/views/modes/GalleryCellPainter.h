#pragma once
// CGalleryCellPainter: the gallery's background painter. Cells that a paint
// could not draw within its time budget are queued; the painter draws them
// one by one, in cyclic order after the last one it drew, into the gallery's
// off-screen picture (never into a window), and the gallery shows each on
// its own thread. A cell queued twice before it is reached is drawn once.
//
// Ownership: the gallery owns it (counted, CWorkerThread) and clears its
// gallery before it goes. Threads: QueueCell, ClearQueue and SetGallery on
// the user-interface thread, Run on the painter; the queue under m_lock.
#include <mutex>
#include <vector>

#include "dataserver/foundation/WorkerThread.h"

class CRecordingViewGallery;

class CGalleryCellPainter : public CWorkerThread {
 public:
  CGalleryCellPainter() = default;
  ~CGalleryCellPainter() override;

  BOOL QueueCell(int cell);
  void ClearQueue();
  void SetGallery(CRecordingViewGallery* gallery);
  // Creates the thread when there is none, below normal priority, and runs it.
  BOOL Start();
  BOOL IsQueued(int cell);

 protected:
  DWORD Run() override;

 private:
  // The next queued cell after `last` in cyclic order (its flag cleared); -1 for none.
  int TakeNext(int last);

  std::mutex m_lock;  // the queue
  std::vector<int> m_queue;
  std::mutex m_galleryLock;  // the gallery, held while a cell is drawn
  CRecordingViewGallery* m_gallery = nullptr;
};
