/*
 * Shows one repetition of a line scan as a diagram with an optional table. The panes pull what
 * they need (store, channels, colours, time position) from the view, so most changes come down to
 * updating that state and calling RefreshPanes. m_time holds the time position last taken from the
 * slice bar and decides whether a slider message needs a rebuild. CreatePanes must have run before
 * anything can be shown, and ResetModeAndDisplay brings bars, sliders and panes in line with the
 * recording. Scan progress goes directly to the panes, while the bar is updated through a posted
 * message.
 */
#include "dataserver/views/analysis/RecordingViewLinescan.h"

#include "dataserver/views/analysis/AnalysisPane.h"

#include <algorithm>
#include <memory>
#include <new>

#include "dataserver/document/RecordingDocument.h"
#include "dataserver/document/RecordingViewModes.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/views/analysis/ChannelColours.h"
#include "dataserver/toolbars/bars/SliceDialogBar.h"
#include "dataserver/toolbars/controls/ChannelColorSelectCtrl.h"
#include "dataserver/toolbars/measure/LinscanDiagramDialogBar.h"
#include "dataserver/views/analysis/LinescanDiagramView.h"
#include "dataserver/views/analysis/LinescanTableView.h"
#include "dataserver/views/analysis/MeanOfRoiDiagramView.h"
#include "interfaces/dataserver/IBackgroundJob.h"
#include "platform/afx/CreateContext.h"
#include "platform/afx/Dc.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowMessages.h"

IMPLEMENT_DYNCREATE(CRecordingViewLinescan, CMultiPaneRecordingView)

namespace {

// Posted to the view when a scan starts or ends feeding it (wParam: running).
constexpr UINT kScanStateChanged = 0x8000 + 0x111;

// Panes start with an empty rectangle and get their real size when LayoutPanes moves them.
template <class Pane>
Pane* MakeLinescanPane(CRecordingViewLinescan* view) {
  return CreateAnalysisPane<Pane>(view, RECT{0, 0, 0, 0}, view);
}

}  // namespace

CRecordingViewLinescan::CRecordingViewLinescan() = default;
CRecordingViewLinescan::~CRecordingViewLinescan() = default;

CLinscanDiagramDialogBar* CRecordingViewLinescan::Bar() const {
  return GetBar<CLinscanDiagramDialogBar>(kBarLinscanDiagram);
}
CSliceDialogBar* CRecordingViewLinescan::Slice() const { return GetBar<CSliceDialogBar>(kBarSlice); }
CImageDataStore* CRecordingViewLinescan::Store() const { return QueryRecording(); }

// Without a store the count is 0, so loops over the channels simply do nothing.
int CRecordingViewLinescan::GetChannelCount() const {
  CImageDataStore* store = Store();
  return store ? static_cast<int>(store->GetGeometry().m_nChannels) : 0;
}

COLORREF CRecordingViewLinescan::GetChannelColor(int channel) const {
  return ChannelDisplayColour(Store(), channel);
}

BOOL CRecordingViewLinescan::GetChannelName(int channel, CSafeString* name) const {
  return ChannelTableName(Store(), channel, name);
}

// Black stands for a channel switched off. Colours red, black and blue give the channels 0 and 2.
std::vector<int> CRecordingViewLinescan::ChannelsOn() const {
  std::vector<int> channels;
  for (int c = 0; c < GetChannelCount(); ++c)
    if (GetChannelColor(c) != 0) channels.push_back(c);
  return channels;
}

COLORREF CRecordingViewLinescan::GetDisplayColor(int channel, double factor) const {
  return ScaleColor(factor, GetChannelColor(channel));
}

// Without a slice bar the last position taken over stands in, which is 0 at the start.
int CRecordingViewLinescan::GetTimeSlider() const {
  CSliceDialogBar* slice = Slice();
  return slice ? slice->GetSecondSliderPos() : m_time;
}

