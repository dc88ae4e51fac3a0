#include "dataserver/views/modes/WorkerProgressJob.h"

#include <cstdio>

#include "dataserver/foundation/ModuleStrings.h"
#include "platform/base/Interlocked.h"

CWorkerProgressJob::CWorkerProgressJob(CLockedWorkerThread* worker)
    : m_worker(worker), m_serial(worker ? worker->GetRequestSerial() : 0) {
  if (m_worker) m_worker->AddRef();
}

CWorkerProgressJob::~CWorkerProgressJob() {
  if (m_worker) m_worker->Release();
}

LONG CWorkerProgressJob::AddRef() { return InterlockedIncrement(&m_uses); }

LONG CWorkerProgressJob::Release() {
  const LONG left = InterlockedDecrement(&m_uses);
  if (left == 0) delete this;
  return left;
}

void CWorkerProgressJob::Stop(DWORD) { RequestStop(); }

void CWorkerProgressJob::RequestStop() {
  if (m_worker && !IsFinished()) m_worker->CancelRequest();
}

BOOL CWorkerProgressJob::IsFinished() {
  if (!m_worker || !m_worker->IsRunning()) return TRUE;
  // A newer request has a job of its own.
  return m_worker->GetDoneSerial() >= m_serial || m_worker->GetRequestSerial() != m_serial;
}

const char* CWorkerProgressJob::GetName() {
  const char* name = FindModuleString(CLockedWorkerThread::kCalculatingText);
  return name ? name : "";
}

BOOL CWorkerProgressJob::GetProgressText(char* text, int size) {
  if (!text || size <= 0) return FALSE;
  CSafeString progress;
  if (!m_worker || !m_worker->GetProgressText(progress) || progress.IsEmpty()) {
    *text = '\0';
    return FALSE;
  }
  std::snprintf(text, static_cast<size_t>(size), "%s", static_cast<const char*>(progress));
  return TRUE;
}
