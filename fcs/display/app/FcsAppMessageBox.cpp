/*
 * Shows the library's message box and brings a worker's question to the main thread.
 * ShowAppMessageBox picks the route: the module's application if it is current, a direct call on
 * the main thread, or a message to the hidden window. The window procedure then runs
 * ShowFcsMessageDialog and returns the answer as the message result. PrepareAppMessageBox must
 * have run on the main thread for that last route.
 */
#include "fcs/display/app/FcsAppMessageBox.h"

#include <atomic>

#include "dataserver/dialogs/MessageDialog.h"
#include "fcs/display/app/CorvistoApp.h"
#include "fcs/display/CorvistoResource.h"
#include "fcs/display/app/FcsModuleResources.h"
#include "platform/afx/WinApp.h"
#include "platform/base/ThreadObject.h"
#include "platform/win/Dialogs.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ModuleWindowClass.h"
#include "platform/win/WinUser.h"

namespace {

constexpr UINT kAskMessage = WM_APP + 0x71;
constexpr char kWindowClass[] = "FcsAppMessageWindow";

std::atomic<HWND> g_window{nullptr};

// Lives on the asking worker's stack and is passed by address, so it may only be sent, never
// posted.
struct Question {
  const char* text;
  UINT type;
};

const char* Caption() {
  CWinApp* app = AfxGetApp();
  return app && app->m_pszAppName ? app->m_pszAppName : "";
}

LRESULT CALLBACK WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kAskMessage) {
    const auto* question = reinterpret_cast<const Question*>(lParam);
    return ShowFcsMessageDialog(question->text, question->type);
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

void PrepareAppMessageBox() {
  // Calls from workers do nothing, because a window belongs to the thread that creates it and its
  // messages are handled there. If creation fails, g_window stays null and a later call tries
  // again.
  if (g_window.load() || !yrel::platform::IsMainThread()) return;
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = WindowProcedure;
  windowClass.hInstance = YREL_THIS_MODULE();
  windowClass.lpszClassName = kWindowClass;
  RegisterModuleWindowClass(windowClass);
  g_window = CreateWindowExA(0, kWindowClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, YREL_THIS_MODULE(), nullptr);
}

int ShowFcsMessageDialog(const char* text, UINT type) {
  CFcsModuleResources resources;
  HINSTANCE iconModule = nullptr;
  const DialogFrameworkIds ids = CurrentDialogFrameworkIds(&iconModule);
  // Owned by the window the user works in, else the host window's last
  // active popup (or the hidden frame's): closing it activates that one.
  CDarvoApp* app = CDarvoApp::Current();
  HWND owner = CWnd::GetWorkingWindow();
  if (!owner && app) owner = app->GetActivationTarget();
  CMessageDialog box(ids, iconModule, owner ? CWnd::FromHandle(owner) : nullptr);
  return box.Show(text, type);
}

int ShowAppMessageBox(const char* text, UINT type) {
  if (CCorvistoApp* app = dynamic_cast<CCorvistoApp*>(CDarvoApp::Current())) return app->DoMessageBox(text, type, 0);
  if (yrel::platform::IsMainThread()) return ShowFcsMessageDialog(text, type);
  HWND window = g_window.load();
  if (!window || !IsWindow(window)) {
    // The window system's box answers a worker itself, with the nearest buttons.
    return MessageBoxA(nullptr, text, Caption(), type == kBoxYesYesToAllNo ? MB_YESNO : type);
  }
  Question question{text, type};
  // SendMessageA returns only after the main thread has handled the message, which keeps question
  // and text valid throughout. The main thread must be processing messages, or the worker keeps
  // waiting.
  return static_cast<int>(SendMessageA(window, kAskMessage, 0, reinterpret_cast<LPARAM>(&question)));
}