// Image kind 3 always counts as one time point, which makes the time slider's range 0 to 0 in
// ResetModeAndDisplay.
int CRecordingViewLinescan::GetTimeCount() const {
  CImageDataStore* store = Store();
  if (!store) return 0;
  return store->GetImageKind() == 3 ? 1 : static_cast<int>(store->GetGeometry().m_nTimePoints);
}

// The layout goes to the base class before the panes are made, so a failure has to take it back.
BOOL CRecordingViewLinescan::CreatePanes() {
  if (!m_hWnd) return FALSE;
  auto layout = std::unique_ptr<CPaneLayout>(new (std::nothrow) CPaneLayout);
  // Destroys the windows made so far and removes the layout. A null layout afterwards tells
  // OnInitialUpdate that the panes may be built again, and the other methods that there is nothing
  // to show.
  auto fail = [&] {
    if (m_diagram) m_diagram->DestroyWindow();
    if (m_table) m_table->DestroyWindow();
    m_diagram = nullptr, m_table = nullptr;
    SetPaneLayout(nullptr);
    return FALSE;
  };
  if (!layout || !layout->SplitIntoRows(2, 0)) return fail();
  SetPaneLayout(std::move(layout));
  m_diagram = MakeLinescanPane<CLinescanDiagramView>(this);
  if (!m_diagram) return fail();
  m_diagram->OnInitialUpdate();
  GetPaneLayout()->SetPaneWindow(m_diagram, 1, 0);
  GetPaneLayout()->ShowPane(TRUE, 1, 0);
  m_table = MakeLinescanPane<CLinescanTableView>(this);
  if (!m_table) return fail();
  m_table->OnInitialUpdate();
  GetPaneLayout()->SetPaneWindow(m_table, 1, 1);
  // The table starts hidden, but its window exists, so rebuilds and scan progress reach it all the
  // same.
  GetPaneLayout()->ShowPane(FALSE, 1, 1);
  return TRUE;
}

// Rebuilds both panes from the view's present state. The table is rebuilt even while hidden, so
// showing it needs no extra work.
void CRecordingViewLinescan::RefreshPanes() {
  if (m_diagram && m_diagram->m_hWnd) m_diagram->Rebuild();
  if (m_table && m_table->m_hWnd) m_table->Rebuild();
}

