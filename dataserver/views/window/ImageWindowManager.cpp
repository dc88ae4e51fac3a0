/*
 * Manages the single image window of a document: its frame, status bar, tool bars, views and
 * animation clock. CreateImageWindow loads a frame, whose creation leads back to Attach through
 * the view manager; MakeView then builds hidden views and ShowView exchanges the visible one.
 * PlaceFrame does the sizing and positioning for both ShowView and FitFrameToView, and remembers
 * its last result to undo a forced move later. Detach takes everything down again and also serves
 * failed attaches and the destructor.
 */
#include "dataserver/views/window/ImageWindowManager.h"

#include "platform/afx/ClearPlace.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelLookupTables.h"
#include "dataserver/toolbars/bars/ChannelsDialogBar.h"
#include "dataserver/toolbars/window/AnimateDialog.h"
#include "dataserver/toolbars/window/BrightnessContrastDialog.h"
#include "dataserver/toolbars/window/ColorPaletteDialog.h"
#include "dataserver/views/base/RecordingViewToolOwner.h"
#include "dataserver/views/window/AnimationClock.h"
#include "dataserver/views/window/AnimationSource.h"

#include "dataserver/views/status/RecordingViewStatusDialogBar.h"

#include <strings.h>

#include <iterator>

#include "dataserver/document/RecordingDocument.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/views/base/RecordingView.h"
#include "dataserver/views/status/RecordingViewStatusBar.h"
#include "dataserver/views/window/ImageWindowViewClasses.h"
#include "dataserver/views/window/RecordingMdiChildWindow.h"
#include "dataserver/views/window/RecordingVbFrameWindow.h"
#include "dataserver/views/window/WindowModeView.h"
#include "dataserver/display/WorkArea.h"
#include "platform/afx/DocTemplate.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinUser.h"

// The animation tool window as the clock sees it: planes and time points.
class CAnimateDialogSource : public IAnimationSource {
 public:
  // Keeps only a reference, so the dialog must outlive this source. The clock calls the methods
  // below from its own thread.
  explicit CAnimateDialogSource(CAnimateDialog& dialog) : m_dialog(dialog) {}
  BOOL IsPlaying() override { return m_dialog.IsAnimating(); }
  double GetFrameRate() override { return m_dialog.GetSlicesPerSecond(); }
  BOOL Step() override { return m_dialog.Step(); }
  void GetPosition(int* plane, int* time) override {
    // The dialog reports a channel as well, which the clock has no use for.
    int channel = 0;
    m_dialog.GetPositions(plane, time, &channel);
  }

 private:
  CAnimateDialog& m_dialog;
};

