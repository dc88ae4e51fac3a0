/*
 * Runs a frame window: it creates the view, shares out the client area and routes commands.
 * Creation goes from Create through OnCreate and OnCreateClient to CreateView; InitialUpdateFrame
 * then informs the views, sets the title and lays out the frame before showing it. Sizing,
 * docking, showing a bar and changing borders all end in RecalcLayout, which gives bars their
 * space first, then the borders, then the first pane. Commands go to the active view, then the
 * frame, then the application, until one handles them.
 */
#include "platform/afx/FrameWnd.h"

#include <algorithm>

#include "platform/afx/ClearPlace.h"
#include "platform/afx/ControlBar.h"
#include "platform/afx/Dialog.h"
#include "platform/afx/DocTemplate.h"
#include "platform/afx/OleFrameHook.h"
#include "platform/afx/StatusBar.h"
#include "platform/afx/View.h"
#include "platform/afx/WinApp.h"
#include "platform/base/Resources.h"
#include "platform/win/Accelerators.h"
#include "platform/win/Menus.h"
#include "platform/win/WindowMessages.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)
IMPLEMENT_DYNCREATE(CMiniFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_CLOSE()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_MENUSELECT, OnMenuSelect)
END_MESSAGE_MAP()

CFrameWnd::~CFrameWnd() {
  // Bars may outlive the frame, and must not keep a pointer to it.
  for (CControlBar* bar : m_listControlBars) bar->m_pDockSite = nullptr;
  if (m_hAccelTable) DestroyAcceleratorTable(m_hAccelTable);
  // A menu attached to the window is destroyed along with it, hence the IsMenu test.
  // LoadMenuAndKeys does not attach the menu of a child frame, so that one has to be freed here.
  if (m_hMenuDefault && IsMenu(m_hMenuDefault)) DestroyMenu(m_hMenuDefault);  // not gone with the window
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCTA& cs) {
  cs.style |= WS_CLIPCHILDREN;
  return CWnd::PreCreateWindow(cs);
}

BOOL CFrameWnd::Create(LPCSTR className, LPCSTR title, DWORD style, const RECT& rect, CWnd* parent, LPCSTR,
                       DWORD exStyle, CCreateContext* context) {
  // Kept apart from the window's text, as the base to which OnUpdateFrameTitle adds the document's
  // title.
  m_strTitle = title;
  if (!CreateEx(exStyle, className, title, style, rect, parent, 0, context)) return FALSE;
  // Remembers that a top-level frame was placed at the corner, so that ActivateFrame may move it
  // once.
  m_bFrameworkPlace = !(style & WS_CHILD) && rect.left == 0 && rect.top == 0;
  return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) {
  CString title = m_strTitle;
  if (title.IsEmpty() && AfxGetApp() && AfxGetApp()->m_pszAppName) title = AfxGetApp()->m_pszAppName;
  if (!Create(nullptr, title, style, RECT{0, 0, 640, 480}, parent, nullptr, 0, context)) return FALSE;
  // Has to follow Create, since the style test and SetMenu need the window.
  LoadMenuAndKeys(resourceId);
  return TRUE;
}

void CFrameWnd::LoadMenuAndKeys(UINT resourceId) {
  if (!resourceId) return;
  HINSTANCE resources = AfxGetResourceHandle();
  // One resource id names both the key table and the menu. Whatever is already held is kept, so a
  // second call does not replace or leak it.
  if (!m_hAccelTable) m_hAccelTable = LoadAcceleratorsA(resources, MAKEINTRESOURCE(resourceId));
  if (!m_hMenuDefault) m_hMenuDefault = LoadMenuA(resources, MAKEINTRESOURCE(resourceId));
  // A child window cannot carry a menu bar, so a child frame only holds the handle.
  if (m_hMenuDefault && !(GetStyle() & WS_CHILD)) {
    ::SetMenu(m_hWnd, m_hMenuDefault);
    ::DrawMenuBar(m_hWnd);
  }
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg) {
  if (!msg || !m_hWnd) return FALSE;
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return FALSE;
  // The hook sees the key before the frame's own accelerators can take it.
  if (m_pNotifyHook && m_pNotifyHook->OnPreTranslateMessage(msg)) return TRUE;
  if (!m_hAccelTable) return FALSE;
  return ::TranslateAccelerator(m_hWnd, m_hAccelTable, msg) ? TRUE : FALSE;
}

