#include "dataserver/dialogs/ActiveModelessWindow.h"

#include "platform/win/WinUser.h"

HWND g_hActiveModelessWindow = nullptr;

void TrackModelessActivation(HWND window, WPARAM activateState) {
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