namespace {

constexpr const char* kFirstSection = "FirstRecordingDocument";
constexpr const char* kLaterSection = "MROpenedRecordingDocument";
constexpr DWORD kImageWindowStyle = 0x00CF8000;  // overlapped, caption titled by the document

// The client rectangle in screen coordinates; its two corners are mapped together as two points.
RECT ClientOnScreen(HWND window) {
  RECT r{};
  ::GetClientRect(window, &r);
  ::MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

long Width(const RECT& r) { return r.right - r.left; }
long Height(const RECT& r) { return r.bottom - r.top; }

// Null for a null handle as well as for one that is not a window view, so callers need a single
// test.
CRecordingView* ViewOf(CRecordingModeView* handle) {
  auto* windowView = dynamic_cast<CWindowModeView*>(handle);
  return windowView ? windowView->GetView() : nullptr;
}

}  // namespace

CImageWindowManager::CImageWindowManager(CRecordingViewManager& manager) : m_manager(manager) {}

CImageWindowManager::~CImageWindowManager() { Detach(); }

CFrameWnd* CImageWindowManager::GetFrame() const {
  // The window handle is kept beside the pointer so that a frame already destroyed can be
  // recognised without touching the frame object.
  return m_frame && m_frameWindow && ::IsWindow(m_frameWindow) ? m_frame : nullptr;
}

BOOL CImageWindowManager::Attach(CFrameWnd* frame) {
  if (!frame || !frame->GetSafeHwnd()) return FALSE;
  // Stored before anything else can fail, because Detach works from these two fields when it
  // cleans up after a partial attach.
  m_frame = frame;
  m_frameWindow = frame->m_hWnd;
  m_statusBar.reset(new (std::nothrow) CRecordingViewStatusBar);
  if (!m_statusBar || !m_statusBar->Create(frame)) {
    ReportMessage(kMsgCannotBuildStatusBar);
    Detach();
    return FALSE;
  }
  frame->EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
  CRecordingDocument& document = m_manager.GetDocument();
  if (!m_bars.Wire({&document.m_xOptionsLink, &document.m_xImageDataLink, &document.m_xChannelColorLink})) {
    Detach();
    return FALSE;
  }
  m_bars.StatusBar()->SetDocumentLink(&document);
  // The bars get a function rather than a rectangle, so the work area is worked out from the
  // frame's position at the time they ask.
  m_bars.SetFrame(frame, [this](HWND* window, RECT* area) { return GetWorkArea(window, area); });
  m_bars.SetBarsEnabled(m_manager.GetToolbarsShown());
  RestoreRememberedPalette();
  return TRUE;
}

void CImageWindowManager::RestoreRememberedPalette() {
  CRecordingDocument& document = m_manager.GetDocument();
  if (m_manager.IsResultDocument() || document.m_xOptionsLink.Op10() == 0) return;  // "Remember color palette"
  CSafeString remembered;
  GetProfileStringValue(remembered, "RecordingDocumentFlags", "RememberedPalette", "");
  CImageDataStore* store = document.PeekMainStore();
  auto* dialog = dynamic_cast<CColorPaletteDialog*>(m_bars.GetToolWindow(kToolPalette));
  // Without a stored name, image data or the palette window there is nothing to restore. This
  // comes before the tables are fetched, so no use of them has to be given back on this path.
  if (remembered.IsEmpty() || !store || !store->HasData() || !dialog) return;
  CChannelLookupTables* palette = nullptr;
  if (!store->GetPaletteTables(&palette) || !palette) return;
  if (palette->GetChannelCount() != 3) palette->SetChannelCount(3);
  if (dialog->RestoreRememberedPalette(palette) == 1 && m_bars.Channels()->m_hWnd)
    ::InvalidateRect(m_bars.Channels()->m_hWnd, nullptr, TRUE);
  // Gives back the use that came with GetPaletteTables; GetPaletteCaption does the same.
  palette->DropUse();
}

BOOL CImageWindowManager::GetPaletteCaption(CSafeString& out) {
  auto* dialog = dynamic_cast<CColorPaletteDialog*>(m_bars.GetToolWindow(kToolPalette));
  if (!dialog) return FALSE;
  CImageDataStore* store = m_manager.GetDocument().PeekMainStore();
  CChannelLookupTables* palette = nullptr;
  // Failure to get the tables is not an error here: the dialog is then asked with a null palette.
  if (store && store->HasData() && !store->GetPaletteTables(&palette)) palette = nullptr;
  const BOOL made = dialog->GetPaletteCaption(out, palette);
  if (palette) palette->DropUse();
  return made;
}

void CImageWindowManager::Detach() {
  // The clock goes first, because its thread steps the animation dialog and posts to a view, and
  // both must still exist while it runs. The pointer is cleared, so a repeated Detach skips this
  // part.
  if (m_clock) {
    m_clock->Stop(kDefaultStopTimeoutMs);
    m_clock->Release();
    m_clock = nullptr;
  }
  m_bars.ForgetFrame();
  CFrameWnd* frame = GetFrame();
  if (frame) {
    // The frame lets go of its active view before the views are destroyed, so it is not left
    // pointing at one of them.
    frame->SetActiveView(nullptr, FALSE);
    for (int mode = 0; mode < kViewModeCount; ++mode)
      if (CRecordingView* view = ViewOf(m_manager.GetView(mode))) view->DestroyWindow();
  }
  if (m_statusBar) {
    if (m_statusBar->m_hWnd && ::IsWindow(m_statusBar->m_hWnd)) m_statusBar->DestroyWindow();
    // The frame must drop the bar from its list before reset deletes the object.
    if (frame) frame->RemoveControlBar(m_statusBar.get());
    m_statusBar.reset();
  }
  m_frame = nullptr;
  m_frameWindow = nullptr;
}

std::unique_ptr<CRecordingModeView> CImageWindowManager::MakeView(int viewMode) {
  CFrameWnd* frame = GetFrame();
  CRecordingDocument& document = m_manager.GetDocument();
  CRuntimeClass* viewClass = ViewClassOfMode(viewMode);
  if (!frame || !viewClass) return nullptr;
  CCreateContext context;
  context.m_pNewViewClass = viewClass;
  context.m_pCurrentDoc = &document;
  // The view is created as a window of the frame and hidden at once; ShowView makes it visible
  // later. It gets its mode before OnInitialUpdate runs.
  auto* view = dynamic_cast<CRecordingView*>(frame->CreateView(&context, 0));
  if (!view) return nullptr;
  ::ShowWindow(view->m_hWnd, SW_HIDE);
  view->SetViewMode(viewMode);
  view->OnInitialUpdate();
  auto handle = std::unique_ptr<CRecordingModeView>(new (std::nothrow) CWindowModeView(document, viewMode, view));
  // With no handle to lead to it, the view would stay behind in the frame unnoticed, so its window
  // is destroyed.
  if (!handle) view->DestroyWindow();
  return handle;
}

void CImageWindowManager::ShowView(CRecordingModeView* oldHandle, CRecordingModeView& newHandle, BOOL resize,
                                   BOOL keepFocus) {
  // The new view first takes the exact place of the old one, then the frame is laid out and, if
  // asked for, resized. Without an old view it fills the client area, and PlaceFrame treats the
  // call as a first placement.
  CFrameWnd* frame = GetFrame();
  CRecordingView* view = ViewOf(&newHandle);
  CRecordingView* old = ViewOf(oldHandle);
  if (!frame || !view) return;
  RECT target{}, before{}, frameBefore{};
  ::GetWindowRect(frame->m_hWnd, &frameBefore);
  if (old) {
    ::GetWindowRect(old->m_hWnd, &target);
    ::MapWindowPoints(nullptr, frame->m_hWnd, reinterpret_cast<POINT*>(&target), 2);
    // The frame's layout gives the remaining space to the child with the id AFX_IDW_PANE_FIRST.
    // The old view gives up its id before the new one takes it, so that two children never share
    // it.
    old->SetDlgCtrlID(0);
    before = ClientOnScreen(old->m_hWnd);
  } else {
    ::GetClientRect(frame->m_hWnd, &target);
  }
  frame->SetActiveView(view, FALSE);
  view->SetDlgCtrlID(AFX_IDW_PANE_FIRST);
  view->ClearScrollSizes();
  ::SetWindowPos(view->m_hWnd, nullptr, target.left, target.top, Width(target), Height(target),
                 SWP_NOZORDER | SWP_SHOWWINDOW);
  if (!keepFocus) ::SetFocus(view->m_hWnd);
  if (old) {
    ::ShowWindow(old->m_hWnd, SW_HIDE);
    old->HideModeBars();
  }
  view->UpdateControlBarButtons();
  frame->RecalcLayout();
  RECT wanted{};
  // A minimized or maximized frame keeps its size. CalcFrameRect is called even when resize is
  // FALSE, since resize is tested last.
  if (!::IsIconic(frame->m_hWnd) && !::IsZoomed(frame->m_hWnd) &&
      view->CalcFrameRect(&wanted, CRecordingView::kAutomaticZoom, CRecordingView::kAutomaticZoom) && resize)
    PlaceFrame(*view, wanted, old ? &before : nullptr, old ? &frameBefore : nullptr);
  // The clock tells the shown view only in the XY and split modes.
  SetAnimationView(AnimationTarget(view));
  view->RefreshChannelColors();
  view->ResetModeAndDisplay();
  m_manager.OnDisplaySwitched();
}

CWnd* CImageWindowManager::GetControlBar(int kind) const { return m_bars.GetBar(kind); }

CWnd* CImageWindowManager::GetStatusBarWindow() const { return m_statusBar.get(); }

BOOL CImageWindowManager::FitFrameToView(CWnd* window, const RECT& wanted) {
  auto* view = dynamic_cast<CRecordingView*>(window);
  if (!GetFrame() || !view || !view->m_hWnd || ::IsIconic(m_frameWindow) || ::IsZoomed(m_frameWindow)) return FALSE;
  const RECT before = ClientOnScreen(view->m_hWnd);
  // No earlier frame rectangle is passed, so the shift of the last mode change is not undone here,
  // though PlaceFrame records a new one.
  PlaceFrame(*view, wanted, &before);
  return TRUE;
}

void CImageWindowManager::PlaceFrame(CRecordingView& view, const RECT& wanted, const RECT* beforeRect,
                                     const RECT* frameBefore) {
  // Works in three ways. Without beforeRect it is a first placement, which uses the stored window
  // centre; with beforeRect it keeps the view's top-right corner; with frameBefore as well it
  // first takes back the shift made by the last fit.
  HWND workWindow = nullptr;
  RECT work{};
  if (!GetWorkArea(&workWindow, &work)) return;
  HWND frame = m_frameWindow;
  // Taking WS_VISIBLE out of the style keeps the intermediate layout from being drawn. The saved
  // style is put back just before the move, and the only early return lies above this point.
  const LONG_PTR style = ::GetWindowLongPtrA(frame, GWL_STYLE);
  ::SetWindowLongPtrA(frame, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_VISIBLE));
  m_frame->RecalcLayout();
  // Measured after the new layout, since other bars may have moved the view. If its right edge
  // went from 700 to 720, the window is shifted 20 to the left; if 500 is wanted and the view is
  // 400 wide, the left edge then moves out by another 100.
  const RECT after = ClientOnScreen(view.m_hWnd);
  const RECT before = beforeRect ? *beforeRect : after;
  RECT window{};
  ::GetWindowRect(frame, &window);
  ::OffsetRect(&window, before.right - after.right, before.top - after.top);
  // The view's top-right corner stays; the window grows left and down.
  window.left -= Width(wanted) - Width(after);
  window.bottom += Height(wanted) - Height(after);
  // A window the last change of mode moved onto the screen (it grew past
  // the edge) goes back by that move on the next change, as far as the
  // screen lets it, so that it returns to its place with a narrower mode;
  // not after the window was moved since.
  if (frameBefore) {
    // m_placedFrame is where the last call left the frame. Any difference means that the window
    // was moved or resized since, and the old shift no longer applies.
    if (!::EqualRect(frameBefore, &m_placedFrame)) m_fitShift = POINT{0, 0};
    ::OffsetRect(&window, -m_fitShift.x, -m_fitShift.y);
  }
  const RECT unfitted = window;
  bool unplaced = false;  // no place the user left a window of this kind at
  if (!beforeRect) {
    // The number of open documents of this template chooses the profile section; without a
    // template it counts as one.
    const size_t open = m_manager.GetDocument().GetDocTemplate()
                            ? m_manager.GetDocument().GetDocTemplate()->Documents().size()
                            : 1;
    long x = 0, y = 0;
    if (open <= 1) {
      x = GetProfileLong(kFirstSection, "WindowCenterX", -30000, -100000, 100000);
      y = GetProfileLong(kFirstSection, "WindowCenterY", -30000, -100000, 100000);
    } else {
      x = GetProfileLong(kLaterSection, "WindowCenterX", -30000, -100000, 100000);
      y = GetProfileLong(kLaterSection, "WindowCenterY", -30000, -100000, 100000);
      // Each later window is set off from the one placed before it by a caption height in both
      // directions: with a caption of 23, a centre of 500, 400 becomes 523, 423.
      x += GetSystemMetrics(SM_CYCAPTION), y += GetSystemMetrics(SM_CYCAPTION);
    }
    // The default of -30000 stands for no stored centre. It stays below -10000 even with the
    // caption height added, so both sections can share this test.
    if (x > -10000 && y > -10000)
      ::OffsetRect(&window, x - (window.left + window.right) / 2, y - (window.top + window.bottom) / 2);
    else
      unplaced = true;
  }
  // Into the work area's client coordinates, fitted, and back for moving:
  // a child of the program's frame moves in its parent's coordinates.
  ::MapWindowPoints(nullptr, workWindow, reinterpret_cast<POINT*>(&window), 2);
  {
    // The rectangle from before the fit is mapped into the same coordinates, so that the two can
    // be subtracted.
    RECT unfittedInWork = unfitted;
    ::MapWindowPoints(nullptr, workWindow, reinterpret_cast<POINT*>(&unfittedInWork), 2);
    window = FitWindowToWorkArea(window, work, view.GetHorizontalBarHeight(), view.GetVerticalBarWidth());
    // The fit's move of a window it left at its size.
    const bool sized = Width(window) == Width(unfittedInWork) && Height(window) == Height(unfittedInWork);
    // If the fit pushed a window from -30 to 0, the shift is 30 and the next mode change starts by
    // moving it back 30. When the fit changed the size, the edges no longer show a pure move and
    // no shift is kept.
    m_fitShift = sized ? POINT{window.left - unfittedInWork.left, window.top - unfittedInWork.top} : POINT{0, 0};
  }
  // A top-level window never placed opens where it hides none of the
  // program's other windows (the framework's place is the desktop's corner,
  // under the main program's panel).
  if (unplaced && workWindow == ::GetDesktopWindow()) window = PlaceClearOfOtherWindows(frame, window, work);
  // A first place is no fit's move for the next change of mode to undo.
  if (!beforeRect) m_fitShift = POINT{0, 0};
  // For a window that is not a child, GetParent may return its owner, whose coordinates would be
  // wrong for MoveWindow. A null parent makes the mapping end in screen coordinates.
  HWND parent = ::GetParent(frame);
  if (!(::GetWindowLongPtrA(frame, GWL_STYLE) & WS_CHILD)) parent = nullptr;
  ::MapWindowPoints(workWindow, parent, reinterpret_cast<POINT*>(&window), 2);
  ::SetWindowLongPtrA(frame, GWL_STYLE, style);
  ::MoveWindow(frame, window.left, window.top, Width(window), Height(window), TRUE);
  ::GetWindowRect(frame, &m_placedFrame);
  if (!beforeRect) {
    RECT placed{};
    ::GetWindowRect(frame, &placed);
    // Written for first placements only and always to the later section, so that the next window
    // can be set off from this one. The first section gets its values from
    // CImageWindowFrame::OnMoving.
    WriteProfileLong(kLaterSection, "WindowCenterX", (placed.left + placed.right) / 2);
    WriteProfileLong(kLaterSection, "WindowCenterY", (placed.top + placed.bottom) / 2);
  }
}

