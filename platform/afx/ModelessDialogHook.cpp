/*
 * Offers a message just taken from the queue to the active dialog's side and blanks it when
 * handled, so that the host's loop finds nothing to do.
 */
#include "platform/afx/ModelessDialogHook.h"

#include "platform/win/WindowStyles.h"
#include "platform/win/WindowsHooks.h"

namespace {

bool IsKeyboardMessage(UINT message) { return message >= 0x100 && message <= 0x108; }
bool IsMouseMessage(UINT message) { return message >= 0x200 && message <= 0x209; }

}  // namespace

BOOL ModelessDialogHook(int code, WPARAM wParam, MSG* msg, HWND active, CWinApp* app) {
  // A message only peeked at comes round again and would be handled twice, hence PM_REMOVE.
  if (code != HC_ACTION || wParam != PM_REMOVE || !msg || !active || !app) return FALSE;
  if (!IsKeyboardMessage(msg->message) && !IsMouseMessage(msg->message)) return FALSE;
  HWND capture = GetCapture();
  if (capture == active) {
    if (IsKeyboardMessage(msg->message) && !(GetWindowLongPtrA(active, GWL_STYLE) & WS_SYSMENU)) {
      TranslateMessage(msg);
      DispatchMessageA(msg);
      msg->message = WM_NULL;
      return TRUE;
    }
  } else if (!(capture && IsMouseMessage(msg->message))) {
    // Mouse messages captured by another window do not get here; keys do.
    if (app->PreTranslateMessage(msg)) {
      msg->message = WM_NULL;
      return TRUE;
    }
  }
  return FALSE;
}
