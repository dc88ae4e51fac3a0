/*
 * Runs a view whose client area is shared by several pane windows held in one layout tree.
 * WM_CREATE makes the empty tree and lets the derived class fill it through CreatePanes;
 * WM_DESTROY takes the windows and the tree down again. In between, window messages drive splitter
 * dragging and layout, while view calls and commands are fanned out to the panes through GetPanes
 * and GetFcsPanes. The tree pointer may be null before creation, after destruction or when memory
 * ran out, so the methods that use it test it first. The focused and tracked pointers refer into
 * that tree and are cleared whenever it is replaced.
 */
#include "fcs/display/ui/FcsMultiPaneView.h"

#include <algorithm>
#include <new>

#include "dataserver/drawing/MetafileBitmap.h"
#include "dataserver/foundation/MessageReporter.h"
#include "fcs/display/data/FcsMessages.h"
#include "fcs/display/ui/FcsCorrelationDialogBar.h"
#include "fcs/display/ui/FcsDisplayBarTables.h"
#include "fcs/display/ui/FcsPaneLayout.h"
#include "fcs/display/ui/FcsPaneViews.h"
#include "fcs/display/ui/FcsTableView.h"
#include "fcs/display/ui/FcsViewManager.h"
#include "fcs/display/ui/FcsViewSelectDialogBar.h"
#include "platform/afx/CreateContext.h"
#include "platform/afx/Dc.h"
#include "platform/afx/Document.h"
#include "platform/base/Clock.h"
#include "platform/win/Clipboard.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// Metafile units per screen pixel. Panes covering 300 by 200 pixels together are recorded in a
// window of 3000 by 2000, which lets drawing code place points finer than one pixel.
constexpr int kPictureScale = 10;

// The view-select bar's buttons that a running measurement switches off.
constexpr UINT kRunLockedButtons[] = {1366, 1367, 1494, 1146, 1368, 1369, 1370, 1371, 1372,
                                      1373, 1374, 1375, 1376, 1377, 1378, 1558, 1799};

// Commands for the document (and the view's own dialog): offered once.
bool IsViewOnlyCommand(UINT id) {
  // These ids stop at the view and its document. If they were passed on, each pane, which shares
  // the same document, could carry the command out once more.
  return id == kFcsCmdSaveData || id == kFcsCmdExport || id == kFcsCmdInfo || id == kFcsCmdReload ||
         id == CFcsView::kStopJobCommand;
}

}  // namespace

CFcsMultiPaneView::CFcsMultiPaneView() = default;

// The pane windows went with the view's window (WM_DESTROY).
CFcsMultiPaneView::~CFcsMultiPaneView() = default;

// The base class fills in the style first; clearing the bit afterwards keeps it from being put
// back.
BOOL CFcsMultiPaneView::PreCreateWindow(CREATESTRUCTA& cs) {
  if (!CFcsView::PreCreateWindow(cs)) return FALSE;
  // The splitter bars are drawn over the gaps between the panes.
  cs.style &= ~static_cast<DWORD>(WS_CLIPCHILDREN);
  return TRUE;
}

// Walks the tree by index until the first null, so the list is a snapshot in tree order and
// includes hidden panes. Empty without a tree.
std::vector<CWnd*> CFcsMultiPaneView::GetPanes() const {
  std::vector<CWnd*> panes;
  if (!m_layout) return panes;
  for (int n = 0;; ++n) {
    CWnd* pane = m_layout->GetWindowByIndex(n);
    if (!pane) break;
    panes.push_back(pane);
  }
  return panes;
}

// Narrows GetPanes to FCS views with a live window; panes of other classes are left out, so they
// get commands but none of the forwarded view calls.
std::vector<CFcsView*> CFcsMultiPaneView::GetFcsPanes() const {
  std::vector<CFcsView*> views;
  for (CWnd* pane : GetPanes())
    if (auto* view = dynamic_cast<CFcsView*>(pane); view && ::IsWindow(view->GetSafeHwnd())) views.push_back(view);
  return views;
}

