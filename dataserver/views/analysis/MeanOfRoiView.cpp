/*
 * Joins the image pane, the stack of diagram panes and the table pane into one view and drives the
 * job that measures the regions. Commands and slider moves arrive in OnCommand and OnSliderMoved;
 * most lead to Calculate, which starts the job, fits the panes to the grouping and rebuilds their
 * contents. When the job's results are ready, OnCalculationDone rebuilds the contents once more.
 * The panes read channels, regions and settings back through this view, which takes them from the
 * dialog bar, the store and the display's overlay on each call.
 */
#include "dataserver/views/analysis/MeanOfRoiView.h"

#include "dataserver/views/analysis/AnalysisPane.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/document/RecordingViewManager.h"
#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/views/analysis/ChannelColours.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/toolbars/bars/AspectRatioDialogBar.h"
#include "dataserver/toolbars/bars/SliceDialogBar.h"
#include "dataserver/toolbars/controls/ChannelColorSelectCtrl.h"
#include "dataserver/toolbars/measure/MeanOfRoiDialogBar.h"
#include "dataserver/views/analysis/MeanOfRoiDiagramView.h"
#include "dataserver/views/analysis/MeanOfRoiTableView.h"
#include "dataserver/views/analysis/MeanOfRoiViewXY.h"
#include "dataserver/views/analysis/ScanRegionsInImage.h"
#include "dataserver/views/jobs/MeanOfRoiJob.h"
#include "platform/afx/CreateContext.h"
#include "platform/afx/Dc.h"
#include "platform/win/Clipboard.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/gdi/WinGdi.h"

IMPLEMENT_DYNCREATE(CMeanOfRoiView, CMultiPaneRecordingView)

namespace {

// The store's overlay slot the display draws in the threshold display.
constexpr int kRegionOverlaySlot = 4;


template <class Pane>
Pane* MakePane(CMeanOfRoiView* view) {
  return CreateAnalysisPane<Pane>(view);
}

}  // namespace

CMeanOfRoiView::CMeanOfRoiView() = default;

// The job is only asked to stop, without a wait, and this view's reference to it is given up.
CMeanOfRoiView::~CMeanOfRoiView() {
  if (m_job) {
    m_job->RequestStop();
    m_job->Release();
    m_job = nullptr;
  }
}

// ---- what the panes read ----

CMeanOfRoiDialogBar* CMeanOfRoiView::Bar() const { return GetBar<CMeanOfRoiDialogBar>(kBarMeanOfRoi); }
CSliceDialogBar* CMeanOfRoiView::Slice() const { return GetBar<CSliceDialogBar>(kBarSlice); }
CImageDataStore* CMeanOfRoiView::Store() const { return QueryRecording(); }

CImageDisplay* CMeanOfRoiView::Display() const {
  CRecordingViewManager* manager = GetViewManager();
  return manager ? manager->GetImageDisplay() : nullptr;
}

// Although const, each call sets the display mode and may bind another overlay to the store.
// GetRegionCount and RegionEnabled come through here too, so both happen again with every such
// query.
CVectorOverlay* CMeanOfRoiView::Overlay() const {
  CImageDisplay* display = Display();
  CImageDataStore* store = Store();
  if (!display || !store) return nullptr;
  // The regions are the display's overlay in the mode's own layout; for
  // plane images that is the recording's region overlay, which the threshold
  // display draws and edits as its numbered regions.
  CDisplayParameters& p = display->Parameters();
  const DWORD word = CMeanOfRoiViewXY::LayoutModeWord(store);
  // The monochrome bit is the user's current setting and survives; the rest of the mode word is
  // replaced by the layout for this recording.
  p.m_displayMode = (p.m_displayMode & IDisplayMode::kMonoBit) | word;
  COleRecording* recording = nullptr;
  if (word == IDisplayMode::kMeanOfRoi && store->GetRecording(&recording) && recording) {
    if (CVectorOverlay* regions = recording->GetRoiOverlay()) {
      CVectorOverlay* bound = nullptr;
      // GetOverlay hands out a use of the overlay, which is given back at once; after that, bound
      // serves only for comparing addresses. Binding just when they differ keeps repeated calls
      // from setting the same overlay again.
      if (store->GetOverlay(kRegionOverlaySlot, &bound) && bound) bound->DropUse();
      if (bound != regions) store->SetOverlay(kRegionOverlaySlot, regions);
    }
    recording->Release();
  }
  // Null when the display's overlay is not a vector overlay, which callers treat like having no
  // overlay.
  return dynamic_cast<CVectorOverlay*>(display->GetImageOverlay(store, TRUE).Get());
}

