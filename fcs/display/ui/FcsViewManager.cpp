/*
 * Builds and runs the frame window of one FCS document and swaps the views shown in it.
 * AttachFrame ties a frame to the manager, makes the bars and calls SwitchDisplayMode, which makes
 * views on demand, shows one of them and has PlaceFrame size the frame around it. ShowBar resizes
 * the frame the other way round, so that the view keeps its size when a bar comes or goes. The
 * frame is held as a window handle and looked up at each use, while m_mode and the m_views slots
 * say which views exist and which one is shown. Report and print calls go to the preview view,
 * print calls on the thread of its window.
 */
#include "fcs/display/ui/FcsViewManager.h"

#include <new>

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "dataserver/display/WorkArea.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "fcs/display/app/FcsModuleResources.h"
#include "fcs/display/data/FcsDataInterface.h"
#include "fcs/display/data/FcsMessages.h"
#include "fcs/display/ui/FcsCorrelationDialogBar.h"
#include "fcs/display/ui/FcsFrameWindows.h"
#include "fcs/display/ui/FcsModeViews.h"
#include "fcs/display/ui/FcsPaneViews.h"
#include "fcs/display/ui/FcsPrintDialogBar.h"
#include "fcs/display/ui/FcsResultTable.h"
#include "fcs/display/ui/FcsStatusBar.h"
#include "fcs/display/ui/FcsTableDialogBar.h"
#include "fcs/display/ui/FcsViewSelectDialogBar.h"
#include "platform/afx/ClearPlace.h"
#include "platform/afx/CreateContext.h"
#include "platform/afx/DocTemplate.h"
#include "platform/afx/Document.h"
#include "platform/afx/MdiChildWnd.h"
#include "platform/afx/MdiFrameWnd.h"
#include "platform/base/ThreadObject.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// PlaceFrame reads the centre of the first document's window from this section, and the smallest
// window size for every document. The centre of a further document's window comes from
// kLaterSection, the one PlaceFrame writes.
constexpr const char* kFirstSection = "FirstFcsDocument";
constexpr const char* kLaterSection = "MROpenedFcsDocument";
// ShowBar widens by at most 101 steps of 20, so 2020 pixels, and then goes on with whatever view
// area it has.
constexpr int kWidenStep = 20;
constexpr int kMaxWidenings = 101;

// Null also serves as the test for an invalid kind: CreateDisplayFrame and SwitchDisplayMode
// refuse a mode without a class, such as 0 or 1.
CRuntimeClass* ViewClassOf(int mode) {
  switch (mode) {
    case kFcsViewCorrelation: return RUNTIME_CLASS(CFcsCorrelationView);
    case kFcsViewFit: return RUNTIME_CLASS(CFcsFitView);
    case kFcsViewCoincidence: return RUNTIME_CLASS(CFcsCoincidenceView);
    case kFcsViewCut: return RUNTIME_CLASS(CFcsCutView);
    case kFcsViewSampleCarrier: return RUNTIME_CLASS(CFcsCarrierView);
    case kFcsViewKinetics: return RUNTIME_CLASS(CFcsKineticsView);
    case kFcsViewDiagrams: return RUNTIME_CLASS(CFcsDiagramsView);
    case kFcsViewPreview: return RUNTIME_CLASS(CFcsPreviewView);
    case kFcsViewDocumentation: return RUNTIME_CLASS(CFcsDocuEditView);
    default: return nullptr;
  }
}

long Width(const RECT& r) { return r.right - r.left; }
long Height(const RECT& r) { return r.bottom - r.top; }
bool IsEmpty(const RECT& r) { return Width(r) <= 0 || Height(r) <= 0; }

