/*
 * Keeps one window handle; a late clear by an older dialog leaves the newer registration standing.
 */
#include "automation/core/ActiveDialog.h"

namespace {
HWND g_active = nullptr;
}

void KqvSetActiveDialog(HWND dialog) { g_active = dialog; }

void KqvClearActiveDialog(HWND dialog) {
  if (g_active == dialog) g_active = nullptr;
}

HWND KqvGetActiveDialog() { return g_active; }
