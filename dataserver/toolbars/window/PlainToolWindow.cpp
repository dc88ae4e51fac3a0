/*
 * Makes an empty captioned tool window by composing a dialog script from the template number and
 * caption on first use.
 */
#include "dataserver/toolbars/window/PlainToolWindow.h"

#include <set>

#include "platform/afx/Afx.h"
#include "platform/win/Dialogs.h"

CPlainToolWindow::~CPlainToolWindow() {
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

BOOL CPlainToolWindow::Create(CWnd* owner) {
  static std::set<UINT> entered;
  // The set is shared by all instances, so the first caption used with a template number is the
  // one its script keeps.
  if (entered.insert(m_template).second) {
    const std::string script = std::to_string(m_template) +
                               " DIALOGEX 0, 0, 160, 60\n"
                               "STYLE WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
                               "CAPTION \"" + m_caption + "\"\n"
                               "FONT 8, \"MS Sans Serif\"\n"
                               "BEGIN\n"
                               "END\n";
    yrel::platform::AddDialogScript(AfxGetResourceHandle(), script);
  }
  return CreateTool(m_template, owner);
}
