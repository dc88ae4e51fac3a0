#pragma once
// CJobThread: a progress worker with six attachments, the counted objects a
// job works on. The owner sets them before starting; they are let go when
// the run ends, when the job is stopped and at destruction. A stop that had
// to leave a running thread behind keeps them: that thread still uses them
// and lets go of them itself at its end.
#include "dataserver/foundation/ProgressThread.h"

#include "interfaces/dataserver/IBackgroundJob.h"
#include "platform/base/CriticalSection.h"

// An object a job works on: deleted when its last use is released.
class CJobAttachment {
 public:
  virtual ~CJobAttachment() = default;
  volatile LONG m_useCount = 0;  // uses held by jobs and owners (changed atomically)
};

// The job as its lists and views see it (IBackgroundJob) answers from the
// members below: the name, the progress, the display and stop-at-exit flags.
class CJobThread : public CProgressThread, public IBackgroundJob {
 public:
  static constexpr int kAttachmentSlots = 6;

  CJobThread();
  ~CJobThread() override;

  DWORD Stop(DWORD timeoutMs) override;
  BOOL RequestStop() override { return CProgressThread::RequestStop(); }
  LONG AddRef() override { return CProgressThread::AddRef(); }
  LONG Release() override { return CProgressThread::Release(); }
  BOOL IsFinished() const override { return CProgressThread::IsFinished(); }
  // The thread still runs (from start until its run and end are over).
  BOOL IsRunning() override { return CProgressThread::IsRunning() ? TRUE : FALSE; }
  BOOL IsLiveDisplay() override { return m_display; }
  BOOL IsStopAtExit() override { return m_stopAtExit; }
  double GetProgressFraction() override { return GetProgress(); }
  // A copy of the name, valid until the next call.
  const char* GetName() override;
  // The progress text when there is one.
  using CProgressThread::GetProgressText;
  BOOL GetProgressText(char* text, int size) override;

  // Releases the slot's object and stores `object` with one use of its own.
  void SetAttachment(int slot, CJobAttachment* object);
  void ReleaseAttachment(int slot);
  CJobAttachment* GetAttachment(int slot) const { return m_attachments[slot]; }

  LONG m_jobWord = 1;  // meaning given by the derived jobs

  // The name shown while the job runs (for example "Scanning").
  void SetName(const char* name);
  BOOL GetName(CSafeString& name) const;
  // The job changes its document's display while it runs.
  BOOL m_display = FALSE;
  // Stopped at once when its owner ends; a job that must finish clears it.
  BOOL m_stopAtExit = TRUE;

 protected:
  void OnRunEnd() override;

 private:
  CJobAttachment* m_attachments[kAttachmentSlots] = {};
  CSafeString m_name;
  CSafeString m_shownName;  // what GetName() handed out last (main thread)
  mutable CRITICAL_SECTION m_lock;
};
