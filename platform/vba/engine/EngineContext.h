#pragma once
// What an engine shares with its projects and recorders: the host's
// application object, its constants, classes and global-member property,
// the host name (the boxes' caption); and, process-wide, the stop
// generation that StopAllMacros moves on, the count of running macros and
// the macro log (Debug.Print, run-time and compile errors).
//
// Owner: the engine (shared with its projects, which may outlive it; then
// the application is gone and global names answer none). Threads: the
// engine's; the stop generation, the running count and the log from any.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/com/Dispatch.h"
#include "platform/vba/ModalState.h"
#include "platform/vba/basic/BasicValue.h"

namespace yrel::vba::engine {

struct EngineContext {
  EngineContext() = default;
  ~EngineContext();
  EngineContext(const EngineContext&) = delete;
  EngineContext& operator=(const EngineContext&) = delete;

  IDispatch* application = nullptr;  // the engine's (borrowed), null once it closed
  std::string hostName;
  std::map<std::string, basic::Value> constants;  // by lower-case name
  std::map<std::string, std::optional<IID>> classes;
  // The classes with a default interface, their names as defined.
  std::vector<std::pair<IID, std::string>> classNames;
  std::string globalMembers;  // an application property whose members are global
  // The projects alive (borrowed; each removes itself when it goes) and the
  // one the editor shows.
  std::vector<class CApcProject*> projects;
  CApcProject* shown = nullptr;
  std::string shownItem;
  std::function<void()> showEditor;  // the engine's editor comes up with the shown project
  std::function<void()> activated;   // another project is the shown one: a visible editor follows
  std::function<void(CApcProject*)> forget;  // a project goes: the editor lets go of it
  std::function<void()> keepText;            // a run starts: the editor's text is the module's
  std::function<void(const std::string&)> printed;  // a Debug.Print line, for the editor's pane
  bool closed = false;
  void Detach();  // the engine closes: the application is let go and the modal state released

  // The modal-state object the engine calls (its own, or the one a host put
  // in front of it; one reference), null once the engine closed.
  IApcModalState* modalState = nullptr;
  // Passes of the host's loop asked for by the current DoEvents.
  int loopPasses = 0;
  // Replaces the modal-state object (null: none).
  void SetModalState(IApcModalState* state);
  // Around a modal window of the engine.
  void BeginModal();
  void EndModal();
  // The host's message loop runs the waiting messages; false when no modal
  // state would run it (the caller then runs them itself).
  bool PushMessageLoop();
};

// Every running macro ends at its next statement (error 18); any thread.
void RequestStopAll();
unsigned StopGeneration();
const std::atomic<unsigned>& StopCounter();  // what StopGeneration reads
// Counts a run while it lasts; the stop generation it started at is taken
// before it counts, so a stop asked for once the run is seen running ends it.
class RunningMacro {
 public:
  RunningMacro();
  ~RunningMacro();
  unsigned StartedAt() const { return generation_; }
  RunningMacro(const RunningMacro&) = delete;
  RunningMacro& operator=(const RunningMacro&) = delete;

 private:
  unsigned generation_;
};
int RunningMacros();
// While one lives a running macro waits for the user in its own MsgBox or
// InputBox: it runs no code meanwhile.
class WaitingForUser {
 public:
  WaitingForUser();
  ~WaitingForUser();
  WaitingForUser(const WaitingForUser&) = delete;
  WaitingForUser& operator=(const WaitingForUser&) = delete;
};
int MacrosWaitingForUser();

void MacroLog(const std::string& line);
std::vector<std::string> TakeMacroLog();

}  // namespace yrel::vba::engine
