/*
 * Keeps the state a worker thread shares with the code that watches it: progress is an atomic sum,
 * while the result pointer and the free text sit behind one mutex. SetProgressStep zeroes progress
 * and clears done; Finish sets done and drops the result, so a result needed later has to be
 * acquired before that.
 */
#include "fcs/display/document/FcsJob.h"

#include "fcs/display/data/FcsData.h"
#include "fcs/display/data/FcsMessages.h"

CFcsJob::CFcsJob() : CWorkerThread(kFcsJobStopTimeoutMs, kMsgFcsThreadAbnormalEnd) {}

CFcsJob::~CFcsJob() {
  // The thread is stopped first, because it may still be using the result and the data released
  // below.
  StopThread(kFcsJobStopTimeoutMs);
  ReleaseResult();
  if (m_data) m_data->Release();
}

DWORD CFcsJob::Stop(DWORD timeoutMs) {
  const DWORD code = CWorkerThread::Stop(timeoutMs);
  Finish();
  return code;
}

void CFcsJob::SetProgressStep(double step) {
  m_progress = 0;
  m_done = FALSE;
  m_progressStep = step;
}

void CFcsJob::AdvanceProgress(double count) {
  double progress = m_progress.load();
  // A failed exchange reloads progress, so an addition from another thread is kept; with step 0.25
  // and count 2 this adds 0.5.
  while (!m_progress.compare_exchange_weak(progress, progress + count * m_progressStep.load())) {
  }
}

void CFcsJob::Finish() {
  m_done = TRUE;
  ReleaseResult();
}

void CFcsJob::SetResult(CFcsJobResult* result) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_result) m_result->Release();
  m_result = result;
  if (m_result) m_result->AddRef();
}

void CFcsJob::ReleaseResult() {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_result) m_result->Release();
  m_result = nullptr;
}

CFcsJobResult* CFcsJob::AcquireResult() {
  std::lock_guard<std::mutex> guard(m_lock);
  // Counted under the lock, so a ReleaseResult on another thread cannot delete the object before
  // the caller holds it.
  if (m_result) m_result->AddRef();
  return m_result;
}

void CFcsJob::AttachData(CFcsData* data) {
  // Adding before releasing keeps the container alive when the same one is attached again.
  if (data) data->AddRef();
  if (m_data) m_data->Release();
  m_data = data;
}

void CFcsJob::SetFreeStatusText(const char* text) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_freeStatusText.Assign(text);
}

BOOL CFcsJob::GetFreeStatusText(CSafeString& text) const {
  std::lock_guard<std::mutex> guard(m_lock);
  return text.Assign(m_freeStatusText);
}

void CFcsJob::OnExchangeCell(LONG position, LONG kinetics, LONG repeat, LONG dataSet) {
  FcsElement head = m_items.GetHead();
  head.position = position;
  head.kinetics = kinetics;
  head.repeat = repeat;
  head.dataSet = dataSet;
  m_items.SetHead(head);
}

BOOL CFcsJob::OnExchangeCorrelation(const FcsElement& element) {
  if (!m_items.Push(element)) return FALSE;
  AdvanceProgress(1.0);
  return TRUE;
}
