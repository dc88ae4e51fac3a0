/*
 * Routes an engine's modal windows and message-loop requests to whichever modal-state object is
 * installed, and holds the process-wide stop counter, run counts and macro log. A stop request
 * only moves a counter on; each RunningMacro keeps the value it started at, so nothing has to be
 * reset between runs.
 */
#include "platform/vba/engine/EngineContext.h"

#include <mutex>

#include "platform/win/VirtualKeys.h"
#include "platform/win/WinUser.h"

namespace yrel::vba::engine {
namespace {

std::atomic<unsigned> g_stopGeneration{0};
std::atomic<int> g_running{0};

struct Log {
  std::mutex lock;
  std::vector<std::string> lines;
};
Log& TheLog() {
  static Log* log = new Log;  // lives as long as the process
  return *log;
}

}  // namespace

EngineContext::~EngineContext() { Detach(); }

void EngineContext::Detach() {
  closed = true;
  application = nullptr;
  SetModalState(nullptr);
}

// The new reference is taken before the old one is dropped, so installing the same object again
// cannot destroy it.
void EngineContext::SetModalState(IApcModalState* state) {
  if (state) state->AddRef();
  IApcModalState* old = modalState;
  modalState = state;
  if (old) old->Release();
}

// A held reference, so a modal state replaced during the call lives through it.
void EngineContext::BeginModal() {
  if (IApcModalState* state = modalState) {
    state->AddRef();
    state->BeginModal();
    state->Release();
  }
}

void EngineContext::EndModal() {
  if (IApcModalState* state = modalState) {
    state->AddRef();
    state->EndModal();
    state->Release();
  }
}

bool EngineContext::PushMessageLoop() {
  IApcModalState* state = modalState;
  if (!state) return false;
  // Cleared before the call, so passes counted for an earlier request do not carry over.
  loopPasses = 0;
  state->AddRef();
  LONG goOn = 0;
  const bool ran = SUCCEEDED(state->PushMessageLoop(0, &goOn));
  state->Release();
  return ran;
}

void RequestStopAll() { g_stopGeneration.fetch_add(1, std::memory_order_release); }
unsigned StopGeneration() { return g_stopGeneration.load(std::memory_order_acquire); }
const std::atomic<unsigned>& StopCounter() { return g_stopGeneration; }
// Started at generation 4, a run still holds 4 after a stop moves the counter to 5. Only the
// outermost run polls the key, which clears its pressed-since-last-call bit; a nested run leaves
// it alone.
RunningMacro::RunningMacro() : generation_(StopGeneration()) {
  // A Ctrl+Break pressed before the first macro started is not this run's.
  if (g_running.fetch_add(1) == 0) GetAsyncKeyState(VK_CANCEL);
}
RunningMacro::~RunningMacro() { g_running.fetch_sub(1); }
int RunningMacros() { return g_running.load(); }
namespace {
std::atomic<int> g_waiting{0};
}
WaitingForUser::WaitingForUser() { g_waiting.fetch_add(1); }
WaitingForUser::~WaitingForUser() { g_waiting.fetch_sub(1); }
int MacrosWaitingForUser() { return g_waiting.load(); }

void MacroLog(const std::string& line) {
  Log& log = TheLog();
  std::lock_guard<std::mutex> guard(log.lock);
  // Once 100000 lines are waiting, further ones are dropped until TakeMacroLog empties the log.
  if (log.lines.size() < 100000) log.lines.push_back(line);
}

std::vector<std::string> TakeMacroLog() {
  Log& log = TheLog();
  std::lock_guard<std::mutex> guard(log.lock);
  std::vector<std::string> lines;
  lines.swap(log.lines);
  return lines;
}

}  // namespace yrel::vba::engine
