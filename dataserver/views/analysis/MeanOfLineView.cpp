/*
 * Runs the mean-of-line evaluation of a recording and lays out the panes that show it: diagrams
 * beside the time image, the table below. The dialog bar holds the options, the overlay a
 * rectangle of samples and time points, and each can be set from the other: OnSelectionChanged
 * fills the bar from the rectangle, OnRangeChanged draws the rectangle from the bar. Both lead to
 * StartJob; the result is announced by kCmdResultReady, and diagrams and table are then rebuilt.
 * OnCommand leads commands into these flows, while the panes ask this view for options, channels
 * and colours.
 */
#include "dataserver/views/analysis/MeanOfLineView.h"

#include "dataserver/views/analysis/AnalysisPane.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/toolbars/bars/AspectRatioDialogBar.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/document/RecordingViewManager.h"
#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/views/analysis/ChannelColours.h"
#include "dataserver/overlay/OverlayElement.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/toolbars/controls/ChannelColorSelectCtrl.h"
#include "dataserver/toolbars/measure/MeanOfLineDialogBar.h"
#include "dataserver/views/analysis/MeanOfLineDiagramView.h"
#include "dataserver/views/analysis/MeanOfLineTableView.h"
#include "dataserver/views/analysis/MeanOfLineViewXT.h"
#include "dataserver/views/analysis/StackedPanesSize.h"
#include "dataserver/views/jobs/MeanOfLineJob.h"
#include "platform/afx/CreateContext.h"
#include "platform/afx/Dc.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowMessages.h"

IMPLEMENT_DYNCREATE(CMeanOfLineView, CMultiPaneRecordingView)

namespace {

template <class Pane>
Pane* MakePane(CMeanOfLineView* view) {
  return CreateAnalysisPane<Pane>(view);
}

bool PaneShown(CWnd* w) { return w && w->m_hWnd && ::IsWindowVisible(w->m_hWnd); }

}  // namespace

// The allocation may fail, so Overlay() can return null; OnSelectionChanged and OnRangeChanged
// then do nothing.
CMeanOfLineView::CMeanOfLineView() : m_selection(new (std::nothrow) CVectorOverlay) {}

CMeanOfLineView::~CMeanOfLineView() {
  if (m_selection) m_selection->DropUse();
  if (m_job) {
    // No run may post to this window or read this view any more.
    m_job->Detach();
    m_job->RequestStop();
    m_job->Release();
    m_job = nullptr;
  }
}

// ---- what the panes read ----

CMeanOfLineDialogBar* CMeanOfLineView::Bar() const { return GetBar<CMeanOfLineDialogBar>(kBarMeanOfLine); }
CImageDataStore* CMeanOfLineView::Store() const { return QueryRecording(); }

CImageDisplay* CMeanOfLineView::Display() const {
  CRecordingViewManager* manager = GetViewManager();
  return manager ? manager->GetImageDisplay() : nullptr;
}

CVectorOverlay* CMeanOfLineView::Overlay() const { return m_selection; }

// Without a bar the three options below read as FALSE: means, one common diagram, no symbols.
BOOL CMeanOfLineView::IsLengthMode() const { return Bar() && Bar()->IsThresholdLengthMeasure(); }
BOOL CMeanOfLineView::IsPerChannel() const { return Bar() && Bar()->IsDiagramPerChannel(); }
BOOL CMeanOfLineView::UsesSymbols() const { return Bar() && Bar()->UsesSymbols(); }

int CMeanOfLineView::GetChannelCount() const {
  CImageDataStore* store = Store();
  return store ? static_cast<int>(store->GetGeometry().m_nChannels) : 0;
}

COLORREF CMeanOfLineView::GetChannelColor(int channel) const {
  return ChannelDisplayColour(Store(), channel);
}

BOOL CMeanOfLineView::GetChannelName(int channel, CSafeString* name) const {
  return ChannelTableName(Store(), channel, name);
}

// There is no separate switch: a channel counts as on when its display colour is not black.
BOOL CMeanOfLineView::IsChannelOn(int channel) const { return GetChannelColor(channel) != 0; }

