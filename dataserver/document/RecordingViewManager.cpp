/*
 * Keeps a slot per display mode for its view and routes the document's requests to the view whose
 * slot m_mode names. SwitchMode is the centre: it fills an empty slot, lets the new view take over
 * from the old one, and only then changes m_mode and has the window part show the view. Attaching,
 * reshowing, toolbar changes and scan progress all go through it. Refresh, picture, mouse and menu
 * calls look up the current view and do nothing, or answer null or FALSE, without one.
 * GetCurrentView indexes m_views without a check, so m_mode must stay a valid index at all times,
 * kViewModeNone included.
 */
#include "dataserver/document/RecordingViewManager.h"

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/foundation/MessageReporter.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/View.h"
#include "platform/win/gdi/WinGdi.h"

namespace {
// Allocation does not throw here: a failure comes back as an empty pointer, which SwitchMode turns
// into FALSE.
std::unique_ptr<CRecordingModeView> MakeLeastView(CRecordingDocument& document, int viewMode) {
  if (viewMode == kViewModePrintPreview)
    return std::unique_ptr<CRecordingModeView>(new (std::nothrow) CLeastPrintPreviewView(document));
  return std::unique_ptr<CRecordingModeView>(new (std::nothrow) CRecordingModeView(document, viewMode));
}

// Callers of the position queries may pass null for coordinates they do not want.
void Put(LONG* out, LONG value) {
  if (out) *out = value;
}

constexpr DWORD kMsgCannotCreateWindow = 0x14000C9Eu;  // "Unable to create the window."
}  // namespace

CRecordingViewManager::CRecordingViewManager(CRecordingDocument& document)
    : m_document(document), m_linkedOptions(document.m_xOptionsLink) {
  InitializeCriticalSection(&m_updateLock);
  // The clipboard keeps pointing at a member of this object, which works because the manager
  // cannot be copied. The link is declared before the clipboard and therefore outlives it.
  m_regionClipboard.SetNotices(&m_xMeasurementLink);
}

// The order matters: the part lets go of the frame while the view handles still exist, then the
// handles go, then the part. The lock is deleted last, so that whatever runs during the steps
// before can still enter it. The displays and the view buffer are members and go after this body,
// later than the views.
CRecordingViewManager::~CRecordingViewManager() {
  if (m_part) m_part->Detach();
  ForgetViews();
  m_part.reset();
  DeleteCriticalSection(&m_updateLock);
}

// ---- modes ----

std::unique_ptr<CRecordingModeView> CRecordingViewManager::MakeView(int viewMode) {
  // A factory set with SetViewFactory is passed over while a frame is attached, as the views must
  // then be windows of that frame.
  if (m_part && m_part->GetFrame()) return m_part->MakeView(viewMode);
  return m_factory ? m_factory(m_document, viewMode) : MakeLeastView(m_document, viewMode);
}

CRecordingModeView* CRecordingViewManager::MakeViewIfMissing(int viewMode) {
  if (!IsViewMode(viewMode)) return nullptr;
  // A failed attempt leaves the slot empty, so the next call tries again.
  if (!m_views[viewMode]) m_views[viewMode] = MakeView(viewMode);
  return m_views[viewMode].get();
}

BOOL CRecordingViewManager::SwitchMode(int viewMode, BOOL resize, BOOL keepFocus) {
  if (!IsViewMode(viewMode)) return FALSE;
  // The slot is tested too: a current mode whose view is missing must still get one made.
  if (viewMode == m_mode && m_views[viewMode]) return TRUE;
  const bool windowed = m_part && m_part->GetFrame();
  // A reference to the slot, so a view made here stays there for the next attempt even if
  // TakeSource refuses below.
  std::unique_ptr<CRecordingModeView>& view = m_views[viewMode];
  if (!view) view = MakeView(viewMode);
  if (!view) {
    // Only a window on screen warrants a message; without one the caller just gets FALSE.
    if (windowed) ReportMessage(kMsgCannotCreateWindow);
    return FALSE;
  }
  CRecordingModeView* oldView = GetCurrentView();
  // If the current mode's slot was empty, the view just made is already what GetCurrentView
  // returns; it gets null, so that it does not take over from itself. A refusal leaves m_mode and
  // the shown view as they were.
  if (!view->TakeSource(oldView == view.get() ? nullptr : oldView)) return FALSE;
  // Set before ShowView, so that anything asking for the mode or the current view while the window
  // changes gets the new one.
  m_mode = viewMode;
  if (windowed) m_part->ShowView(oldView, *view, resize, keepFocus);
  return TRUE;
}

