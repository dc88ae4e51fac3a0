#pragma once
// How the engine behind the host kit answers, and what it was told: the
// switches a test (or the engine itself, once it runs macros) sets, and the
// log of the calls its host made. Process-wide; any thread.
#include <string>
#include <vector>

#include "platform/win/WinUser.h"

namespace yrel::vba {

struct EngineBehaviour {
  bool creationFails = false;      // ApcCreateEngine answers E_FAIL
  UINT consumedMessage = 0;        // pre-translation takes this message (0: none)
  bool idleWantsMore[8] = {};      // by idle kind (1, 2, 4)
  bool mayClose = true;            // QueryClose's answer (no while a macro runs)
  bool recorderUnavailable = false;  // CreateRecorder gives none
};

// Replaces the behaviour; the default one answers as an idle engine.
void SetEngineBehaviour(const EngineBehaviour& behaviour);
EngineBehaviour GetEngineBehaviour();

// A macro runs until StopAllMacros (or SetMacroRunning(false)).
void SetMacroRunning(bool running);
// A running macro waits for the user in its own MsgBox or InputBox, and
// runs no code meanwhile.
bool MacroWaitsForUser();
// How often StopAllMacros was called.
int StopRequests();

// The calls the host made on engines and components since the last
// TakeEngineLog, named as the members are ("AboutToWait",
// "EnableModeless(0)", "DoIdle(4)", "RegisterProjectItemClass({...})" ...).
std::vector<std::string> TakeEngineLog();

// Back to the default behaviour, no macro running, the log empty.
void ResetEngine();

// The macro log since the last call: Debug.Print lines, run-time errors
// ("Run-time error <n> in <module>.<procedure> line <l>: <text>"), compile
// errors ("Compile error in <module> line <l>: <text>") and stops.
std::vector<std::string> TakeMacroLog();

}  // namespace yrel::vba