// In ascending order; a channel's place in this list also picks its symbol and its position in the
// legend.
std::vector<int> CMeanOfLineView::ChannelsOn() const {
  std::vector<int> channels;
  for (int c = 0; c < GetChannelCount(); ++c)
    if (IsChannelOn(c)) channels.push_back(c);
  return channels;
}

// ---- panes ----

int CMeanOfLineView::GetDiagramCount() const {
  // At least 1, even without a recording or channels. CreatePanes relies on this when it uses a
  // count of 0 to mark a failure.
  const int channels = GetChannelCount();
  return IsPerChannel() && channels > 0 ? channels : 1;
}

CRecordingView* CMeanOfLineView::GetImagePaneView() { return m_image; }

CMeanOfLineDiagramView* CMeanOfLineView::GetDiagramPane(int i) const {
  return i >= 0 && i < static_cast<int>(m_diagrams.size()) ? m_diagrams[static_cast<size_t>(i)] : nullptr;
}

// The layout is a tree, and SetPaneWindow takes a depth and then the path to the place: 1, 1 is
// the table in the second row; 2, 0, 1 the image in the second column of the first row; 3, 0, 0, i
// diagram i, stacked in the first column. Repeated calls keep the existing panes and only adjust
// the number of diagrams.
BOOL CMeanOfLineView::CreatePanes(int diagramCount) {
  if (!m_hWnd) return FALSE;
  auto fail = [&] {
    // 0 differs from whatever GetDiagramCount returns, so the next AfterRecompute tries to create
    // the panes again.
    m_diagramCount = 0;
    return FALSE;
  };
  if (!GetPaneLayout()) {
    auto layout = std::unique_ptr<CPaneLayout>(new (std::nothrow) CPaneLayout);
    if (!layout || !layout->SplitIntoRows(2, 0) || !layout->SplitIntoColumns(2, 1, 0)) return fail();
    SetPaneLayout(std::move(layout));
  }
  CPaneLayout* layout = GetPaneLayout();
  if (!m_image) {
    m_image = MakePane<CMeanOfLineViewXT>(this);
    if (!m_image) return fail();
    m_image->SetOwner(this);
    m_image->OnInitialUpdate();
    layout->SetPaneWindow(m_image, 2, 0, 1);
  }
  // Works from the last pane down: going from 3 to 1 clears the places 2 and 1. A pane leaves the
  // list and the layout before its window is destroyed, so neither is left pointing at it.
  while (static_cast<int>(m_diagrams.size()) > std::max(diagramCount, 0)) {
    CMeanOfLineDiagramView* pane = m_diagrams.back();
    m_diagrams.pop_back();
    layout->SetPaneWindow(nullptr, 3, 0, 0, static_cast<int>(m_diagrams.size()));
    pane->DestroyWindow();
  }
  // Comes after the surplus panes are gone and before new ones are placed, since place i has to
  // exist before a pane can be put there.
  layout->SplitIntoRows(std::max(diagramCount, 1), 2, 0, 0);
  for (int i = static_cast<int>(m_diagrams.size()); i < diagramCount; ++i) {
    auto* pane = MakePane<CMeanOfLineDiagramView>(this);
    if (!pane) return fail();
    pane->SetOwner(this);
    pane->SetChannelIndex(i);
    layout->SetPaneWindow(pane, 3, 0, 0, i);
    m_diagrams.push_back(pane);
  }
  m_diagramCount = diagramCount;
  if (!m_table) {
    m_table = MakePane<CMeanOfLineTableView>(this);
    if (!m_table) return fail();
    m_table->SetOwner(this);
    m_table->OnInitialUpdate();
    layout->SetPaneWindow(m_table, 1, 1);
  }
  return UpdatePanes();
}