CFrameWnd* CFrameWnd::GetTopLevelFrame() {
  CFrameWnd* frame = this;
  // Climbs while the frame is a child window, and stops early at one that has no window or no
  // parent frame.
  while (frame->m_hWnd && (frame->GetStyle() & WS_CHILD)) {
    CFrameWnd* parent = frame->GetParentFrame();
    if (!parent) break;
    frame = parent;
  }
  return frame;
}

// For borderRequest and borderSet the rectangle holds four widths, not coordinates; borderGet
// instead returns the free area in client coordinates. A null rectangle is accepted: a request
// then asks for nothing, and a set clears all the borders.
BOOL CFrameWnd::NegotiateBorderSpace(UINT borderCmd, LPRECT border) {
  switch (borderCmd) {
    case borderGet:
      RecalcLayout();
      if (border) *border = m_rectFree;
      return TRUE;
    case borderRequest:
      if (!border) return TRUE;
      // Opposite widths together must fit the area left by the bars. If that is 600 wide, 300 and
      // 300 pass but 300 and 301 do not.
      return border->left >= 0 && border->top >= 0 && border->right >= 0 && border->bottom >= 0 &&
             border->left + border->right <= m_rectFree.Width() && border->top + border->bottom <= m_rectFree.Height();
    case borderSet: {
      CRect widths = border ? CRect(*border) : CRect();
      // Checked by the same rule as a request, so refused widths leave the current borders
      // untouched.
      if (border && !NegotiateBorderSpace(borderRequest, border)) return FALSE;
      if (widths != m_rectBorder) {
        m_rectBorder = widths;
        RecalcLayout();
      }
      return TRUE;
    }
    default:
      return FALSE;
  }
}

int CFrameWnd::OnCreate(LPCREATESTRUCTA cs) {
  // The context given to Create travels through the window creation parameters and is null when
  // none was passed.
  auto* context = static_cast<CCreateContext*>(cs->lpCreateParams);
  // A result of -1 from WM_CREATE makes the window's creation fail, so a view that cannot be made
  // also fails the frame.
  return OnCreateClient(cs, context) ? 0 : -1;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCTA, CCreateContext* context) {
  if (context && context->m_pNewViewClass) return CreateView(context) != nullptr;
  return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT id) {
  auto* view = DYNAMIC_DOWNCAST(CView, context->m_pNewViewClass->CreateObject());
  if (!view) return nullptr;
  // Joined before the window is made, so that the view already has its document while it handles
  // its creation messages.
  if (context->m_pCurrentDoc) context->m_pCurrentDoc->AddView(view);
  RECT client;
  GetClientRect(&client);
  if (!view->CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, client, this, id, context)) {
    // A view whose window was made and refused its creation went with that
    // window; one that never got a window is deleted here.
    if (!AfxLastFailedCreateWasAttached()) delete view;
    return nullptr;
  }
  // The first view created becomes active; later ones do not displace it.
  if (!m_pViewActive) m_pViewActive = view;
  return view;
}

void CFrameWnd::SetActiveView(CView* view, BOOL) {
  m_pViewActive = view;
  if (view) ::SetFocus(view->m_hWnd);
}

CDocument* CFrameWnd::GetActiveDocument() { return m_pViewActive ? m_pViewActive->GetDocument() : nullptr; }

// Cuts each visible bar's strip off the remaining area and returns what is left. In 640 by 480, a
// top bar 30 high followed by a left bar 50 wide leaves (50, 30, 640, 480), and the left bar
// starts below the top one. Adding them the other way round would give the left bar the full
// height.
CRect CFrameWnd::LayoutControlBars(CRect rest) {
  // Bars take their edge in the order they were added; the rest is left.
  for (CControlBar* bar : m_listControlBars) {
    if (!bar->m_hWnd || !(bar->GetStyle() & WS_VISIBLE)) continue;
    DWORD side = bar->GetBarStyle() & CBRS_ALIGN_ANY;
    // A bar with no side set counts as horizontal, to match the last branch below, which puts it
    // at the top.
    bool horizontal = side == CBRS_ALIGN_TOP || side == CBRS_ALIGN_BOTTOM || side == 0;
    CSize size = bar->CalcDynamicLayout(-1, LM_STRETCH | (horizontal ? LM_HORZ | LM_HORZDOCK : LM_VERTDOCK));
    CRect at;
    // In each branch the bar's rectangle is taken before the rest shrinks; swapping the two steps
    // would shift the bar by its own size.
    if (side == CBRS_ALIGN_BOTTOM) at = CRect(rest.left, rest.bottom - size.cy, rest.right, rest.bottom), rest.bottom -= size.cy;
    else if (side == CBRS_ALIGN_LEFT) at = CRect(rest.left, rest.top, rest.left + size.cx, rest.bottom), rest.left += size.cx;
    else if (side == CBRS_ALIGN_RIGHT) at = CRect(rest.right - size.cx, rest.top, rest.right, rest.bottom), rest.right -= size.cx;
    else at = CRect(rest.left, rest.top, rest.right, rest.top + size.cy), rest.top += size.cy;
    bar->MoveWindow(&at);
  }
  return rest;
}

