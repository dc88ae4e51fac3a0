/*
 * Records one macro as a small state machine: Start takes the project and name, RecordLine gathers
 * UTF-8 lines, and Stop or Cancel ends in Done, from which no call leads back. The lines stay in
 * memory until Stop hands them to the project in one AppendMacro call, so a cancelled recording
 * leaves the project untouched.
 */
#include "platform/vba/engine/MacroRecorder.h"

#include "platform/base/Interlocked.h"
#include "platform/com/Utf16.h"
#include "platform/vba/engine/ApcProject.h"

namespace yrel::vba::engine {

CMacroRecorder::~CMacroRecorder() {
  // Still set only when the last reference goes during a recording or a pause; the lines are then
  // lost.
  if (project_) project_->Release();
}

STDMETHODIMP CMacroRecorder::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = (iid == IID_IUnknown || iid == IID_IApcRecorder) ? static_cast<IApcRecorder*>(this) : nullptr;
  if (!*out) return E_NOINTERFACE;
  AddRef();
  return S_OK;
}
STDMETHODIMP_(ULONG) CMacroRecorder::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
STDMETHODIMP_(ULONG) CMacroRecorder::Release() {
  const LONG left = InterlockedDecrement(&refs_);
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

STDMETHODIMP CMacroRecorder::Start(IUnknown* project, LPCOLESTR macroName) {
  if (!project || !macroName) return E_INVALIDARG;
  if (state_ != State::Idle) return E_UNEXPECTED;
  IApcProject* apc = nullptr;
  if (FAILED(project->QueryInterface(IID_IApcProject, reinterpret_cast<void**>(&apc))) || !apc) return E_NOINTERFACE;
  // Stop needs AppendMacro, which belongs to the class and not to the interface. A refused Start
  // leaves the state Idle, so it can be tried again.
  if (!dynamic_cast<CApcProject*>(apc)) {  // a project of this engine only
    apc->Release();
    return E_INVALIDARG;
  }
  // Keeps the reference that QueryInterface returned.
  project_ = apc;
  name_ = yrel::com::Utf16ToUtf8(macroName);
  lines_.clear();
  state_ = State::Recording;
  return S_OK;
}

STDMETHODIMP CMacroRecorder::get_IsRecording(VARIANT_BOOL* recording) {
  if (!recording) return E_POINTER;
  *recording = state_ == State::Recording ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP CMacroRecorder::RecordLine(LPCOLESTR line) {
  if (state_ != State::Recording) return S_FALSE;
  if (lines_.size() >= 100000) return E_OUTOFMEMORY;
  // A null line is recorded as an empty one. Each line-break character becomes one space, so
  // "a\r\nb" is kept with two spaces between the letters.
  std::string text = line ? yrel::com::Utf16ToUtf8(line) : std::string();
  // One recorded line is one line of source.
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  lines_.push_back(std::move(text));
  return S_OK;
}

STDMETHODIMP CMacroRecorder::Pause() {
  if (state_ != State::Recording) return E_UNEXPECTED;
  state_ = State::Paused;
  return S_OK;
}

STDMETHODIMP CMacroRecorder::Resume() {
  if (state_ != State::Paused) return E_UNEXPECTED;
  state_ = State::Recording;
  return S_OK;
}

STDMETHODIMP CMacroRecorder::Stop() {
  if (state_ != State::Recording && state_ != State::Paused) return E_UNEXPECTED;
  // Set before the append, so the recorder is finished even when AppendMacro fails; its error is
  // returned after the lines and the project are let go.
  state_ = State::Done;
  auto* project = dynamic_cast<CApcProject*>(project_);
  const HRESULT hr = project->AppendMacro(name_, lines_);
  lines_.clear();
  project_->Release();
  project_ = nullptr;
  return hr;
}

STDMETHODIMP CMacroRecorder::Cancel() {
  if (state_ != State::Recording && state_ != State::Paused) return E_UNEXPECTED;
  state_ = State::Done;
  lines_.clear();
  project_->Release();
  project_ = nullptr;
  return S_OK;
}

}  // namespace yrel::vba::engine
