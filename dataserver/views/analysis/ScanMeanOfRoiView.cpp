/*
 * Shows region means against time in a stack of diagram panes and a table, with the image of the
 * regions beside them. The queries go back to the document's two stores and the dialog bar at each
 * call; what the view itself keeps is chiefly its panes and m_timeCount. A change of options runs
 * in a fixed order: create or show panes, move them, then rebuild diagrams and table. During a
 * scan OnScanProgress passes the new count to m_follower and posts kCmdLiveRefresh; OnCommand
 * takes the count, spreads it with SetTimeCount and rebuilds.
 */
#include "dataserver/views/analysis/ScanMeanOfRoiView.h"

#include <algorithm>
#include <memory>
#include <new>

#include "dataserver/display/engine/EngineMessages.h"
#include "dataserver/document/ImageWindowBars.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/image/ImageGeometry.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/toolbars/measure/ScanMeanOfRoiDialogBar.h"
#include "dataserver/views/analysis/AnalysisPane.h"
#include "dataserver/views/analysis/ChannelColours.h"
#include "dataserver/views/analysis/ScanMeanOfRoiDiagramView.h"
#include "dataserver/views/analysis/ScanMeanOfRoiTableView.h"
#include "dataserver/views/analysis/ScanMeanOfRoiViewXY.h"
#include "dataserver/views/analysis/StackedPanesSize.h"
#include "interfaces/dataserver/IBackgroundJob.h"
#include "platform/afx/Dc.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/WindowMessages.h"

IMPLEMENT_DYNCREATE(CScanMeanOfRoiView, CMultiPaneRecordingView)

namespace {

constexpr int kScanRoiMeansKind = 7;
constexpr UINT kScanRoiChannelsChanged = 1471, kScanRoiRefresh = 3038;

bool ScanRoiHasData(CImageDataStore* store) { return store && store->HasData(); }
bool ScanRoiIsMeans(CImageDataStore* store) { return ScanRoiHasData(store) && store->GetImageKind() == kScanRoiMeansKind; }

}  // namespace

CScanMeanOfRoiView::CScanMeanOfRoiView() = default;
CScanMeanOfRoiView::~CScanMeanOfRoiView() = default;

// ---- the two data sets ----

CImageDataStore* CScanMeanOfRoiView::MeanDataOf(CImageDataStore* main, CImageDataStore* second) {
  // The main store wins when both stores hold means.
  if (ScanRoiIsMeans(main)) return main;
  return ScanRoiIsMeans(second) ? second : nullptr;
}

CImageDataStore* CScanMeanOfRoiView::ReferenceImageOf(CImageDataStore* main, CImageDataStore* second) {
  // An image counts as the reference only next to a store with means. Two stores of means, or an
  // image alone, give null.
  if (ScanRoiIsMeans(main)) return ScanRoiHasData(second) && !ScanRoiIsMeans(second) ? second : nullptr;
  return ScanRoiIsMeans(second) && ScanRoiHasData(main) ? main : nullptr;
}

CImageDataStore* CScanMeanOfRoiView::MeanData() const {
  CRecordingDocument* document = GetRecordingDocument();
  if (!document) return nullptr;
  CImageDataStore* second = nullptr;
  if (!document->GetStore(2, &second, FALSE)) second = nullptr;
  return MeanDataOf(document->PeekMainStore(), second);
}

CImageDataStore* CScanMeanOfRoiView::ReferenceImage() const {
  CRecordingDocument* document = GetRecordingDocument();
  if (!document) return nullptr;
  CImageDataStore* second = nullptr;
  if (!document->GetStore(2, &second, FALSE)) second = nullptr;
  return ReferenceImageOf(document->PeekMainStore(), second);
}

