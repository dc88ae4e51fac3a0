/*
 * Passes the requests made of a recording's mode view on to the CRecordingView window that shows
 * the mode. The frame may destroy that window while this object lives on, so the methods fetch the
 * view through GetView each time and answer FALSE, null or nothing once it is gone. Menu commands
 * are checked against the tool bar's buttons before they run, and printing works through the print
 * preview view alone.
 */
#include "dataserver/views/window/WindowModeView.h"

#include <algorithm>

#include "dataserver/views/window/FullScreenImageWindow.h"

#include "dataserver/toolbars/bars/DialogBarSelectDialogBar.h"
#include "dataserver/toolbars/window/ImageWindowBars.h"
#include "dataserver/views/base/RecordingView.h"
#include "dataserver/views/print/RecordingViewPrintPreview.h"
#include "platform/win/WinUser.h"

namespace {
constexpr UINT kUpdateToolWindows = 1003;
constexpr UINT kMenuBrightnessContrast = 3189, kMenuPalette = 3196, kMenuAnimation = 3188, kMenuFullScreen = 3191;
constexpr UINT kMenuCopyWindow = 4434, kMenuCopyFullResolution = 4435, kTestPattern = 3187;
constexpr UINT kRecalcStatusBar = 3013;
// The scan information bar, while it is shown, is measured and drawn anew
// from the recording the window holds now.
void RefreshScanInformation(CRecordingView& view) {
  CImageWindowBars* bars = view.GetBars();
  CWnd* status = bars ? bars->GetBar(kBarStatus) : nullptr;
  // A bar that is missing, not yet created or hidden needs no work, and the frame is then not laid
  // out again.
  if (!status || !status->m_hWnd || !::IsWindow(status->m_hWnd) || !::IsWindowVisible(status->m_hWnd)) return;
  // The layout comes before the redraw because the redraw paints at once, in the place and size
  // the bar has by then.
  if (CFrameWnd* frame = view.GetParentFrame(); frame && frame->m_hWnd) frame->RecalcLayout();
  ::RedrawWindow(status->m_hWnd, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}
}  // namespace

// The window handle is taken here, so the view's window must already exist; with a null handle
// GetView gives null.
CWindowModeView::CWindowModeView(CRecordingDocument& document, int viewMode, CRecordingView* view)
    : CRecordingModeView(document, viewMode), m_view(view), m_window(view ? view->m_hWnd : nullptr) {}

CRecordingView* CWindowModeView::GetView() const {
  // m_view may point to a deleted object, so it is only compared until the handle proves it alive.
  // The permanent map is asked because Windows can reuse a handle: a new window with the old
  // number belongs to another object, or to none, and the comparison fails.
  return m_window && ::IsWindow(m_window) && CWnd::FromHandlePermanent(m_window) == m_view ? m_view : nullptr;
}

CWnd* CWindowModeView::GetViewWindow() const { return GetView(); }

void CWindowModeView::RefreshDisplay() {
  CRecordingModeView::RefreshDisplay();
  if (CRecordingView* view = GetView()) view->OnDisplayRefreshed();
}

BOOL CWindowModeView::SetHotSpot(LONG channel, LONG time, LONG z, LONG y, LONG x) {
  CRecordingView* view = GetView();
  return view && view->SetHotSpot(channel, time, z, y, x);
}

BOOL CWindowModeView::UpdateChannelControls() {
  CRecordingView* view = GetView();
  return view && view->UpdateChannelControls();
}

BOOL CWindowModeView::RefitIfMainPane() {
  CRecordingView* view = GetView();
  return view && view->RefitIfMainPane();
}

IRoiEditorLink* CWindowModeView::GetModeSinkA() {
  CRecordingView* view = GetView();
  return view ? view->GetModeSinkA() : nullptr;
}

IFcsPositionLink* CWindowModeView::GetModeSinkB() {
  CRecordingView* view = GetView();
  return view ? view->GetModeSinkB() : nullptr;
}

IMeasurementLink* CWindowModeView::GetMeasurementSink() {
  CRecordingView* view = GetView();
  return view ? view->GetMeasurementSink() : nullptr;
}

void CWindowModeView::Redraw() {
  if (CRecordingView* view = GetView()) {
    // A new scan's recording: the scan information bar reads its values.
    RefreshScanInformation(*view);
    // Invalidate only marks the area; UpdateWindow then has it painted before this method returns.
    view->Invalidate();
    view->UpdateWindow();
  }
}

// Views other than the print preview need no source and succeed at once. The preview needs the
// live view of the previous mode; a null previous, one without a window or the preview itself
// gives FALSE.
BOOL CWindowModeView::TakeSource(CRecordingModeView* previous) {
  auto* preview = dynamic_cast<CRecordingViewPrintPreview*>(GetView());
  if (!preview) return TRUE;
  auto* windowed = dynamic_cast<CWindowModeView*>(previous);
  CRecordingView* source = windowed ? windowed->GetView() : nullptr;
  return source && source != preview && preview->SetPrintView(source);
}

BOOL CWindowModeView::Print() {
  auto* preview = dynamic_cast<CRecordingViewPrintPreview*>(GetView());
  return preview && preview->PrintPage(nullptr);
}

HBITMAP CWindowModeView::RenderToBitmap() {
  CRecordingView* view = GetView();
  return view ? view->RenderToBitmap(TRUE) : nullptr;
}

BOOL CWindowModeView::GetPicturePixelSize(double* x, double* y) {
  CRecordingView* view = GetView();
  return view && view->GetPicturePixelSize(x, y);
}

HBITMAP CWindowModeView::RenderImage(int timePoint, int plane) {
  CRecordingView* view = GetView();
  return view ? view->RenderToBitmapAt(timePoint, plane) : nullptr;
}

HBITMAP CWindowModeView::RenderSecond() {
  CRecordingView* view = GetView();
  return view ? view->CreateImageBitmap() : nullptr;
}

HBITMAP CWindowModeView::RenderSecondAt(int timePoint, int plane) {
  CRecordingView* view = GetView();
  return view ? view->CreateImageBitmapAt(timePoint, plane) : nullptr;
}

BOOL CWindowModeView::OnViewCommand(UINT command) {
  // The view's own handlers only: its routing goes on to the document,
  // which is where the command came from.
  CRecordingView* view = GetView();
  if (!view) return FALSE;
  // The frame's activation changed: its tool windows follow the focus.
  if (command == kUpdateToolWindows)
    if (CImageWindowBars* bars = view->GetBars()) bars->UpdateToolWindowActivation();
  // The qualified call skips the view's override, which would send the command back to the
  // document. kUpdateToolWindows counts as handled even when no handler or bars exist.
  return view->CWnd::OnCmdMsg(command, CN_COMMAND, nullptr, nullptr) || command == kUpdateToolWindows;
}

void CWindowModeView::OnJobProgress(IBackgroundJob* job) {
  // The status line reads the document's running job and has the view
  // redraw the lines it reports, or the end once.
  CRecordingView* view = GetView();
  if (!view) return;
  view->UpdateStatusLine();
  // The scan information bar keeps no values: once the scan that went into
  // the window has ended, it reads that recording's.
  if (!job) RefreshScanInformation(*view);
}

void CWindowModeView::OnRecordingSizeChanged() {
  if (CRecordingView* view = GetView()) view->OnRecordingSizeMayHaveChanged();
}

void CWindowModeView::SetTimeUnit(int unit) {
  if (CRecordingView* view = GetView()) view->SetTimeUnit(unit);
}

void CWindowModeView::RecalcStatusBar() {
  // Sent, not posted, so the status bar is recalculated before the caller goes on.
  if (CRecordingView* view = GetView()) ::SendMessage(view->m_hWnd, WM_COMMAND, MAKEWPARAM(kRecalcStatusBar, 0), 0);
}

BOOL CWindowModeView::HitTestCursor(LONG position[5]) {
  // Cleared first, so a failed test leaves five zeros. The caller must supply room for five
  // values.
  std::fill(position, position + 5, 0);
  CRecordingView* view = GetView();
  POINT cursor{};
  if (!view || !::GetCursorPos(&cursor)) return FALSE;
  ::ScreenToClient(view->m_hWnd, &cursor);
  int x = 0, y = 0, z = 0, t = 0, channel = 0;
  if (!view->HitTest(&cursor, &x, &y, &z, &t, &channel)) return FALSE;
  // The order is that of SetHotSpot's arguments, not of HitTest's: x 10, y 20, z 3, time 1 and
  // channel 0 become {0, 1, 3, 20, 10}.
  const LONG hit[5] = {channel, t, z, y, x};
  std::copy(hit, hit + 5, position);
  return TRUE;
}

BOOL CWindowModeView::ShowFullScreen() {
  CRecordingView* view = GetView();
  if (!view || !view->PrepareFullScreen()) return FALSE;
  return CFullScreenImageWindow::Open(view) != nullptr;
}

BOOL CWindowModeView::CanRunMenuCommand(UINT command) {
  CRecordingView* view = GetView();
  if (!view) return FALSE;
  // These two need only a live view, so they stay available without the bars; the others follow
  // the state of a button on the select bar.
  if (command == kMenuFullScreen || command == kTestPattern) return TRUE;
  CImageWindowBars* bars = view->GetBars();
  CDialogBarSelectDialogBar* select = bars ? bars->Select() : nullptr;
  if (!select) return FALSE;
  switch (command) {
    case kMenuBrightnessContrast: return select->m_tools.IsButtonEnabled(kCmdContrastDialog);
    case kMenuPalette: return select->m_tools.IsButtonEnabled(kCmdPaletteDialog);
    case kMenuAnimation: return select->m_tools.IsButtonEnabled(kCmdAnimationDialog);
    case kMenuCopyWindow:
    case kMenuCopyFullResolution: return select->m_files.IsButtonEnabled(kCmdCopyToClipboard);
    default: return FALSE;
  }
}

BOOL CWindowModeView::RunMenuCommand(UINT command) {
  // Also guarantees a live view for the switch, which uses the pointer unchecked.
  if (!CanRunMenuCommand(command)) return FALSE;
  CRecordingView* view = GetView();
  switch (command) {
    case kMenuFullScreen: return ShowFullScreen();
    // The pattern is drawn once the caller's message has returned.
    case kTestPattern: return ::PostMessageA(view->m_hWnd, WM_COMMAND, MAKEWPARAM(kTestPattern, 0), 0);
    case kMenuCopyWindow: return view->CopyToClipboard();
    case kMenuCopyFullResolution: return view->CopyImageToClipboard();
    // Contrast, palette and animation arrive here and take the view's full routing, unlike in
    // OnViewCommand.
    default: return view->OnCmdMsg(command, CN_COMMAND, nullptr, nullptr);
  }
}

HBITMAP CWindowModeView::RenderGallery(int cx, int cy) {
  CRecordingView* view = GetView();
  return view ? view->CreateBitmapOfSize(cx, cy) : nullptr;
}

BOOL CWindowModeView::GetGallerySize(int* cx, int* cy) {
  CRecordingView* view = GetView();
  return view && view->GetBitmapSize(cx, cy);
}
