/*
 * Start turns the drawn selection into a rectangle of samples and time points, compares it with
 * the one behind the stored result, and launches the thread only when something differs or the
 * caller forces it. Run fills a local table with one row per channel and moves it into place under
 * the lock at the end, so readers never see a half-filled one. The rectangle, mode and display
 * copy are written while no run is meant to be active and read by Run without the lock; the
 * requester, its window and the result need it.
 */
#include "dataserver/views/jobs/MeanOfLineJob.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "dataserver/display/engine/EngineEntryPoints.h"
#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "platform/base/ThreadObject.h"
#include "platform/win/WinUser.h"

namespace {

constexpr UINT kLineCalculatingText = 4034;

}  // namespace

CMeanOfLineJob::CMeanOfLineJob() { InitializeCriticalSection(&m_lock); }

// The run uses both the store and the lock, so it has to end before either goes; the lock is
// deleted last.
CMeanOfLineJob::~CMeanOfLineJob() {
  Stop(kDefaultStopTimeoutMs);
  if (m_store) m_store->Release();
  DeleteCriticalSection(&m_lock);
}

void CMeanOfLineJob::FreeResult() {
  Lock();
  m_rows.clear();
  m_resultChannels = m_resultFirst = m_resultEnd = 0;
  m_resultRect = RECT{};
  Unlock();
}

void CMeanOfLineJob::Detach() {
  Lock();
  m_requester = nullptr;
  m_notify = nullptr;
  Unlock();
}

// Holding the lock across the check and the post keeps Detach from returning between them.
// PostMessage only queues the command, so a busy receiver does not hold up this thread or the
// lock.
void CMeanOfLineJob::PostDone() {
  Lock();
  if (m_requester && m_notify && ::IsWindow(m_notify)) ::PostMessage(m_notify, WM_COMMAND, kResultReady, 0);
  Unlock();
}

BOOL CMeanOfLineJob::SelectionRect(CImageDataStore* store, const CVectorOverlay* overlay,
                                   const CRenderParameters* display, RECT* rect) {
  if (!store || !display || !rect) return FALSE;
  const int section = static_cast<int>(display->m_displayMode & 0xF);
  if (section != kSectionXT && section != kSectionTX) return FALSE;
  const CImageGeometry g = store->GetGeometry();
  const RECT image{0, 0, static_cast<LONG>(g.m_nSamples), static_cast<LONG>(g.m_nTimePoints)};
  OverlayPoint k0{}, k1{};
  if (!overlay || !overlay->GetElementKnot(0, 0, &k0) || !overlay->GetElementKnot(0, 1, &k1)) {
    *rect = image;
    return TRUE;
  }
  // In a t-x view time runs across, so the knots are swapped into (sample, time) order: (30, 12)
  // becomes sample 12 at time point 30.
  if (section == kSectionTX) {
    std::swap(k0.x, k0.y);
    std::swap(k1.x, k1.y);
  }
  RECT r{static_cast<LONG>(std::trunc(std::min(k0.x, k1.x))), static_cast<LONG>(std::trunc(std::min(k0.y, k1.y))),
         static_cast<LONG>(std::trunc(std::max(k0.x, k1.x))), static_cast<LONG>(std::trunc(std::max(k0.y, k1.y)))};
  // Right and bottom are exclusive, so a straight line would cover nothing. Knots (10.7, 5.2) and
  // (10.1, 9.9) truncate to left 10, right 10, top 5, bottom 9; widening makes right 11, which is
  // sample 10 over time points 5 to 8.
  if (r.right == r.left) ++r.right;
  if (r.bottom == r.top) ++r.bottom;
  RECT inside{};
  // A selection wholly outside the image does not intersect it; the whole image is measured then.
  if (!::IntersectRect(&inside, &r, &image)) inside = image;
  *rect = inside;
  return TRUE;
}

BOOL CMeanOfLineJob::Start(CImageDataStore* store, const CVectorOverlay* overlay, const CRenderParameters* display,
                           const void* requester, BOOL force, BOOL lengthMode, HWND notifyWindow) {
  Stop(kDefaultStopTimeoutMs);
  SetScale(1.0, TRUE);
  if (!store || !display) return FALSE;
  const int channels = static_cast<int>(store->GetGeometry().m_nChannels);
  if (channels == 0) {
    FreeResult();
    return TRUE;
  }
  const int mode = lengthMode ? kLength : kMean;
  Lock();
  const bool hasResult = !m_rows.empty();
  const int resultChannels = m_resultChannels, resultMode = m_resultMode;
  const RECT resultRect = m_resultRect;
  Unlock();
  if (hasResult && mode != resultMode) force = TRUE;
  RECT rect{};
  if (!SelectionRect(store, overlay, display, &rect)) {
    FreeResult();
    return FALSE;
  }
  // Compared with what the result was made from: a stopped run left the older result.
  if (hasResult && ::EqualRect(&rect, &resultRect) && !force && channels == resultChannels) {
    // No thread runs and no command is posted in this case; the curves in hand already answer the
    // request.
    SetFinished(true);
    return TRUE;
  }
  m_rect = rect;
  m_channels = channels;
  m_mode = mode;
  Lock();
  m_requester = requester;
  m_notify = notifyWindow;
  Unlock();
  // The new use is taken before the old one is dropped: when both are the same store, the reverse
  // order could release its last use.
  store->AddRef();
  if (m_store) m_store->Release();
  m_store = store;
  // The record's copy leaves out the per-channel thresholds the statistics need.
  if (!m_display.CopyFrom(*display)) {
    ReportMessage(kMsgLowOnMemory);
    return FALSE;
  }
  for (int c = 0; c < display->m_rangeCount; ++c) {
    m_display.SetRangeFirst(c, display->GetRangeFirst(c));
    m_display.SetRangeLast(c, display->GetRangeLast(c));
  }
  // The statistics run over the time lines of the x-t section, whatever the view shows.
  m_display.m_displayMode = (m_display.m_displayMode & ~0xFu) | kSectionXT;
  if (!CProgressThread::Start()) {
    FreeResult();
    return FALSE;
  }
  ++m_runs;
  SetPriority(THREAD_PRIORITY_BELOW_NORMAL);
  return Resume();
}

