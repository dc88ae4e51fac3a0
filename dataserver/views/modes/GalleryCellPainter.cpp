/*
 * Paints queued gallery cells one at a time on a thread of below-normal priority. QueueCell sets a
 * flag per cell, so a cell queued twice before its turn is painted once. The queue and the gallery
 * pointer have separate locks, so cells can be queued while one is being painted.
 */
#include "dataserver/views/modes/GalleryCellPainter.h"

#include "dataserver/views/modes/RecordingViewGallery.h"
#include "platform/base/ThreadObject.h"

namespace {
constexpr DWORD kIdleMs = 50;
}

CGalleryCellPainter::~CGalleryCellPainter() { Stop(kDefaultStopTimeoutMs); }

BOOL CGalleryCellPainter::QueueCell(int cell) {
  if (cell < 0) return FALSE;
  std::lock_guard<std::mutex> guard(m_lock);
  if (static_cast<size_t>(cell) >= m_queue.size()) m_queue.resize(static_cast<size_t>(cell) + 1, 0);
  m_queue[static_cast<size_t>(cell)] = 1;
  return TRUE;
}

void CGalleryCellPainter::ClearQueue() {
  std::lock_guard<std::mutex> guard(m_lock);
  std::fill(m_queue.begin(), m_queue.end(), 0);
}

BOOL CGalleryCellPainter::IsQueued(int cell) {
  std::lock_guard<std::mutex> guard(m_lock);
  return cell >= 0 && static_cast<size_t>(cell) < m_queue.size() && m_queue[static_cast<size_t>(cell)];
}

void CGalleryCellPainter::SetGallery(CRecordingViewGallery* gallery) {
  // Run holds this lock through a paint, so the call waits for the current one to end; after a
  // null gallery is set, the old one is no longer painted into.
  std::lock_guard<std::mutex> guard(m_galleryLock);
  m_gallery = gallery;
}

BOOL CGalleryCellPainter::Start() {
  if (IsRunning()) return TRUE;
  if (!Create()) return FALSE;
  SetPriority(THREAD_PRIORITY_BELOW_NORMAL);
  return Resume();
}

int CGalleryCellPainter::TakeNext(int last) {
  std::lock_guard<std::mutex> guard(m_lock);
  const int n = static_cast<int>(m_queue.size());
  if (n == 0) return -1;
  // The search goes round from the cell after the last: with 6 cells and last 4 it looks at 5, 0,
  // 1, 2, 3, 4, so low cells cannot starve high ones.
  const int start = last < 0 || last >= n ? 0 : last + 1;
  for (int k = 0; k < n; ++k) {
    const int cell = (start + k) % n;
    if (m_queue[static_cast<size_t>(cell)]) {
      // Cleared before the paint, so that queueing the cell again meanwhile paints it once more.
      m_queue[static_cast<size_t>(cell)] = 0;
      return cell;
    }
  }
  return -1;
}

DWORD CGalleryCellPainter::Run() {
  int last = -1;
  while (!WaitForStopRequest(0)) {
    const int cell = TakeNext(last);
    if (WaitForStopRequest(0)) break;
    if (cell < 0) {
      if (WaitForStopRequest(kIdleMs)) break;
    } else {
      std::lock_guard<std::mutex> guard(m_galleryLock);
      if (m_gallery) m_gallery->PaintDeferredCell(cell);
    }
    // After an empty search the next one starts again at cell 0.
    last = cell;
  }
  return 0;
}
