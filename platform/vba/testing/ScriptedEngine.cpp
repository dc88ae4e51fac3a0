/*
 * Records modal-state calls as text and plays an engine whose answers a test sets beforehand. The
 * engine starts with its own recorder installed and holds one counted reference on whatever is
 * installed, taken by the constructor or SetModalState and given back on replacement or
 * destruction. Release here lowers a count and deletes nothing, so a test can own both objects as
 * plain variables.
 */
#include "platform/vba/testing/ScriptedEngine.h"

namespace yrel::vba::testing {

STDMETHODIMP RecordingModalState::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (iid == IID_IUnknown || iid == __uuidof(IApcModalState)) {
    *object = static_cast<IApcModalState*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP RecordingModalState::ModalSlot3(LONG argument) {
  calls.push_back("slot3 " + std::to_string(argument));
  return result;
}
STDMETHODIMP RecordingModalState::ModalSlot4() {
  calls.push_back("slot4");
  return result;
}
STDMETHODIMP RecordingModalState::BeginModal() {
  calls.push_back("begin");
  return result;
}
STDMETHODIMP RecordingModalState::EndModal() {
  calls.push_back("end");
  return result;
}
STDMETHODIMP RecordingModalState::ModalSlot7() {
  calls.push_back("slot7");
  return result;
}
STDMETHODIMP RecordingModalState::PushMessageLoop(LONG, LONG*) {
  calls.push_back("push");
  return result;
}
STDMETHODIMP RecordingModalState::ReleaseInner() {
  calls.push_back("release inner");
  return result;
}

ScriptedEngine::ScriptedEngine() {
  installed = &own;
  own.AddRef();
}

ScriptedEngine::~ScriptedEngine() {
  if (installed) installed->Release();
}

STDMETHODIMP ScriptedEngine::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  // Both bases carry an IUnknown; answering it through IApcEngine each time keeps one COM identity
  // for the object.
  if (iid == IID_IUnknown || iid == __uuidof(IApcEngine)) *object = static_cast<IApcEngine*>(this);
  else if (iid == __uuidof(IApcLoopControl)) *object = static_cast<IApcLoopControl*>(this);
  else return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

// The caller receives its own reference. After SetModalState(nullptr) nothing is installed, and
// the answer is null with E_FAIL.
STDMETHODIMP ScriptedEngine::GetModalState(IUnknown** state) {
  if (!state) return E_POINTER;
  *state = installed;
  if (installed) installed->AddRef();
  return installed ? S_OK : E_FAIL;
}

STDMETHODIMP ScriptedEngine::SetModalState(IUnknown* state) {
  if (refuseInstall) return E_FAIL;
  // Counting the new object before releasing the old one keeps the count above zero when the same
  // object is installed again.
  if (state) state->AddRef();
  if (installed) installed->Release();
  installed = state;
  return S_OK;
}

STDMETHODIMP ScriptedEngine::ContinueLoop(LONG, LONG* goOn) {
  // The index is fixed before the callback, the size read after it, so the callback may append its
  // own answer. With flags {1}, the first question gives 1 and the second 0.
  const size_t index = static_cast<size_t>(loopQuestions++);
  if (onLoopQuestion) onLoopQuestion();
  if (goOn) *goOn = index < loopFlags.size() ? loopFlags[index] : 0;
  return S_OK;
}

}  // namespace yrel::vba::testing
