#include "platform/win/WinHelp.h"

#include <mutex>

namespace {

std::mutex g_lock;
std::vector<yrel::platform::HelpCall> g_calls;

}  // namespace

extern "C" BOOL WinHelpA(HWND, LPCSTR helpFile, UINT command, ULONG_PTR) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_calls.push_back({helpFile ? helpFile : "", command});
  return TRUE;
}

namespace yrel::platform {

std::vector<HelpCall> TakeHelpCalls() {
  std::lock_guard<std::mutex> hold(g_lock);
  std::vector<HelpCall> calls;
  calls.swap(g_calls);
  return calls;
}

}  // namespace yrel::platform