BOOL CImageWindowManager::GetWorkArea(HWND* window, RECT* area) {
  if (!GetFrame() || !window || !area) return FALSE;
  HWND parent = ::GetParent(m_frameWindow);
  // Just large enough for "MDIClient", nine characters and the terminating zero.
  char name[10] = {};
  // An MDI child is confined to the client area of its parent, in that window's coordinates. Other
  // frames get the desktop window and a monitor cell chosen by the frame's rectangle.
  if ((::GetWindowLongPtrA(m_frameWindow, GWL_EXSTYLE) & WS_EX_MDICHILD) && parent &&
      ::GetClassNameA(parent, name, sizeof name) > 0 && strcasecmp(name, "MDIClient") == 0) {
    *window = parent;
    ::GetClientRect(parent, area);
    return TRUE;
  }
  const DesktopDescription desktop = DescribeDesktop();
  *window = ::GetDesktopWindow();
  *area = desktop.desktop;
  RECT frameRect{};
  ::GetWindowRect(m_frameWindow, &frameRect);
  *area = ChooseMonitorCell(desktop, frameRect, m_firstPlacement);
  return TRUE;
}

int CImageWindowManager::TakePendingMode() {
  const int mode = m_pendingMode;
  // Reset on reading, so that a pending mode serves one window only.
  m_pendingMode = kViewModeNone;
  return mode;
}

