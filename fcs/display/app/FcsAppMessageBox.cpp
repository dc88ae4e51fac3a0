#include "fcs/display/app/FcsAppMessageBox.h"

#include <atomic>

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
constexpr int kTextControl = 1000;
constexpr char kWindowClass[] = "FcsAppMessageWindow";

std::atomic<HWND> g_window{nullptr};

struct Question {
  const char* text;
  UINT type;
};

const char* Caption() {
  CWinApp* app = AfxGetApp();
  return app && app->m_pszAppName ? app->m_pszAppName : "";
}

INT_PTR CALLBACK QuestionProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      SetDlgItemTextA(dialog, kTextControl, reinterpret_cast<const char*>(lParam));
      SetWindowTextA(dialog, Caption());
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if (id == IDYES || id == IDNO || id == kAnswerYesToAll) EndDialog(dialog, id);
      if (id == IDCANCEL) EndDialog(dialog, IDNO);
      return TRUE;
    }
  }
  return FALSE;
}

// On the main thread.
int AskHere(const char* text, UINT type) {
  if (type != kBoxYesYesToAllNo) return MessageBoxA(nullptr, text, Caption(), type);
  CFcsModuleResources resources;
  const INT_PTR answer = DialogBoxParamA(YREL_THIS_MODULE(), MAKEINTRESOURCEA(IDD_FCS_APP_MESSAGE_BOX), nullptr,
                                         QuestionProcedure, reinterpret_cast<LPARAM>(text));
  return answer < 0 ? IDNO : static_cast<int>(answer);
}

LRESULT CALLBACK WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kAskMessage) {
    const auto* question = reinterpret_cast<const Question*>(lParam);
    return AskHere(question->text, question->type);
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

void PrepareAppMessageBox() {
  if (g_window.load() || !yrel::platform::IsMainThread()) return;
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = WindowProcedure;
  windowClass.hInstance = YREL_THIS_MODULE();
  windowClass.lpszClassName = kWindowClass;
  RegisterModuleWindowClass(windowClass);
  g_window = CreateWindowExA(0, kWindowClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, YREL_THIS_MODULE(), nullptr);
}

int ShowAppMessageBox(const char* text, UINT type) {
  if (yrel::platform::IsMainThread()) return AskHere(text, type);
  HWND window = g_window.load();
  if (!window || !IsWindow(window)) {
    // The window system's box answers a worker itself, with the nearest buttons.
    return MessageBoxA(nullptr, text, Caption(), type == kBoxYesYesToAllNo ? MB_YESNO : type);
  }
  Question question{text, type};
  return static_cast<int>(SendMessageA(window, kAskMessage, 0, reinterpret_cast<LPARAM>(&question)));
}
