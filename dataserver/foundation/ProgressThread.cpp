/*
 * Implements the parts of the progress worker that reset a run, scale its progress and pass its
 * text between threads under a lock.
 */
#include "dataserver/foundation/ProgressThread.h"

CProgressThread::CProgressThread() = default;

CProgressThread::~CProgressThread() = default;

BOOL CProgressThread::Start() {
  m_cancelState = 0;
  m_finished = false;
  return Create();
}

void CProgressThread::SetScale(double scale, BOOL reset) {
  m_scale = scale;
  if (reset) {
    m_progress = 0;
    m_finished = false;
    m_stepCount = 0;
    m_stepTotal = 0;
  }
}

// The scale begins at 0, so progress stays 0 until SetScale supplies another.
void CProgressThread::SetProgress(double value) { m_progress = value * m_scale; }

void CProgressThread::SetText(const char* text) {
  CSafeString copy;
  copy.Assign(text ? text : "");
  // The copy is made before locking, so readers wait only for the assignment.
  std::lock_guard<std::mutex> guard(m_textLock);
  m_text = copy;
}

BOOL CProgressThread::GetProgressText(CSafeString& text) const {
  std::lock_guard<std::mutex> guard(m_textLock);
  return text.AssignOrEmpty(&m_text);
}