// The two corners of the screen rectangle are mapped as two points; the result is in the client
// coordinates of `in`.
RECT WindowRectIn(HWND window, HWND in) {
  RECT r{};
  ::GetWindowRect(window, &r);
  ::MapWindowPoints(nullptr, in, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// Moves a frame to a rectangle in the client coordinates of `area`.
void MoveFrameIn(HWND frame, HWND area, RECT r) {
  // MoveWindow wants parent client coordinates for a child and screen coordinates for a top-level
  // window. The style is tested because GetParent answers the owner of an owned top-level window,
  // which would give the wrong origin.
  HWND parent = (::GetWindowLongPtrA(frame, GWL_STYLE) & WS_CHILD) ? ::GetParent(frame) : nullptr;
  ::MapWindowPoints(area, parent, reinterpret_cast<POINT*>(&r), 2);
  ::MoveWindow(frame, r.left, r.top, Width(r), Height(r), TRUE);
}

// The frame without its visible style while it is laid out again.
class CHiddenLayout {
 public:
  // Only the style bit is cleared, the window is not hidden: moves and layouts in the scope then
  // draw nothing and the frame does not flicker.
  explicit CHiddenLayout(HWND frame) : m_frame(frame), m_style(::GetWindowLongPtrA(frame, GWL_STYLE)) {
    ::SetWindowLongPtrA(frame, GWL_STYLE, m_style & ~static_cast<LONG_PTR>(WS_VISIBLE));
  }
  // Puts back the whole saved style, on early returns too. A style bit of the frame changed within
  // the scope is lost.
  ~CHiddenLayout() { ::SetWindowLongPtrA(m_frame, GWL_STYLE, m_style); }
  CHiddenLayout(const CHiddenLayout&) = delete;
  CHiddenLayout& operator=(const CHiddenLayout&) = delete;

 private:
  HWND m_frame;
  LONG_PTR m_style;
};

}  // namespace

CFcsViewManager::CFcsViewManager() = default;

// The print job ends first because it needs the preview view, which goes with the frame. The frame
// goes in the body, before the members are destroyed, so the views are gone before the report
// document they point to.
CFcsViewManager::~CFcsViewManager() {
  EndPrint();
  DestroyWindows();
}

// Must come before a frame is made or attached, as both refuse without a document. A document that
// does not answer option queries leaves the settings link null.
void CFcsViewManager::Attach(CDocument* document, IFcsData* data) {
  m_document = document;
  m_data = data;
  SetParentLink(data);
  m_settings.SetParentLink(dynamic_cast<IFcsOptionQuery*>(document));
}

// Looking the frame up by its handle gives null once the window is destroyed, where a kept pointer
// would dangle.
CFrameWnd* CFcsViewManager::Frame() const {
  return ::IsWindow(m_frame) ? dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(m_frame)) : nullptr;
}

// Makes the frame with a first view of the given kind through the create context. It does not set
// m_frame; AttachFrame does that.
BOOL CFcsViewManager::CreateDisplayFrame(int kind, FrameKind frameKind, CWnd* owner, CMDIFrameWnd* mdiFrame) {
  CRuntimeClass* viewClass = ViewClassOf(kind);
  if (!viewClass || !m_document) {
    ReportMessage(kMsgInvalidViewKind);
    return FALSE;
  }
  CCreateContext context;
  context.m_pNewViewClass = viewClass;
  context.m_pCurrentDoc = m_document;
  // The caption is the document's title alone, as users and scripts find
  // the window by it: the frame keeps no title of its own to add.
  const char* title = "";
  CFrameWnd* frame = nullptr;
  BOOL made = FALSE;
  if (frameKind == kMdiChild) {
    // Without an MDI frame the child stays null, and the request ends in the same message as a
    // failed creation.
    auto* child = mdiFrame ? new CFcsMdiChildWindow : nullptr;
    frame = child;
    made = child && child->Create(nullptr, title, WS_CHILD | WS_OVERLAPPEDWINDOW, RECT{0, 0, 640, 480}, mdiFrame,
                                  &context);
  } else {
    frame = new CFcsVbFrameWindow;
    made = frame->Create(nullptr, title, WS_OVERLAPPEDWINDOW, RECT{0, 0, 640, 480}, owner, nullptr, 0, &context);
  }
  // A frame whose creation failed was deleted with its window.
  if (!made) {
    ReportMessage(kMsgCannotCreateView);
    return FALSE;
  }
  frame->InitialUpdateFrame(m_document, TRUE);
  frame->UpdateWindow();
  return TRUE;
}

// Makes the bar objects that are still missing and links them all to the settings and access
// chains. The objects are kept from frame to frame; the windows of the docked bars are made later,
// by ShowBar.
BOOL CFcsViewManager::MakeBars() {
  if (!m_statusBar) m_statusBar.reset(new (std::nothrow) CFcsStatusBar);
  if (!m_viewSelectBar) m_viewSelectBar.reset(new (std::nothrow) CFcsViewSelectDialogBar);
  if (!m_correlationBar) m_correlationBar.reset(new (std::nothrow) CFcsCorrelationDialogBar);
  if (!m_tableBar) m_tableBar.reset(new (std::nothrow) CFcsTableDialogBar);
  if (!m_printBar) m_printBar.reset(new (std::nothrow) CFcsPrintDialogBar);
  CFcsDialogBarWithPipes* bars[] = {m_statusBar.get(), m_viewSelectBar.get(), m_correlationBar.get(), m_tableBar.get(),
                                    m_printBar.get()};
  for (CFcsDialogBarWithPipes* bar : bars) {
    if (!bar) return FALSE;
    bar->SetNextSettingsLink(&m_settings);
    bar->SetNextAccessLink(&m_access);
  }
  // Starts at 1 because the status bar, bars[0], is not initialised here; AttachFrame creates its
  // window.
  for (size_t i = 1; i < std::size(bars); ++i)
    if (!bars[i]->InitBar()) return FALSE;
  return TRUE;
}