// One diagram per channel wins if the bar reports both choices; without a bar everything goes into
// one diagram.
int CMeanOfRoiView::GetGrouping() const {
  CMeanOfRoiDialogBar* bar = Bar();
  if (!bar) return kAllInOne;
  if (bar->IsDiagramPerChannel()) return kPerChannel;
  if (bar->IsDiagramPerRoi()) return kPerRoi;
  return kAllInOne;
}

BOOL CMeanOfRoiView::UsesSymbols() const { return Bar() && Bar()->UsesSymbols(); }
BOOL CMeanOfRoiView::IsArea() const { return Bar() && Bar()->IsAreaAboveThreshold(); }

int CMeanOfRoiView::GetChannelCount() const {
  CImageDataStore* store = Store();
  return store ? static_cast<int>(store->GetGeometry().m_nChannels) : 0;
}

int CMeanOfRoiView::GetRegionCount() const {
  CVectorOverlay* overlay = Overlay();
  return overlay ? overlay->GetElementCount() : 0;
}

COLORREF CMeanOfRoiView::GetChannelColor(int channel) const {
  return ChannelDisplayColour(Store(), channel);
}

BOOL CMeanOfRoiView::GetChannelName(int channel, CSafeString* name) const {
  return ChannelTableName(Store(), channel, name);
}

// Black (0) is the mark of a channel that is switched off, so a channel displayed in black has no
// curve, no table column and no visible diagram.
BOOL CMeanOfRoiView::ChannelTakesPart(int channel) const { return GetChannelColor(channel) != 0; }

// The index is checked before the overlay is asked, so an index outside the overlay's elements
// simply counts as not enabled.
BOOL CMeanOfRoiView::RegionEnabled(int region) const {
  CVectorOverlay* overlay = Overlay();
  return overlay && region >= 0 && region < overlay->GetElementCount() && overlay->IsElementEnabled(region);
}

std::vector<int> CMeanOfRoiView::TakingChannels() const {
  std::vector<int> channels;
  for (int c = 0; c < GetChannelCount(); ++c)
    if (ChannelTakesPart(c)) channels.push_back(c);
  return channels;
}

std::vector<int> CMeanOfRoiView::EnabledRegions() const {
  std::vector<int> regions;
  for (int r = 0; r < GetRegionCount(); ++r)
    if (RegionEnabled(r)) regions.push_back(r);
  return regions;
}

// ---- panes ----

int CMeanOfRoiView::GetDiagramPaneCount() const {
  // Counts switched-off channels and disabled regions too, so that pane j stands for channel j or
  // region j; UpdatePaneVisibility hides those that don't take part. With three channels, one of
  // them black, and one diagram per channel, this gives 3 while GetShownDiagramCount gives 2.
  if (!Bar() || !Overlay() || GetRegionCount() == 0 || GetChannelCount() == 0) return 0;
  switch (GetGrouping()) {
    case kPerChannel: return GetChannelCount();
    case kPerRoi: return GetRegionCount();
    default: return 1;
  }
}

// Zero means there is nothing to measure, and Calculate then skips the job.
int CMeanOfRoiView::GetShownDiagramCount() const {
  if (!Bar() || !Overlay()) return 0;
  const int channels = static_cast<int>(TakingChannels().size()), regions = static_cast<int>(EnabledRegions().size());
  if (!channels || !regions) return 0;
  switch (GetGrouping()) {
    case kPerChannel: return channels;
    case kPerRoi: return regions;
    default: return 1;
  }
}

