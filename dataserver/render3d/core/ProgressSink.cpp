/*
 * Forwards progress reports from a render job to a COM progress object, and reads the finished and
 * abort flags back. The calls go through EnsureProgress, which fetches the interface from the
 * callback once and then reuses it. Two counted references are held, one to the callback and one
 * to the progress interface.
 */
#include "dataserver/render3d/core/ProgressSink.h"

#include <cstring>

CProgressSink::CProgressSink(IUnknown* callback) : m_callback(callback) {
  if (m_callback) m_callback->AddRef();
}

CProgressSink::~CProgressSink() {
  if (m_progress) m_progress->Release();
  if (m_callback) m_callback->Release();
}

void CProgressSink::Attach(IUnknown* callback) {
  // The cached interface belongs to the old callback, so it is dropped here and the next call
  // queries the new one.
  if (m_progress) m_progress->Release();
  m_progress = nullptr;
  // AddRef comes before Release so that attaching the callback already held cannot destroy it in
  // between.
  if (callback) callback->AddRef();
  if (m_callback) m_callback->Release();
  m_callback = callback;
}

bool CProgressSink::EnsureProgress() {
  if (m_progress) return true;
  if (!m_callback) return false;
  void* progress = nullptr;
  if (FAILED(m_callback->QueryInterface(IID_IRenderProgress, &progress)) || !progress) return false;
  // QueryInterface has already added a reference for this pointer, so no AddRef follows; Attach or
  // the destructor releases it.
  m_progress = static_cast<IRenderProgress*>(progress);
  return true;
}

double CProgressSink::GetFraction() {
  double fraction = 0.0;
  if (!EnsureProgress() || FAILED(m_progress->get_Fraction(&fraction))) return 0.0;
  return fraction;
}

HRESULT CProgressSink::SetPosition(double position) {
  return EnsureProgress() ? m_progress->put_Position(position) : S_OK;
}

HRESULT CProgressSink::Advance(double delta) { return EnsureProgress() ? m_progress->Advance(delta) : S_OK; }

HRESULT CProgressSink::SetTotal(double total) { return EnsureProgress() ? m_progress->put_Total(total) : S_OK; }

HRESULT CProgressSink::SetFinished(bool finished) {
  return EnsureProgress() ? m_progress->put_Finished(finished ? VARIANT_TRUE : VARIANT_FALSE) : S_OK;
}

HRESULT CProgressSink::SetAbort(bool abort) {
  return EnsureProgress() ? m_progress->put_Abort(abort ? VARIANT_TRUE : VARIANT_FALSE) : S_OK;
}

HRESULT CProgressSink::SetTimeCounter(LONG index) { return EnsureProgress() ? m_progress->put_Counter3(index) : S_OK; }

void CProgressSink::SetFrameCounter(LONG index) {
  if (EnsureProgress()) m_progress->put_Counter2(index);
}

bool CProgressSink::IsFinished() {
  VARIANT_BOOL finished = VARIANT_FALSE;
  return EnsureProgress() && SUCCEEDED(m_progress->get_Finished(&finished)) && finished != VARIANT_FALSE;
}

bool CProgressSink::IsAbortRequested() {
  VARIANT_BOOL abort = VARIANT_FALSE;
  // A failed query reads as no abort, so a job keeps rendering when its progress object stops
  // answering.
  return EnsureProgress() && SUCCEEDED(m_progress->get_Abort(&abort)) && abort != VARIANT_FALSE;
}

bool CProgressSink::SetText(const char* text) {
  if (!EnsureProgress()) return true;
  BSTR value = yrel::com::BstrFromUtf8(text ? std::string_view(text) : std::string_view());
  if (!value) return false;
  const HRESULT hr = m_progress->put_Text(value);
  SysFreeString(value);
  return SUCCEEDED(hr);
}