BOOL CImageWindowManager::CreateImageWindow(int viewMode, BOOL topLevel, BOOL visible) {
  if (!OpensImageWindow(viewMode)) {
    ReportMessage(kMsgInvalidImageWindow);
    return FALSE;
  }
  // A document has one image window: a second frame would destroy the first,
  // and with it the document, while attaching.
  if (GetFrame()) return m_manager.SwitchMode(viewMode, TRUE, FALSE);
  CRuntimeClass* frameClass =
      topLevel ? RUNTIME_CLASS(CRecordingVbFrameWindow) : RUNTIME_CLASS(CRecordingMdiChildWindow);
  auto* frame = dynamic_cast<CFrameWnd*>(frameClass->CreateObject());
  CCreateContext context;
  context.m_pNewViewClass = ViewClassOfMode(viewMode);
  context.m_pCurrentDoc = &m_manager.GetDocument();
  // LoadFrame has no parameter for the mode, so it waits here until
  // CImageWindowFrame::OnCreateClient takes it. It is cleared after success and failure alike, in
  // case creation never got that far.
  m_pendingMode = viewMode;
  if (!frame || !frame->LoadFrame(kImageWindowResource, kImageWindowStyle, nullptr, &context)) {
    m_pendingMode = kViewModeNone;
    // A frame whose creation failed has deleted itself with its window.
    ReportMessage(kMsgCannotCreateViewWindow);
    return FALSE;
  }
  m_pendingMode = kViewModeNone;
  frame->InitialUpdateFrame(&m_manager.GetDocument(), visible);
  if (visible) frame->UpdateWindow();
  return TRUE;
}


