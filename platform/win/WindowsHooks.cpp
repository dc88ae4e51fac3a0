#include "platform/win/WindowsHooks.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/base/LastError.h"
#include "platform/base/ThreadObject.h"
#include "platform/base/WinError.h"
#include "platform/win/WindowMessages.h"

namespace {

struct HookEntry {
  HHOOK handle;
  HOOKPROC proc;
  DWORD threadId;
  int kind;  // WH_GETMESSAGE or WH_MOUSE
};

std::mutex g_hookLock;
std::vector<HookEntry>* g_hooks = new std::vector<HookEntry>;  // newest last
uintptr_t g_nextHook = 1;

// The newest hook of that kind of the thread set before `after` (all when
// after is null; then `kind` chooses, else the kind of `after`).
bool FindHook(DWORD threadId, HHOOK after, int kind, HookEntry* out) {
  std::lock_guard<std::mutex> guard(g_hookLock);
  bool passed = after == nullptr;
  for (auto it = g_hooks->rbegin(); it != g_hooks->rend(); ++it) {
    if (!passed) {
      passed = it->handle == after;
      kind = it->kind;
      continue;
    }
    if (it->threadId == threadId && it->kind == kind) {
      *out = *it;
      return true;
    }
  }
  return false;
}

bool IsClientMouseMessage(UINT message) { return message >= WM_MOUSEFIRST && message <= WM_MOUSELAST; }

bool RunHooks(MSG* msg, void*) {
  const DWORD thread = yrel::platform::CurrentQueueThreadId();
  HookEntry first;
  if (IsClientMouseMessage(msg->message) && FindHook(thread, nullptr, WH_MOUSE, &first)) {
    MOUSEHOOKSTRUCT data{};
    data.pt = POINT{static_cast<short>(LOWORD(msg->lParam)), static_cast<short>(HIWORD(msg->lParam))};
    // The wheel's point is on the screen already; the others are the window's.
    if (msg->message != WM_MOUSEWHEEL && msg->hwnd) ::ClientToScreen(msg->hwnd, &data.pt);
    data.hwnd = msg->hwnd;
    data.wHitTestCode = HTCLIENT;
    if (first.proc(HC_ACTION, msg->message, reinterpret_cast<LPARAM>(&data)) != 0) return true;
  }
  if (FindHook(thread, nullptr, WH_GETMESSAGE, &first)) first.proc(HC_ACTION, PM_REMOVE, reinterpret_cast<LPARAM>(msg));
  return false;  // a message hook changes the message; it never eats it
}

}  // namespace

HHOOK SetWindowsHookExA(int idHook, HOOKPROC proc, HINSTANCE, DWORD threadId) {
  if ((idHook != WH_GETMESSAGE && idHook != WH_MOUSE) || !proc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Hooks run for the queue's thread id; the caller's own GetCurrentThreadId
  // (another numbering) names that queue too.
  if (threadId == 0 || threadId == GetCurrentThreadId()) threadId = yrel::platform::CurrentQueueThreadId();
  bool first;
  HHOOK handle;
  {
    std::lock_guard<std::mutex> guard(g_hookLock);
    first = g_hooks->empty();
    handle = reinterpret_cast<HHOOK>(g_nextHook++);
    g_hooks->push_back(HookEntry{handle, proc, threadId, idHook});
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
  if (!FindHook(yrel::platform::CurrentQueueThreadId(), hook, 0, &next)) return 0;
  return next.proc(code, wParam, lParam);
}