void CFrameWnd::RecalcLayout(BOOL) {
  RECT client;
  GetClientRect(&client);
  CRect rest = LayoutControlBars(CRect(client));
  // An object active in place holds its border widths of what is left.
  m_rectFree = rest;
  rest.left += m_rectBorder.left;
  rest.top += m_rectBorder.top;
  rest.right -= m_rectBorder.right;
  rest.bottom -= m_rectBorder.bottom;
  // The main pane is found by its id, and a frame without one needs no more work. Sizes are held
  // at zero or above for a frame smaller than its bars and borders.
  if (HWND pane = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST))
    ::MoveWindow(pane, rest.left, rest.top, std::max(0, rest.Width()), std::max(0, rest.Height()), TRUE);
}

void CFrameWnd::InitialUpdateFrame(CDocument* doc, BOOL makeVisible) {
  // Every view of the frame learns that it is joined to its document.
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    if (auto* view = DYNAMIC_DOWNCAST(CView, FromHandlePermanent(child))) view->SendMessage(WM_INITIALUPDATE);
  // The title is built from the active view's document, so a view must be chosen before
  // OnUpdateFrameTitle runs.
  if (!m_pViewActive && doc) {
    POSITION p = doc->GetFirstViewPosition();
    m_pViewActive = doc->GetNextView(p);
  }
  OnUpdateFrameTitle(TRUE);
  RecalcLayout();
  if (makeVisible) ActivateFrame();
}

void CFrameWnd::ActivateFrame(int nCmdShow) {
  // A top-level frame first shown where it was made at the desktop's corner
  // (under the program's panel) opens where it hides no other window.
  RECT place{};
  if (m_bFrameworkPlace && !IsWindowVisible() && !(GetStyle() & WS_CHILD) &&
      ::GetWindowRect(m_hWnd, &place) && place.left == 0 && place.top == 0) {
    RECT desktop{};
    ::GetClientRect(::GetDesktopWindow(), &desktop);
    // Only the position of the result is used; SWP_NOSIZE keeps the frame's size.
    const RECT clear = PlaceClearOfOtherWindows(m_hWnd, place, desktop);
    ::SetWindowPos(m_hWnd, nullptr, clear.left, clear.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Cleared on the first activation whether or not the frame moved, so hiding and showing it later
  // leaves it where the user put it.
  m_bFrameworkPlace = FALSE;
  ShowWindow(nCmdShow == -1 ? SW_SHOW : nCmdShow);
  // A child frame of an MDI client becomes the active one.
  if ((GetExStyle() & WS_EX_MDICHILD) && ::GetParent(m_hWnd))
    ::SendMessageA(::GetParent(m_hWnd), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(m_hWnd), 0);
  UpdateWindow();
}

void CFrameWnd::OnUpdateFrameTitle(BOOL addToTitle) {
  CDocument* doc = GetActiveDocument();
  // Works on a copy so that repeated updates do not pile up titles. A document a.txt in a frame
  // titled Editor shows "a.txt - Editor"; if either title is empty, the other stands alone.
  CString title = m_strTitle;
  if (addToTitle && doc && !doc->GetTitle().IsEmpty())
    title = title.IsEmpty() ? doc->GetTitle() : doc->GetTitle() + " - " + title;
  SetWindowText(title);
}

void CFrameWnd::OnIdleUpdateCmdUI() {
  for (CControlBar* bar : m_listControlBars)
    if (bar->m_hWnd && bar->IsWindowVisible()) bar->OnUpdateCmdUI(this, TRUE);
}

void CFrameWnd::AddControlBar(CControlBar* bar) {
  // A bar added again keeps its single entry and its place in the layout order.
  if (std::find(m_listControlBars.begin(), m_listControlBars.end(), bar) == m_listControlBars.end())
    m_listControlBars.push_back(bar);
  bar->m_pDockSite = this;
}

void CFrameWnd::RemoveControlBar(CControlBar* bar) {
  std::erase(m_listControlBars, bar);
  bar->m_pDockSite = nullptr;
}

void CFrameWnd::DockControlBar(CControlBar* bar, DWORD side) {
  // The old side bits are cleared first, or two sides would be set at once. A side of 0 leaves the
  // bar's own alignment.
  if (side) bar->SetBarStyle((bar->GetBarStyle() & ~CBRS_ALIGN_ANY) | (side & CBRS_ALIGN_ANY));
  AddControlBar(bar);
  RecalcLayout();
}

void CFrameWnd::ShowControlBar(CControlBar* bar, BOOL show, BOOL) {
  bar->ShowWindow(show ? SW_SHOW : SW_HIDE);
  // Layout skips hidden bars, so the space has to be shared out again after either change.
  RecalcLayout();
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* handlerInfo) {
  if (m_pViewActive && m_pViewActive->OnCmdMsg(nID, nCode, pExtra, handlerInfo)) return TRUE;
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, handlerInfo)) return TRUE;
  CWinApp* app = AfxGetApp();
  return app && app->OnCmdMsg(nID, nCode, pExtra, handlerInfo);
}

