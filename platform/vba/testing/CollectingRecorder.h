#pragma once
// CCollectingRecorder: an engine recorder that keeps the lines it is given,
// in order, for tests of the objects that record macro lines. It follows
// IApcRecorder's states: idle until Start, recording, paused, then stopped
// or cancelled (a cancelled macro keeps no lines). A test may also make a
// line fail (FailNextLine) to see the recorder's error pass through.
//
// Owner: its references (a test usually holds it on the stack with one
// reference of its own). Threads: the host's main thread.
#include <string>
#include <vector>

#include "platform/vba/Apc.h"

namespace yrel::vba::testing {

class CCollectingRecorder final : public IApcRecorder {
 public:
  enum class State { Idle, Recording, Paused, Stopped, Cancelled };

  STDMETHOD(QueryInterface)(REFIID iid, void** out) override;
  STDMETHOD_(ULONG, AddRef)() override { return ++refs_; }
  STDMETHOD_(ULONG, Release)() override;
  STDMETHOD(Start)(IUnknown* project, LPCOLESTR macroName) override;
  STDMETHOD(get_IsRecording)(VARIANT_BOOL* recording) override;
  STDMETHOD(RecordLine)(LPCOLESTR line) override;
  STDMETHOD(Pause)() override;
  STDMETHOD(Resume)() override;
  STDMETHOD(Stop)() override;
  STDMETHOD(Cancel)() override;

  // A recorder made on the heap (one reference for the caller) deletes
  // itself with its last reference; one on the stack never does.
  static CCollectingRecorder* Create();

  State GetState() const { return state_; }
  const std::vector<std::string>& Lines() const { return lines_; }
  const std::string& MacroName() const { return macroName_; }
  IUnknown* Project() const { return project_; }
  ULONG References() const { return refs_; }
  void FailNextLine(HRESULT failure) { failure_ = failure; }

 private:
  bool heap_ = false;
  ULONG refs_ = 1;
  State state_ = State::Idle;
  std::vector<std::string> lines_;
  std::string macroName_;
  IUnknown* project_ = nullptr;  // not owned; identifies the project only
  HRESULT failure_ = S_OK;
};

}  // namespace yrel::vba::testing
