/*
 * Gives a view the same control handling as a dialog bar: the helper sees edit commands, edit keys
 * and control scrolls first, and CView gets the rest. The font is made while the window is
 * created, so derived code that adds controls should do so after this class has handled WM_CREATE.
 */
#include "dataserver/dialogs/ExtendedDialogView.h"

#include "platform/win/WinUser.h"

IMPLEMENT_DYNCREATE(CExtendedDialogView, CView)

CExtendedDialogView::CExtendedDialogView() : m_helper(this) {}

CExtendedDialogView::~CExtendedDialogView() { m_helper.Clear(); }

// A command the helper does not consume goes both to the notification route and to the view's own
// handlers. The result is TRUE either way, except for id 0, where CView decides.
BOOL CExtendedDialogView::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  if (id == 0) return CView::OnCmdMsg(id, code, extra, handlerInfo);
  if (m_helper.OnEditCommand(this, static_cast<int>(id), code)) return TRUE;
  m_helper.ForwardCommand(this, static_cast<int>(id), code, TRUE);
  CView::OnCmdMsg(id, code, extra, handlerInfo);
  return TRUE;
}

LRESULT CExtendedDialogView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      LRESULT created = CView::WindowProc(message, wParam, lParam);
      // Returning -1 from WM_CREATE makes the window creation fail, so a view never exists without
      // its font.
      if (created == -1) return -1;
      if (!m_helper.Font().GetSafeHandle() && !m_helper.Font().CreatePointFont(80, "MS Sans Serif")) return -1;
      SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(m_helper.Font())), FALSE);
      return 0;
    }
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(static_cast<HFONT>(m_helper.Font()));
    case kMsgNumericEditKey:
      // The bound fields' arrow and page keys.
      if (const auto* b = m_helper.FindBinding(static_cast<int>(wParam)); b && b->editId == static_cast<int>(wParam))
        return m_helper.OnEditKey(this, static_cast<int>(wParam), static_cast<int>(lParam));
      break;
    case WM_HSCROLL:
    case WM_VSCROLL:
      if (lParam && m_helper.OnScroll(this, LOWORD(wParam), HIWORD(wParam), CWnd::FromHandle(reinterpret_cast<HWND>(lParam))))
        return 0;
      break;
    default:
      break;
  }
  return CView::WindowProc(message, wParam, lParam);
}
