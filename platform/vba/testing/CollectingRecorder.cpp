/*
 * Stands in for an engine recorder in tests: it checks the order of calls and keeps the project
 * pointer, macro name and lines for the test to read back, without writing anything to the
 * project. Calls that do not fit the current state return E_UNEXPECTED and change nothing.
 */
#include "platform/vba/testing/CollectingRecorder.h"

#include "platform/com/Utf16.h"

namespace yrel::vba::testing {

CCollectingRecorder* CCollectingRecorder::Create() {
  auto* recorder = new CCollectingRecorder;
  // The count already starts at 1, which is the caller's reference; this flag lets Release delete
  // the object at zero.
  recorder->heap_ = true;
  return recorder;
}

STDMETHODIMP CCollectingRecorder::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (iid != IID_IUnknown && iid != IID_IApcRecorder) return E_NOINTERFACE;
  *out = static_cast<IApcRecorder*>(this);
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) CCollectingRecorder::Release() {
  const ULONG left = --refs_;
  if (left == 0 && heap_) delete this;
  return left;
}

STDMETHODIMP CCollectingRecorder::Start(IUnknown* project, LPCOLESTR macroName) {
  if (state_ != State::Idle) return E_UNEXPECTED;
  if (!project || !macroName) return E_INVALIDARG;
  project_ = project;
  macroName_ = com::Utf16ToUtf8(macroName);
  state_ = State::Recording;
  return S_OK;
}

STDMETHODIMP CCollectingRecorder::get_IsRecording(VARIANT_BOOL* recording) {
  if (!recording) return E_POINTER;
  *recording = state_ == State::Recording ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP CCollectingRecorder::RecordLine(LPCOLESTR line) {
  if (state_ != State::Recording) return E_UNEXPECTED;
  // A planned failure is used up by one line, which is not kept; the next line is recorded again.
  // The state check comes first, so a line refused while paused leaves the failure pending.
  if (FAILED(failure_)) {
    const HRESULT failure = failure_;
    failure_ = S_OK;
    return failure;
  }
  lines_.push_back(line ? com::Utf16ToUtf8(line) : std::string());
  return S_OK;
}

STDMETHODIMP CCollectingRecorder::Pause() {
  if (state_ != State::Recording) return E_UNEXPECTED;
  state_ = State::Paused;
  return S_OK;
}

STDMETHODIMP CCollectingRecorder::Resume() {
  if (state_ != State::Paused) return E_UNEXPECTED;
  state_ = State::Recording;
  return S_OK;
}

STDMETHODIMP CCollectingRecorder::Stop() {
  if (state_ != State::Recording && state_ != State::Paused) return E_UNEXPECTED;
  // The lines stay readable after a stop, whereas Cancel clears them.
  state_ = State::Stopped;
  return S_OK;
}

STDMETHODIMP CCollectingRecorder::Cancel() {
  if (state_ != State::Recording && state_ != State::Paused) return E_UNEXPECTED;
  lines_.clear();
  state_ = State::Cancelled;
  return S_OK;
}

}  // namespace yrel::vba::testing
