/*
 * Keeps a single window handle that activation messages set and clear, and hands it out only while
 * that window exists.
 */
#include "dataserver/dialogs/ActiveModelessWindow.h"

#include "dataserver/foundation/DarvoApp.h"
#include "platform/afx/Wnd.h"
#include "platform/win/WinUser.h"

HWND g_hActiveModelessWindow = nullptr;

void TrackModelessActivation(HWND window, WPARAM activateState) {
  // Deactivating window A clears nothing if B has registered meanwhile, so the order of the two
  // messages does not matter.
  if (LOWORD(activateState) != WA_INACTIVE)
    g_hActiveModelessWindow = window;
  else if (g_hActiveModelessWindow == window)
    g_hActiveModelessWindow = nullptr;
}

HWND GetActiveModelessWindow() {
  return g_hActiveModelessWindow && ::IsWindow(g_hActiveModelessWindow) ? g_hActiveModelessWindow : nullptr;
}

void ForgetModelessWindow(HWND window) {
  if (window && g_hActiveModelessWindow == window) g_hActiveModelessWindow = nullptr;
}

LRESULT OnPopupFrameActivate(CWnd* frame, WPARAM wParam, LPARAM lParam) {
  if (!frame) return 0;
  TrackModelessActivation(frame->GetSafeHwnd(), wParam);
  // TrackActiveFrame takes over the whole message; DefWindowProc is called here only without an
  // application.
  if (CDarvoApp* app = CDarvoApp::Current()) return app->TrackActiveFrame(frame, wParam, lParam);
  return frame->DefWindowProc(WM_ACTIVATE, wParam, lParam);
}
