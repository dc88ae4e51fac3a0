/*
 * Lays out a server document's in-place window and the bars it places in the container.
 * MakeContainerFrames wraps the container's windows in COleCntrFrameWnd objects, and these turn
 * the layout of their bars into requests for border space. A move runs in a circle: OnResizeChild
 * proposes a rectangle to the site, and nothing moves here until RepositionFrame is called with
 * the place granted.
 */
#include "platform/afx/OleIPFrameWnd.h"

#include <algorithm>

#include "platform/afx/ControlBar.h"
#include "platform/afx/OleResizeBar.h"
#include "platform/afx/OleServerDoc.h"
#include "platform/win/WindowStyles.h"

IMPLEMENT_DYNAMIC(COleCntrFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(COleIPFrameWnd, CFrameWnd)

COleCntrFrameWnd::COleCntrFrameWnd(COleIPFrameWnd* inPlaceFrame, HWND window, IOleInPlaceUIWindow* uiWindow)
    : m_pInPlaceFrame(inPlaceFrame), m_lpUIWindow(uiWindow) {
  // The container's window, not attached: its own frame object stays its owner.
  m_hWnd = window;
  // The in-place frame's destructor deletes this object, so it must not also delete itself.
  m_bAutoDelete = FALSE;
  if (m_lpUIWindow) m_lpUIWindow->AddRef();
}

// Bars can outlive this object, so their dock site is cleared first. The handle is dropped so that
// the base destructor finds no window to act on: the window is the container's.
COleCntrFrameWnd::~COleCntrFrameWnd() {
  for (CControlBar* bar : m_listControlBars) bar->m_pDockSite = nullptr;
  m_listControlBars.clear();
  if (m_lpUIWindow) m_lpUIWindow->Release();
  m_lpUIWindow = nullptr;
  m_hWnd = nullptr;
}

void COleCntrFrameWnd::RecalcLayout(BOOL) {
  if (!m_lpUIWindow || !m_hWnd) return;
  RECT border{};
  if (FAILED(m_lpUIWindow->GetBorder(&border))) return;
  const CRect given(border);
  const CRect rest = LayoutControlBars(given);
  // These are widths per side, not a rectangle: if (0,0,800,600) is given and a 28-pixel bar sits
  // on top, the request is 0, 28, 0, 0.
  RECT widths{rest.left - given.left, rest.top - given.top, given.right - rest.right, given.bottom - rest.bottom};
  if (m_lpUIWindow->RequestBorderSpace(&widths) == S_OK) m_lpUIWindow->SetBorderSpace(&widths);
}

void COleCntrFrameWnd::ShowBars(BOOL show) {
  for (CControlBar* bar : m_listControlBars)
    if (bar->m_hWnd) bar->ShowWindow(show ? SW_SHOWNA : SW_HIDE);
  RecalcLayout();
}

COleIPFrameWnd::~COleIPFrameWnd() {
  // A document that let the frame go first has already cleared m_pServerDoc; otherwise its pointer
  // to this frame must not dangle.
  if (m_pServerDoc && m_pServerDoc->m_pInPlaceFrame == this) m_pServerDoc->m_pInPlaceFrame = nullptr;
  delete m_pDocFrame;
  delete m_pMainFrame;
}

BOOL COleIPFrameWnd::OnCreateControlBars(CFrameWnd*, CFrameWnd*) { return TRUE; }

BOOL COleIPFrameWnd::MakeContainerFrames(IOleInPlaceFrame* frame, IOleInPlaceUIWindow* document) {
  // On a later activation the container frames exist already, and their bars were hidden by
  // OnDeactivateUI, so showing them is enough.
  if (m_pMainFrame) {
    for (COleCntrFrameWnd* container : {m_pMainFrame, m_pDocFrame})
      if (container) container->ShowBars(TRUE);
    return TRUE;
  }
  HWND top = nullptr;
  if (!frame || FAILED(frame->GetWindow(&top)) || !top) return FALSE;
  m_pMainFrame = new COleCntrFrameWnd(this, top, frame);
  HWND docWindow = nullptr;
  // When the container has no separate document window, m_pDocFrame stays null and
  // OnCreateControlBars receives null for it.
  if (document && SUCCEEDED(document->GetWindow(&docWindow)) && docWindow && docWindow != top)
    m_pDocFrame = new COleCntrFrameWnd(this, docWindow, document);
  if (!OnCreateControlBars(m_pMainFrame, m_pDocFrame)) return FALSE;
  for (COleCntrFrameWnd* container : {m_pMainFrame, m_pDocFrame})
    if (container) container->RecalcLayout();
  return TRUE;
}

void COleIPFrameWnd::RepositionFrame(LPCRECT position, LPCRECT clip) {
  if (!position) return;
  m_rectPos = *position;
  m_rectClip = clip ? CRect(*clip) : m_rectPos;
  CRect frame = m_rectPos;
  HWND resize = ::GetDlgItem(m_hWnd, AFX_IDW_RESIZE_BAR);
  // The border lies outside the position: (10,10,110,60) gives a window of (6,6,114,64), so the
  // view lands exactly on the position.
  if (resize && (::GetWindowLongPtrA(resize, GWL_STYLE) & WS_VISIBLE)) frame.InflateRect(COleResizeBar::kBorder, COleResizeBar::kBorder);
  MoveWindow(&frame);
  RecalcLayout();
}

void COleIPFrameWnd::OnResizeChild(LPCRECT frameRect) {
  if (!frameRect || !m_lpIPSite) return;
  CRect position(*frameRect);
  // Takes off what RepositionFrame adds, as the site deals in the view's rectangle without the
  // border.
  position.DeflateRect(COleResizeBar::kBorder, COleResizeBar::kBorder);
  if (position.Width() <= 0 || position.Height() <= 0) return;
  m_lpIPSite->OnPosRectChange(&position);
}

void COleIPFrameWnd::RecalcLayout(BOOL) {
  RECT client;
  GetClientRect(&client);
  CRect inner(client);
  HWND resize = ::GetDlgItem(m_hWnd, AFX_IDW_RESIZE_BAR);
  if (resize && (::GetWindowLongPtrA(resize, GWL_STYLE) & WS_VISIBLE)) {
    // Under the view: only its border shows.
    ::SetWindowPos(resize, HWND_BOTTOM, 0, 0, client.right, client.bottom, SWP_NOACTIVATE);
    inner.DeflateRect(COleResizeBar::kBorder, COleResizeBar::kBorder);
  }
  if (HWND pane = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST))
    ::MoveWindow(pane, inner.left, inner.top, std::max(0, inner.Width()), std::max(0, inner.Height()), TRUE);
}