// On failure the views made so far are destroyed and m_frame is cleared, so the manager is left
// without a frame and can be attached again.
BOOL CFcsViewManager::AttachFrame(CFrameWnd* frame, int mode) {
  if (!frame || !::IsWindow(frame->GetSafeHwnd()) || !m_document) return FALSE;
  CFcsModuleResources resources;  // the bars' templates, bitmaps and texts
  if (MakeBars()) {
    // Set before the switch below, which finds the frame through this handle.
    m_frame = frame->GetSafeHwnd();
    // This also resets m_mode. Without that, SwitchDisplayMode would take an unchanged mode as
    // already shown and make no view in the new frame.
    DetachFrame(frame);  // views left from an earlier frame
    // The bar object is reused, so its window from an earlier frame has to go before a new one is
    // created.
    if (::IsWindow(m_statusBar->GetSafeHwnd())) m_statusBar->DestroyWindow();
    if (!m_statusBar->CreateBar(frame)) {
      ReportMessage(kMsgCannotBuildStatusBar);
    } else {
      // The frame must accept docking before ShowBar docks a bar at its right side.
      frame->EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
      if (SwitchDisplayMode(mode, TRUE, FALSE)) return TRUE;
    }
  }
  DetachFrame(frame);
  m_frame = nullptr;
  return FALSE;
}

// Destroys the views of all nine kinds and unhooks the bars; the frame window itself stays. The
// active view is cleared first so that the frame keeps no pointer to a destroyed one.
void CFcsViewManager::DetachFrame(CFrameWnd* frame) {
  if (!frame || !::IsWindow(frame->GetSafeHwnd())) return;
  frame->SetActiveView(nullptr);
  for (int mode : {2, 3, 4, 5, 6, 7, 8, 10, 9}) {
    // Slots start at kind 2: correlation (2) is slot 0, documentation (10) slot 8. The reference
    // lets the slot be cleared below; the view object was deleted with its window.
    CFcsView*& view = m_views[mode - kFcsViewCorrelation];
    if (view && ::IsWindow(view->GetSafeHwnd())) view->DestroyWindow();
    view = nullptr;
  }
  m_mode = kFcsViewNone;
  // The bars outlive the frame object: it forgets them, they forget it.
  CControlBar* bars[] = {m_statusBar.get(), m_viewSelectBar.get(), m_correlationBar.get(), m_tableBar.get(),
                         m_printBar.get()};
  for (CControlBar* bar : bars)
    if (bar && bar->m_pDockSite == frame) frame->RemoveControlBar(bar);
}

// Null for a kind out of range and for a view not made yet. The view found may be hidden.
CFcsView* CFcsViewManager::GetView(int mode) const {
  return mode >= kFcsViewCorrelation && mode <= kFcsViewDocumentation ? m_views[mode - kFcsViewCorrelation] : nullptr;
}

// Answers the existing view or makes a hidden one. The mode must be a valid kind, since it indexes
// the slots unchecked; SwitchDisplayMode tests it beforehand.
CFcsView* CFcsViewManager::MakeView(int mode) {
  CFcsView*& view = m_views[mode - kFcsViewCorrelation];
  if (view) return view;
  CFrameWnd* frame = Frame();
  CCreateContext context;
  context.m_pNewViewClass = ViewClassOf(mode);
  context.m_pCurrentDoc = m_document;
  // Created with id 0, not the pane id, so that the frame's layout does not take it for the shown
  // view. SwitchDisplayMode hands AFX_IDW_PANE_FIRST to one view at a time.
  auto* made = frame ? dynamic_cast<CFcsView*>(frame->CreateView(&context, 0)) : nullptr;
  if (!made) {
    ReportMessage(kMsgCannotCreateWindow);
    return nullptr;
  }
  // Out of sight until its mode is shown.
  made->SetKind(mode);
  made->SetViewManager(this);
  // Kind and report document must be set before AttachReportDocument, which decides by them
  // whether there is anything to attach.
  if (mode == kFcsViewPreview || mode == kFcsViewDocumentation) made->SetReportDocument(GetReportEditor());
  // Notes whose report cannot be attached (shown already) are no view.
  if (!made->AttachReportDocument()) {
    made->DestroyWindow();
    ReportMessage(kMsgCannotCreateWindow);
    return nullptr;
  }
  ::ShowWindow(made->GetSafeHwnd(), SW_HIDE);
  ::MoveWindow(made->GetSafeHwnd(), 0, 0, 0, 0, FALSE);
  // Called by hand because the view is made apart from the frame's own initial update; it also
  // starts the view's timer.
  made->OnInitialUpdate();
  // The slot is filled last, so a failure above leaves it null and the next call tries again.
  view = made;
  return view;
}