BOOL CScanMeanOfRoiView::ReadMeans(CImageDataStore* data, int channel, int plane, int n, std::vector<double>* values,
                                   BOOL silent) {
  // The list is emptied first, but a read that fails halfway leaves the means read so far in it,
  // so the values count only when the result is TRUE. Null data fails without a message, whatever
  // silent says.
  values->clear();
  if (!data) return FALSE;
  const CImageGeometry g = data->GetGeometry();
  // The channel range is tested before the data type is asked for, because that lookup takes the
  // channel as its index.
  if (channel < 0 || channel >= static_cast<int>(g.m_nChannels) || plane < 0 ||
      plane >= static_cast<int>(g.m_nPlanes) || g.GetChannelDataType(channel) != kImageTypeFloat) {
    ReportMessage(SilentIf(kMsgProfileInvalid, silent));
    return FALSE;
  }
  // A count above the data's time points is cut to them. A count of zero or less gives an empty
  // list and TRUE.
  n = std::min(n, static_cast<int>(g.m_nTimePoints));
  for (int t = 0; t < n; ++t) {
    float mean = 0;
    if (!data->ReadLine(channel, t, plane, 0, 1, kImageTypeFloat, &mean)) {
      ReportMessage(SilentIf(kMsgProfileInvalid, silent));
      return FALSE;
    }
    values->push_back(mean);
  }
  return TRUE;
}

// ---- what the panes read ----

CScanMeanOfRoiDialogBar* CScanMeanOfRoiView::Bar() const {
  return GetBar<CScanMeanOfRoiDialogBar>(kBarScanMeanOfRoi);
}

int CScanMeanOfRoiView::GetArrangement() const {
  const CScanMeanOfRoiDialogBar* bar = Bar();
  if (!bar) return kAllInOne;
  if (bar->IsDiagramPerChannel()) return kPerChannel;
  if (bar->IsDiagramPerRoi()) return kPerRoi;
  return kAllInOne;
}

BOOL CScanMeanOfRoiView::UsesSymbols() const { return Bar() && Bar()->UsesSymbols(); }

COleRecording* CScanMeanOfRoiView::MeanRecording() const {
  // The returned pointer is borrowed from the store. Callers use it at once and ask again next
  // time instead of keeping it.
  CImageDataStore* data = MeanData();
  COleRecording* recording = nullptr;
  if (!data || !data->GetRecording(&recording) || !recording) return nullptr;
  // The store keeps its recording; the view does not hold a reference.
  recording->Release();
  return recording;
}

CVectorOverlay* CScanMeanOfRoiView::GetRoiOverlay() const {
  COleRecording* recording = MeanRecording();
  return recording ? recording->GetRoiOverlay() : nullptr;
}

ScanMeanOfRoiRegions CScanMeanOfRoiView::Regions() const {
  CImageDataStore* data = MeanData();
  COleRecording* recording = MeanRecording();
  // Without data, recording or overlay the default value is returned. It has neither regions nor
  // planes, so its region count is 0 and loops over regions do nothing.
  if (!data || !recording) return ScanMeanOfRoiRegions{};
  const CVectorOverlay* overlay = recording->GetRoiOverlay();
  if (!overlay) return ScanMeanOfRoiRegions{};
  // The list stays empty while the bar lists no regions, and ScanMeanOfRoiRegions then takes
  // region 0 alone as selected. Otherwise it has one entry per overlay element, disabled ones
  // included, so that both flag lists share the same index.
  std::vector<bool> selected;
  if (const CScanMeanOfRoiDialogBar* bar = Bar(); bar && bar->GetRoiCount() > 0)
    for (int j = 0; j < overlay->GetElementCount(); ++j) selected.push_back(bar->IsRoiShown(j) != FALSE);
  return ScanMeanOfRoiRegions::From(overlay, recording->GetUseROIs() != 0, data->GetGeometry().m_nPlanes > 0,
                                    std::move(selected));
}

int CScanMeanOfRoiView::GetChannelCount() const {
  CImageDataStore* data = MeanData();
  return data ? static_cast<int>(data->GetGeometry().m_nChannels) : 0;
}

std::vector<int> CScanMeanOfRoiView::ChannelsOn() const {
  const std::vector<COLORREF> colours = ChannelDisplayColours(MeanData(), GetChannelCount());
  std::vector<int> on;
  for (size_t c = 0; c < colours.size(); ++c)
    if (colours[c] != 0) on.push_back(static_cast<int>(c));
  return on;
}

