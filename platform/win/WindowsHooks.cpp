#include "platform/win/WindowsHooks.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/base/LastError.h"
#include "platform/base/WinError.h"

namespace {

struct HookEntry {
  HHOOK handle;
  HOOKPROC proc;
  DWORD threadId;
};

std::mutex g_hookLock;
std::vector<HookEntry>* g_hooks = new std::vector<HookEntry>;  // newest last
uintptr_t g_nextHook = 1;

// The newest hook of the thread set before `after` (all when after is null).
bool FindHook(DWORD threadId, HHOOK after, HookEntry* out) {
  std::lock_guard<std::mutex> guard(g_hookLock);
  bool passed = after == nullptr;
  for (auto it = g_hooks->rbegin(); it != g_hooks->rend(); ++it) {
    if (!passed) {
      passed = it->handle == after;
      continue;
    }
    if (it->threadId == threadId) {
      *out = *it;
      return true;
    }
  }
  return false;
}

bool RunHooks(MSG* msg, void*) {
  HookEntry first;
  if (FindHook(yrel::platform::CurrentQueueThreadId(), nullptr, &first))
    first.proc(HC_ACTION, PM_REMOVE, reinterpret_cast<LPARAM>(msg));
  return false;  // the hook changes the message; it never eats it
}

}  // namespace

HHOOK SetWindowsHookExA(int idHook, HOOKPROC proc, HINSTANCE, DWORD threadId) {
  if (idHook != WH_GETMESSAGE || !proc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (threadId == 0) threadId = yrel::platform::CurrentQueueThreadId();
  bool first;
  HHOOK handle;
  {
    std::lock_guard<std::mutex> guard(g_hookLock);
    first = g_hooks->empty();
    handle = reinterpret_cast<HHOOK>(g_nextHook++);
    g_hooks->push_back(HookEntry{handle, proc, threadId});
  }
  if (first) yrel::platform::AddMessageFilter(&RunHooks, nullptr);
  return handle;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
  bool last;
  {
    std::lock_guard<std::mutex> guard(g_hookLock);
    auto it = std::find_if(g_hooks->begin(), g_hooks->end(), [&](const HookEntry& e) { return e.handle == hook; });
    if (it == g_hooks->end()) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    g_hooks->erase(it);
    last = g_hooks->empty();
  }
  if (last) yrel::platform::RemoveMessageFilter(&RunHooks, nullptr);
  return TRUE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
  HookEntry next;
  if (!FindHook(yrel::platform::CurrentQueueThreadId(), hook, &next)) return 0;
  return next.proc(code, wParam, lParam);
}
