#include "dataserver/foundation/ProgressThread.h"

CProgressThread::CProgressThread() = default;

CProgressThread::~CProgressThread() = default;

BOOL CProgressThread::Start() {
  m_cancelState = 0;
  return Create();
}

void CProgressThread::SetScale(double scale, BOOL reset) {
  m_scale = scale;
  if (reset) {
    m_progress = 0;
    m_stepCount = 0;
    m_stepTotal = 0;
  }
}

void CProgressThread::SetProgress(double value) { m_progress = value * m_scale; }

void CProgressThread::SetText(const char* text) {
  CSafeString copy;
  copy.Assign(text ? text : "");
  std::lock_guard<std::mutex> guard(m_textLock);
  m_text = copy;
}

BOOL CProgressThread::GetText(CSafeString& text) const {
  std::lock_guard<std::mutex> guard(m_textLock);
  text = m_text;
  return TRUE;
}