COLORREF CScanMeanOfRoiView::GetChannelColor(int channel) const {
  const std::vector<COLORREF> colours = ChannelDisplayColours(MeanData(), GetChannelCount());
  return channel >= 0 && channel < static_cast<int>(colours.size()) ? colours[static_cast<size_t>(channel)] : 0;
}

BOOL CScanMeanOfRoiView::GetChannelName(int channel, CSafeString* name) const {
  return ChannelTableName(MeanData(), channel, name);
}

BOOL CScanMeanOfRoiView::HasWideChannel() const {
  // The means are floats; the samples they were taken from are the image's.
  CImageDataStore* image = ReferenceImage();
  if (!image) return FALSE;
  const CImageGeometry g = image->GetGeometry();
  // The channel numbers are those of the means; a channel the image does not have is passed over.
  for (int c : ChannelsOn())
    if (c < static_cast<int>(g.m_nChannels) && g.GetChannelBytesPerSample(c) == 2) return TRUE;
  return FALSE;
}

// ---- panes ----

int CScanMeanOfRoiView::GetDiagramCount() const {
  const CScanMeanOfRoiDialogBar* bar = Bar();
  if (!bar || bar->IsAllInOneDiagram()) return 1;
  CImageDataStore* data = MeanData();
  if (!data) return 1;
  const CImageGeometry g = data->GetGeometry();
  // Per region the planes are counted, not the overlay elements, as a disabled element has no
  // plane: three elements with two enabled give two diagrams. At least one diagram is kept even
  // for data without planes.
  return std::max(1, static_cast<int>(bar->IsDiagramPerChannel() ? g.m_nChannels : g.m_nPlanes));
}

CRecordingView* CScanMeanOfRoiView::GetImagePaneView() { return m_image; }

CScanMeanOfRoiDiagramView* CScanMeanOfRoiView::GetDiagramPane(int i) const {
  return i >= 0 && i < GetDiagramPaneCount() ? m_diagrams[static_cast<size_t>(i)] : nullptr;
}

// Brings the pane tree to the wanted number of diagrams and can be called again at any time: it
// adds what is missing, removes surplus diagrams from the end and leaves the other panes alone. On
// failure the panes made so far stay. The result is also FALSE when UpdatePanes finds no bar or no
// channels, even though the panes now exist.
BOOL CScanMeanOfRoiView::CreatePanes(int diagramCount) {
  if (!m_hWnd) return FALSE;
  auto fail = [&] {
    m_diagramCount = 0;
    return FALSE;
  };
  if (!GetPaneLayout()) {
    auto layout = std::unique_ptr<CPaneLayout>(new (std::nothrow) CPaneLayout);
    // In these layout calls the number before the path is the length of the path: "2, 1, 0" splits
    // cell (0) into two columns, and "3, 0, 0, i" names diagram i within cell (0,0).
    if (!layout || !layout->SplitIntoRows(2, 0) || !layout->SplitIntoColumns(2, 1, 0)) return fail();
    SetPaneLayout(std::move(layout));
  }
  CPaneLayout* layout = GetPaneLayout();
  // The image pane is made on the first call that finds a reference image, which may be later than
  // the first call of all. Once made it is kept, so other methods test ReferenceImage as well as
  // m_image.
  if (!m_image && ReferenceImage()) {
    m_image = CreateAnalysisPane<CScanMeanOfRoiViewXY>(this, RECT{0, 0, 0, 0}, this);
    if (!m_image) return fail();
    m_image->SetViewMode(kViewModeXY);
    m_image->OnInitialUpdate();
    layout->SetPaneWindow(m_image, 2, 0, 1);
  }
  while (GetDiagramPaneCount() > std::max(diagramCount, 0)) {
    CScanMeanOfRoiDiagramView* pane = m_diagrams.back();
    m_diagrams.pop_back();
    // After the pop the pane count equals the index of the pane just removed: going from three
    // panes to one clears cell 2, then cell 1. The cell is cleared before the window is destroyed,
    // so the layout does not keep a pointer to a dead window.
    layout->SetPaneWindow(nullptr, 3, 0, 0, GetDiagramPaneCount());
    pane->DestroyWindow();
  }
  // The stack keeps one row even when no diagram is wanted.
  layout->SplitIntoRows(std::max(diagramCount, 1), 2, 0, 0);
  for (int i = GetDiagramPaneCount(); i < diagramCount; ++i) {
    auto* pane = CreateAnalysisPane<CScanMeanOfRoiDiagramView>(this, RECT{0, 0, 0, 0}, this);
    if (!pane) return fail();
    // A diagram gets its index and time count only after its initial update, so its contents have
    // to be rebuilt afterwards. OnOptionsChanged, OnChannelsChanged and OnInitialUpdate do that.
    pane->OnInitialUpdate();
    m_diagrams.push_back(pane);
    pane->SetPaneIndex(i);
    pane->SetTimeCount(m_timeCount);
    layout->SetPaneWindow(pane, 3, 0, 0, i);
  }
  m_diagramCount = diagramCount;
  // The scroll bar goes with the last pane.
  for (CScanMeanOfRoiDiagramView* pane : m_diagrams) pane->UpdateScrollBar();
  if (!m_table) {
    m_table = CreateAnalysisPane<CScanMeanOfRoiTableView>(this, RECT{0, 0, 0, 0}, this);
    if (!m_table) return fail();
    // The table needs its count before the initial update, because that already builds the rows.
    m_table->SetTimeCount(m_timeCount);
    m_table->OnInitialUpdate();
    layout->SetPaneWindow(m_table, 1, 1);
  }
  return UpdatePanes();
}

