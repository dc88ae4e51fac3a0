#pragma once
// CEngineModalState: the engine's own modal-state object, the one it calls
// around its modal windows (message and input boxes) and when a macro asks
// for the host's message loop (DoEvents), until a host installs its own in
// front of it. Alone it keeps the count of modal levels and runs the waiting
// messages itself; the other slots ask nothing of it.
//
// Owner: the engine (one reference) and whoever the engine handed it to.
// Threads: the engine's.
#include "platform/vba/ModalState.h"

namespace yrel::vba::engine {

class CEngineModalState final : public IApcModalState {
 public:
  CEngineModalState() = default;
  STDMETHOD(QueryInterface)(REFIID iid, void** object) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;
  STDMETHOD(ModalSlot3)(LONG argument) override;
  STDMETHOD(ModalSlot4)() override;
  STDMETHOD(BeginModal)() override;
  STDMETHOD(EndModal)() override;
  STDMETHOD(ModalSlot7)() override;
  STDMETHOD(PushMessageLoop)(LONG argument, LONG* goOn) override;
  STDMETHOD(ReleaseInner)() override;

  int GetModalDepth() const { return depth_; }

 private:
  ~CEngineModalState() = default;
  LONG refs_ = 1;
  int depth_ = 0;
};

// Dispatches the messages waiting in the thread's queue (a bounded number;
// a WM_QUIT is put back for the host's loop).
void PumpWaitingMessages();

}  // namespace yrel::vba::engine