// The creator may return FALSE and still leave an object behind, so the result is cleaned up here:
// through DestroyWindow once a window exists, by delete before that. Doing both would free it
// twice. A pane that brings its own view manager keeps it.
CView* CFcsMultiPaneView::CreatePane(PaneCreator creator) {
  CCreateContext context;
  context.m_pCurrentDoc = GetDocument();
  CView* pane = nullptr;
  if (creator(pane, this, &context)) {
    if (auto* view = dynamic_cast<CFcsView*>(pane); view && !view->GetViewManager())
      view->SetViewManager(GetViewManager());
    return pane;
  }
  if (pane) {
    if (pane->GetSafeHwnd())
      pane->DestroyWindow();  // the framework deletes a view with its window
    else
      delete pane;
  }
  return nullptr;
}

// The old windows go before the tree that lists them, and the focused and tracked pointers are
// dropped because both would dangle. On failure the tree stays null, which the other methods
// accept.
BOOL CFcsMultiPaneView::ResetPaneLayout() {
  if (m_layout) m_layout->DestroyWindows();
  m_focused = nullptr;
  m_tracked = nullptr;
  m_layout.reset(new (std::nothrow) CPaneLayout(FcsPaneLayoutMessages()));
  return m_layout != nullptr;
}

void CFcsMultiPaneView::LayOutPanes() {
  if (!m_layout || !m_hWnd) return;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  m_layout->MoveWindows(client, TRUE);
}

// With no pane visible, the base view paints the area. A visible pane also proves that the tree
// exists, so the splitter drawing needs no test of its own.
void CFcsMultiPaneView::OnDraw(CDC* dc) {
  if (!dc || !m_hWnd) return;
  bool anyShown = false;
  for (CWnd* pane : GetPanes()) anyShown = anyShown || ::IsWindowVisible(pane->GetSafeHwnd());
  if (!anyShown) {
    CFcsView::OnDraw(dc);
    return;
  }
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  m_layout->DrawSplitters(client, dc->GetSafeHdc());
}

// Starts a drag only when the point lies on a splitter and the marker could be drawn; m_tracked is
// set last, so a non-null value means a marker is on the screen. The capture brings the later
// moves and the release here even when the pointer leaves the view.
void CFcsMultiPaneView::OnButtonDown(POINT point) {
  if (!m_layout) return;
  CPaneLayout* node = m_layout->HitTestSplitter(this, point, nullptr);
  RECT track{};
  if (!node || !m_layout->GetTrackRect(this, node, &track, &point, nullptr)) return;
  if (!m_layout->InvertTrackRect(this, track)) return;
  m_tracked = node;
  m_track = track;
  ::SetCapture(m_hWnd);
}

void CFcsMultiPaneView::OnMove(POINT point, BOOL button) {
  if (!m_layout) return;
  // During a drag the node stays the one that was grabbed, wherever the pointer is; without the
  // button the splitter under the pointer only decides the cursor.
  CPaneLayout* node = button ? m_tracked : m_layout->HitTestSplitter(this, point, nullptr);
  if (!node) return;
  int orientation = 0;
  m_layout->GetParentOrientation(&orientation, node);
  ::SetCursor(LoadCursor(nullptr, orientation == 0 ? IDC_SIZEWE : IDC_SIZENS));
  if (!button) return;
  RECT track{};
  if (!m_layout->GetTrackRect(this, node, &track, &point, nullptr) || ::EqualRect(&track, &m_track)) return;
  // Inverting the same rectangle twice restores the screen, so the old marker is inverted away
  // before the new one is drawn. m_track must therefore hold exactly the rectangle inverted last.
  m_layout->InvertTrackRect(this, m_track);
  m_track = track;
  m_layout->InvertTrackRect(this, m_track);
}

