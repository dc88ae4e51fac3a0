/*
 * Records help requests from any thread in one shared list under a lock, and TakeHelpCalls drains
 * it.
 */
#include "platform/win/WinHelp.h"

#include <mutex>

#include "platform/win/MessageBox.h"
#include "platform/win/qt/GuiApplication.h"

namespace {

std::mutex g_lock;
std::vector<yrel::platform::HelpCall> g_calls;

}  // namespace

extern "C" BOOL WinHelpA(HWND owner, LPCSTR helpFile, UINT command, ULONG_PTR) {
  const std::string file = helpFile ? helpFile : "";
  {
    // Held only for this block: the box below waits for the user, and a lock kept that long would
    // stall other callers.
    std::lock_guard<std::mutex> hold(g_lock);
    g_calls.push_back({file, command});
  }
  // No help file is installed: on a desktop the user is told so.
  if (command != HELP_QUIT && !yrel::platform::IsHeadless())
    MessageBoxA(owner, ("The help file " + (file.empty() ? std::string("asked for") : file) + " is not installed.").c_str(),
                "Help", MB_OK | MB_ICONINFORMATION);
  return TRUE;
}

namespace yrel::platform {

std::vector<HelpCall> TakeHelpCalls() {
  std::lock_guard<std::mutex> hold(g_lock);
  std::vector<HelpCall> calls;
  // Swapping with an empty vector clears the record under the same lock, so no request is lost or
  // returned twice.
  calls.swap(g_calls);
  return calls;
}

}  // namespace yrel::platform
