/*
 * Makes the MDI client window of a main frame and turns the frame's MDI calls into messages to it.
 * The client keeps track of the active child; MDIGetActive asks it anew each time, and the
 * document lookup and command routing go on from its answer. CreateClient has to run before the
 * activating and arranging calls have a window to address.
 */
#include "platform/afx/MdiFrameWnd.h"

#include "platform/afx/MdiChildWnd.h"

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCTA cs, CCreateContext*) { return CreateClient(cs, nullptr); }

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCTA, HMENU windowMenu) {
  // The second field is idFirstChild: children are numbered upwards from 0xFF00, so the frame's
  // command ids must keep clear of that range.
  CLIENTCREATESTRUCT ccs{windowMenu, 0xFF00};
  RECT client;
  GetClientRect(&client);
  // As the first pane the client takes what the bars leave.
  m_hWndMDIClient = ::CreateWindowExA(WS_EX_CLIENTEDGE, WC_MDICLIENT, nullptr,
                                      WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, client.right,
                                      client.bottom, m_hWnd, reinterpret_cast<HMENU>(static_cast<uintptr_t>(AFX_IDW_PANE_FIRST)),
                                      nullptr, &ccs);
  return m_hWndMDIClient != nullptr;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* maximized) const {
  if (!m_hWndMDIClient) return nullptr;
  HWND active = reinterpret_cast<HWND>(::SendMessageA(m_hWndMDIClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(maximized)));
  // Null when no child is active or the active window has no CMDIChildWnd wrapper.
  return DYNAMIC_DOWNCAST(CMDIChildWnd, FromHandlePermanent(active));
}

void CMDIFrameWnd::MDIActivate(CWnd* child) {
  if (child) ::SendMessageA(m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child->m_hWnd), 0);
}

void CMDIFrameWnd::MDICascade() { ::SendMessageA(m_hWndMDIClient, WM_MDICASCADE, 0, 0); }
void CMDIFrameWnd::MDITile(int how) { ::SendMessageA(m_hWndMDIClient, WM_MDITILE, static_cast<WPARAM>(how), 0); }
void CMDIFrameWnd::MDINext() { ::SendMessageA(m_hWndMDIClient, WM_MDINEXT, 0, 0); }

CDocument* CMDIFrameWnd::GetActiveDocument() {
  CMDIChildWnd* child = MDIGetActive();
  return child ? child->GetActiveDocument() : nullptr;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* handlerInfo) {
  // TRUE ends the routing: a command that both the child and this frame could handle reaches the
  // child alone.
  if (CMDIChildWnd* child = MDIGetActive())
    if (child->OnCmdMsg(nID, nCode, pExtra, handlerInfo)) return TRUE;
  return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, handlerInfo);
}

LRESULT CMDIFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The frame's own layout places the client; the rest is the MDI default.
  if (message == WM_SIZE) return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
  // At WM_SIZE this default would stretch the client over the whole frame and under the bars,
  // hence the branch above.
  return ::DefFrameProcA(m_hWnd, m_hWndMDIClient, message, wParam, lParam);
}