void CFrameWnd::OnSize(UINT, int, int) {
  RecalcLayout();
  // Called after the layout, so that the hook finds m_rectFree already matching the new size.
  if (m_pNotifyHook) m_pNotifyHook->OnResizeBorder();
}

void CFrameWnd::OnClose() {
  CDocument* doc = GetActiveDocument();
  // A refusal, such as Cancel in the save prompt, leaves the window open. Without an active
  // document the frame closes unasked.
  if (doc && !doc->CanCloseFrame(this)) return;
  DestroyWindow();
}

void CFrameWnd::OnDestroy() {
  CWinApp* app = AfxGetApp();
  // Only the main window ends the message loop; other frames just close.
  if (app && app->m_pMainWnd == this) {
    app->m_pMainWnd = nullptr;
    ::PostQuitMessage(0);
  }
  // OnCmdMsg and GetActiveDocument use this pointer, and the view's window goes with the frame.
  m_pViewActive = nullptr;
}

BOOL CMiniFrameWnd::Create(LPCSTR className, LPCSTR title, DWORD style, const RECT& rect, CWnd* parent, UINT) {
  m_strTitle = title;
  return CreateEx(WS_EX_TOOLWINDOW, className, title, style, rect, parent, 0);
}

CString CFrameWnd::MessageString(UINT id) const {
  CString text;
  if (id == AFX_IDS_IDLEMESSAGE) {
    if (!text.LoadString(AFX_IDS_IDLEMESSAGE)) text = "Ready";
    return text;
  }
  // The prompt is the part before the tool tip's title.
  if (!id || !text.LoadString(id)) return text;
  // A string "Open a file\nOpen" gives "Open a file". An id of 0 or one without a string gives
  // empty text.
  const int title = text.Find('\n');
  return title >= 0 ? text.Left(title) : text;
}

void CFrameWnd::SetMessageText(LPCSTR text) {
  for (CControlBar* bar : m_listControlBars) {
    auto* status = DYNAMIC_DOWNCAST(CStatusBar, bar);
    // Only the first status bar that has the standard id, a window and at least one pane gets the
    // text. Without one, the call does nothing.
    if (status && status->m_hWnd && status->GetDlgCtrlID() == AFX_IDW_STATUS_BAR && status->GetCount() > 0) {
      status->SetPaneText(0, text ? text : "");
      return;
    }
  }
}

LRESULT CFrameWnd::OnMenuSelect(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam), flags = HIWORD(wParam);
  // This test must come first: 0xFFFF also contains the popup and separator bits, so the next
  // branch would take a closed menu for one of those.
  if (flags == 0xFFFF && !lParam) {
    SetMessageText(MessageString(AFX_IDS_IDLEMESSAGE));  // the menu has closed
  } else if (flags & (MF_POPUP | MF_SEPARATOR)) {
    // For a popup the low word is a position in the menu, not a command id, so looking up a string
    // by it could show the wrong prompt.
    SetMessageText("");
  } else {
    SetMessageText(MessageString(id));
  }
  return 0;
}