void CRecordingViewLinescan::LayoutPanes() {
  if (!GetPaneLayout() || !m_hWnd) return;
  RECT area{};
  ::GetClientRect(m_hWnd, &area);
  GetPaneLayout()->MoveWindows(area, TRUE);
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CRecordingViewLinescan::OnShowTable() {
  CLinscanDiagramDialogBar* bar = Bar();
  if (!GetPaneLayout() || !bar) return;
  GetPaneLayout()->ShowPane(bar->IsTableShown(), 1, 1);
  LayoutPanes();
}

// Reacts only to a real change of the time position, so moves of the other sliders or repeated
// messages cost no rebuild. m_time is set before the refresh, so the panes find the new value.
void CRecordingViewLinescan::OnTimeSliderChanged() {
  CSliceDialogBar* slice = Slice();
  if (!slice) return;
  const int time = slice->GetSecondSliderPos();
  if (time == m_time) return;
  m_time = time;
  RefreshPanes();
}

// The arguments are ignored, as the time position is read from the slice bar itself.
void CRecordingViewLinescan::OnSlicePositions(int, int, int) { OnTimeSliderChanged(); }

// The result of CreatePanes is dropped: after a failure the layout and both pane pointers are
// null, which the later methods test for.
void CRecordingViewLinescan::OnInitialUpdate() {
  CMultiPaneRecordingView::OnInitialUpdate();
  if (!GetPaneLayout()) CreatePanes();
}

// Order matters here: the base class resets first, then the slider ranges are set, then the time
// position is read, and the panes are rebuilt last. Without a store, or for image kind 7, only the
// base class's part happens.
void CRecordingViewLinescan::ResetModeAndDisplay() {
  CRecordingDocument* document = GetRecordingDocument();
  IBackgroundJob* scan = document ? document->GetCurrentScanJob() : nullptr;
  const BOOL scanning = scan && !scan->IsFinished();
  CMultiPaneRecordingView::ResetModeAndDisplay();
  CImageDataStore* store = Store();
  if (!store || store->GetImageKind() == 7) return;
  // The curves take the brightness and contrast window; the palette and the
  // animation have nothing to act on.
  EnableToolWindowB(TRUE);
  EnableToolWindowA(FALSE);
  EnableAnimateDialog(FALSE);
  // Copying and saving the table wait for the scan's end.
  if (CLinscanDiagramDialogBar* bar = Bar()) bar->SetTableAvailable(!scanning);
  // A recording with a second store shows it anew; without one the window
  // is brought to this mode. The switch resets the view it shows, this one
  // again: that inner reset leaves the switch alone.
  if (CImageDataStore* second = nullptr; document && document->GetStore(2, &second, FALSE) && second) {
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
  } else if (!m_switchingMode) {
    m_switchingMode = true;
    SwitchDisplayMode(kViewModeLinescan);
    m_switchingMode = false;
  }
  if (CSliceDialogBar* slice = Slice()) {
    // The ranges come before the position is read, since another recording may have fewer time
    // points. With 50 time points the range is 0 to 49; a count of 0 still gives 0 to 0.
    slice->SetSecondSliderRange(0, std::max(0, GetTimeCount() - 1));
    slice->SetFirstSliderRange(0, std::max(0, GetPlaneCount() - 1));
    slice->SetThirdSliderRange(0, std::max(0, GetLambdaCount() - 1));
    // Stored directly, without OnTimeSliderChanged, because RefreshPanes below rebuilds the panes
    // anyway.
    m_time = slice->GetSecondSliderPos();
  }
  OnShowTable();
  RefreshChannelColors();
  RefreshPanes();
}

// A null job means that no scan is running any more. The bar isn't touched here, since the call
// may come from another thread; the posted message lets WindowProc do it on the window's own
// thread.
void CRecordingViewLinescan::OnScanProgress(IBackgroundJob* job) {
  if (m_diagram && m_diagram->m_hWnd) m_diagram->OnScanProgress(job);
  if (m_table && m_table->m_hWnd) m_table->OnScanProgress(job);
  if (m_hWnd) ::PostMessage(m_hWnd, kScanStateChanged, job ? 1 : 0, 0);
}

void CRecordingViewLinescan::OnRecordingSizeChanged() {
  CMultiPaneRecordingView::OnRecordingSizeChanged();
  // The base class has run by now, so the slider position is read after its changes. Setting
  // m_time here also keeps a following slider message with the same position from rebuilding
  // again.
  if (CSliceDialogBar* slice = Slice()) m_time = slice->GetSecondSliderPos();
  RefreshPanes();
}

void CRecordingViewLinescan::OnDisplayRefreshed() {
  CMultiPaneRecordingView::OnDisplayRefreshed();
  RefreshPanes();
}

// Sets the row weights as well as returning the size. Both extents are taken to start at 0, so
// right and bottom serve as width and height.
BOOL CRecordingViewLinescan::GetContentSize(RECT* rect) {
  CPaneLayout* layout = GetPaneLayout();
  int gap = 0;
  if (!rect || !layout || !m_diagram || !m_table || !layout->GetSplitterGap(&gap, 1, 0)) return FALSE;
  RECT d{}, t{};
  if (!m_diagram->GetDiagramExtent(&d)) return FALSE;
  m_table->GetTableExtent(&t);
  // A diagram of 200 by 100 becomes 300 by 150, and the width is raised to 400. With a table 80
  // high and a gap of 4 the total height is 234.
  const LONG dh = static_cast<LONG>(d.bottom * 1.5), dw = std::max<LONG>(static_cast<LONG>(d.right * 1.5), 400);
  *rect = RECT{0, 0, std::max<LONG>(dw, t.right), t.bottom + dh + gap};
  layout->SetPaneWeight(dh, 1, 0);
  return layout->SetPaneWeight(t.bottom, 1, 1);
}

// Only item 0, the diagram, can be printed; the table has no print item.
BOOL CRecordingViewLinescan::CalcPrintLayout(int item, const RECT* printable, RECT* rect, double* scaleX,
                                             double* scaleY, int* keepAspect, int* drawsScaled) {
  if (item != 0 || !GetPaneLayout() || !m_diagram || !m_diagram->m_hWnd) return FALSE;
  return m_diagram->CalcPrintLayout(0, printable, rect, scaleX, scaleY, keepAspect, drawsScaled);
}

BOOL CRecordingViewLinescan::DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) {
  if (item != 0 || !GetPaneLayout() || !m_diagram || !m_diagram->m_hWnd) return FALSE;
  return m_diagram->DrawToMetafile(dc, 0, rect, scaleX, scaleY);
}

