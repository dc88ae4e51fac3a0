/*
 * Finds a command's user-interface state by routing an update request to the target, then probing
 * for a command handler when no update handler answered.
 */
#include "platform/afx/CmdUI.h"

#include "platform/afx/CmdTarget.h"

void CCmdUI::Enable(BOOL on) {
  m_bEnabled = on;
  m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int check) { m_nCheck = check; }

void CCmdUI::SetText(LPCSTR) {}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler) {
  // Cleared first, so that afterwards it tells whether this pass called Enable.
  m_bEnableChanged = FALSE;
  BOOL handled = target ? target->OnCmdMsg(m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), this, nullptr) : FALSE;
  // A command with a handler but no update handler stays enabled.
  if (!handled && disableIfNoHandler && target) {
    BOOL hasHandler = target->OnCmdMsg(m_nID, CN_COMMAND, nullptr, reinterpret_cast<void*>(1));
    Enable(hasHandler);
  }
  return handled;
}