BOOL CMeanOfLineView::UpdatePanes() {
  CPaneLayout* layout = GetPaneLayout();
  CMeanOfLineDialogBar* bar = Bar();
  if (!layout || !bar || GetChannelCount() == 0) return FALSE;
  BOOL ok = layout->ShowPane(bar->IsShowImage(), 2, 0, 1);
  const bool anyOn = !ChannelsOn().empty();
  for (int i = 0; i < static_cast<int>(m_diagrams.size()); ++i) {
    bool shown = IsPerChannel() ? IsChannelOn(i) != FALSE : i == 0;
    // With every channel off the first diagram pane stays visible, so the view does not lose its
    // last diagram; the table is hidden then.
    if (!anyOn && i == 0) shown = true;
    // ShowPane is called before ok is looked at, so one failure does not keep the other panes from
    // being shown or hidden.
    ok = layout->ShowPane(shown, 3, 0, 0, i) && ok;
  }
  ok = layout->ShowPane(bar->IsShowTable() && anyOn, 1, 1) && ok;
  return ok;
}

void CMeanOfLineView::UpdateTableButtons() {
  if (CMeanOfLineDialogBar* bar = Bar()) bar->EnableShowTable(!ChannelsOn().empty());
}

void CMeanOfLineView::MovePanes() {
  if (!GetPaneLayout() || !m_hWnd) return;
  RECT area{};
  ::GetClientRect(m_hWnd, &area);
  GetPaneLayout()->MoveWindows(area, TRUE);
  ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CMeanOfLineView::RefreshDiagrams() {
  for (CMeanOfLineDiagramView* pane : m_diagrams) pane->RebuildDiagram(m_job);
}

void CMeanOfLineView::RefreshTable() {
  if (m_table) m_table->RebuildTable(m_job);
}

void CMeanOfLineView::ResetDiagramZoom() {
  for (CMeanOfLineDiagramView* pane : m_diagrams) pane->ResetZoom();
}

void CMeanOfLineView::SetDiagramTimeRange(double xMin, double xMax, double yMin, double yMax) {
  for (CMeanOfLineDiagramView* pane : m_diagrams) pane->SetTimeRange(xMin, xMax, yMin, yMax);
}

// ---- flows ----

void CMeanOfLineView::StartJob(BOOL force) {
  CImageDataStore* store = Store();
  CImageDisplay* display = Display();
  if (!store || !display) return;
  // One job object serves the view from its first run on and is started again for later ones; the
  // destructor releases it.
  if (!m_job) m_job = new (std::nothrow) CMeanOfLineJob;
  if (!m_job) {
    ReportMessage(kMsgLowOnMemory);
    return;
  }
  // The run gets this window's handle along with its input, and the document hears of the job only
  // when Start reports success.
  if (m_job->Start(store, Overlay(), &display->Parameters(), this, force, IsLengthMode(), m_hWnd))
    ForwardToDocument(m_job);
}

void CMeanOfLineView::AfterRecompute(BOOL movePanes) {
  // The right number of panes has to exist before the diagrams are built, because in per-channel
  // mode each pane builds the curve of its own channel.
  if (GetDiagramCount() != m_diagramCount && !CreatePanes(GetDiagramCount())) return;
  UpdatePanes();
  if (movePanes) MovePanes();
  RefreshDiagrams();
  RefreshTable();
  UpdateTableButtons();
}

void CMeanOfLineView::OnSelectionChanged(BOOL force) {
  CMeanOfLineDialogBar* bar = Bar();
  CVectorOverlay* overlay = Overlay();
  if (!PaneShown(this) || !bar || !overlay) return;
  OverlayPoint k0{}, k1{};
  // A rectangle may be drawn in any direction, so the smaller coordinate is the start: knots at x
  // 12.7 and 3.9 give start 3 and end 12. Without an element the bar keeps its values and the run
  // still starts.
  if (overlay->GetElementKnot(0, 0, &k0) && overlay->GetElementKnot(0, 1, &k1)) {
    bar->SetLineStart(static_cast<int>(std::trunc(std::min(k0.x, k1.x))));
    bar->SetLineEnd(static_cast<int>(std::trunc(std::max(k0.x, k1.x))));
    bar->SetTimeStart(static_cast<int>(std::trunc(std::min(k0.y, k1.y))));
    bar->SetTimeEnd(static_cast<int>(std::trunc(std::max(k0.y, k1.y))));
  }
  StartJob(force);
  // A new selection alone leaves the windows where they are; they move only if the number of
  // diagrams differs. The comparison is made before AfterRecompute can bring m_diagramCount up to
  // date.
  AfterRecompute(GetDiagramCount() != m_diagramCount);
}

void CMeanOfLineView::OnOptionsChanged() {
  // The option may change the number of diagrams, so the panes are made next, before
  // AfterRecompute places and fills them.
  StartJob(FALSE);
  if (!CreatePanes(GetDiagramCount())) return;
  AfterRecompute(TRUE);
}

void CMeanOfLineView::RecomputeAll() {
  StartJob(TRUE);
  if (!CreatePanes(GetDiagramCount())) return;
  AfterRecompute(TRUE);
}

void CMeanOfLineView::OnRangeChanged() {
  CMeanOfLineDialogBar* bar = Bar();
  CVectorOverlay* overlay = Overlay();
  if (!bar || !overlay) return;
  // The old elements go first because OnSelectionChanged reads element 0, which has to be the new
  // rectangle.
  overlay->RemoveAllElements();
  // The bar's fields count from 1 and include both ends, while the overlay has edges counted from
  // 0: samples 5 to 8 become the edges 4 and 8, four samples wide.
  const OverlayPoint knots[2] = {{static_cast<double>(bar->m_lineStart - 1), static_cast<double>(bar->m_timeStart - 1)},
                                 {static_cast<double>(bar->m_lineEnd), static_cast<double>(bar->m_timeEnd)}};
  overlay->AddElement(kOverlayRectangle, 2, knots);
  if (m_image) m_image->RedrawOverlayChange();
  // Posted, not called: OnSelectionChanged writes to the bar in turn, and this way it does so only
  // after the current message has been dealt with. The high word is 0, as WindowProc requires for
  // OnCommand.
  if (m_hWnd) ::PostMessage(m_hWnd, WM_COMMAND, kCmdSelectionChanged, 0);
}

void CMeanOfLineView::OnResultsReady() {
  // Only the contents are new here; the number and places of the panes were settled when the run
  // was started.
  RefreshDiagrams();
  RefreshTable();
}

void CMeanOfLineView::OnChannelsChanged() {
  if (m_image) m_image->RefreshChannelColors();
  // CreatePanes ends with UpdatePanes, so a separate call is needed only when there is one common
  // diagram. No run is started: the panes are rebuilt from the result at hand.
  if (!IsPerChannel()) UpdatePanes();
  else if (!CreatePanes(GetDiagramCount())) return;
  MovePanes();
  RefreshDiagrams();
  RefreshTable();
  UpdateTableButtons();
}

void CMeanOfLineView::OnThresholdsChanged() {
  if (m_image) {
    // The image pane takes the thresholds before the display image is refreshed, and the forced
    // run comes last.
    m_image->ApplyThresholds();
    RefreshDisplayImage();
    ::InvalidateRect(m_image->m_hWnd, nullptr, FALSE);
  }
  RecomputeAll();
}

// ---- the view base's operations ----

void CMeanOfLineView::OnInitialUpdate() {
  CMultiPaneRecordingView::OnInitialUpdate();
  // The panes are created only once here; a later initial update finds the layout and keeps it.
  if (!GetPaneLayout()) CreatePanes(GetDiagramCount());
}

void CMeanOfLineView::HideModeBars() {
  if (m_job) m_job->Stop(5000);
  CMultiPaneRecordingView::HideModeBars();
}

void CMeanOfLineView::OnDisplayRefreshed() {
  CMultiPaneRecordingView::OnDisplayRefreshed();
  if (m_job) m_job->Stop(5000);
}

void CMeanOfLineView::ResetModeAndDisplay() {
  CMultiPaneRecordingView::ResetModeAndDisplay();
  CImageDataStore* store = Store();
  if (!store || store->GetImageKind() == 7) return;
  const CImageGeometry g = store->GetGeometry();
  if (CMeanOfLineDialogBar* bar = Bar()) {
    bar->SetChannels(GetChannelCount(), store);
    const int samples = static_cast<int>(g.m_nSamples), times = static_cast<int>(g.m_nTimePoints);
    // Compared before the setters below replace the bar's sizes. A range goes back to the full
    // extent only when its size has changed, so a chosen range survives for a recording of the
    // same size.
    const bool newLength = bar->m_lineLength != samples, newTimes = bar->m_timeCount != times;
    bar->SetLineLength(samples);
    if (newLength) bar->SetLineStart(0), bar->SetLineEnd(samples);
    bar->SetTimeCount(times);
    if (newTimes) bar->SetTimeStart(0), bar->SetTimeEnd(times);
  }
  DisplayMode().SetModeWord(CMeanOfLineViewXT::kModeWord);
  if (m_image) m_image->ApplyThresholds();
  RefreshDisplayImage();
  // Puts the bar's range into the overlay and posts a selection message; the direct call two steps
  // on reads the rectangle at once, without waiting for that message.
  OnRangeChanged();
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
  OnSelectionChanged();
  RefreshTable();
  if (m_image) m_image->ApplyThresholdColors();
  UpdateTableButtons();
  RecomputeAll();
}

BOOL CMeanOfLineView::UpdateChannelControls() {
  const BOOL updated = CMultiPaneRecordingView::UpdateChannelControls();
  ResetModeAndDisplay();
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
  return updated;
}

// The order gives the item numbers for printing and pictures: the image first, then the diagrams.
// Hidden panes do not count, so with the image hidden item 0 is the first visible diagram. The
// table is not among them.
std::vector<CRecordingView*> CMeanOfLineView::DrawnPanes() const {
  std::vector<CRecordingView*> panes;
  if (PaneShown(m_image)) panes.push_back(m_image);
  for (CMeanOfLineDiagramView* pane : m_diagrams)
    if (PaneShown(pane)) panes.push_back(pane);
  return panes;
}

CRecordingView* CMeanOfLineView::PrintPane(int item) const {
  const std::vector<CRecordingView*> panes = DrawnPanes();
  return item >= 0 && item < static_cast<int>(panes.size()) ? panes[static_cast<size_t>(item)] : nullptr;
}

BOOL CMeanOfLineView::CalcPrintLayout(int item, const RECT* page, RECT* rect, double* scaleX, double* scaleY,
                                      int* keepAspect, int* drawsScaled) {
  CRecordingView* pane = PrintPane(item);
  if (!pane || !page) return FALSE;
  const bool image = PaneShown(m_image);
  // Counts the diagrams alone: an image and three diagrams are items 0 to 3, and n is 3. The pane
  // then lays out its own item 0 with its share of the sheet as the page.
  const int n = static_cast<int>(DrawnPanes().size()) - (image ? 1 : 0);
  const RECT share = StackedPrintShare(*page, item, image, n);
  if (::IsRectEmpty(&share)) return FALSE;
  return pane->CalcPrintLayout(0, &share, rect, scaleX, scaleY, keepAspect, drawsScaled);
}

BOOL CMeanOfLineView::DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) {
  CRecordingView* pane = PrintPane(item);
  // The item number chooses the pane; to the pane itself the drawing is item 0 again.
  return pane && pane->DrawToMetafile(dc, 0, rect, scaleX, scaleY);
}

