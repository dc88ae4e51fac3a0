#pragma once
// A scripted macro engine for the tests of a host's modal hook: it holds a
// modal-state object of its own that records every call, hands it out and
// takes a replacement through the engine slots, and answers the
// loop-control question from a script of flags (0 after the last).
// Reference counts are real; no call blocks.
#include <functional>
#include <string>
#include <vector>

#include "platform/vba/ModalState.h"

namespace yrel::vba::testing {

class RecordingModalState : public IApcModalState {
 public:
  STDMETHOD(QueryInterface)(REFIID iid, void** object) override;
  STDMETHOD_(ULONG, AddRef)() override { return ++refs; }
  STDMETHOD_(ULONG, Release)() override { return --refs; }
  STDMETHOD(ModalSlot3)(LONG argument) override;
  STDMETHOD(ModalSlot4)() override;
  STDMETHOD(BeginModal)() override;
  STDMETHOD(EndModal)() override;
  STDMETHOD(ModalSlot7)() override;
  STDMETHOD(PushMessageLoop)(LONG argument, LONG* goOn) override;
  STDMETHOD(ReleaseInner)() override;

  std::vector<std::string> calls;
  HRESULT result = S_OK;
  LONG refs = 1;
};

class ScriptedEngine : public IApcEngine, public IApcLoopControl {
 public:
  ScriptedEngine();
  ~ScriptedEngine();
  STDMETHOD(QueryInterface)(REFIID iid, void** object) override;
  STDMETHOD_(ULONG, AddRef)() override { return ++refs; }
  STDMETHOD_(ULONG, Release)() override { return --refs; }
#define YREL_SCRIPTED_RESERVED_(n) \
  STDMETHOD(ReservedSlot##n)() override { return E_NOTIMPL; }
  YREL_SCRIPTED_RESERVED_(3) YREL_SCRIPTED_RESERVED_(4) YREL_SCRIPTED_RESERVED_(5) YREL_SCRIPTED_RESERVED_(6)
  YREL_SCRIPTED_RESERVED_(7) YREL_SCRIPTED_RESERVED_(8) YREL_SCRIPTED_RESERVED_(9)
  YREL_SCRIPTED_RESERVED_(10) YREL_SCRIPTED_RESERVED_(11) YREL_SCRIPTED_RESERVED_(12) YREL_SCRIPTED_RESERVED_(13)
  YREL_SCRIPTED_RESERVED_(14) YREL_SCRIPTED_RESERVED_(15) YREL_SCRIPTED_RESERVED_(16) YREL_SCRIPTED_RESERVED_(17)
  YREL_SCRIPTED_RESERVED_(18) YREL_SCRIPTED_RESERVED_(19) YREL_SCRIPTED_RESERVED_(20) YREL_SCRIPTED_RESERVED_(21)
  YREL_SCRIPTED_RESERVED_(22) YREL_SCRIPTED_RESERVED_(23) YREL_SCRIPTED_RESERVED_(24) YREL_SCRIPTED_RESERVED_(25)
  YREL_SCRIPTED_RESERVED_(26) YREL_SCRIPTED_RESERVED_(27) YREL_SCRIPTED_RESERVED_(28) YREL_SCRIPTED_RESERVED_(29)
  YREL_SCRIPTED_RESERVED_(30) YREL_SCRIPTED_RESERVED_(31) YREL_SCRIPTED_RESERVED_(32) YREL_SCRIPTED_RESERVED_(33)
  YREL_SCRIPTED_RESERVED_(34) YREL_SCRIPTED_RESERVED_(35) YREL_SCRIPTED_RESERVED_(36) YREL_SCRIPTED_RESERVED_(37)
  YREL_SCRIPTED_RESERVED_(38) YREL_SCRIPTED_RESERVED_(39) YREL_SCRIPTED_RESERVED_(40) YREL_SCRIPTED_RESERVED_(41)
#undef YREL_SCRIPTED_RESERVED_
  STDMETHOD(GetModalState)(IUnknown** state) override;
  STDMETHOD(SetModalState)(IUnknown* state) override;
  STDMETHOD(ContinueLoop)(LONG argument, LONG* goOn) override;

  // The engine's own modal-state object, and the one installed now.
  RecordingModalState own;
  IUnknown* installed = nullptr;
  // Flags ContinueLoop answers in order; 0 after the last.
  std::vector<LONG> loopFlags;
  std::function<void()> onLoopQuestion;
  int loopQuestions = 0;
  bool refuseInstall = false;
  LONG refs = 1;
};

}  // namespace yrel::vba::testing
