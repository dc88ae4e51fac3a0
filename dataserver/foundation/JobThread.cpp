/*
 * Holds a job's counted objects and its name under one critical section. The use counts change by
 * interlocked calls instead, because jobs with different locks can share an object. OnRunEnd marks
 * the job finished and empties the slots; Stop calls it too once the thread is no longer running,
 * and slots already emptied are then simply passed over.
 */
#include "dataserver/foundation/JobThread.h"

#include <cstdio>

#include "platform/base/Interlocked.h"

CJobThread::CJobThread() { InitializeCriticalSection(&m_lock); }

CJobThread::~CJobThread() {
  CJobThread::Stop(kDefaultStopTimeoutMs);
  DeleteCriticalSection(&m_lock);
}

void CJobThread::SetAttachment(int slot, CJobAttachment* object) {
  if (slot < 0 || slot >= kAttachmentSlots) return;
  EnterCriticalSection(&m_lock);
  // Enters the lock a second time, which a critical section allows to the thread that holds it.
  ReleaseAttachment(slot);
  m_attachments[slot] = object;
  if (object) InterlockedIncrement(&object->m_useCount);
  LeaveCriticalSection(&m_lock);
}

void CJobThread::ReleaseAttachment(int slot) {
  if (slot < 0 || slot >= kAttachmentSlots) return;
  EnterCriticalSection(&m_lock);
  if (CJobAttachment* object = m_attachments[slot]) {
    m_attachments[slot] = nullptr;
    if (InterlockedDecrement(&object->m_useCount) == 0) delete object;
  }
  LeaveCriticalSection(&m_lock);
}

void CJobThread::SetName(const char* name) { m_name.AssignLocked(name, &m_lock); }

BOOL CJobThread::GetName(CSafeString& name) const {
  EnterCriticalSection(&m_lock);
  const BOOL ok = name.AssignOrEmpty(&m_name);
  LeaveCriticalSection(&m_lock);
  return ok;
}

const char* CJobThread::GetName() {
  // The caller gets the text of a separate copy, so a later SetName does not change it under the
  // caller's eyes.
  if (!GetName(m_shownName)) return "";
  return m_shownName;
}

BOOL CJobThread::GetProgressText(char* text, int size) {
  if (!text || size <= 0) return FALSE;
  CSafeString progress;
  if (!CProgressThread::GetProgressText(progress) || progress.GetLength() == 0) {
    *text = '\0';
    return FALSE;
  }
  // Cuts a long text to size - 1 characters: a size of 8 leaves 7 and the null.
  std::snprintf(text, static_cast<size_t>(size), "%s", static_cast<const char*>(progress));
  return TRUE;
}

void CJobThread::OnRunEnd() {
  SetCancelState(1);
  SetFinished(true);
  for (int slot = 0; slot < kAttachmentSlots; ++slot) SetAttachment(slot, nullptr);
}

DWORD CJobThread::Stop(DWORD timeoutMs) {
  DWORD result = CProgressThread::Stop(timeoutMs);
  if (!CProgressThread::IsRunning()) OnRunEnd();
  return result;
}
