#pragma once
// CFcsJob: a background job of the display server (reading, saving and
// exporting files, a measurement, a fit): a worker thread (stop wait
// 10000 ms; a thread that does not stop is reported with message 28725 and
// left to finish) that tells the views how far it has come, what it does
// and whether it has finished. It keeps its queue of announcements to the
// views (its current element in the head) and may hold a result object and
// the data container of the document it works on, which stays alive as
// long as the job does.
//
// Owner: reference counted (1 for the creator); every document job list
// it joins holds one more; the last release stops the thread (10000 ms) and
// deletes it. Threads: progress, status texts and the done flag are written
// by the job's thread and read by the views' and the dialog's timers; all
// are atomic or locked.
#include <atomic>
#include <mutex>

#include "dataserver/foundation/WorkerThread.h"
#include "fcs/display/data/FcsExchangeProgress.h"
#include "fcs/display/data/WorkQueue.h"
#include "fcs/display/ui/FcsJobStatus.h"

class CFcsData;

inline constexpr DWORD kFcsJobStopTimeoutMs = 10000;

// An object a job hands out, counted with interlocked operations.
class CFcsJobResult {
 public:
  virtual ~CFcsJobResult() = default;
  LONG AddRef() { return ++m_references; }
  LONG Release() {
    const LONG left = --m_references;
    if (left == 0) delete this;
    return left;
  }

 private:
  std::atomic<LONG> m_references{1};
};

class CFcsJob : public CWorkerThread, public IFcsJobStatus, public IFcsExchangeProgress {
 public:
  CFcsJob();
  ~CFcsJob() override;

  // Stops the thread, then ends the job (done, result released).
  DWORD Stop(DWORD timeoutMs) override;

  // progress = 0, done = false, step = the given value.
  void SetProgressStep(double step);
  void AdvanceProgress(unsigned count) { AdvanceProgress(static_cast<double>(count)); }
  void AdvanceProgress(double count);
  // Progress as a share of the whole (0 to 1).
  void SetProgress(double progress) { m_progress = progress; }
  // Done and the result released.
  void Finish();

  void SetResult(CFcsJobResult* result);
  void ReleaseResult();
  // The result with a reference for the caller, or null.
  CFcsJobResult* AcquireResult();

  // The data container the job works on; it takes a reference, which the
  // job gives back when it is deleted.
  void AttachData(CFcsData* data);
  CFcsData* GetData() const { return m_data; }

  void SetStatusTextId(int id) { m_statusText = id; }
  void SetFreeStatusText(const char* text);
  void SetProgressDisplay(BOOL display) { m_progressDisplay = display; }
  BOOL HasProgressDisplay() const { return m_progressDisplay; }
  void SetViewPolling(BOOL polling) { m_viewPolling = polling; }
  BOOL IsStopOnClose() const { return m_stopOnClose; }
  CFcsWorkQueue& Items() { return m_items; }

  // ---- IFcsExchangeProgress (the file sections this job reads or writes) ----
  BOOL IsExchangeStopRequested() override { return WaitForStopRequest(0); }
  void SetExchangeStep(double step) override { SetProgressStep(step); }
  void OnExchangeCell(LONG position, LONG kinetics, LONG repeat, LONG dataSet) override;
  BOOL OnExchangeCorrelation(const FcsElement& element) override;

  // ---- IFcsJobStatus ----
  int GetStatusTextId() const override { return m_statusText; }
  double GetProgress() const override { return m_progress; }
  BOOL GetFreeStatusText(CSafeString& text) const override;
  BOOL IsDone() const override { return m_done; }
  BOOL IsViewPolling() const override { return m_viewPolling; }
  BOOL TakeAnnouncedElement(FcsElement& element) override { return m_items.Pop(element); }
  BOOL GetCurrentElement(FcsElement& element) override {
    element = m_items.GetHead();
    return TRUE;
  }

 protected:
  void OnRunEnd() override { Finish(); }
  // Every job of this server stops when its document closes; a job that
  // should outlive its document clears the flag at its construction.
  void SetStopOnClose(BOOL stop) { m_stopOnClose = stop; }

 private:
  CFcsWorkQueue m_items{FcsElement{0, 0, 0, -1, 0}};
  std::atomic<BOOL> m_progressDisplay{FALSE};
  std::atomic<BOOL> m_done{FALSE};
  std::atomic<int> m_statusText{0};
  std::atomic<double> m_progress{0};
  std::atomic<double> m_progressStep{0};
  std::atomic<BOOL> m_viewPolling{TRUE};
  std::atomic<BOOL> m_stopOnClose{TRUE};
  mutable std::mutex m_lock;  // the result and the free status text
  CSafeString m_freeStatusText;
  CFcsJobResult* m_result = nullptr;
  CFcsData* m_data = nullptr;
};