BOOL CRecordingViewManager::ReshowCurrentMode() {
  const int mode = m_mode;
  if (mode == kViewModeNone) return FALSE;
  // Without clearing the mode, SwitchMode would find it current and return at once. It is put back
  // below when the switch fails.
  m_mode = kViewModeNone;
  if (SwitchMode(mode, TRUE, TRUE)) return TRUE;
  m_mode = mode;
  return FALSE;
}

// ---- image window ----

BOOL CRecordingViewManager::Attach(CFrameWnd* frame, int viewMode) {
  if (!frame || !frame->GetSafeHwnd()) return FALSE;
  if (!m_part) m_part = CImageWindowPart::Make(*this);
  if (!m_part) return FALSE;
  // A frame attached again loses whatever views it still had.
  m_part->Detach();
  ForgetViews();
  if (!m_part->Attach(frame)) return FALSE;
  if (SwitchMode(viewMode, TRUE, FALSE)) return TRUE;
  // Undoes the attachment made above, so a failure leaves neither a frame nor views behind.
  Detach();
  return FALSE;
}

// The part goes first, as in the destructor and in Attach, while the handles in m_views still
// exist.
void CRecordingViewManager::Detach() {
  if (m_part) m_part->Detach();
  ForgetViews();
}

void CRecordingViewManager::ForgetViews() {
  for (auto& view : m_views) view.reset();
  // With the mode cleared, ReshowCurrentMode and RecalculateLayout answer FALSE until a new switch
  // succeeds.
  m_mode = kViewModeNone;
}

BOOL CRecordingViewManager::ShowMode(int viewMode, BOOL topLevel, BOOL keepFocus, BOOL visible) {
  if (!IsAttached()) {
    if (!m_part) m_part = CImageWindowPart::Make(*this);
    // The result is final: if the window cannot be created, there is no fall back to a least view.
    // That happens only when there is no window part.
    if (m_part) return m_part->CreateImageWindow(viewMode, topLevel, visible);
  }
  return SwitchMode(viewMode, TRUE, keepFocus);
}

BOOL CRecordingViewManager::CreateImageWindow(int viewMode, BOOL topLevel, BOOL visible) {
  if (!m_part) m_part = CImageWindowPart::Make(*this);
  return m_part && m_part->CreateImageWindow(viewMode, topLevel, visible);
}

// The modes listed are the same seven that NotifyJobProgress leaves when a scan reports progress,
// so a change to one list concerns the other. A mode not named here counts as following.
bool CRecordingViewManager::FollowsScan(int viewMode) {
  switch (viewMode) {
    case kViewModeOrthoSections:
    case kViewModeCut:
    case kViewModePseudo3d:
    case kViewMode3d:
    case kViewModeProfile:
    case kViewModePrintPreview:
    case kViewModeLambdaMean:
      return false;
    default:
      return true;
  }
}

BOOL CRecordingViewManager::SwitchToLinescanDiagram() {
  if (m_mode == kViewModeLinescan) return TRUE;
  return SwitchMode(kViewModeLinescan, TRUE, FALSE);
}

BOOL CRecordingViewManager::RecalculateLayout() {
  if (m_mode == kViewModeNone) return FALSE;
  CFrameWnd* frame = GetFrameWindow();
  // The frame settles its layout first, so the view shown again with resize meets the final space.
  if (frame && frame->m_hWnd) frame->RecalcLayout();
  return ReshowCurrentMode();
}