// Decides which existing panes are visible, from the bar, the switched-on channels and the
// regions. It creates no pane and moves none, so MovePanes has to follow. The table is shown only
// if the bar asks for it and the arrangement has something to list.
BOOL CScanMeanOfRoiView::UpdatePanes() {
  CPaneLayout* layout = GetPaneLayout();
  CScanMeanOfRoiDialogBar* bar = Bar();
  if (!layout || !bar || GetChannelCount() == 0) return FALSE;
  BOOL ok = TRUE;
  if (m_image) ok = layout->ShowPane(ReferenceImage() && bar->IsShowImage(), 2, 0, 1);
  const ScanMeanOfRoiRegions regions = Regions();
  const std::vector<int> on = ChannelsOn();
  const bool anyOn = !on.empty(), anyEnabled = regions.GetEnabledRoiCount() > 0;
  std::vector<bool> shown(m_diagrams.size(), false);
  bool tabulate = false;
  if (bar->IsDiagramPerChannel()) {
    // In this arrangement the pane index is the channel number, so a channel that is off leaves
    // its pane hidden and the others keep their places.
    for (int c : on)
      if (c < static_cast<int>(shown.size())) shown[static_cast<size_t>(c)] = anyEnabled;
    tabulate = anyOn && anyEnabled;
  } else if (bar->IsDiagramPerRoi()) {
    // Here the pane index counts enabled regions only, which matches the plane numbers. With
    // elements 0 and 2 of three enabled, region 2 uses pane 1. A region that is enabled but not
    // selected hides its pane and still takes up a position.
    for (int r = 0, position = 0; r < regions.GetRoiCount(); ++r) {
      if (!regions.IsRoiEnabled(r)) continue;
      if (position < static_cast<int>(shown.size())) shown[static_cast<size_t>(position)] = regions.IsRoiShown(r);
      ++position;
    }
    tabulate = anyEnabled && anyOn;
  } else {
    // The common diagram stays visible even when no channel is on or no region is shown; only the
    // table goes.
    if (!shown.empty()) shown[0] = true;
    tabulate = regions.GetShownRoiCount() > 0 && anyOn;
  }
  // ShowPane stands to the left of ok so that it still runs for the remaining panes after one has
  // failed.
  for (size_t i = 0; i < shown.size(); ++i) ok = layout->ShowPane(shown[i], 3, 0, 0, static_cast<int>(i)) && ok;
  return layout->ShowPane(bar->IsShowTable() && tabulate, 1, 1) && ok;
}

