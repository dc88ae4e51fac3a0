#pragma once
// CMeanOfLineJob: for a rectangle of the time image of a line scan (samples
// along the line against time points), per channel and time point the mean
// of the samples inside the rectangle and the channel's threshold window
// (through its display table), or the length of the line they cover
// (metres). Runs on its own thread below normal priority; a finished run
// posts command 2229 to its notify window, a stopped one keeps the previous
// result and posts nothing.
//
// Ownership: counted (CWorkerThread); the view that requests holds one use
// and detaches itself (Detach) before it lets go, so that a run finishing
// later posts to no window. The job holds one use of the store and its own
// copy of the display parameters while it has them. Threads: Start,
// CopyCurve and Detach on the user-interface thread, Run on the job's
// thread; the result and the requester under the job's lock.
#include <memory>
#include <vector>

#include "dataserver/display/engine/RenderParameters.h"
#include "dataserver/foundation/JobThread.h"
#include "platform/base/CriticalSection.h"

class CImageDataStore;
class CVectorOverlay;

class CMeanOfLineJob : public CJobThread {
 public:
  static constexpr UINT kResultReady = 2229;
  enum Mode { kMean = 0, kLength = 1 };
  // Section kinds of a time image: samples across (x-t), time across (t-x).
  static constexpr int kSectionXT = 2, kSectionTX = 9;
  // Lines measured per call of the line statistics: a stop is seen within one chunk.
  static constexpr int kLinesPerChunk = 512;

  CMeanOfLineJob();
  ~CMeanOfLineJob() override;

  // The rectangle of `requester`'s time image from knots 0 and 1 of the
  // overlay's element 0 (x-t or t-x by the display's section kind), then a
  // run when it, the measure or the channel count differ from the result's
  // (or force). FALSE when the display shows no time image or the thread
  // cannot start (the result is freed then); TRUE when nothing needs doing.
  BOOL Start(CImageDataStore* store, const CVectorOverlay* overlay, const CRenderParameters* display,
             const void* requester, BOOL force, BOOL lengthMode, HWND notifyWindow);
  // The rectangle Start computes (samples left..right-1, time points
  // top..bottom-1); FALSE without a time image in the display.
  static BOOL SelectionRect(CImageDataStore* store, const CVectorOverlay* overlay,
                            const CRenderParameters* display, RECT* rect);
  // A copy of the channel's curve (one value per covered time point), null
  // when there is none; count: end line - first line of the result.
  std::unique_ptr<double[]> CopyCurve(int channel, int* count);
  // The requester and its window are forgotten: no run posts to them again.
  void Detach();
  void Lock() { EnterCriticalSection(&m_lock); }
  void Unlock() { LeaveCriticalSection(&m_lock); }

  // Under Lock.
  BOOL HasResult() const { return !m_rows.empty(); }
  int GetResultChannelCount() const { return m_resultChannels; }
  int GetResultFirstLine() const { return m_resultFirst; }
  int GetResultEndLine() const { return m_resultEnd; }
  int GetResultMode() const { return m_resultMode; }
  // Runs started since construction (a request that needs none starts none).
  int GetRunCount() const { return m_runs; }

 protected:
  DWORD Run() override;

 private:
  void FreeResult();
  void PostDone();

  // The result (under m_lock).
  std::vector<std::vector<double>> m_rows;
  int m_resultChannels = 0, m_resultFirst = 0, m_resultEnd = 0, m_resultMode = kMean;
  RECT m_resultRect{};
  // The request.
  RECT m_rect{};
  int m_mode = kMean;
  int m_channels = 0;
  HWND m_notify = nullptr;        // under m_lock
  const void* m_requester = nullptr;  // under m_lock
  CImageDataStore* m_store = nullptr;
  CRenderParameters m_display;
  int m_runs = 0;
  CRITICAL_SECTION m_lock;
};
