#include "dataserver/dialogs/ActiveModelessWindow.h"

HWND g_hActiveModelessWindow = nullptr;

void TrackModelessActivation(HWND window, WPARAM activateState) {
  if (LOWORD(activateState) != WA_INACTIVE)
    g_hActiveModelessWindow = window;
  else if (g_hActiveModelessWindow == window)
    g_hActiveModelessWindow = nullptr;
}

HWND GetActiveModelessWindow() { return g_hActiveModelessWindow; }