// Shows the view of a mode in place of the current one. With adjustFrame the frame is resized for
// it; with keepFocus the focus stays where it is. FALSE means that the shown view was not
// replaced.
BOOL CFcsViewManager::SwitchDisplayMode(int mode, BOOL adjustFrame, BOOL keepFocus) {
  if (mode == m_mode) return TRUE;
  CFrameWnd* frame = Frame();
  if (!frame || !ViewClassOf(mode)) return FALSE;
  CFcsModuleResources resources;
  CFcsView* old = GetCurrentView();
  RECT target{};
  if (old) {
    // The new view first takes exactly the old one's place, in frame client coordinates; without
    // an old view it takes the whole client area.
    target = WindowRectIn(old->GetSafeHwnd(), m_frame);
  } else {
    frame->RecalcLayout();
    ::GetClientRect(m_frame, &target);
  }
  if (!m_resultTable) {
    m_resultTable.reset(new (std::nothrow) CFcsResultTable);
    if (!m_resultTable) return FALSE;
    m_resultTable->SetSource(this);
  }
  std::vector<int> needed{mode};
  // Correlation also makes the notes and the preview, hidden, so the report and print calls find
  // their preview view without it ever having been shown.
  if (mode == kFcsViewCorrelation) needed = {kFcsViewCorrelation, kFcsViewDocumentation, kFcsViewPreview};
  if (mode == kFcsViewPreview) {
    // The preview cannot be the first view of a frame.
    if (!old) return FALSE;
    needed = {kFcsViewDocumentation, kFcsViewPreview};
  }
  // All views are made before anything visible changes. A failure here leaves the old view and
  // m_mode as they were; after this loop the switch no longer fails.
  for (int each : needed)
    if (!MakeView(each)) return FALSE;
  CFcsView* view = GetView(mode);
  RECT oldSize{};
  SIZE oldBorder{0, 0};
  if (old) {
    ::SetWindowLongPtrA(old->GetSafeHwnd(), GWLP_ID, 0);
    oldSize = target;
    RECT client{};
    ::GetClientRect(old->GetSafeHwnd(), &client);
    // Half the difference between window and client is the border: a window of 404 by 304 with a
    // client of 400 by 300 gives 2 and 2.
    oldBorder = SIZE{static_cast<LONG>((Width(target) - Width(client)) / 2), static_cast<LONG>((Height(target) - Height(client)) / 2)};
  }
  m_mode = mode;
  frame->SetActiveView(view);
  ::SetWindowLongPtrA(view->GetSafeHwnd(), GWLP_ID, AFX_IDW_PANE_FIRST);
  ::SetWindowPos(view->GetSafeHwnd(), nullptr, target.left, target.top, Width(target), Height(target),
                 SWP_NOZORDER | SWP_SHOWWINDOW);
  if (!keepFocus) ::SetFocus(view->GetSafeHwnd());
  if (old) {
    ::ShowWindow(old->GetSafeHwnd(), SW_HIDE);
    old->OnLeaveDisplayMode();
  }
  // The old view has left before the new one enters, and the preferred size is asked only
  // afterwards, when the new view has set up its bars.
  view->OnEnterDisplayMode();
  RECT preferred{}, area{};
  // A minimised or maximised frame keeps its size, and so does one whose caller did not ask for a
  // change; these are only laid out again.
  if (!::IsIconic(m_frame) && !::IsZoomed(m_frame) && view->GetPreferredSize(preferred) && GetPlacementArea(area) &&
      adjustFrame) {
    RECT viewBefore{};
    ::GetWindowRect(view->GetSafeHwnd(), &viewBefore);
    // A null old view tells PlaceFrame that this frame is being placed for the first time.
    PlaceFrame(*view, preferred, old ? &oldSize : nullptr, oldBorder, viewBefore);
  } else {
    frame->RecalcLayout();
  }
  view->OnDisplayModeActivated();
  if (!keepFocus) ::SetFocus(view->GetSafeHwnd());
  return TRUE;
}

