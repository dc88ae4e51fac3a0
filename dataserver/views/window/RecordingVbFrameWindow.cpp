/*
 * Joins the top-level frame to the same hooks, with WM_ACTIVATE as its activation message.
 */
#include "dataserver/views/window/RecordingVbFrameWindow.h"

#include "platform/win/WinUser.h"

IMPLEMENT_DYNCREATE(CRecordingVbFrameWindow, CVbFrameWindow)

BOOL CRecordingVbFrameWindow::OnCreateClient(LPCREATESTRUCTA, CCreateContext* context) {
  return m_hooks.OnCreateClient(context);
}

void CRecordingVbFrameWindow::OnUpdateFrameTitle(BOOL addToTitle) {
  CVbFrameWindow::OnUpdateFrameTitle(addToTitle);
  m_hooks.AppendPaletteCaption();
}

LRESULT CRecordingVbFrameWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The low word holds the activation state and the high word the minimised flag, so comparing the
  // whole wParam would miss the activation of a minimised window.
  const UINT state = LOWORD(wParam);
  const bool activated = message == WM_ACTIVATE && (state == WA_ACTIVE || state == WA_CLICKACTIVE);
  return m_hooks.WindowProc(message, wParam, lParam, WM_ACTIVATE, activated,
                            [&] { return CVbFrameWindow::WindowProc(message, wParam, lParam); });
}