CRecordingView* CMeanOfRoiView::GetImagePaneView() { return m_image; }
CMeanOfRoiTableView* CMeanOfRoiView::GetTablePane() const { return m_table; }
CMeanOfRoiViewXY* CMeanOfRoiView::GetImagePane() const { return m_image; }
CMeanOfRoiDiagramView* CMeanOfRoiView::GetDiagramPane(int j) const {
  return j >= 0 && j < static_cast<int>(m_diagrams.size()) ? m_diagrams[static_cast<size_t>(j)] : nullptr;
}

// Brings the layout to n diagram panes, keeping those that exist. The layout is a tree: row 0
// holds the diagram stack in column 0 and the image in column 1, row 1 holds the table. In the
// layout calls the number before the indices is their depth, so 3, 0, 0, j means row 0, column 0,
// stack row j.
BOOL CMeanOfRoiView::CreatePanes(int n) {
  if (!m_hWnd) return FALSE;
  if (!GetPaneLayout()) {
    auto layout = std::unique_ptr<CPaneLayout>(new (std::nothrow) CPaneLayout);
    if (!layout || !layout->SplitIntoRows(2, 0) || !layout->SplitIntoColumns(2, 1, 0)) {
      m_diagramCount = 0;
      return FALSE;
    }
    SetPaneLayout(std::move(layout));
  }
  CPaneLayout* layout = GetPaneLayout();
  if (!m_image) {
    m_image = MakePane<CMeanOfRoiViewXY>(this);
    if (!m_image) return FALSE;
    // The owner is set before OnInitialUpdate, here and for the table, because the table's first
    // build already reads through it.
    m_image->SetOwner(this);
    m_image->SetViewMode(kViewModeXY);
    m_image->OnInitialUpdate();
    layout->SetPaneWindow(m_image, 2, 0, 1);
  }
  // Surplus diagram panes go, the stack gets max(n, 1) rows.
  while (static_cast<int>(m_diagrams.size()) > n) {
    // After the pop the vector's size is the index of the removed pane: of three panes, the last
    // one sits in row 2. The layout lets go of the window before it is destroyed.
    CMeanOfRoiDiagramView* pane = m_diagrams.back();
    m_diagrams.pop_back();
    layout->SetPaneWindow(nullptr, 3, 0, 0, static_cast<int>(m_diagrams.size()));
    pane->DestroyWindow();
  }
  // Done after the surplus panes have left and before new ones are placed. Even with n = 0 one row
  // stays as a placeholder, which UpdatePaneVisibility hides.
  layout->SplitIntoRows(std::max(n, 1), 2, 0, 0);
  for (int j = static_cast<int>(m_diagrams.size()); j < n; ++j) {
    auto* pane = MakePane<CMeanOfRoiDiagramView>(this);
    if (!pane) {
      // A count of 0 makes the next Calculate see a difference and try again; the panes made so
      // far stay in m_diagrams, and the loop goes on from there.
      m_diagramCount = 0;
      return FALSE;
    }
    pane->SetOwner(this);
    pane->SetDiagramIndex(j);
    layout->SetPaneWindow(pane, 3, 0, 0, j);
    m_diagrams.push_back(pane);
  }
  m_diagramCount = n;
  if (!m_table) {
    m_table = MakePane<CMeanOfRoiTableView>(this);
    if (!m_table) return FALSE;
    m_table->SetOwner(this);
    m_table->OnInitialUpdate();
    layout->SetPaneWindow(m_table, 1, 1);
  }
  return UpdatePaneVisibility();
}

BOOL CMeanOfRoiView::UpdatePaneVisibility() {
  CPaneLayout* layout = GetPaneLayout();
  if (!layout || !Bar() || !Overlay() || GetChannelCount() == 0) return FALSE;
  // ShowPane stands to the left of && in the calls further down, so each pane is still set after
  // an earlier one has failed.
  BOOL ok = layout->ShowPane(TRUE, 2, 0, 1);
  const std::vector<int> channels = TakingChannels(), regions = EnabledRegions();
  const bool anyChannel = !channels.empty(), anyRegion = !regions.empty();
  bool anyShown = false;
  for (int j = 0; j < static_cast<int>(m_diagrams.size()); ++j) {
    bool shown = false;
    switch (GetGrouping()) {
      case kPerChannel: shown = ChannelTakesPart(j) && anyRegion; break;
      case kPerRoi: shown = RegionEnabled(j) && anyChannel; break;
      default: shown = j == 0 && anyChannel && anyRegion; break;
    }
    anyShown = anyShown || shown;
    ok = layout->ShowPane(shown, 3, 0, 0, j) && ok;
  }
  // Without any diagram pane the loop has nothing to hide, so the empty placeholder row is hidden
  // here.
  if (!anyShown && m_diagrams.empty()) layout->ShowPane(FALSE, 3, 0, 0, 0);
  // The table needs both the bar's button and at least one visible diagram.
  ok = layout->ShowPane(Bar()->IsShowTable() && anyShown, 1, 1) && ok;
  return ok;
}