void CScanMeanOfRoiView::UpdateTableButtons() {
  CScanMeanOfRoiDialogBar* bar = Bar();
  if (!bar) return;
  // The table can be chosen only when it would have at least one column of means beside the times.
  bar->EnableShowTable(!ChannelsOn().empty() && Regions().GetShownRoiCount() > 0);
  bar->EnableShowImage(ReferenceImage() != nullptr);
}

void CScanMeanOfRoiView::ApplyRoiSettings() {
  CScanMeanOfRoiDialogBar* bar = Bar();
  if (!bar) return;
  COleRecording* recording = MeanRecording();
  if (recording && recording->GetUseROIs()) {
    bar->SetRois(recording->GetRoiOverlay());
    const BOOL showZ = recording->GetStoredLimitedZRangeForRois() != 0;
    // The comparison has to come before SetShowZ, while the bar still has its earlier setting.
    // Hiding and showing the window is then limited to a real change, which avoids flicker at each
    // refresh.
    const BOOL changed = showZ != bar->m_showZ;
    bar->SetShowZ(showZ);
    // The bar lays out its "Z" columns anew.
    if (changed && bar->m_hWnd && ::IsWindowVisible(bar->m_hWnd)) {
      ::ShowWindow(bar->m_hWnd, SW_HIDE);
      ::ShowWindow(bar->m_hWnd, SW_SHOW);
    }
  } else {
    // Without regions in use the bar's list is cleared, so no regions of an earlier recording
    // remain in it.
    bar->SetRois(nullptr);
  }
}

// ---- flows ----

void CScanMeanOfRoiView::SetTimeCount(int n) {
  // This only spreads the number of time points. The table merely stores it, so RebuildAllDiagrams
  // and RefreshTable must follow before the new points appear.
  m_timeCount = n;
  for (CScanMeanOfRoiDiagramView* pane : m_diagrams) {
    pane->SetTimeCount(n);
    pane->UpdateScrollBar();
  }
  if (m_table) m_table->SetTimeCount(n);
}

void CScanMeanOfRoiView::RebuildAllDiagrams() {
  for (CScanMeanOfRoiDiagramView* pane : m_diagrams) pane->RebuildDiagram();
}

void CScanMeanOfRoiView::RefreshTable() {
  if (m_table) m_table->RebuildTable();
}

void CScanMeanOfRoiView::ResetDiagramZoom() {
  for (CScanMeanOfRoiDiagramView* pane : m_diagrams) pane->ResetZoom();
}

void CScanMeanOfRoiView::SetDiagramRange(double xMin, double xMax) {
  for (CScanMeanOfRoiDiagramView* pane : m_diagrams) pane->SetRange(xMin, xMax);
}

void CScanMeanOfRoiView::SetDiagramTimeRange(double xMin, double xMax, double yMin, double yMax) {
  for (CScanMeanOfRoiDiagramView* pane : m_diagrams) pane->SetTimeRange(xMin, xMax, yMin, yMax);
}

void CScanMeanOfRoiView::ApplyAbscissaScaling() {
  for (CScanMeanOfRoiDiagramView* pane : m_diagrams) pane->ApplyAbscissaScaling();
}

