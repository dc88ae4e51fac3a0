#include "dataserver/foundation/DarvoApp.h"

#include <cstdio>

#include "platform/base/ThreadObject.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinUser.h"

CDarvoApp::CDarvoApp(const char* appName) : CWinApp(appName), m_mainThreadId(GetCurrentThreadId()) {}

CDarvoApp::~CDarvoApp() = default;

CDarvoApp* CDarvoApp::Current() { return dynamic_cast<CDarvoApp*>(AfxGetApp()); }

int CDarvoApp::DoMessageBox(LPCSTR text, UINT type, UINT helpId) {
  (void)helpId;
  // The UI service shows a worker's box on the main thread and waits for it.
  return MessageBoxA(m_hostMainWindow, text, m_pszAppName, type);
}

HWND CDarvoApp::GetWindowToActivate() const {
  if (m_hostMainWindow && IsWindow(m_hostMainWindow)) {
    HWND popup = GetLastActivePopup(m_hostMainWindow);
    return popup && IsWindow(popup) && IsWindowEnabled(popup) ? popup : nullptr;
  }
  if (m_mainFrame && IsWindow(m_mainFrame)) return GetLastActivePopup(m_mainFrame);
  return nullptr;
}

HWND CDarvoApp::GetActivationTarget() const {
  for (HWND owner : {m_hostMainWindow, m_mainFrame}) {
    if (!owner || !IsWindow(owner)) continue;
    HWND popup = GetLastActivePopup(owner);
    if (popup && IsWindow(popup) && IsWindowEnabled(popup)) return popup;
  }
  return nullptr;
}

LRESULT CDarvoApp::TrackActiveFrame(CWnd* frame, WPARAM wParam, LPARAM lParam) {
  if (!frame) return 0;
  if (LOWORD(wParam) != WA_INACTIVE)
    m_activeFrame = frame->GetSafeHwnd();
  else if (m_activeFrame == frame->GetSafeHwnd())
    m_activeFrame = nullptr;
  return frame->DefWindowProc(WM_ACTIVATE, wParam, lParam);
}

void CDarvoApp::PostTextToMainFrame(char* text) {
  if (!text) return;
  if (m_mainFrame && IsWindow(m_mainFrame) &&
      PostMessageA(m_mainFrame, kPostedTextMessage, 0, reinterpret_cast<LPARAM>(text)))
    return;
  // Nobody will show it: keep it in the log rather than lose it.
  std::fprintf(stderr, "message: %s\n", text);
  delete[] text;
}

LRESULT OnPostedText(LPARAM lParam) {
  char* text = reinterpret_cast<char*>(lParam);
  if (!text) return 0;
  if (CDarvoApp* app = CDarvoApp::Current())
    app->DoMessageBox(text, MB_OK, 0);
  else
    std::fprintf(stderr, "message: %s\n", text);
  delete[] text;
  return 0;
}
