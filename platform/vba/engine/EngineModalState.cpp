/*
 * Implements the engine's own modal state as a reference-counted object with a depth counter, and
 * a message pump that PushMessageLoop runs to completion before it returns.
 */
#include "platform/vba/engine/EngineModalState.h"

#include "platform/base/Interlocked.h"
#include "platform/win/WinUser.h"

namespace yrel::vba::engine {

STDMETHODIMP CEngineModalState::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = iid == IID_IUnknown || iid == __uuidof(IApcModalState) ? static_cast<IApcModalState*>(this) : nullptr;
  if (!*object) return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) CEngineModalState::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }

STDMETHODIMP_(ULONG) CEngineModalState::Release() {
  const LONG left = InterlockedDecrement(&refs_);
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

STDMETHODIMP CEngineModalState::ModalSlot3(LONG) { return S_OK; }
STDMETHODIMP CEngineModalState::ModalSlot4() { return S_OK; }
STDMETHODIMP CEngineModalState::ModalSlot7() { return S_OK; }
STDMETHODIMP CEngineModalState::ReleaseInner() { return S_OK; }

STDMETHODIMP CEngineModalState::BeginModal() {
  ++depth_;
  return S_OK;
}

STDMETHODIMP CEngineModalState::EndModal() {
  // An EndModal without its BeginModal is refused, so the depth never goes below zero.
  if (depth_ == 0) return E_UNEXPECTED;
  --depth_;
  return S_OK;
}

STDMETHODIMP CEngineModalState::PushMessageLoop(LONG, LONG* goOn) {
  PumpWaitingMessages();
  if (goOn) *goOn = 0;
  return S_OK;
}

void PumpWaitingMessages() {
  MSG msg;
  // The bound lets the call return even when handlers keep posting new messages.
  for (int i = 0; i < 10000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    if (msg.message == WM_QUIT) {
      // PeekMessageA has already removed the quit message, so it is posted again with its exit
      // code; without the break the next pass would fetch it again.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

}  // namespace yrel::vba::engine