DWORD CMeanOfLineJob::Run() {
  Lock();
  const bool requested = m_requester != nullptr;
  Unlock();
  auto abandon = [&] {
    FreeResult();
    SetFinished(true);
    PostDone();
    return 0;
  };
  if (!requested || !m_store) return abandon();
  const int lines = static_cast<int>(m_rect.bottom - m_rect.top), channels = m_channels;
  if (lines <= 0 || channels <= 0) {
    FreeResult();
    return 1;
  }
  Lock();
  int uncovered = channels - (m_rows.empty() ? 0 : m_resultChannels);
  Unlock();
  if (uncovered <= 0) uncovered = channels;
  SetScale(1.0 / uncovered, TRUE);
  CSafeString text;
  text.LoadString(kLineCalculatingText);
  SetText(text);

  std::vector<std::vector<double>> rows;
  try {
    rows.assign(static_cast<size_t>(channels), std::vector<double>(static_cast<size_t>(lines), 0.0));
  } catch (const std::bad_alloc&) {
    ReportMessage(kMsgLowOnMemory);
    return abandon();
  }
  std::vector<char> valid(static_cast<size_t>(channels), 0);
  for (int c = 0; c < channels; ++c) {
    BOOL ok = TRUE;
    // With top 100 and bottom 1300 the chunks are 100..612, 612..1124 and 1124..1300, and their
    // values go to offsets 0, 512 and 1024 of the channel's row.
    for (int top = static_cast<int>(m_rect.top); top < m_rect.bottom && ok; top += kLinesPerChunk) {
      if (WaitForStopRequest(0)) {
        SetFinished(true);
        return 1;
      }
      const int bottom = std::min(top + kLinesPerChunk, static_cast<int>(m_rect.bottom));
      double* out = rows[static_cast<size_t>(c)].data() + (top - m_rect.top);
      ok = ComputeRowMeans(&m_display, m_store, c, 0, 0, static_cast<int>(m_rect.left), top,
                           static_cast<int>(m_rect.right), bottom, m_mode == kLength ? out : nullptr,
                           m_mode == kLength ? nullptr : out, TRUE);
    }
    // A channel the statistics cannot read (16-bit, float) has no curve.
    valid[static_cast<size_t>(c)] = ok ? 1 : 0;
    AddProgress(1.0);
    if (WaitForStopRequest(0)) {
      SetFinished(true);
      return 1;
    }
  }
  // Unreadable channels keep an empty row instead of being removed, so that row numbers stay
  // channel numbers. HasResult is therefore true even if no channel could be read.
  for (int c = 0; c < channels; ++c)
    if (!valid[static_cast<size_t>(c)]) rows[static_cast<size_t>(c)].clear();
  Lock();
  m_rows = std::move(rows);
  m_resultChannels = channels;
  m_resultFirst = static_cast<int>(m_rect.top);
  m_resultEnd = static_cast<int>(m_rect.bottom);
  m_resultMode = m_mode;
  m_resultRect = m_rect;
  Unlock();
  SetFinished(true);
  PostDone();
  return 1;
}

// The count is the result's number of lines even when null comes back, so callers have to test the
// pointer. Null covers a channel out of range, a channel without a curve and a failed allocation.
std::unique_ptr<double[]> CMeanOfLineJob::CopyCurve(int channel, int* count) {
  Lock();
  const int n = m_resultEnd - m_resultFirst;
  if (count) *count = n;
  std::unique_ptr<double[]> copy;
  if (!m_rows.empty() && channel >= 0 && channel < m_resultChannels &&
      !m_rows[static_cast<size_t>(channel)].empty()) {
    copy.reset(new (std::nothrow) double[static_cast<size_t>(std::max(n, 1))]);
    if (copy) std::copy(m_rows[static_cast<size_t>(channel)].begin(), m_rows[static_cast<size_t>(channel)].end(), copy.get());
  }
  Unlock();
  return copy;
}