void CFcsMultiPaneView::OnButtonUp(POINT point) {
  // Taken and cleared first, so every way out of this method ends the drag.
  CPaneLayout* node = m_tracked;
  m_tracked = nullptr;
  if (!m_layout || !node) return;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  // The marker has to be removed before the panes move, while the pixels beneath it are still
  // those it was drawn over.
  m_layout->InvertTrackRect(this, m_track);
  m_track = RECT{0, 0, 0, 0};
  if (!m_layout->ApplySplitterDrag(this, node, point, nullptr)) return;
  LayOutPanes();
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
  OnPaneLayoutChanged();
}

BOOL CFcsMultiPaneView::CopyPanesAsPicture() {
  struct Copied {
    CFcsView* pane;
    RECT rect;
  };
  std::vector<Copied> copied;
  // UnionRect ignores an empty rectangle, so the zero start does not pull the screen origin into
  // the union.
  RECT united{0, 0, 0, 0};
  for (CFcsView* pane : GetFcsPanes()) {
    RECT rect{};
    ::GetWindowRect(pane->GetSafeHwnd(), &rect);
    if (::IsRectEmpty(&rect) || !::IsWindowVisible(pane->GetSafeHwnd()) || !pane->CanCopyPicture()) continue;
    copied.push_back({pane, rect});
    ::UnionRect(&united, &united, &rect);
  }
  const int width = united.right - united.left, height = united.bottom - united.top;
  if (copied.empty() || width <= 0 || height <= 0) return FALSE;
  HDC recorder = CreateMetaFileA(nullptr);
  HMETAFILE picture = nullptr;
  HGLOBAL block = nullptr;
  bool opened = false, handed = false;
  if (recorder) {
    SetMapMode(recorder, MM_ANISOTROPIC);
    SetWindowOrgEx(recorder, 0, 0, nullptr);
    // The extents set the logical size that the panes draw in. A pane 50 pixels right of the
    // union's left edge starts at x = 500.
    SetWindowExtEx(recorder, kPictureScale * width, kPictureScale * height, nullptr);
    for (const Copied& each : copied) {
      RECT r = each.rect;
      ::OffsetRect(&r, -united.left, -united.top);
      each.pane->DrawPicture(recorder, kPictureScale * r.left, kPictureScale * r.top, kPictureScale * r.right,
                              kPictureScale * r.bottom, kPictureScale, kPictureScale);
    }
    picture = CloseMetaFile(recorder);
  }
  if (picture) block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, sizeof(METAFILEPICT));
  if (block) {
    if (auto* header = static_cast<METAFILEPICT*>(GlobalLock(block))) {
      header->mm = MM_ANISOTROPIC;
      // For this mapping mode the clipboard header gives the suggested size in hundredths of a
      // millimetre: a width of 300 pixels becomes 3000, or 30 mm.
      header->xExt = kPictureScale * width;
      header->yExt = kPictureScale * height;
      header->hMF = picture;
      GlobalUnlock(block);
      opened = ::OpenClipboard(m_hWnd) != FALSE;
      handed = opened && ::EmptyClipboard() && ::SetClipboardData(CF_METAFILEPICT, block) != nullptr;
      // Other programs paste the panes as a bitmap of their size on the screen.
      if (handed)
        AddMetafileBitmapToClipboard(picture, kPictureScale * width, kPictureScale * height, width, height);
    }
  }
  if (opened) ::CloseClipboard();
  // Once SetClipboardData succeeds, the system owns the block and the metafile inside it, so
  // neither may be freed. Only the failure path below releases them.
  if (handed) return TRUE;
  ReportMessage(kMsgFcsSplitLowOnMemory);
  if (block) GlobalFree(block);
  if (picture) DeleteMetaFile(picture);
  return FALSE;
}

void CFcsMultiPaneView::OnDisplayModeActivated() {
  for (CFcsView* pane : GetFcsPanes()) pane->OnDisplayModeActivated();
}

