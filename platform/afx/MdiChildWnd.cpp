/*
 * Runs a child frame inside an MDI client and swaps the MDI frame's menu as children gain and lose
 * activation. LoadFrame leads to Create; the client's WM_MDIACTIVATE then reaches OnMdiActivate,
 * which sets the menu and tells the view. OnClose asks the document first and leaves the
 * destruction to the client.
 */
#include "platform/afx/MdiChildWnd.h"

#include "platform/afx/Document.h"
#include "platform/afx/MdiFrameWnd.h"
#include "platform/afx/View.h"
#include "platform/afx/WinApp.h"
#include "platform/win/Menus.h"

IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
  ON_WM_CLOSE()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_MDIACTIVATE, OnMdiActivate)
END_MESSAGE_MAP()

BOOL CMDIChildWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) {
  auto* frame = DYNAMIC_DOWNCAST(CMDIFrameWnd, parent ? parent : AfxGetMainWnd());
  if (!frame) return FALSE;
  // Loaded first: the frame may become active while it is made.
  LoadMenuAndKeys(resourceId);
  return Create(nullptr, m_strTitle, style, RECT{0, 0, 400, 300}, frame, context);
}

void CMDIChildWnd::ShowMenuOnFrame(BOOL own) {
  CMDIFrameWnd* frame = GetMDIFrame();
  if (!frame || !frame->m_hWnd) return;
  // A child without a menu of its own falls back to the frame's.
  HMENU menu = own && m_hMenuDefault ? m_hMenuDefault : frame->m_hMenuDefault;
  if (!own && ::GetMenu(frame->m_hWnd) != m_hMenuDefault) return;  // another child's menu stays
  ::SetMenu(frame->m_hWnd, menu);
  ::DrawMenuBar(frame->m_hWnd);
}

void CMDIChildWnd::OnDestroy() {
  // Comes before the base handler, while the window still has its parents and m_hMenuDefault its
  // menu; ShowMenuOnFrame needs both.
  if (m_hMenuDefault) ShowMenuOnFrame(FALSE);
  CFrameWnd::OnDestroy();
}

BOOL CMDIChildWnd::Create(LPCSTR className, LPCSTR title, DWORD style, const RECT& rect, CMDIFrameWnd* parent,
                          CCreateContext* context) {
  if (!parent || !parent->m_hWndMDIClient) return FALSE;
  m_strTitle = title;
  // WS_POPUP cannot be combined with WS_CHILD, and WS_VISIBLE is dropped so that creation does not
  // ask for the window to be shown.
  DWORD childStyle = (style & ~(WS_POPUP | WS_VISIBLE)) | WS_CHILD | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU;
  if (!CreateEx(WS_EX_MDICHILD, className, title, childStyle, rect, CWnd::FromHandle(parent->m_hWndMDIClient), 0, context))
    return FALSE;
  return TRUE;
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const {
  // Two steps up: the child's parent is the MDI client, and the client's parent is the frame.
  HWND client = ::GetParent(m_hWnd);
  return DYNAMIC_DOWNCAST(CMDIFrameWnd, FromHandlePermanent(::GetParent(client)));
}

void CMDIChildWnd::MDIActivate() {
  if (HWND client = ::GetParent(m_hWnd)) ::SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CMDIChildWnd::MDIDestroy() {
  if (HWND client = ::GetParent(m_hWnd)) ::SendMessageA(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

LRESULT CMDIChildWnd::OnMdiActivate(WPARAM deactivated, LPARAM activated) {
  const LRESULT result = DefWindowProc(WM_MDIACTIVATE, deactivated, activated);
  // Going from child A to B, B sees its own window in `activated` and puts its menu up, while A
  // sees B's and leaves the menu alone. Null means no child follows, so the frame's menu returns.
  if (m_hMenuDefault) {
    if (reinterpret_cast<HWND>(activated) == m_hWnd) ShowMenuOnFrame(TRUE);
    else if (!activated) ShowMenuOnFrame(FALSE);
  }
  if (CView* view = GetActiveView()) {
    const BOOL active = reinterpret_cast<HWND>(activated) == m_hWnd;
    view->OnActivateView(active, active ? view : nullptr, active ? nullptr : view);
  }
  return result;
}

void CMDIChildWnd::OnClose() {
  CDocument* doc = GetActiveDocument();
  if (doc && !doc->CanCloseFrame(this)) return;
  // Destroyed through the client, which keeps the list of children and picks the next active one.
  MDIDestroy();
}

LRESULT CMDIChildWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::DefMDIChildProcA(m_hWnd, message, wParam, lParam);
}