BOOL CMeanOfLineView::CalcMetafileExtent(int index, RECT* rect, double* scale, DWORD* flags) {
  CRecordingView* pane = PrintPane(index);
  return pane && pane->CalcMetafileExtent(0, rect, scale, flags);
}

BOOL CMeanOfLineView::DrawImageFitted(CDC* dc, const RECT* rect) {
  return DrawPanesFitted(dc, rect, DrawnPanes());
}

BOOL CMeanOfLineView::CopyToClipboard() {
  BeginUpdate();
  // The picture has ten logical units a pixel; the panes draw at that scale.
  const BOOL ok = CopyPanesToClipboard(DrawnPanes(), 10.0);
  // Comes second and only on success, so a failed picture copy does not leave the data there
  // alone.
  if (ok) CopyDataToClipboard();
  EndUpdate();
  return ok;
}

BOOL CMeanOfLineView::GetContentSize(RECT* rect) {
  // May lower the image's zoom, so it has to run before the panes are measured. Asking for the
  // size can therefore change the image pane.
  ShrinkTallTimeImage();
  return StackedPanesContentSize(GetPaneLayout(), m_diagrams, m_table, m_image, rect);
}

void CMeanOfLineView::ShrinkTallTimeImage() {
  // A long series is a time image many times higher than its line is wide:
  // the zoom steps down until it is at most twice as high as it was wide.
  SIZE image{};
  if (!m_image || !m_image->GetContentExtent(&image) || image.cx <= 0 || 2 * image.cx >= image.cy) return;
  // The quotient is below 1 here, so the logarithm is negative and floor goes towards the smaller
  // image. An image of 100 by 1000 gives log2(0.2) = -2.3 and so -3 steps; taken as halvings that
  // is a height of 125, while two steps would leave 250, above the limit of 200.
  const int steps = static_cast<int>(std::floor(std::log2(2.0 * image.cx / image.cy)));
  m_image->SetZoomIndex(m_image->GetZoomIndex() + steps);
}