void CFcsMultiPaneView::OnInitialUpdate() {
  CFcsView::OnInitialUpdate();
  // The panes were made before the view manager gave the view its window set.
  for (CFcsView* pane : GetFcsPanes())
    if (!pane->GetViewManager()) pane->SetViewManager(GetViewManager());
}

void CFcsMultiPaneView::UpdateDisplayMode() {
  for (CFcsView* pane : GetFcsPanes()) pane->UpdateDisplayMode();
}

// Every pane is told of the progress, even after one has returned 0; a single 0 from a pane makes
// the whole result 0.
int CFcsMultiPaneView::OnMeasureProgress(IFcsJobStatus* job) {
  int result = CFcsView::OnMeasureProgress(job);
  for (CFcsView* pane : GetFcsPanes())
    if (!pane->OnMeasureProgress(job)) result = 0;
  return result;
}

// The first pane in tree order with a marked range wins; without one, from and to are left
// untouched.
BOOL CFcsMultiPaneView::GetMarkedRange(double& from, double& to) const {
  BOOL found = FALSE;
  for (CFcsView* pane : GetFcsPanes()) {
    double a = 0.0, b = 0.0;
    if (pane->GetMarkedRange(a, b) && !found) {
      from = a, to = b;
      found = TRUE;
    }
  }
  return found;
}

void CFcsMultiPaneView::SetMeasureRunning(BOOL running, COLORREF value, const double* ranges, int count) {
  CFcsViewManager* manager = GetViewManager();
  CFcsViewSelectDialogBar* select = manager ? manager->GetViewSelectBar() : nullptr;
  if (running && m_hWnd) {
    ::PostMessageA(m_hWnd, WM_COMMAND, kFcsCmdCorrelationMode, 0);
    ::Sleep(100);
  }
  for (CFcsView* pane : GetFcsPanes()) {
    pane->SetMeasureRunning(running, value, ranges, count);
    pane->EnableInput(!running);
  }
  // Stopping does not switch the locked buttons back on one by one; UpdateModeButtons sets their
  // state.
  if (select) {
    if (running)
      for (UINT button : kRunLockedButtons) select->EnableCommand(button, FALSE);
    else
      UpdateModeButtons();
    select->EnableCommand(kFcsCmdClose, !running);
  }
  if (CFcsCorrelationDialogBar* bar = manager ? manager->GetCorrelationBar() : nullptr) {
    for (int item = 0; item < kFcsLegendCount; ++item)
      if (HWND box = bar->GetLegendBox(item)) ::EnableWindow(box, !running);
  }
  // Fetched from the manager because the correlation view need not be the view that received this
  // call.
  CFcsView* correlation = manager ? manager->GetView(kFcsViewCorrelation) : nullptr;
  auto* multi = dynamic_cast<CFcsMultiPaneView*>(correlation);
  if (!multi || !multi->GetPaneLayout()) return;
  CWnd* table = nullptr;
  multi->GetPaneLayout()->GetPaneWindow(&table, 1, 1);
  auto* tableView = dynamic_cast<CFcsTableView*>(table);
  if (!tableView) return;
  ::EnableWindow(tableView->GetSafeHwnd(), !running);
  BOOL shown[4] = {};
  if (!correlation->GetCorrelationDiagrams(&shown[0], &shown[1], &shown[2], &shown[3])) return;
  // Only the first flag is forced on; the other three go back as they were read.
  correlation->SetCorrelationDiagrams(TRUE, shown[1], shown[2], shown[3]);
  multi->ApplyPaneVisibility();
}