void CScanMeanOfRoiView::MovePanes() {
  // Fits the layout to the client area after panes were shown, hidden or added. The redraw
  // includes the child windows and paints them before this method returns, instead of waiting for
  // the next paint message.
  if (!GetPaneLayout() || !m_hWnd) return;
  RECT area{};
  ::GetClientRect(m_hWnd, &area);
  GetPaneLayout()->MoveWindows(area, TRUE);
  ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CScanMeanOfRoiView::OnOptionsChanged() {
  // The panes must exist and be placed before they get their count and contents. If they cannot be
  // made, the remaining steps are skipped.
  if (!CreatePanes(GetDiagramCount())) return;
  MovePanes();
  SetTimeCount(m_timeCount);
  RebuildAllDiagrams();
  RefreshTable();
  UpdateTableButtons();
}

void CScanMeanOfRoiView::OnChannelsChanged(BOOL roiSelection) {
  if (m_image) m_image->RefreshChannelColors();
  if (!roiSelection) UpdateTableButtons();
  // The arrangement whose pane count the change alters builds its panes anew.
  const int rebuilt = roiSelection ? kPerRoi : kPerChannel;
  // Switching a channel in the per-channel arrangement goes through CreatePanes, while in the
  // other two it only changes visibility. The result of UpdatePanes is not looked at, so diagrams
  // and table are rebuilt either way.
  if (GetArrangement() == rebuilt) {
    if (!CreatePanes(GetDiagramCount())) return;
  } else {
    UpdatePanes();
  }
  MovePanes();
  RebuildAllDiagrams();
  RefreshTable();
  if (roiSelection) UpdateTableButtons();
}

// ---- the view base's operations ----

void CScanMeanOfRoiView::OnInitialUpdate() {
  CMultiPaneRecordingView::OnInitialUpdate();
  // The bar needs its regions before the panes are made, since UpdatePanes learns from the bar
  // which regions are selected.
  ApplyRoiSettings();
  // The count is set before CreatePanes, which hands it to the new panes and lets the table build
  // its first rows from it.
  if (CImageDataStore* data = MeanData()) m_timeCount = static_cast<int>(data->GetGeometry().m_nTimePoints);
  if (CreatePanes(GetDiagramCount())) {
    if (m_image) m_image->ApplyRoiOverlay();
    SetTimeCount(m_timeCount);
    RebuildAllDiagrams();
    RefreshTable();
    UpdateTableButtons();
    MovePanes();
  }
}

int CScanMeanOfRoiView::GetFitZoomIndex() const {
  // The image pane can outlive the reference image, so both are tested.
  return m_image && ReferenceImage() ? m_image->GetFitZoomIndex() : kMinZoomIndex;
}

void CScanMeanOfRoiView::OnScanProgress(IBackgroundJob* job) {
  // Called from the scan's thread, this touches no pane; it records the count in m_follower and
  // posts a message, which does not wait for the window thread. BeginUpdate and EndUpdate enclose
  // the whole body, so no return may be put between them.
  BeginUpdate();
  ScanProgressReport report{};
  if (!job) {
    // The scan ended: every time point it wrote is shown.
    m_follower.Forget();
    CImageDataStore* data = MeanData();
    const int count = data ? static_cast<int>(data->GetGeometry().m_nTimePoints) : 0;
    // The last refresh is posted only when the final count differs from the one on display, so a
    // scan whose points are all shown causes no further rebuild.
    if (count > 0 && count != m_timeCount && m_follower.Report(count, 0, 0) && m_hWnd)
      ::PostMessage(m_hWnd, WM_COMMAND, kCmdLiveRefresh, 0);
  } else if (job->GetScanProgress(&report) &&
             m_follower.Report(static_cast<int>(report.time), static_cast<int>(report.line),
                               static_cast<int>(report.frames)) &&
             m_hWnd) {
    ::PostMessage(m_hWnd, WM_COMMAND, kCmdLiveRefresh, 0);
  }
  EndUpdate();
}

void CScanMeanOfRoiView::ResetModeAndDisplay() {
  CMultiPaneRecordingView::ResetModeAndDisplay();
  // The base class resets its part in any case; the rest needs the means.
  if (!MeanData()) return;
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
  RebuildAllDiagrams();
  RefreshTable();
  UpdateTableButtons();
  if (m_image) m_image->ApplyRoiOverlay();
}

BOOL CScanMeanOfRoiView::UpdateChannelControls() {
  const BOOL result = CMultiPaneRecordingView::UpdateChannelControls();
  // A switched channel can change which panes are visible and which columns the table has, so the
  // panes are arranged anew. The value returned is still that of the base class.
  OnChannelsChanged(FALSE);
  return result;
}

void CScanMeanOfRoiView::OnRecordingSizeChanged() {
  CImageDataStore* data = MeanData();
  // The count is set before the rebuilds, which read as many time points as it says. Without means
  // it becomes 0.
  SetTimeCount(data ? static_cast<int>(data->GetGeometry().m_nTimePoints) : 0);
  RebuildAllDiagrams();
  RefreshTable();
  if (m_image) {
    m_image->ResetDisplay();
    if (m_image->m_hWnd) m_image->Invalidate();
    m_image->ApplyRoiOverlay();
  }
  UpdateControlBarButtons();
}

void CScanMeanOfRoiView::RefreshControls() {
  // The table is rebuilt as well, because the class of its time axis and its decimals depend on
  // the unit.
  if (CScanMeanOfRoiDialogBar* bar = Bar()) bar->ShowTimeRangeIn(GetTimeUnit());
  RebuildAllDiagrams();
  RefreshTable();
}


void CScanMeanOfRoiView::OnDisplayRefreshed() {
  // The bar gets the recording's regions first, as OnOptionsChanged at the end chooses the panes
  // from the bar's state.
  ApplyRoiSettings();
  if (m_image && m_image->m_hWnd) m_image->Invalidate();
  UpdateControlBarButtons();
  if (m_image) m_image->ApplyRoiOverlay();
  OnOptionsChanged();
}

std::vector<CRecordingView*> CScanMeanOfRoiView::ShownPanes() const {
  // The order is the image, then the diagrams from first to last; the table is left out, so
  // copying and fitted drawing do not include it. IsWindowVisible also looks at the parent
  // windows, so a hidden view gives an empty list and CopyToClipboard returns FALSE.
  std::vector<CRecordingView*> shown;
  auto add = [&](CRecordingView* pane) {
    if (pane && pane->m_hWnd && ::IsWindowVisible(pane->m_hWnd)) shown.push_back(pane);
  };
  add(m_image);
  for (CScanMeanOfRoiDiagramView* pane : m_diagrams) add(pane);
  return shown;
}

BOOL CScanMeanOfRoiView::GetContentSize(RECT* rect) {
  return StackedPanesContentSize(GetPaneLayout(), m_diagrams, m_table, m_image, rect);
}

std::vector<CRecordingView*> CScanMeanOfRoiView::PrintPanes() const {
  // The three print and metafile methods build this list anew at each call, and an item number is
  // a position in it. With an image and diagrams 0 and 2 visible, item 2 is diagram 2. Showing or
  // hiding a diagram between two calls therefore shifts the numbers after it.
  std::vector<CRecordingView*> panes;
  if (m_image && m_image->m_hWnd && ReferenceImage()) panes.push_back(m_image);
  for (CScanMeanOfRoiDiagramView* pane : m_diagrams)
    if (pane && pane->m_hWnd && ::IsWindowVisible(pane->m_hWnd)) panes.push_back(pane);
  return panes;
}

BOOL CScanMeanOfRoiView::CalcPrintLayout(int item, const RECT* page, RECT* rect, double* scaleX, double* scaleY,
                                         int* keepAspect, int* drawsScaled) {
  const std::vector<CRecordingView*> panes = PrintPanes();
  if (!page || item < 0 || item >= static_cast<int>(panes.size())) return FALSE;
  // The image can stand only at the front of the list. It is taken off the number of diagrams that
  // share the page, so three panes with an image make two diagrams.
  const bool image = !panes.empty() && panes.front() == m_image;
  const RECT share = StackedPrintShare(*page, item, image, static_cast<int>(panes.size()) - (image ? 1 : 0));
  if (::IsRectEmpty(&share)) return FALSE;
  // The pane is asked for its own item 0, within its share of the page.
  return panes[static_cast<size_t>(item)]->CalcPrintLayout(0, &share, rect, scaleX, scaleY, keepAspect, drawsScaled);
}

BOOL CScanMeanOfRoiView::DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) {
  const std::vector<CRecordingView*> panes = PrintPanes();
  return item >= 0 && item < static_cast<int>(panes.size()) &&
         panes[static_cast<size_t>(item)]->DrawToMetafile(dc, 0, rect, scaleX, scaleY);
}

