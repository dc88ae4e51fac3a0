#pragma once
// CProgressThread: a worker that tells its progress. The worker writes the
// progress, the owner and the display read it (plain words; a reader may see
// a value one step old). The text is guarded by its own lock.
#include <mutex>

#include "dataserver/foundation/SafeString.h"
#include "dataserver/foundation/WorkerThread.h"

class CProgressThread : public CWorkerThread {
 public:
  CProgressThread();
  ~CProgressThread() override;

  // Clears the cancel state and creates the thread suspended.
  BOOL Start();
  // Progress = value x scale; `reset` clears the value and the counters.
  void SetScale(double scale, BOOL reset);
  void SetProgress(double value);
  // Adds amount x scale to the progress value.
  void AddProgress(double amount) { m_progress = m_progress + amount * m_scale; }
  void SetCancelState(LONG state) { m_cancelState = state; }
  void SetText(const char* text);

  virtual double GetProgress() const { return m_progress; }
  // 0 while running, 1 when cancelled or finished.
  virtual LONG GetCancelState() const { return m_cancelState; }
  virtual BOOL GetText(CSafeString& text) const;
  virtual LONG GetStepCount() const { return m_stepCount; }
  virtual LONG GetStepTotal() const { return m_stepTotal; }

  void SetSteps(LONG count, LONG total) {
    m_stepCount = count;
    m_stepTotal = total;
  }
  LONG m_stage = 0;       // the job's stage
  LONG m_shownPlane = 0;  // the plane the display shows
  LONG m_currentItem = 0;  // the line, frame or image being worked on
  LONG m_enabled = 1;     // for the derived jobs

 private:
  volatile double m_progress = 0;
  double m_scale = 0;
  volatile LONG m_stepCount = 0;
  volatile LONG m_stepTotal = 0;
  volatile LONG m_cancelState = 0;
  mutable std::mutex m_textLock;
  CSafeString m_text;
};
