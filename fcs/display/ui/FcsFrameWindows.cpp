/*
 * Connects two kinds of frame window to the FCS document they show. Each frame owns a link object
 * that keeps the document pointer and the timer id from client-area creation until the window is
 * destroyed. The window procedures pass timer, destroy, activation and move or size messages to
 * that link, which calls the document or posts to its current view. Creation has to succeed first:
 * without a document the tick and the activation do nothing, and destruction only stops the timer.
 */
#include "fcs/display/ui/FcsFrameWindows.h"

#include <cstdio>

#include "fcs/display/ui/FcsModeViews.h"
#include "fcs/display/ui/FcsPaneViews.h"
#include "platform/afx/CreateContext.h"
#include "platform/afx/Document.h"
#include "platform/afx/WinApp.h"
#include "platform/win/WinUser.h"

IMPLEMENT_DYNCREATE(CFcsVbFrameWindow, CVbFrameWindow)
IMPLEMENT_DYNCREATE(CFcsMdiChildWindow, CMDIChildWnd)

int FcsDisplayModeOfViewClass(const CRuntimeClass* viewClass) {
  const struct {
    const CRuntimeClass* viewClass;
    int mode;
  } modes[] = {{RUNTIME_CLASS(CFcsDocuEditView), kFcsViewDocumentation}, {RUNTIME_CLASS(CFcsPreviewView), kFcsViewPreview},
               {RUNTIME_CLASS(CFcsDiagramsView), kFcsViewDiagrams},     {RUNTIME_CLASS(CFcsKineticsView), kFcsViewKinetics},
               {RUNTIME_CLASS(CFcsCarrierView), kFcsViewSampleCarrier}, {RUNTIME_CLASS(CFcsCutView), kFcsViewCut},
               {RUNTIME_CLASS(CFcsCoincidenceView), kFcsViewCoincidence}, {RUNTIME_CLASS(CFcsFitView), kFcsViewFit}};
  // The class pointers are compared for identity, so a view class derived from one in the table
  // does not match and opens in correlation mode, as does a null class.
  for (const auto& m : modes)
    if (viewClass == m.viewClass) return m.mode;
  return kFcsViewCorrelation;
}

BOOL CFcsFrameLink::Create(CFrameWnd* frame, CCreateContext* context) {
  if (!context) return FALSE;
  auto* document = dynamic_cast<IFcsFrameDocument*>(context->m_pCurrentDoc);
  if (!document) return FALSE;
  // Set before AttachFrame, so that the frame's GetFcsDocument already answers while the view
  // manager builds views in it.
  m_document = document;
  m_timerId = ::SetTimer(frame->GetSafeHwnd(), kFcsFrameTick, kFcsFrameTickPeriodMs, nullptr);
  if (!document->AttachFrame(frame, FcsDisplayModeOfViewClass(context->m_pNewViewClass))) {
    m_document = nullptr;  // the framework destroys the frame; the destroy handler kills the timer
    return FALSE;
  }
  return TRUE;
}

// Passes on the id of whichever frame timer fired, so the view sees an ordinary WM_TIMER. Posting
// rather than sending lets the frame return at once, and the view does its work from the message
// queue. The active view stands in while the document names no current one.
void CFcsFrameLink::Tick(CFrameWnd* frame, WPARAM id) {
  if (!m_document) return;
  CWnd* target = m_document->GetCurrentView();
  if (!target) target = frame->GetActiveView();
  if (target && target->GetSafeHwnd()) ::PostMessageA(target->GetSafeHwnd(), WM_TIMER, id, 0);
}

// The timer goes first, so no new ticks arise during the teardown. Jobs are released before the
// frame is detached, because detaching destroys the views. After a failed Create only the timer
// part runs, and a second call finds both members cleared and does nothing.
void CFcsFrameLink::Destroy(CFrameWnd* frame) {
  if (m_timerId) ::KillTimer(frame->GetSafeHwnd(), m_timerId);
  m_timerId = 0;
  if (!m_document) return;
  m_document->ReleaseJobs();
  m_document->DetachFrame(frame);
  m_document = nullptr;
}

void CFcsFrameLink::Activated() {
  if (m_document) m_document->MakeCurrentDocument();
}

void CFcsFrameLink::StoreGeometry(const RECT* rect) {
  CWinApp* app = AfxGetApp();
  if (!rect || !app) return;
  // Width, height and centre, in the order of the keys below: a rectangle from 100, 50 to 900, 650
  // gives 800, 600, 500 and 350.
  const long values[4] = {rect->right - rect->left, rect->bottom - rect->top, (rect->left + rect->right) / 2,
                          (rect->top + rect->bottom) / 2};
  const char* keys[4] = {"WindowSizeX", "WindowSizeY", "WindowCenterX", "WindowCenterY"};
  for (int i = 0; i < 4; ++i) {
    char text[24];
    std::snprintf(text, sizeof text, "%ld", values[i]);
    app->WriteProfileString("FirstFcsDocument", keys[i], text);  // a failed write is ignored
  }
}

BOOL CFcsVbFrameWindow::OnCreateClient(LPCREATESTRUCTA, CCreateContext* context) {
  return m_link.Create(this, context);
}

LRESULT CFcsVbFrameWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      // Timer messages end here and do not reach the base class.
      m_link.Tick(this, wParam);
      return 0;
    case WM_DESTROY: {
      // The base first: its destroy command reaches the views while they live.
      const LRESULT result = CVbFrameWindow::WindowProc(message, wParam, lParam);
      m_link.Destroy(this);
      return result;
    }
    case WM_ACTIVATE: {
      const LRESULT result = CVbFrameWindow::WindowProc(message, wParam, lParam);
      // The low word is WA_INACTIVE when the frame loses activation; the document must not become
      // current then.
      if (LOWORD(wParam) == WA_ACTIVE || LOWORD(wParam) == WA_CLICKACTIVE) m_link.Activated();
      return result;
    }
    case WM_MOVING:
    case WM_SIZING: {
      // The base may adjust the proposed rectangle in place, so it is stored only afterwards.
      const LRESULT result = CVbFrameWindow::WindowProc(message, wParam, lParam);
      CFcsFrameLink::StoreGeometry(reinterpret_cast<const RECT*>(lParam));
      return result;
    }
    default:
      return CVbFrameWindow::WindowProc(message, wParam, lParam);
  }
}

BOOL CFcsMdiChildWindow::OnCreateClient(LPCREATESTRUCTA, CCreateContext* context) {
  return m_link.Create(this, context);
}

LRESULT CFcsMdiChildWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      m_link.Tick(this, wParam);
      return 0;
    case WM_DESTROY: {
      // The base runs while the document is still linked; Destroy then clears the link.
      const LRESULT result = CMDIChildWnd::WindowProc(message, wParam, lParam);
      m_link.Destroy(this);
      return result;
    }
    case WM_MDIACTIVATE: {
      const LRESULT result = CMDIChildWnd::WindowProc(message, wParam, lParam);
      // Both the child losing activation and the one gaining it receive this message. lParam is
      // the window being activated, so only that one makes its document current.
      if (reinterpret_cast<HWND>(lParam) == m_hWnd) m_link.Activated();
      return result;
    }
    case WM_MOVING:
    case WM_SIZING: {
      const LRESULT result = CMDIChildWnd::WindowProc(message, wParam, lParam);
      CFcsFrameLink::StoreGeometry(reinterpret_cast<const RECT*>(lParam));
      return result;
    }
    default:
      return CMDIChildWnd::WindowProc(message, wParam, lParam);
  }
}