void CMeanOfRoiView::UpdateTableButtons() {
  CMeanOfRoiDialogBar* bar = Bar();
  if (!bar) return;
  const BOOL available = !TakingChannels().empty() && !EnabledRegions().empty();
  bar->EnableShowTable(available);
  bar->SetTableAvailable(available && bar->IsShowTable());
}

void CMeanOfRoiView::RebuildTable() {
  // The job may still be null, in which case the table shows just its time column.
  if (m_table) m_table->Rebuild(m_job);
}

void CMeanOfRoiView::RebuildDiagrams() {
  for (CMeanOfRoiDiagramView* pane : m_diagrams) pane->Rebuild(m_job);
}

void CMeanOfRoiView::MovePanes() {
  if (!GetPaneLayout() || !m_hWnd) return;
  RECT area{};
  ::GetClientRect(m_hWnd, &area);
  GetPaneLayout()->MoveWindows(area, TRUE);
  ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// Leaves out pane j and repaints the others at once; an index no pane has, such as -1, repaints
// them all. The image pane is then given the current plane and time.
void CMeanOfRoiView::RedrawOtherDiagrams(int j) {
  for (CMeanOfRoiDiagramView* pane : m_diagrams)
    if (pane->GetDiagramIndex() != j && pane->m_hWnd)
      ::RedrawWindow(pane->m_hWnd, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
  if (m_image) m_image->OnSlicePositions(m_plane, m_time, 0);
}

void CMeanOfRoiView::ResetDiagramZoom() {
  for (CMeanOfRoiDiagramView* pane : m_diagrams) ResetDiagramPaneZoom(pane);
}

void CMeanOfRoiView::ZoomDiagrams(double from, double to) {
  for (CMeanOfRoiDiagramView* pane : m_diagrams) SetDiagramPaneTimeRange(pane, from, to);
}

// ---- calculation flows ----

BOOL CMeanOfRoiView::Calculate(BOOL recomputeAll, BOOL recreate, BOOL evenHidden) {
  // The steps depend on their order: thresholds, job, number of panes, visibility, positions,
  // contents. FALSE means a step could not be done and those after it were left out, so callers
  // that need the table or buttons up to date refresh them on their own.
  CMeanOfRoiDialogBar* bar = Bar();
  CImageDisplay* display = Display();
  CVectorOverlay* overlay = Overlay();
  CImageDataStore* store = Store();
  if (!bar || !display || !overlay || !store) return FALSE;
  // A hidden view does no work unless the caller insists, which callers do when the change must
  // not be lost.
  if (!evenHidden && (!m_hWnd || !::IsWindowVisible(m_hWnd))) return FALSE;
  // Made on first use and kept until the view is destroyed.
  if (!m_job) m_job = new (std::nothrow) CMeanOfRoiJob;
  if (!m_job) {
    ReportMessage(kMsgLowOnMemory);
    return FALSE;
  }
  // The thresholds go to the image pane before the job is started with the display's parameters.
  if (m_image) m_image->ApplyThresholds();
  if (GetShownDiagramCount() > 0) {
    // The current plane is passed as both ends of the plane range. The window handle lets the job
    // report to this view, where kCmdResultReady leads to OnCalculationDone.
    if (!m_job->Start(store, overlay, &display->Parameters(), recomputeAll, bar->IsAreaAboveThreshold(),
                      bar->IsZRange(), m_plane, m_plane, m_hWnd))
      return FALSE;
    if (recomputeAll) m_job->SetScale(1.0, TRUE);
    ForwardToDocument(m_job);
  }
  const int n = GetDiagramPaneCount();
  // Panes are recreated on request or when their number no longer fits the grouping, for example
  // after a region was added with one diagram per region.
  if ((recreate || n != m_diagramCount) && !CreatePanes(n)) return FALSE;
  if (!GetPaneLayout()) return FALSE;
  UpdatePaneVisibility();
  MovePanes();
  // The job may not have finished here, so the contents show what results there are; the table,
  // for one, stops at the first pair without a curve.
  RebuildDiagrams();
  RebuildTable();
  UpdateTableButtons();
  return TRUE;
}

void CMeanOfRoiView::OnCalculationDone() {
  // Only the contents change here; number, visibility and position of the panes were settled by
  // Calculate.
  RebuildDiagrams();
  RebuildTable();
}

void CMeanOfRoiView::OnSliderMoved(int plane, int time) {
  // A new plane means other pixels and so a new calculation, while a new time only moves the
  // cursor in the diagrams. m_plane is stored before Calculate because the job is started with it.
  const bool planeChanged = plane != m_plane, timeChanged = time != m_time;
  if (!planeChanged && !timeChanged) return;
  m_time = time;
  if (planeChanged) {
    m_plane = plane;
    Calculate(FALSE, FALSE, FALSE);
  } else {
    for (CMeanOfRoiDiagramView* pane : m_diagrams)
      if (pane->m_hWnd) ::InvalidateRect(pane->m_hWnd, nullptr, FALSE);
  }
  if (m_image) m_image->OnSlicePositions(m_plane, m_time, 0);
}

void CMeanOfRoiView::OnSlicePositions(int plane, int time, int) { OnSliderMoved(plane, time); }

void CMeanOfRoiView::SetRegionPlanes(UINT command) {
  CVectorOverlay* overlay = Overlay();
  if (!overlay) return;
  const int region = overlay->GetCurrentElementIndex();
  // Without a current region there is nothing to change.
  if (region < 0) return;
  if (command == kCmdMeanRoiZStart) overlay->SetElementRangeFirst(region, m_plane);
  else if (command == kCmdMeanRoiZEnd) overlay->SetElementRangeLast(region, m_plane);
  else overlay->SetElementRange(region, 0, 9999);
  // Recalculated even when hidden, since the region's values depend on its planes; the bar's
  // region table is refreshed afterwards to show the new range.
  Calculate(TRUE, FALSE, TRUE);
  if (CMeanOfRoiDialogBar* bar = Bar(); bar && bar->m_hWnd) bar->RefreshRoiTable();
}

// ---- the view base's operations ----

void CMeanOfRoiView::OnInitialUpdate() {
  CMultiPaneRecordingView::OnInitialUpdate();
  // Calculate may have built the layout already, and then the panes are left as they are.
  if (!GetPaneLayout()) CreatePanes(GetDiagramPaneCount());
}

void CMeanOfRoiView::UpdateControlBarButtons() {
  if (CMeanOfRoiDialogBar* bar = Bar()) {
    CImageDataStore* store = Store();
    const int lines = store ? static_cast<int>(store->GetGeometry().m_nLines) : 0;
    // A recording with fewer than two lines reports 0 sections, however many planes it has.
    bar->SetSectionCount(lines < 2 ? 0 : store ? static_cast<int>(store->GetGeometry().m_nPlanes) : 0);
  }
  CMultiPaneRecordingView::UpdateControlBarButtons();
}

void CMeanOfRoiView::HideModeBars() {
  // The job is stopped before the base class hides the bars.
  if (m_job) m_job->Stop(5000);
  CMultiPaneRecordingView::HideModeBars();
}

void CMeanOfRoiView::OnDisplayRefreshed() {
  CMultiPaneRecordingView::OnDisplayRefreshed();
  if (m_job) m_job->Stop(5000);
}

void CMeanOfRoiView::ResetModeAndDisplay() {
  CMultiPaneRecordingView::ResetModeAndDisplay();
  CImageDataStore* store = Store();
  if (!store || store->GetImageKind() == 7) return;
  if (CMeanOfRoiDialogBar* bar = Bar()) {
    bar->SetChannelCount(GetChannelCount(), store);
    const int lines = static_cast<int>(store->GetGeometry().m_nLines);
    bar->SetSectionCount(lines < 2 ? 0 : static_cast<int>(store->GetGeometry().m_nPlanes));
    bar->SetOverlay(Overlay());
    // The regions the recording was scanned with, for the bar's region lists.
    COleRecording* recording = nullptr;
    store->GetRecording(&recording);
    GiveScanRegionsTo(bar, recording);
    if (recording) recording->Release();
  }
  if (CSliceDialogBar* slice = Slice()) {
    // The sliders count from 0, so 10 time points give the range 0 to 9; the lower bound of 0
    // covers an empty recording.
    slice->SetSecondSliderRange(0, std::max(0, GetTimeCount() - 1));
    slice->SetFirstSliderRange(0, std::max(0, GetPlaneCount() - 1));
    // Read back after the ranges are set and before Calculate, which starts the job with m_plane.
    m_plane = slice->GetFirstSliderPos();
    m_time = slice->GetSecondSliderPos();
  }
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
  // A reload keeps the regions but not the values under them.
  Calculate(TRUE, FALSE, TRUE);
  // Calculate may have returned before it reached the panes, so the table and its buttons are
  // refreshed here in any case.
  RebuildTable();
  if (m_image) m_image->ApplyThresholdColors();
  UpdateTableButtons();
}

BOOL CMeanOfRoiView::UpdateChannelControls() {
  const BOOL updated = CMultiPaneRecordingView::UpdateChannelControls();
  // Channel settings reach the bar, the sliders, the job and the panes, so the whole mode is set
  // up again.
  ResetModeAndDisplay();
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
  return updated;
}

// The image, when visible, comes first and the diagrams follow in pane order; PrintPane relies on
// this. The table is not among them.
std::vector<CRecordingView*> CMeanOfRoiView::DrawnPanes() const {
  std::vector<CRecordingView*> panes;
  auto visible = [](CWnd* w) { return w && w->m_hWnd && ::IsWindowVisible(w->m_hWnd); };
  if (visible(m_image)) panes.push_back(m_image);
  for (CMeanOfRoiDiagramView* pane : m_diagrams)
    if (visible(pane)) panes.push_back(pane);
  return panes;
}

// Item 0 is the image, items from 1 on are the visible diagrams. With the image visible, item 1 is
// panes[1]; with it hidden the list starts with a diagram, so the offset -1 makes item 1 panes[0].
// Hidden diagrams take no number: if diagrams 0 and 2 are visible, item 2 is diagram 2.
CRecordingView* CMeanOfRoiView::PrintPane(int item) const {
  const std::vector<CRecordingView*> panes = DrawnPanes();
  if (item == 0) return m_image && !panes.empty() && panes[0] == m_image ? m_image : nullptr;
  const int offset = !panes.empty() && panes[0] == m_image ? 0 : -1;
  const int index = item + offset;
  return index >= 0 && index < static_cast<int>(panes.size()) && panes[static_cast<size_t>(index)] != m_image
             ? panes[static_cast<size_t>(index)]
             : nullptr;
}

BOOL CMeanOfRoiView::CalcPrintLayout(int item, const RECT* page, RECT* rect, double* scaleX, double* scaleY,
                                     int* keepAspect, int* drawsScaled) {
  CRecordingView* pane = PrintPane(item);
  if (!pane || !page) return FALSE;
  int n = 0;
  for (CMeanOfRoiDiagramView* d : m_diagrams) n += d->m_hWnd && ::IsWindowVisible(d->m_hWnd);
  const LONG width = page->right - page->left, height = page->bottom - page->top;
  RECT share = *page;
  if (width > height) {
    // Also protects the division by n below.
    if (n == 0) return FALSE;
    const LONG split = static_cast<LONG>(0.7 * page->right + 0.3 * page->left);
    // A wide page gives the diagrams the left 70 percent and the image the rest. On a page of 1000
    // by 600 with two diagrams, item 0 spans x from 700 to 1000 and item 2 is the rectangle 0,
    // 300, 700, 600. Multiplying before dividing makes the last diagram end exactly at the page's
    // bottom.
    if (item == 0) share.left = split;
    else share = RECT{page->left, page->top + (item - 1) * height / n, split, page->top + item * height / n};
  } else {
    // A tall page is cut into equal bands, the image on top: with a height of 900 and two diagrams
    // each band is 300 high.
    const LONG band = height / (n + 1);
    share = RECT{page->left, page->top + item * band, page->right, page->top + (item + 1) * band};
  }
  // The item number has already chosen the pane, so the pane itself is asked for its item 0.
  return pane->CalcPrintLayout(0, &share, rect, scaleX, scaleY, keepAspect, drawsScaled);
}

BOOL CMeanOfRoiView::DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) {
  CRecordingView* pane = PrintPane(item);
  return pane && pane->DrawToMetafile(dc, 0, rect, scaleX, scaleY);
}

BOOL CMeanOfRoiView::CalcMetafileExtent(int index, RECT* rect, double* scale, DWORD* flags) {
  CRecordingView* pane = PrintPane(index);
  return pane && pane->CalcMetafileExtent(0, rect, scale, flags);
}

BOOL CMeanOfRoiView::DrawImageFitted(CDC* dc, const RECT* rect) {
  return DrawPanesFitted(dc, rect, DrawnPanes());
}

BOOL CMeanOfRoiView::CopyToClipboard() {
  BeginUpdate();
  const std::vector<CRecordingView*> panes = DrawnPanes();
  const BOOL ok = CopyPanesToClipboard(panes, 12.0);
  // The data is added only once the pictures have been copied, and the result speaks for the
  // pictures alone.
  if (ok) CopyDataToClipboard();
  EndUpdate();
  return ok;
}

// Besides computing the preferred size, this sets the layout's weights, so that panes moved
// afterwards share the space in proportion to their contents.
BOOL CMeanOfRoiView::GetContentSize(RECT* rect) {
  CPaneLayout* layout = GetPaneLayout();
  int gap = 0;
  if (!rect || !layout || !layout->GetSplitterGap(&gap, 2, 0, 0)) return FALSE;
  RECT united{};
  LONG heights = 0, stacked = 0;
  for (int j = 0; j < static_cast<int>(m_diagrams.size()); ++j) {
    RECT r{};
    if (!m_diagrams[static_cast<size_t>(j)]->GetPreferredRect(&r)) return FALSE;
    ::UnionRect(&united, &united, &r);
    heights += r.bottom;
    stacked += r.bottom + gap;
  }
  const int k = static_cast<int>(m_diagrams.size());
  if (heights > 0)
    for (int j = 0; j < k; ++j) {
      RECT r{};
      m_diagrams[static_cast<size_t>(j)]->GetPreferredRect(&r);
      // The weights average 1: preferred heights of 100 and 300 give 0.5 and 1.5.
      layout->SetPaneWeight(double(r.bottom) * k / heights, 3, 0, 0, j);
    }
  RECT table{};
  if (m_table) m_table->GetTableExtent(&table);
  layout->SetPaneWeight(table.bottom, 1, 1);
  SIZE image{};
  if (m_image) m_image->GetContentExtent(&image);
  // The upper row must hold the taller of the diagram stack and the image beside it.
  layout->SetPaneWeight(std::max<LONG>(stacked, image.cy), 1, 0);
  if (!::IsRectEmpty(&united)) {
    layout->SetPaneWeight(united.right, 2, 0, 0);
    layout->SetPaneWeight(image.cx, 2, 0, 1);
  }
  // Without diagrams the width is twice the image's plus the gap. Otherwise the wider of the upper
  // row and the table decides: diagrams 400, image 300, gap 5 and table 600 give 705.
  const LONG width = ::IsRectEmpty(&united) ? gap + 2 * image.cx : std::max<LONG>(united.right + image.cx + gap, table.right);
  *rect = RECT{0, 0, width, std::max<LONG>(stacked, image.cy) + gap + table.bottom};
  return TRUE;
}

// TRUE ends the handling of the command; FALSE makes WindowProc pass it on to the base class.
BOOL CMeanOfRoiView::OnCommand(UINT command) {
  switch (command) {
    case kCmdRecalculate:
    case kCmdZRangeChanged: Calculate(FALSE, FALSE, FALSE); return TRUE;
    case kCmdMeanRoiArea:
    case kCmdMeanRoiPerChannel:
    case kCmdMeanRoiMean:
    case kCmdMeanRoiAllInOne:
    // Grouping and measure can change the number of panes and the kind of axis, so CreatePanes
    // runs even if the count stays the same.
    case kCmdMeanRoiPerRoi: Calculate(FALSE, TRUE, TRUE); return TRUE;
    case kMeanRoiHighEdit:
    case kMeanRoiLowEdit:
      if (m_image) {
        m_image->ApplyThresholds();
        ::InvalidateRect(m_image->m_hWnd, nullptr, FALSE);
      }
      // Changed thresholds make the earlier results stale, so everything is computed again, also
      // while the view is hidden.
      Calculate(TRUE, FALSE, TRUE);
      return TRUE;
    case kCmdMeanRoiZStart:
    case kCmdMeanRoiZEnd:
    case kCmdMeanRoiZReset: SetRegionPlanes(command); return TRUE;
    case kCmdResultReady: OnCalculationDone(); return TRUE;
    case kCmdMeanRoiMono:
    case kCmdRoiShownChangedAfter:
      // Showing or hiding a region only rearranges panes and rebuilds them from the results at
      // hand; the job is not started.
      UpdateTableButtons();
      UpdatePaneVisibility();
      MovePanes();
      RebuildDiagrams();
      RebuildTable();
      UpdateTableButtons();
      return TRUE;
    case kCmdRoiShowTable:
      UpdatePaneVisibility();
      MovePanes();
      return TRUE;
    case kChannelColorSelectId:
      // Colours are refreshed before the panes, because a channel set to black drops out and may
      // take its diagram and columns with it.
      RefreshChannelColors();
      if (m_image) m_image->RefreshChannelColors();
      if (Bar()) {
        UpdateTableButtons();
        UpdatePaneVisibility();
        MovePanes();
        RebuildDiagrams();
        RebuildTable();
      }
      return TRUE;
    case kRefreshAfterBrightness:
      // The means are of display values: a new lookup table changes every region's.
      RefreshDisplayImage();
      Calculate(TRUE, FALSE, FALSE);
      // Calculate does nothing while the view is hidden, so the table is rebuilt separately.
      RebuildTable();
      return TRUE;
    case kCmdRoiCopyTable:
      if (m_table) m_table->CopyTable();
      return TRUE;
    case kCmdRoiSaveTable:
      if (m_table) m_table->SaveTable();
      return TRUE;
    case kRoiListBox:  // a region list was loaded into the overlay
    case kCmdRoiShownChanged:
      if (m_image) m_image->OnOverlayChanged();
      return TRUE;
    case CRecordingViewWithZoom::kZoomSlider:
    case CRecordingViewWithZoom::kFitToWindow:
      // The zoom bar's settings go to the image pane.
      if (m_image) m_image->OnFitToWindow();
      return TRUE;
    case kAspectRatioEditId:
    case kAspectRatioSliderId:
      // The z:xy ratio is the image pane's: it stretches its section and lays it out anew.
      if (m_image && m_image->m_hWnd) ::SendMessage(m_image->m_hWnd, WM_COMMAND, command, 0);
      return TRUE;
    case kCmdMeanRoiThresholdColorChanged:
    case kCmdMeanRoiChannel:
      if (m_image) m_image->ApplyThresholdColors();
      return TRUE;
    default: return FALSE;
  }
}

LRESULT CMeanOfRoiView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
      // The Delete key works on the regions in the image pane, whichever pane is in use when the
      // key reaches this view; without an image window the base class gets it.
      if (wParam == VK_DELETE && m_image && m_image->m_hWnd) {
        ::SendMessage(m_image->m_hWnd, WM_COMMAND, CRecordingViewWithOverlay::kDeleteElements, 0);
        return 0;
      }
      break;
    case WM_COMMAND:
      // Only a notification code of 0, as sent by menus and button clicks, reaches OnCommand;
      // other control notifications go to the base class.
      if (HIWORD(wParam) == 0 && OnCommand(LOWORD(wParam))) return 0;
      break;
    default:
      break;
  }
  return CMultiPaneRecordingView::WindowProc(message, wParam, lParam);
}