void CRecordingViewManager::ShowToolbars(BOOL show) {
  // Reduced to TRUE or FALSE because it is compared with the stored state: 5 would otherwise
  // differ from a stored 1.
  show = show ? TRUE : FALSE;
  if (m_part && m_part->GetBars()) {
    // The window's bars: the current mode shows again what it may.
    if (m_toolbarsShown == show) return;
    // Stored before the reshow, so that views asking GetToolbarsShown during it see the new state.
    m_toolbarsShown = show;
    m_part->SetBarsEnabled(show);
    if (m_part->GetFrame()) ReshowCurrentMode();
    return;
  }
  // Without bars of a window part there is no early return: the state is applied to the child
  // windows again even if it is unchanged.
  m_toolbarsShown = show;
  CFrameWnd* frame = GetFrameWindow();
  if (!frame || !frame->m_hWnd) return;
  // The image window's bars are the frame's child windows other than its views.
  for (HWND child = ::GetWindow(frame->m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    if (!DYNAMIC_DOWNCAST(CView, CWnd::FromHandlePermanent(child))) ::ShowWindow(child, show ? SW_SHOW : SW_HIDE);
  // Showing or hiding children does not move the others; the layout hands the space over.
  frame->RecalcLayout();
}

// ---- refresh ----

void CRecordingViewManager::RefreshAfterScanStart() {
  // The display is refreshed before the redraw, so that the repaint does not show the old samples.
  RefreshCurrentDisplay();
  if (CRecordingModeView* view = GetCurrentView()) view->Redraw();
}

void CRecordingViewManager::OnCommand1771() {
  RefreshAfterScanStart();
  OnRecordingSizeChanged();
}

// The event at the end goes out in every mode, also in those whose view is not told. A current
// topography view is told in the default branch, and the check after the switch keeps it from
// being told twice.
void CRecordingViewManager::OnRecordingSizeChanged() {
  switch (m_mode) {
    case kViewModeIntensityProfile:
    case kViewModeMeanOfRoi:
    case kViewModeMeanOfLine:
    case kViewModeLambdaCoded:
    case kViewModeLambdaMax:
      break;
    default:
      if (CRecordingModeView* view = GetCurrentView()) view->OnRecordingSizeChanged();
      break;
  }
  // The topography view keeps its surface while hidden: it must not show the old size when it comes back.
  if (m_mode != kViewModeTopography)
    if (CRecordingModeView* topography = m_views[kViewModeTopography].get(); topography && topography->GetViewWindow())
      topography->OnRecordingSizeChanged();
  FireImageWindowEvent(kImageWindowDisplaySwitched, 0);
}

void CRecordingViewManager::RecalcStatusBar(BOOL redraw) {
  // Not the same list as in OnRecordingSizeChanged: the mean-of-ROI view is laid out here, while
  // the topography view is left alone.
  switch (m_mode) {
    case kViewModeIntensityProfile:
    case kViewModeMeanOfLine:
    case kViewModeTopography:
    case kViewModeLambdaCoded:
    case kViewModeLambdaMax:
      return;
    default:
      break;
  }
  CRecordingModeView* view = GetCurrentView();
  if (!view || !view->GetViewWindow()) return;
  view->RecalcStatusBar();
  if (redraw) view->Redraw();
}

void CRecordingViewManager::OnDocumentStateChanged() {
  for (const std::unique_ptr<CRecordingModeView>& view : m_views)
    if (view && view->GetViewWindow()) view->OnDocumentStateChanged();
}

void CRecordingViewManager::SetTimeUnit(int unit) {
  m_timeUnit = unit;
  for (const std::unique_ptr<CRecordingModeView>& view : m_views)
    if (view) view->SetTimeUnit(unit);
}

BOOL CRecordingViewManager::OnCommand1003() {
  CRecordingModeView* view = GetCurrentView();
  return view && view->OnViewCommand(1003);
}

// When the mode is switched, this job notice itself is not passed on; the view switched to gets
// the next one. If the switch fails the mode stays, and the next notice tries again. A null job,
// the end of a scan, switches as well.
void CRecordingViewManager::NotifyJobProgress(IBackgroundJob* job) {
  switch (m_mode) {
    case kViewModeOrthoSections:
    case kViewModeCut:
    case kViewModePseudo3d:
    case kViewMode3d:
    case kViewModeProfile:
    case kViewModePrintPreview:
      SwitchMode(kViewModeXY, FALSE, TRUE);
      return;
    case kViewModeLambdaMean:
      SwitchMode(kViewModeGallery, FALSE, TRUE);
      return;
    case kViewModeIntensityProfile:
    case kViewModeMeanOfRoi:
    case kViewModeMeanOfLine:
    case kViewModeTopography:
    case kViewModeLambdaCoded:
    case kViewModeLambdaMax:
      return;
    default:
      break;
  }
  if (CRecordingModeView* view = GetCurrentView()) view->OnJobProgress(job);
}

BOOL CRecordingViewManager::RedrawImage() {
  CRecordingModeView* view = GetCurrentView();
  // GetImageDisplay creates the display on demand, so it is asked only when there is a view to
  // repaint.
  CImageDisplay* display = view ? GetImageDisplay() : nullptr;
  if (!display) return FALSE;
  // The display builds its image anew before the view repaints.
  display->InvalidateAllBitmaps(display);
  view->Redraw();
  return TRUE;
}

BOOL CRecordingViewManager::ForEachWindowedView(BOOL (CRecordingModeView::*update)()) {
  CRecordingModeView* current = GetCurrentView();
  // The current view is left out of the loop so that it is updated once, and last. With windowed
  // views in modes 2 and 10 and mode 2 current, 10 is updated first and the result of 2 is
  // returned.
  for (const std::unique_ptr<CRecordingModeView>& view : m_views)
    if (view && view.get() != current && view->GetViewWindow()) (view.get()->*update)();
  return current && current->GetViewWindow() ? (current->*update)() : FALSE;
}

BOOL CRecordingViewManager::UpdateChannels() {
  const BOOL result = ForEachWindowedView(&CRecordingModeView::UpdateChannelControls);
  BOOL refreshed = FALSE;
  // The return value says whether the contrast window exists, and refreshed carries its result.
  // The views have been updated by then in either case.
  if (m_part && m_part->RefreshContrastWindow(&refreshed)) return refreshed;
  return result;
}

BOOL CRecordingViewManager::UpdateChannelsAndFit() { return ForEachWindowedView(&CRecordingModeView::RefitIfMainPane); }

// ---- views and displays ----

CRecordingModeView* CRecordingViewManager::GetCurrentView() const { return m_views[m_mode].get(); }

CImageDisplay* CRecordingViewManager::GetImageDisplay() {
  // If the allocation fails the pointer stays null and the next call tries again; callers must
  // check for null.
  if (!m_display) m_display.reset(new (std::nothrow) CImageDisplay);
  return m_display.get();
}

CViewBuffer* CRecordingViewManager::GetViewBuffer() {
  if (!m_viewBuffer) m_viewBuffer.reset(new (std::nothrow) CViewBuffer);
  return m_viewBuffer.get();
}

CImageDisplay* CRecordingViewManager::GetCurrentDisplay() {
  CRecordingModeView* view = GetCurrentView();
  return view ? view->GetDisplay() : nullptr;
}

void CRecordingViewManager::RefreshCurrentDisplay() {
  if (CRecordingModeView* view = GetCurrentView()) view->RefreshDisplay();
}

CImageDisplay* CRecordingViewManager::GetSecondDisplay() {
  if (!m_secondDisplay) m_secondDisplay.reset(new (std::nothrow) CImageDisplay);
  return m_secondDisplay.get();
}

void CRecordingViewManager::RefreshSecondDisplay() {
  // Does not create the display: one that was never used has no bitmaps to drop.
  if (m_secondDisplay) m_secondDisplay->InvalidateAllBitmaps(m_secondDisplay.get());
}

CFrameWnd* CRecordingViewManager::GetFrameWindow() const {
  // The attached frame comes first; otherwise the frame is found through the first view in the
  // document's own list, and is null if that list is empty.
  if (m_part && m_part->GetFrame()) return m_part->GetFrame();
  POSITION position = m_document.GetFirstViewPosition();
  CView* view = position ? m_document.GetNextView(position) : nullptr;
  return view ? view->GetParentFrame() : nullptr;
}

// ---- mouse and hot spot ----

BOOL CRecordingViewManager::GetCurrentMousePosition(LONG* channel, LONG* time, LONG* z, LONG* y, LONG* x) const {
  // Starts as zeros, so without a view the caller's values are still set, to 0. The order must
  // match the out array below.
  LONG position[5] = {};
  CRecordingModeView* view = GetCurrentView();
  const BOOL over = view && view->HitTestCursor(position);
  LONG* out[5] = {channel, time, z, y, x};
  for (int i = 0; i < 5; ++i) Put(out[i], position[i]);
  return over;
}

BOOL CRecordingViewManager::IsMousePointerOverWindow() const {
  CFrameWnd* frame = GetFrameWindow();
  POINT cursor{};
  if (!frame || !frame->m_hWnd || !::GetCursorPos(&cursor)) return FALSE;
  // WindowFromPoint finds the topmost window at the cursor, so a frame covered there by another
  // window answers FALSE. IsChild also accepts nested children, such as panes inside a view.
  HWND under = ::WindowFromPoint(cursor);
  return under && (under == frame->m_hWnd || ::IsChild(frame->m_hWnd, under));
}

BOOL CRecordingViewManager::GetHotSpot(LONG* channel, LONG* time, LONG* z, LONG* y, LONG* x) const {
  LONG* out[5] = {channel, time, z, y, x};
  for (LONG* value : out) Put(value, 0);
  // Reads m_display directly, so that a mere query does not create a display.
  if (!m_display) return FALSE;
  // Wherever a view moved the display last: the hot spot is its position.
  const CDisplayParameters& p = m_display->Parameters();
  Put(time, p.m_timeIndex);
  Put(x, p.m_sectionX);
  Put(y, p.m_sectionY);
  Put(z, p.m_sectionZ);
  return TRUE;
}

void CRecordingViewManager::SetHotSpot(LONG channel, LONG time, LONG z, LONG y, LONG x) {
  if (CRecordingModeView* view = GetCurrentView()) view->SetHotSpot(channel, time, z, y, x);
}

// ---- events ----

void CRecordingViewManager::SetMouseMode(int mode) {
  const int before = m_mouseMode;
  // Changed before the links are told, so they read the new mode. Only leaving counts: going from
  // 6 to 7 tells the first link alone, and setting 6 again tells neither.
  m_mouseMode = mode;
  if (before == kRegionEditorMouseMode && mode != before) m_xRegionMode6Link.OnMouseModeChanged();
  if (before == kFcsMarkerMouseMode && mode != before) m_xRegionMode7Link.OnCursorModeChanged();
}

void CRecordingViewManager::OnDisplaySwitched() {
  m_xRegionMode6Link.OnViewChanged();
  m_xRegionMode7Link.MarkerViewChanged();
  FireImageWindowEvent(kImageWindowDisplaySwitched, 0);
}

void CRecordingViewManager::EnableImageWindowEvent(LONG event, BOOL enable) {
  if (event < kImageWindowEventFirst || event > kImageWindowEventLast) return;
  // The flags count from the first switchable event: with 201 to 204, event 203 uses entry 2.
  m_eventEnabled[event - kImageWindowEventFirst] = enable ? TRUE : FALSE;
}

BOOL CRecordingViewManager::FireImageWindowEvent(LONG event, LONG parameter) {
  const bool switchable = event >= kImageWindowEventFirst && event <= kImageWindowEventLast;
  // Events outside the switchable range, such as 205, need only a client. One inside it, such as
  // 202, also needs its flag, which starts off.
  if ((switchable && !IsImageWindowEventEnabled(event)) || !m_eventClient) return FALSE;
  m_eventClient->OnImageWindowEvent(event, parameter);
  return TRUE;
}

HBITMAP CRecordingViewManager::RenderCurrentView() {
  // The print preview shows a page, not the window's picture.
  CRecordingModeView* view = m_mode == kViewModePrintPreview ? nullptr : GetCurrentView();
  return view ? view->RenderToBitmap() : nullptr;
}

BOOL CRecordingViewManager::GetPicturePixelSize(double* x, double* y) {
  CRecordingModeView* view = GetCurrentView();
  return view && view->GetPicturePixelSize(x, y);
}

HBITMAP CRecordingViewManager::RenderViewImage(int timePoint, int plane) {
  CRecordingModeView* view = GetCurrentView();
  return view && IsXYMode() ? view->RenderImage(timePoint, plane) : nullptr;
}

HBITMAP CRecordingViewManager::RenderViewSecond() {
  CRecordingModeView* view = GetCurrentView();
  return view && IsXYMode() ? view->RenderSecond() : nullptr;
}

HBITMAP CRecordingViewManager::RenderViewSecondAt(int timePoint, int plane) {
  CRecordingModeView* view = GetCurrentView();
  return view && IsXYMode() ? view->RenderSecondAt(timePoint, plane) : nullptr;
}

HBITMAP CRecordingViewManager::RenderGallery(int cx, int cy) {
  CRecordingModeView* view = GetCurrentView();
  return view && IsGalleryMode() && cx > 0 && cy > 0 ? view->RenderGallery(cx, cy) : nullptr;
}

BOOL CRecordingViewManager::GetGallerySize(int* cx, int* cy) {
  CRecordingModeView* view = GetCurrentView();
  return view && IsGalleryMode() && view->GetGallerySize(cx, cy);
}

namespace {
BOOL HandOver(CRecordingDocument& document, HBITMAP bitmap) {
  if (!bitmap) return FALSE;
  // The answer is kept because the bitmap must be deleted whether or not it was taken.
  const BOOL taken = document.TakeBitmap(bitmap);
  ::DeleteObject(bitmap);
  return taken;
}
}  // namespace

BOOL CRecordingViewManager::HandOverViewBitmap() {
  return HandOver(m_document, RenderCurrentView());
}

BOOL CRecordingViewManager::HandOverImageBitmap() { return HandOver(m_document, RenderViewSecond()); }

// ShowFullScreen and CanRunMenuCommand share this rule, so the menu does not offer what the call
// would refuse.
BOOL CRecordingViewManager::ModeShowsFullScreen(int mode) {
  return mode != kViewModeIntensityProfile && mode != kViewModeLambdaCoded && mode != kViewModeLambdaMax;
}

BOOL CRecordingViewManager::ShowFullScreen() {
  if (!ModeShowsFullScreen(GetMode())) return FALSE;
  CRecordingModeView* view = GetCurrentView();
  return view && view->ShowFullScreen();
}

namespace {
constexpr UINT kMenuFullScreen = 3191, kMenuCopyFullResolution = 4435, kTestPattern = 3187;
}  // namespace

BOOL CRecordingViewManager::CanRunMenuCommand(UINT command) const {
  CRecordingModeView* view = GetCurrentView();
  if (!view) return FALSE;
  if (command == kMenuFullScreen && !ModeShowsFullScreen(m_mode)) return FALSE;
  // Only the XY view has an unzoomed image of its own.
  if (command == kMenuCopyFullResolution && !IsXYMode()) return FALSE;
  return view->CanRunMenuCommand(command);
}

BOOL CRecordingViewManager::RunMenuCommand(UINT command) {
  // This check also guarantees that a current view exists for the unchecked call below.
  if (!CanRunMenuCommand(command)) return FALSE;
  if (command == kMenuFullScreen) return ShowFullScreen();
  return GetCurrentView()->RunMenuCommand(command);
}

BOOL CRecordingViewManager::ShowTestGrid() {
  CRecordingModeView* view = IsXYMode() ? GetCurrentView() : nullptr;
  // Goes straight to the view, past CanRunMenuCommand; the XY test above takes its place.
  return view && view->RunMenuCommand(kTestPattern);
}