BOOL CRecordingViewLinescan::CalcMetafileExtent(int index, RECT* rect, double* scale, DWORD* flags) {
  return index == 0 && m_diagram && m_diagram->CalcMetafileExtent(0, rect, scale, flags);
}

BOOL CRecordingViewLinescan::DrawImageFitted(CDC* dc, const RECT* rect) {
  return m_diagram && m_diagram->DrawImageFitted(dc, rect);
}

BOOL CRecordingViewLinescan::CopyToClipboard() {
  if (!GetPaneLayout() || !m_diagram || !m_diagram->m_hWnd) return FALSE;
  BeginUpdate();
  // The picture goes first, and the view's own data is added only if that worked. EndUpdate runs
  // in either case to balance BeginUpdate.
  const BOOL ok = CopyPanesToClipboard({m_diagram}, 12.0);
  if (ok) CopyDataToClipboard();
  EndUpdate();
  return ok;
}

// Returns TRUE for its own commands even when the pane concerned is gone, so they don't reach the
// base class.
BOOL CRecordingViewLinescan::OnCommand(UINT command) {
  auto live = [](CWnd* w) { return w && w->m_hWnd; };
  switch (command) {
    case kCmdLinscanAutozoom:
      if (live(m_diagram)) m_diagram->OnAutoZoom();
      return TRUE;
    case kCmdLinscanCopyTable:
      if (live(m_table)) m_table->CopyTable();
      return TRUE;
    case kCmdLinscanMarker1:
      if (live(m_diagram)) m_diagram->OnMarker1();
      return TRUE;
    case kCmdLinscanMarker2:
      if (live(m_diagram)) m_diagram->OnMarker2();
      return TRUE;
    case kCmdLinscanSaveTable:
      if (live(m_table)) m_table->SaveTable();
      return TRUE;
    case kCmdLinscanShowTable: OnShowTable(); return TRUE;
    case kCmdLinscanZoom:
      if (live(m_diagram)) m_diagram->OnDiagramZoom();
      return TRUE;
    case kChannelColorSelectId:
      // The colours are refreshed before the panes, which ask the view for them while rebuilding.
      RefreshChannelColors();
      RefreshPanes();
      return TRUE;
    case kRefreshAfterBrightness:
      RefreshDisplayImage();
      RefreshPanes();
      return TRUE;
    default: return FALSE;
  }
}

LRESULT CRecordingViewLinescan::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && HIWORD(wParam) == 0 && OnCommand(LOWORD(wParam))) return 0;
  if (message == kScanStateChanged) {
    // A wParam of 0 means the scan has ended, and copying and saving the table become available
    // again.
    if (CLinscanDiagramDialogBar* bar = Bar()) bar->SetTableAvailable(wParam == 0);
    return 0;
  }
  return CMultiPaneRecordingView::WindowProc(message, wParam, lParam);
}
