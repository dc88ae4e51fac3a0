#pragma once
// CMacroRecorder: the engine's recorder of one macro (IApcRecorder). Started
// on a project of this engine under the macro's name, it keeps the lines it
// is given while recording (not while paused); Stop writes them into the
// project as the procedure "Sub <name>()" of its module "NewMacros",
// Cancel drops them. After either it records no more.
//
// Owner: its references (the host's recorder base keeps one while a
// recording lasts). Threads: the engine's thread.
#include <string>
#include <vector>

#include "platform/vba/Apc.h"

namespace yrel::vba::engine {

class CApcProject;

class CMacroRecorder final : public IApcRecorder {
 public:
  CMacroRecorder() = default;
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;
  STDMETHOD(Start)(IUnknown* project, LPCOLESTR macroName) override;
  STDMETHOD(get_IsRecording)(VARIANT_BOOL* recording) override;
  STDMETHOD(RecordLine)(LPCOLESTR line) override;
  STDMETHOD(Pause)() override;
  STDMETHOD(Resume)() override;
  STDMETHOD(Stop)() override;
  STDMETHOD(Cancel)() override;

 private:
  ~CMacroRecorder();
  enum class State { Idle, Recording, Paused, Done };
  LONG refs_ = 0;
  State state_ = State::Idle;
  IApcProject* project_ = nullptr;  // one reference while recording
  std::string name_;
  std::vector<std::string> lines_;
};

}  // namespace yrel::vba::engine