HWND CImageWindowManager::AnimationTarget(CRecordingView* view) {
  if (!view || !view->m_hWnd) return nullptr;
  const int mode = view->GetViewMode();
  // In other modes the clock gets a null window: it goes on stepping the animation but posts no
  // positions.
  return mode == kViewModeXY || mode == kViewModeSplitXY ? view->m_hWnd : nullptr;
}

void CImageWindowManager::SetAnimationView(HWND view) {
  if (m_clock) m_clock->SetView(view);
}

BOOL CImageWindowManager::SyncAnimation() {
  auto* dialog = dynamic_cast<CAnimateDialog*>(m_bars.GetToolWindow(kToolAnimation));
  if (!dialog) return FALSE;
  const HWND target = AnimationTarget(ViewOf(m_manager.GetCurrentView()));
  if (!m_clock) {
    // The clock keeps a plain pointer to the source, so the source is held in a member and made
    // first. Both are made on first use; Detach releases the clock.
    m_animationSource = std::make_unique<CAnimateDialogSource>(*dialog);
    m_clock = new (std::nothrow) CAnimationClock(m_animationSource.get(), target);
    if (!m_clock) return FALSE;
  }
  // Set on every call, as the current view may have changed since the clock was made. Sync then
  // starts or stops the thread to match the dialog.
  m_clock->SetView(target);
  return m_clock->Sync();
}

