#pragma once
// CProgressThread: a worker that tells its progress. The worker writes the
// progress, the owner and the display read it (plain words; a reader may see
// a value one step old). The text is guarded by its own lock.
#include <atomic>
#include <mutex>

#include "dataserver/foundation/SafeString.h"
#include "dataserver/foundation/WorkerThread.h"

class CProgressThread : public CWorkerThread {
 public:
  static constexpr int kCoordinateCount = 6;

  CProgressThread();
  ~CProgressThread() override;

  // Clears the finished and cancel states and creates the thread suspended
  // (stopping a running one first).
  BOOL Start();
  // Progress = value x scale; `reset` clears the value, the finished state
  // and the step counters.
  void SetScale(double scale, BOOL reset);
  void SetProgress(double value);
  void SetCount(unsigned count) { SetProgress(static_cast<double>(count)); }
  // Adds amount x scale to the progress value.
  void AddProgress(double amount) { m_progress = m_progress + amount * m_scale; }
  double GetScale() const { return m_scale; }
  void AddCount(unsigned count) { AddProgress(static_cast<double>(count)); }
  void AddSteps(unsigned count) { AddCount(count); }
  // What the progress display shows beside the value: the operation's mode
  // word (1 movie writing, 2 deconvolution), whether the value is shown, and
  // the plane, channel and time point being worked on.
  void SetMode(DWORD mode) { m_mode = mode; }
  DWORD GetMode() const { return m_mode; }
  void SetProgressShown(BOOL shown) { m_shown = shown; }
  BOOL IsProgressShown() const { return m_shown; }
  void SetCurrentPlane(LONG plane) { m_currentPlane = plane; }
  void SetCurrentChannel(LONG channel) { m_currentChannel = channel; }
  void SetCurrentTimePoint(LONG timePoint) { m_currentTimePoint = timePoint; }
  LONG GetCurrentPlane() const { return m_currentPlane; }
  LONG GetCurrentChannel() const { return m_currentChannel; }
  LONG GetCurrentTimePoint() const { return m_currentTimePoint; }
  void SetCancelState(LONG state) { m_cancelState = state; }
  void SetText(const char* text);
  void SetCoordinate(int index, LONG value) {
    if (index >= 0 && index < kCoordinateCount) m_coordinates[index] = value;
  }

  virtual double GetProgress() const { return m_progress; }
  // Set when a run has ended; read from any thread.
  virtual BOOL IsFinished() const { return m_finished.load() ? TRUE : FALSE; }
  // Copies the progress text; FALSE when the copy failed.
  virtual BOOL GetProgressText(CSafeString& text) const;
  BOOL GetText(CSafeString& text) const { return GetProgressText(text); }
  virtual LONG GetCoordinate1() const { return m_coordinates[0]; }
  virtual LONG GetCoordinate2() const { return m_coordinates[1]; }
  virtual LONG GetCoordinate3() const { return m_coordinates[2]; }
  virtual LONG GetCoordinate4() const { return m_coordinates[3]; }
  virtual LONG GetCoordinate5() const { return m_coordinates[4]; }
  virtual LONG GetCoordinate6() const { return m_coordinates[5]; }
  // 0 while running, 1 when cancelled or finished.
  virtual LONG GetCancelState() const { return m_cancelState; }
  virtual LONG GetStepCount() const { return m_stepCount; }
  virtual LONG GetStepTotal() const { return m_stepTotal; }

  void SetSteps(LONG count, LONG total) {
    m_stepCount = count;
    m_stepTotal = total;
  }
  LONG m_progressKind = 0;  // the owner's kind of report (scan jobs: their scan kind)
  LONG m_statusCode = 0;    // a code the owner may set for its status text
  LONG m_stage = 0;         // the job's stage
  LONG m_shownPlane = 0;    // the plane the display shows
  LONG m_currentItem = 0;   // the line, frame or image being worked on
  LONG m_enabled = 1;       // for the derived jobs

 protected:
  void SetFinished(bool finished) { m_finished = finished; }

 private:
  volatile LONG m_coordinates[kCoordinateCount] = {};
  volatile double m_progress = 0;
  double m_scale = 0;
  volatile LONG m_stepCount = 0;
  volatile LONG m_stepTotal = 0;
  volatile LONG m_cancelState = 0;
  volatile DWORD m_mode = 0;
  volatile BOOL m_shown = FALSE;
  volatile LONG m_currentPlane = 0, m_currentChannel = 0, m_currentTimePoint = 0;
  std::atomic<bool> m_finished{false};
  mutable std::mutex m_textLock;
  CSafeString m_text;
};