BOOL CFcsMultiPaneView::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  // A non-null handlerInfo means the framework is only asking who would handle the command, so
  // nothing may be copied then.
  if (code == CN_COMMAND && !handlerInfo && id == kCopyPanesCommand) {
    CopyPanesAsPicture();
    return TRUE;
  }
  BOOL handled = CFcsView::OnCmdMsg(id, code, extra, handlerInfo);
  if (IsViewOnlyCommand(id) || handlerInfo) return handled;
  for (CWnd* pane : GetPanes())
    if (::IsWindow(pane->GetSafeHwnd()) && pane->OnCmdMsg(id, code, extra, handlerInfo)) handled = TRUE;
  return handled;
}

LRESULT CFcsMultiPaneView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The casts keep the sign: during a captured drag left of the view, x can be 0xFFFB, which must
  // read as -5 and not 65531.
  const POINT point{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
  switch (message) {
    case WM_CREATE: {
      if (CFcsView::WindowProc(message, wParam, lParam) == -1) return -1;
      // The tree must exist before CreatePanes, which fills it. Returning -1 makes window creation
      // fail.
      m_layout.reset(new (std::nothrow) CPaneLayout(FcsPaneLayoutMessages()));
      if (!m_layout) {
        ReportOutOfMemory();
        return -1;
      }
      return CreatePanes() ? 0 : -1;
    }
    case WM_DESTROY:
      m_tracked = nullptr;
      m_focused = nullptr;
      // The framework deletes the pane views with their windows.
      if (m_layout) m_layout->DestroyWindows();
      m_layout.reset();
      break;
    case WM_ERASEBKGND:
      return TRUE;
    case WM_SIZE: {
      const LRESULT result = CFcsView::WindowProc(message, wParam, lParam);
      if (m_layout) m_layout->MoveWindows(RECT{0, 0, LOWORD(lParam), HIWORD(lParam)}, TRUE);
      ::InvalidateRect(m_hWnd, nullptr, FALSE);
      return result;
    }
    case WM_LBUTTONDOWN: {
      const LRESULT result = CFcsView::WindowProc(message, wParam, lParam);
      OnButtonDown(point);
      return result;
    }
    case WM_MOUSEMOVE: {
      const LRESULT result = CFcsView::WindowProc(message, wParam, lParam);
      OnMove(point, (wParam & MK_LBUTTON) != 0);
      return result;
    }
    case WM_LBUTTONUP: {
      const LRESULT result = CFcsView::WindowProc(message, wParam, lParam);
      OnButtonUp(point);
      return result;
    }
    case WM_COMMAND:
      // A layout a table pane asked for from another thread goes back to it.
      if (LOWORD(wParam) == CFcsTableView::kLayoutCommand) {
        for (CWnd* pane : GetPanes())
          if (dynamic_cast<CFcsTableView*>(pane) && ::IsWindow(pane->GetSafeHwnd()))
            ::SendMessageA(pane->GetSafeHwnd(), WM_COMMAND, wParam, lParam);
        return 0;
      }
      // A new current entry: the panes follow it in their window procedures,
      // which the command routing does not reach.
      if (LOWORD(wParam) == CFcsTableView::kEntryChangedCommand && !lParam) {
        for (CWnd* pane : GetPanes())
          if (::IsWindow(pane->GetSafeHwnd())) ::SendMessageA(pane->GetSafeHwnd(), WM_COMMAND, wParam, lParam);
        return 0;
      }
      break;
    case WM_SETCURSOR:
      // Keeps the cursor that OnMove chose; default handling would put the class cursor back. Over
      // a pane, wParam names another window and the message goes on.
      if (LOWORD(lParam) == HTCLIENT && reinterpret_cast<HWND>(wParam) == m_hWnd) return TRUE;
      break;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
      // Keys reaching this window go to the pane that last reported focus, and to the base view if
      // there is none.
      if (m_focused && ::IsWindow(m_focused->GetSafeHwnd()))
        return ::SendMessageA(m_focused->GetSafeHwnd(), message, wParam, lParam);
      break;
    default:
      break;
  }
  return CFcsView::WindowProc(message, wParam, lParam);
}
