/*
 * Adapts a counted worker to the job interface: the job keeps one use of the worker from
 * constructor to destructor, and passes questions about its end and its text on to it.
 */
#include "dataserver/views/modes/WorkerProgressJob.h"

#include <cstdio>
#include <new>

#include "dataserver/document/RecordingDocument.h"
#include "platform/base/Interlocked.h"

CWorkerProgressJob::CWorkerProgressJob(CProgressThread* worker) : m_worker(worker) {
  if (m_worker) m_worker->AddRef();
}

CWorkerProgressJob::~CWorkerProgressJob() {
  if (m_worker) m_worker->Release();
}

void CWorkerProgressJob::AddTo(CRecordingDocument* document, CProgressThread* worker) {
  if (!document || !worker) return;
  if (CWorkerProgressJob* job = new (std::nothrow) CWorkerProgressJob(worker)) {
    document->AddScanJob(job);
    // Gives back the constructor's use, so from here only uses taken elsewhere keep the job alive.
    job->Release();
  }
}

LONG CWorkerProgressJob::AddRef() { return InterlockedIncrement(&m_uses); }

LONG CWorkerProgressJob::Release() {
  const LONG left = InterlockedDecrement(&m_uses);
  if (left == 0) delete this;
  return left;
}

BOOL CWorkerProgressJob::IsFinished() const { return !m_worker || m_worker->IsFinished(); }

const char* CWorkerProgressJob::GetName() { return ""; }

BOOL CWorkerProgressJob::GetProgressText(char* text, int size) {
  if (!text || size <= 0) return FALSE;
  *text = '\0';
  CSafeString progress;
  if (!m_worker || !m_worker->GetProgressText(progress) || progress.IsEmpty()) return FALSE;
  // Text longer than the buffer is cut to size - 1 characters and still terminated; on the FALSE
  // paths above the buffer holds an empty string.
  std::snprintf(text, static_cast<size_t>(size), "%s", static_cast<const char*>(progress));
  return TRUE;
}