BOOL CScanMeanOfRoiView::CalcMetafileExtent(int index, RECT* rect, double* scale, DWORD* flags) {
  const std::vector<CRecordingView*> panes = PrintPanes();
  return index >= 0 && index < static_cast<int>(panes.size()) &&
         panes[static_cast<size_t>(index)]->CalcMetafileExtent(0, rect, scale, flags);
}

BOOL CScanMeanOfRoiView::CopyToClipboard() {
  const std::vector<CRecordingView*> shown = ShownPanes();
  if (shown.empty()) return FALSE;
  BeginUpdate();
  // The picture has ten logical units a pixel; the panes draw at that scale.
  const BOOL ok = CopyPanesToClipboard(shown, 10.0);
  EndUpdate();
  return ok;
}

BOOL CScanMeanOfRoiView::DrawImageFitted(CDC* dc, const RECT* rect) { return DrawPanesFitted(dc, rect, ShownPanes()); }

// TRUE ends the handling of a command; FALSE makes WindowProc pass it on to the base class.
BOOL CScanMeanOfRoiView::OnCommand(UINT command) {
  switch (command) {
    case kCmdScanRoiAllInOne:
    case kCmdScanRoiPerChannel:
    case kCmdScanRoiPerRoi:
      OnOptionsChanged();
      return TRUE;
    case kCmdScanRoiMono:
      RebuildAllDiagrams();
      return TRUE;
    case kCmdScanRoiShowImage:
    case kCmdScanRoiShowTable:
      // Visibility is all that changes here. The table is rebuilt while hidden too, so it is up to
      // date when it comes back.
      UpdatePanes();
      MovePanes();
      return TRUE;
    case kCmdScanRoiCopyTable:
      if (m_table) m_table->CopyTable();
      return TRUE;
    case kCmdScanRoiSaveTable:
      if (m_table) m_table->SaveTable();
      return TRUE;
    case kCmdScanRoiShownChanged:
      OnChannelsChanged(TRUE);
      return TRUE;
    case kScanRoiChannelsChanged:
      OnChannelsChanged(FALSE);
      return TRUE;
    case kScanRoiCyclesEdit:
    case kCmdScanRoiAutomatic:
    case kCmdScanRoiCycles:
    case kCmdScanRoiTimeRange:
    case kScanRoiTimeRangeEdit:
      // Changes to the time axis only rescale the diagrams; the table lists the same time points
      // as before.
      ApplyAbscissaScaling();
      return TRUE;
    case kCmdLiveRefresh: {
      // One rebuild with the newest count, however many records came.
      const int count = m_follower.Take();
      // A count of zero means there is nothing to take, and the panes stay as they are.
      if (count > 0) {
        SetTimeCount(count);
        RebuildAllDiagrams();
        RefreshTable();
      }
      return TRUE;
    }
    case kScanRoiRefresh:
      RebuildAllDiagrams();
      RefreshTable();
      return FALSE;  // the base's refresh as well
    case 2729:
    case 2730:
    case 2731:
    case 3020:
    case 3023:
    case 1373:
    case 1374:
      // Slice positions, fitting and the aspect ratio are the image pane's.
      if (m_image && m_image->m_hWnd) ::SendMessage(m_image->m_hWnd, WM_COMMAND, command, 0);
      // These commands count as handled even without an image pane, so the base class never sees
      // them.
      return TRUE;
    default:
      return FALSE;
  }
}

LRESULT CScanMeanOfRoiView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Only commands with a high word of 0 are handled here, as menus send them. Control
  // notifications with another code, and accelerators, go to the base class.
  if (message == WM_COMMAND && HIWORD(wParam) == 0 && OnCommand(LOWORD(wParam))) return 0;
  return CMultiPaneRecordingView::WindowProc(message, wParam, lParam);
}