BOOL CImageWindowManager::RefreshContrastWindow(BOOL* refreshed) {
  auto* dialog = dynamic_cast<CBrightnessContrastDialog*>(m_bars.GetToolWindow(kToolContrast));
  if (!dialog || !dialog->m_hWnd || !::IsWindow(dialog->m_hWnd)) return FALSE;
  // The return value tells whether the window exists, and the outcome of the refresh goes to
  // refreshed, which may be null and is left alone when there is no window.
  const BOOL result = dialog->Refresh();
  if (refreshed) *refreshed = result;
  return TRUE;
}

BOOL CImageWindowManager::ShowToolWindow(ImageWindowTool tool, BOOL show) {
  // The tables the brightness and contrast and palette windows work on are
  // the document's, as when a view asks.
  if (!m_bars.GetToolOwner()) m_bars.SetToolOwner(std::make_unique<CRecordingViewToolOwner>(&m_manager.GetDocument()));
  switch (tool) {
    case kImageToolAnimation: return m_bars.ShowToolWindow(kToolAnimation, show);
    case kImageToolPalette: return m_bars.ShowToolWindow(kToolPalette, show);
    case kImageToolContrast: return m_bars.ShowToolWindow(kToolContrast, show);
    default: return FALSE;
  }
}

BOOL CImageWindowManager::IsToolWindowEnabled(int index) const {
  static constexpr int kEnabled[] = {kToolAnimation, kToolPalette, kToolContrast, kToolTopoRender, kToolRender3d};
  // The index is a position in the table above, not a tool number: 3 asks about kToolTopoRender.
  // Values outside the table give FALSE.
  if (index < 0 || index >= static_cast<int>(std::size(kEnabled))) return FALSE;
  const CImageToolDialog* tool = m_bars.GetToolWindow(kEnabled[index]);
  return tool && tool->m_attachment2 ? TRUE : FALSE;
}

BOOL CImageWindowManager::IsToolWindowRequested(int index) const {
  static constexpr int kRequested[] = {kToolAnimation, kToolContrast, kToolContrast, kToolTopoRender, kToolRender3d};
  if (index < 0 || index >= static_cast<int>(std::size(kRequested))) return FALSE;
  const CImageToolDialog* tool = m_bars.GetToolWindow(kRequested[index]);
  // Tests m_attachment1, where IsToolWindowEnabled tests m_attachment2; a tool window that does
  // not exist gives FALSE in both.
  return tool && tool->m_attachment1 ? TRUE : FALSE;
}
