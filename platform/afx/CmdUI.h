#pragma once
// The state of one command's user interface (a menu item, a tool-bar or
// dialog-bar control) asked for through ON_UPDATE_COMMAND_UI.
#include "platform/base/WinTypes.h"

class CCmdTarget;
class CWnd;

class CCmdUI {
 public:
  virtual ~CCmdUI() = default;
  UINT m_nID = 0;
  CWnd* m_pOther = nullptr;  // the control that shows the command, if any
  BOOL m_bEnableChanged = FALSE;

  virtual void Enable(BOOL on = TRUE);
  virtual void SetCheck(int check = 1);
  virtual void SetText(LPCSTR text);
  // Asks the target for the state; with no handler the command is disabled
  // when `disableIfNoHandler`. True when a handler answered.
  BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);

  // What the handlers set (for user interfaces that are not controls).
  BOOL m_bEnabled = TRUE;
  int m_nCheck = 0;
};
