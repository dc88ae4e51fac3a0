/*
 * Makes a popup tool window owned by another window and sends every command it receives on to that
 * window.
 */
#include "dataserver/topography/views/TopographyMeasureToolWindow.h"

#include "dataserver/foundation/ModuleStrings.h"
#include "dataserver/toolbars/controls/ControlWindowClass.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WindowStyles.h"

BOOL CTopographyMeasureToolWindow::Create(CWnd* pane) {
  LPCSTR className = OwnDrawnControlClass();
  CSafeString caption;
  if (!pane || !pane->m_hWnd || !className || !LoadModuleString(kCaptionString, caption)) return FALSE;
  // Stored before CreateEx, which already sends messages through WindowProc.
  m_pane = pane;
  // Without WS_VISIBLE the window starts hidden, and 100 x 100 is only a starting size:
  // ToggleMeasureToolbar sizes and places it.
  return CreateEx(WS_EX_WINDOWEDGE | WS_EX_TOOLWINDOW, className, static_cast<const char*>(caption), WS_POPUPWINDOW | WS_DLGFRAME,
                  RECT{0, 0, 100, 100}, pane, 0);
}

LRESULT CTopographyMeasureToolWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && m_pane && m_pane->m_hWnd) return ::SendMessage(m_pane->m_hWnd, message, wParam, lParam);
  return CWnd::WindowProc(message, wParam, lParam);
}