// TRUE means the command has been dealt with; FALSE lets WindowProc pass it on to the base class.
BOOL CMeanOfLineView::OnCommand(UINT command) {
  switch (command) {
    case kCmdLinePerChannel:
    case kCmdLineLength:
    case kCmdLineMean:
    case kCmdLineAllInOne: OnOptionsChanged(); return TRUE;
    case kCmdLineShowImage:
    case kCmdLineShowTable:
      // RefreshDiagrams and RefreshTable fill hidden panes too, so showing one takes a new layout
      // but no new run.
      UpdatePanes();
      MovePanes();
      return TRUE;
    case kCmdLineCopyTable:
      if (m_table) m_table->CopyTable();
      return TRUE;
    case kCmdLineSaveTable:
      if (m_table) m_table->SaveTable();
      return TRUE;
    case kCmdLineSelection:
    case kCmdLineRectangle:
      if (m_image) m_image->ApplyDrawingMode();
      return TRUE;
    case kCmdLineRangeChanged: OnRangeChanged(); return TRUE;
    case kCmdLineStyleChanged:
      if (CVectorOverlay* overlay = Overlay(); overlay && Bar()) {
        overlay->SetLineWidth(Bar()->m_lineWidth, TRUE);
        overlay->SetColor(static_cast<int>(Bar()->m_lineColor), TRUE);
      }
      if (m_image) m_image->RedrawOverlayChange();
      return TRUE;
    case kLineHighEdit:
    case kLineLowEdit: OnThresholdsChanged(); return TRUE;
    case kCmdLineThresholdColorChanged:
    case kCmdLineChannel:
      // Only colours change, so unlike the threshold edits above this starts no run.
      if (m_image) m_image->ApplyThresholdColors();
      return TRUE;
    case kChannelColorSelectId:
    case kCmdLineMono: OnChannelsChanged(); return TRUE;
    case kCmdSelectionChanged: OnSelectionChanged(); return TRUE;
    case kCmdResultReady: OnResultsReady(); return TRUE;
    case kRefreshAfterBrightness:
      // The means are of display values: a new lookup table changes them all.
      RefreshDisplayImage();
      OnSelectionChanged(TRUE);
      RefreshTable();
      return TRUE;
    case CRecordingViewWithZoom::kZoomSlider:
    case CRecordingViewWithZoom::kFitToWindow:
      if (m_image) m_image->OnFitToWindow();
      return TRUE;
    case kAspectRatioEditId:
    case kAspectRatioSliderId:
      // The time image's aspect is the image pane's.
      if (m_image && m_image->m_hWnd) ::SendMessage(m_image->m_hWnd, WM_COMMAND, command, 0);
      return TRUE;
    default: return FALSE;
  }
}

LRESULT CMeanOfLineView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A nonzero high word marks an accelerator or a control's notification code; such messages go to
  // the base class untouched.
  if (message == WM_COMMAND && HIWORD(wParam) == 0) {
    if (OnCommand(LOWORD(wParam))) return 0;
  }
  return CMultiPaneRecordingView::WindowProc(message, wParam, lParam);
}