// Moves and sizes the frame so that the view gets the client size it wants. After a switch the
// view's top-right corner stays put; a frame's first view gets the stored size and place instead.
void CFcsViewManager::PlaceFrame(CFcsView& view, const RECT& preferred, const RECT* oldView, SIZE oldBorder,
                                 const RECT& viewBefore) {
  long wantedWidth = Width(preferred), wantedHeight = Height(preferred);
  // The view gets no smaller than the old one was: a preferred width of 0 after an old window 404
  // wide with a border of 2 still asks for 400.
  if (oldView) {
    // The old view's client size (its window less its border).
    wantedWidth = std::max(wantedWidth, Width(*oldView) - 2 * oldBorder.cx);
    wantedHeight = std::max(wantedHeight, Height(*oldView) - 2 * oldBorder.cy);
  }
  RECT area{};
  HWND areaWindow = nullptr;
  bool unplaced = false;  // no place the user left a window of this kind at
  {
    CHiddenLayout hidden(m_frame);
    // Lays the new bars out in the present frame, so that `after` and `client` show how far the
    // view has moved and what size it lacks.
    Frame()->RecalcLayout();
    RECT after{}, client{};
    ::GetWindowRect(view.GetSafeHwnd(), &after);
    ::GetClientRect(view.GetSafeHwnd(), &client);
    // The view's top-right corner stays where the shown view had it.
    RECT before = viewBefore;
    // The frame has not been moved since the old view was measured, so its client coordinates
    // still map to the right screen position.
    if (oldView) {
      before = *oldView;
      ::MapWindowPoints(m_frame, nullptr, reinterpret_cast<POINT*>(&before), 2);
    }
    RECT window{};
    ::GetWindowRect(m_frame, &window);
    ::OffsetRect(&window, before.right - after.right, before.top - after.top);
    // The frame grows to the left and downwards, which holds the top-right corner. With 500 wanted
    // and a client of 400 the left edge moves 100 to the left; a client larger than wanted shrinks
    // the frame.
    window.left -= wantedWidth - Width(client);
    window.bottom += wantedHeight - Height(client);
    if (!oldView) {
      CDocTemplate* documents = m_document ? m_document->GetDocTemplate() : nullptr;
      const size_t open = documents ? documents->Documents().size() : 1;
      // A stored size only enlarges the window; 0 leaves the computed size.
      const long sizeX = GetProfileLong(kFirstSection, "WindowSizeX", 0, 0, 2000);
      const long sizeY = GetProfileLong(kFirstSection, "WindowSizeY", 0, 0, 2000);
      window.right = window.left + std::max(Width(window), sizeX);
      window.bottom = window.top + std::max(Height(window), sizeY);
      const char* section = open <= 1 ? kFirstSection : kLaterSection;
      // The value -30000 lies below the -9999 tested further down, so it stands for a place that
      // is not stored, while moderately negative centres on a monitor to the left still count.
      long x = GetProfileLong(section, "WindowCenterX", -30000, -100000, 100000);
      long y = GetProfileLong(section, "WindowCenterY", -30000, -100000, 100000);
      // Each further window opens one caption height to the right and below the last one placed,
      // leaving that one's caption in sight. With a stored centre of (500, 400) and a caption of
      // 23 it is centred at (523, 423).
      if (open > 1) x += ::GetSystemMetrics(SM_CYCAPTION), y += ::GetSystemMetrics(SM_CYCAPTION);
      if (x >= -9999 && y >= -9999)
        ::OffsetRect(&window, x - (window.left + window.right) / 2, y - (window.top + window.bottom) / 2);
      else
        unplaced = true;
    }
    areaWindow = GetPlacementArea(area);
    // Leaving here does not move the frame; the scope's end gives it back its visible style.
    if (!areaWindow) return;
    ::MapWindowPoints(nullptr, areaWindow, reinterpret_cast<POINT*>(&window), 2);
    // A view with a border counts each scroll bar one pixel smaller, as
    // GetClientRectWithScrollBars does.
    const int less = (::GetWindowLongPtrA(view.GetSafeHwnd(), GWL_STYLE) & WS_BORDER) ? 1 : 0;
    window = FitWindowToWorkArea(window, area, ::GetSystemMetrics(SM_CYHSCROLL) - less,
                                 ::GetSystemMetrics(SM_CXVSCROLL) - less);
    // A top-level window never placed opens where it hides none of the
    // program's other windows, as the image windows do.
    if (unplaced && areaWindow == ::GetDesktopWindow()) window = PlaceClearOfOtherWindows(m_frame, window, area);
    // Moved while the visible style is off, so this paints nothing; the layout and full redraw
    // after the scope show the result in one go.
    MoveFrameIn(m_frame, areaWindow, window);
  }
  Frame()->RecalcLayout();
  ::RedrawWindow(m_frame, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  // Only a first placement is stored, with the centre the window really got after fitting. It is
  // in screen coordinates, as the reading above expects.
  if (!oldView) {
    RECT placed{};
    ::GetWindowRect(m_frame, &placed);
    WriteProfileLong(kLaterSection, "WindowCenterX", (placed.left + placed.right) / 2);
    WriteProfileLong(kLaterSection, "WindowCenterY", (placed.top + placed.bottom) / 2);
  }
}

// Gives the rectangle the frame may lie in and returns the window whose client coordinates it
// uses: the MDI client for an MDI child, else the desktop, whose client coordinates are the
// screen's. Null without a frame.
HWND CFcsViewManager::GetPlacementArea(RECT& area) {
  if (!::IsWindow(m_frame)) return nullptr;
  HWND parent = ::GetParent(m_frame);
  // Room for the nine characters of "MDIClient" and the terminating null; a longer class name is
  // cut off.
  char name[10] = {};
  if ((::GetWindowLongPtrA(m_frame, GWL_EXSTYLE) & WS_EX_MDICHILD) && parent &&
      ::GetClassNameA(parent, name, sizeof name) > 0 && strncasecmp(name, "MDIClient", 9) == 0) {
    ::GetClientRect(parent, &area);
    return parent;
  }
  const DesktopDescription desktop = DescribeDesktop();
  RECT frame{};
  ::GetWindowRect(m_frame, &frame);
  area = ChooseMonitorCell(desktop, frame, m_firstPlacement);
  return ::GetDesktopWindow();
}

// The screen rectangle around all panes, with ids counted up from AFX_IDW_PANE_FIRST until the
// first one missing. It is empty without panes or when the bars leave them no room, which ShowBar
// tests for.
RECT CFcsViewManager::ViewArea() const {
  RECT area{};
  for (UINT id = AFX_IDW_PANE_FIRST;; ++id) {
    HWND pane = ::GetDlgItem(m_frame, static_cast<int>(id));
    if (!pane) break;
    RECT r{};
    ::GetWindowRect(pane, &r);
    if (IsEmpty(area))
      area = r;
    else
      ::UnionRect(&area, &area, &r);
  }
  return area;
}

// Gives all docked bars the height of the tallest as their length. Bars without a window do not
// count, so the height can grow when another bar is created; 0 means that none exists yet.
int CFcsViewManager::UpdateBarHeights() {
  CFcsDialogBarWithPipes* bars[] = {m_viewSelectBar.get(), m_correlationBar.get(), m_tableBar.get(), m_printBar.get()};
  int height = 0;
  for (CFcsDialogBarWithPipes* bar : bars)
    if (bar && ::IsWindow(bar->GetSafeHwnd())) height = std::max(height, bar->GetFloatingHeight());
  for (CFcsDialogBarWithPipes* bar : bars)
    if (bar && ::IsWindow(bar->GetSafeHwnd())) bar->SetDockLengthHint(height);
  return height;
}

// A height of 0 counts as not known and is worked out again at each call; ShowBar is what stores
// it.
int CFcsViewManager::GetBarHeight() { return m_barHeight ? m_barHeight : UpdateBarHeights(); }

// Shows or hides a bar and changes the frame by the room the bar takes or frees, then shifts it
// back into its area. A docked bar's window is made the first time it is shown; the status bar's
// is not made here.
BOOL CFcsViewManager::ShowBar(CFcsDialogBarWithPipes* bar, BOOL show) {
  CFrameWnd* frame = Frame();
  if (!frame || !bar) return FALSE;
  CFcsModuleResources resources;
  show = show ? TRUE : FALSE;
  if (show && bar != m_statusBar.get() && !::IsWindow(bar->GetSafeHwnd())) {
    const DWORD style = WS_CHILD | CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
    if (!bar->CreateBar(frame, style, 0)) {
      ReportMessage(kMsgCannotBuildBar);
      return FALSE;
    }
    bar->EnableDocking(CBRS_ALIGN_RIGHT);
    frame->DockControlBar(bar, CBRS_ALIGN_RIGHT);
  }
  if (!::IsWindow(bar->GetSafeHwnd())) return FALSE;
  if ((::IsWindowVisible(bar->GetSafeHwnd()) != FALSE) == (show != FALSE)) return TRUE;
  // Done after the bar's window exists, so that a newly created bar is measured too.
  const int height = UpdateBarHeights();
  if (height != m_barHeight) {
    m_barHeight = height;
    ::InvalidateRect(m_frame, nullptr, TRUE);
  }
  bar->ShowWindow(show ? SW_SHOW : SW_HIDE);
  RECT area{};
  HWND areaWindow = GetPlacementArea(area);
  if (!areaWindow) return FALSE;
  // Measured before the layout runs, so the panes still stand where they were before the bar
  // changed.
  const RECT before = ViewArea();
  if (::IsIconic(m_frame) || ::IsZoomed(m_frame)) {
    frame->RecalcLayout();
    return TRUE;
  }
  RECT window{};
  {
    CHiddenLayout hidden(m_frame);
    frame->RecalcLayout();
    // With the frame's size unchanged, the difference from `before` is just what the bar took from
    // the view or gave back.
    RECT after = ViewArea();
    // Bars that take all the room: the frame widens until the view shows.
    for (int i = 0; i < kMaxWidenings && IsEmpty(after); ++i) {
      RECT now{};
      ::GetWindowRect(m_frame, &now);
      ::SetWindowPos(m_frame, nullptr, 0, 0, Width(now) + kWidenStep, Height(now),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      frame->RecalcLayout();
      after = ViewArea();
    }
    window = WindowRectIn(m_frame, areaWindow);
    // Each edge moves by what the view lost there. A bar 200 wide on the right that pushes the
    // view's right edge from 800 to 600 moves the frame's right edge out by 200; hiding it moves
    // the edge back.
    window.left += before.left - after.left;
    window.top += before.top - after.top;
    window.right += before.right - after.right;
    window.bottom += before.bottom - after.bottom;
    // Left and top come last, so a window too large for the area overhangs at the right or bottom
    // and keeps its caption in reach. In an area from 0 to 1000, 100 to 1200 becomes -100 to 1000
    // and then 0 to 1100.
    if (window.bottom > area.bottom) ::OffsetRect(&window, 0, area.bottom - window.bottom);
    if (window.right > area.right) ::OffsetRect(&window, area.right - window.right, 0);
    if (window.top < area.top) ::OffsetRect(&window, 0, area.top - window.top);
    if (window.left < area.left) ::OffsetRect(&window, area.left - window.left, 0);
  }
  MoveFrameIn(m_frame, areaWindow, window);
  frame->RecalcLayout();
  return TRUE;
}

// Switches to the correlation view if needed and has it take up the new results; when the switch
// fails nothing is updated.
void CFcsViewManager::ShowNewResults() {
  if (m_mode != kFcsViewCorrelation && !SwitchDisplayMode(kFcsViewCorrelation, TRUE, FALSE)) return;
  if (CFcsView* view = GetView(kFcsViewCorrelation)) view->UpdateDisplayMode();
}

void CFcsViewManager::RefreshCurrentView() {
  if (CFcsView* view = GetCurrentView(); view && ::IsWindow(view->GetSafeHwnd())) view->RefreshDisplay();
}

// Holds one frame at most, and is empty once the window is gone.
std::vector<CFrameWnd*> CFcsViewManager::GetFrames() const {
  std::vector<CFrameWnd*> frames;
  if (::IsWindow(m_frame))
    if (auto* window = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(m_frame))) frames.push_back(window);
  return frames;
}

int CFcsViewManager::NotifyMeasureProgress(IFcsJobStatus* job) {
  CFcsView* view = GetCurrentView();
  return view && IsWindow(view->GetSafeHwnd()) ? view->OnMeasureProgress(job) : 0;
}

// Goes to the correlation view even while another one is shown; 0 until that view is made.
int CFcsViewManager::SetCorrelationDiagrams(BOOL countRate, BOOL correlation, BOOL countRateHistogram,
                                            BOOL pulseDensityHistogram) {
  CFcsView* view = GetView(kFcsViewCorrelation);
  return view ? view->SetCorrelationDiagrams(countRate, correlation, countRateHistogram, pulseDensityHistogram) : 0;
}

int CFcsViewManager::GetCorrelationDiagrams(BOOL* countRate, BOOL* correlation, BOOL* countRateHistogram,
                                            BOOL* pulseDensityHistogram) {
  CFcsView* view = GetView(kFcsViewCorrelation);
  return view ? view->GetCorrelationDiagrams(countRate, correlation, countRateHistogram, pulseDensityHistogram) : 0;
}

CFcsPreviewView* CFcsViewManager::Preview() const { return dynamic_cast<CFcsPreviewView*>(GetView(kFcsViewPreview)); }

// This and the two report calls below answer 0 until the preview view exists, which the first
// switch to correlation brings about.
int CFcsViewManager::BeginReport() {
  CFcsPreviewView* preview = Preview();
  return preview ? preview->BeginReport() : 0;
}

int CFcsViewManager::AddReportPages(int first, int last, int mode) {
  CFcsPreviewView* preview = Preview();
  return preview ? preview->AddReportPages(first, last, mode) : 0;
}

int CFcsViewManager::EndReport() {
  CFcsPreviewView* preview = Preview();
  return preview ? preview->EndReport() : 0;
}

// Runs a tick of the shown view's timer at once instead of waiting for the next one.
void CFcsViewManager::RefreshProgressDisplay() {
  if (CFcsView* view = GetCurrentView(); view && IsWindow(view->GetSafeHwnd())) view->OnJobTimer();
}

// The diagrams view comes first even when hidden; the shown view stands in while none was made.
CFcsView* CFcsViewManager::GetDiagramWindow() const {
  if (CFcsView* diagrams = GetView(kFcsViewDiagrams)) return diagrams;
  return GetCurrentView();
}

// Runs the call with the preview view on the thread that owns its window, and answers FALSE when
// there is no such window.
BOOL CFcsViewManager::OnPreviewThread(const std::function<BOOL(CFcsPreviewView&)>& call) {
  CFcsPreviewView* preview = Preview();
  HWND window = preview ? preview->GetSafeHwnd() : nullptr;
  if (!::IsWindow(window)) return FALSE;
  // On the window's own thread the call is made directly, without a message.
  if (GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId()) return call(*preview);
  // The report and its printer belong to the window's thread: the call
  // waits there, in the thread's message loop (its waits for threads keep
  // taking sent messages), and finds the view there again.
  const std::function<LRESULT()> run = [&]() -> LRESULT {
    CFcsPreviewView* owner = Preview();
    return owner && owner->GetSafeHwnd() == window ? call(*owner) : FALSE;
  };
  // SendMessage returns only after the call has run, so the function and the locals it captures by
  // reference stay alive throughout.
  return SendMessageA(window, kFcsRunOnViewThreadMessage, 0, reinterpret_cast<LPARAM>(&run)) ? TRUE : FALSE;
}

// Starts a print job into the given file. The exchange claims the job in one step, so of two
// threads calling at once one gets FALSE; an empty path is refused before anything is claimed.
BOOL CFcsViewManager::BeginPrint(const char* pdfPath) {
  if (!pdfPath || !*pdfPath || m_printing.exchange(true)) return FALSE;
  const std::string output(pdfPath);
  const BOOL opened = OnPreviewThread([&](CFcsPreviewView& preview) {
    CPrintInfo* info = GetPrintInfo();
    if (!info) return FALSE;
    info->m_strOutput = output.c_str();
    return preview.ClearReport();
  });
  // Gives the claim back, or no later job could start.
  if (!opened) m_printing = false;
  return opened;
}

// Works only between a successful BeginPrint and EndPrint.
BOOL CFcsViewManager::PrintElement(int g, int repeat, int autoPrintMode) {
  if (!m_printing) return FALSE;
  return OnPreviewThread(
      [&](CFcsPreviewView& preview) { return preview.AutoPrintEntry(g, repeat, autoPrintMode); });
}

BOOL CFcsViewManager::EndPrint() {
  if (!m_printing) return FALSE;
  const BOOL done = OnPreviewThread([](CFcsPreviewView& preview) { return preview.FinishAutoPrint(); });
  // Cleared after the finish, so no new job starts while the old one is closing, and cleared even
  // if the finish failed, so that the next one can.
  m_printing = false;
  return done;
}

// Made at first use and kept for later jobs; null when memory runs out.
CPrintInfo* CFcsViewManager::GetPrintInfo() {
  if (!m_printInfo) m_printInfo.reset(new (std::nothrow) CPrintInfo);
  return m_printInfo.get();
}

// One report document serves both the notes and the preview; the manager owns it and the views
// only borrow it. If it cannot be set up it is dropped, and the next call tries again.
CReportEditor* CFcsViewManager::GetReportEditor() {
  if (!m_report) {
    m_report.reset(new (std::nothrow) CReportEditor);
    if (m_report && m_report->NewDocument() != kReportOk) m_report.reset();
  }
  return m_report.get();
}

// May be called again or without a frame, as a window already gone is skipped.
void CFcsViewManager::DestroyWindows() {
  if (IsWindow(m_frame)) DestroyWindow(m_frame);
  m_frame = nullptr;
}
