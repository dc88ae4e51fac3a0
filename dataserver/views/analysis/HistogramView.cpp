/*
 * Runs the histogram window: it creates the panes, reads the settings from the histogram bar, the
 * slice sliders and the threshold dialog, and pushes computed data into the panes. Commands reach
 * OnCommand through WindowProc or by direct calls; a handler changes state, then refreshes masks,
 * histograms or layout. In scatter mode the scatter and image panes mask each other, and a
 * successful mask update starts the colocalisation job, whose result comes back as a command. The
 * mask updates read m_plane and m_time, so these must be set first. The job reads the recording
 * and must be stopped before the view releases it.
 */
#include "dataserver/views/analysis/HistogramView.h"

#include "dataserver/views/analysis/AnalysisPane.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <string>

#include "dataserver/calc/ByteListRecord.h"
#include "dataserver/calc/ExtractChannelsRecord.h"
#include "dataserver/display/ImageDisplay.h"
#include "dataserver/display/RowBuffer.h"
#include "dataserver/display/engine/EngineEntryPoints.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/document/RecordingViewManager.h"
#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/foundation/UserInterfaceThread.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/toolbars/bars/SliceDialogBar.h"
#include "dataserver/toolbars/measure/HistogramDialogBar.h"
#include "dataserver/toolbars/window/ImageWindowBars.h"
#include "dataserver/toolbars/window/ThresholdDialogs.h"
#include "dataserver/views/analysis/ColocalisationParameterFile.h"
#include "dataserver/views/analysis/HistoScalingDialog.h"
#include "dataserver/views/analysis/HistogramAreaMeasureView.h"
#include "dataserver/views/analysis/HistogramDiagramView.h"
#include "dataserver/views/analysis/HistogramScatterTableView.h"
#include "dataserver/views/analysis/HistogramScatterView.h"
#include "dataserver/views/analysis/HistogramTableView.h"
#include "dataserver/views/jobs/ColocalisationThread.h"
#include "platform/afx/CreateContext.h"
#include "platform/afx/Dc.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/PathLayer.h"
#include "platform/win/Clipboard.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/UiService.h"
#include "platform/win/gdi/WinGdi.h"
#include "interfaces/dataserver/IBackgroundJob.h"
#include <cstdio>

IMPLEMENT_DYNCREATE(CHistogramView, CMultiPaneRecordingView)

namespace {

// "\"%s\" is not a valid KQV colocalization parameters file."
constexpr DWORD kMsgNotColocalisationFile = 0x15000000u | 4277u;
constexpr const char* kColFilter = "Colocalization Parameter - Files (*.col)|*.col|All Files (*.*)|*.*||";

// The owner is set before the caller runs OnInitialUpdate, because the table pane, for one,
// already fetches its data from the owner there.
template <class Pane>
Pane* MakePane(CHistogramView* view) {
  Pane* pane = CreateAnalysisPane<Pane>(view);
  if (pane) pane->SetOwner(view);
  return pane;
}

// IsWindowVisible also looks at the parent windows, so with the whole frame hidden no pane counts
// as visible.
bool Visible(CWnd* w) { return w && w->m_hWnd && ::IsWindowVisible(w->m_hWnd); }

// The file dialog of the ".col" commands; empty when cancelled.
std::string AskColocalisationFile(HWND owner, BOOL save, const std::string& proposed) {
  // The dialog wants its filter strings separated by null characters and closed by two of them.
  // Replacing the bars in a copy gives both, as the text ends in two bars.
  std::string pairs = kColFilter;
  for (char& c : pairs)
    if (c == '|') c = '\0';
  char file[260] = {};
  // The buffer is zeroed and one byte is held back, so the name stays terminated; a proposal
  // longer than 259 characters is cut.
  std::strncpy(file, proposed.c_str(), sizeof file - 1);
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = pairs.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  ofn.lpstrDefExt = "col";
  ofn.Flags = save ? OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT : OFN_HIDEREADONLY;
  const BOOL chosen = save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
  return chosen ? std::string(file) : std::string();
}

}  // namespace

// Reads the entries that SetScaling writes, so the last chosen scaling also holds for the next
// histogram window.
CHistogramView::CHistogramView() {
  m_scalingMode = static_cast<int>(GetProfileLong("Histogram", "ScalingMode", 0, 0, 3));
  m_scalingMaximum = GetProfileDouble("Histogram", "ScalingMaximum", 1000.0, 0.0, 1e10);
}

CHistogramView::~CHistogramView() { StopJob(); }

// Runs an update command in the view at once or through the message queue. The flag behind pending
// belongs to the caller and is set while a posted command waits, so a long drag with many edits
// queues one update, not one per mouse move. A failed post leaves it FALSE, and the next request
// tries again.
void CHistogramView::RequestMaskUpdate(HWND view, UINT command, BOOL post, BOOL* pending) {
  if (!view || !pending) return;
  if (!post) {
    // A posted update still queued stays pending through this one.
    const BOOL queued = *pending;
    ::SendMessage(view, WM_COMMAND, command, 0);
    *pending = queued;
    return;
  }
  // The posted one computes from the state it finds when it runs.
  if (!*pending) *pending = ::PostMessage(view, WM_COMMAND, command, 0);
}

// Does nothing without a job, so ReleaseModeResources and the destructor may both call it. With
// the pointer null, the next colocalisation update creates a new job; HideModeBars, in contrast,
// stops the job but keeps the object.
void CHistogramView::StopJob() {
  // The job reads the recording: it ends before the view lets go of it.
  if (!m_job) return;
  m_job->Stop(5000);
  m_job->Release();
  m_job = nullptr;
}

void CHistogramView::ReleaseModeResources() {
  StopJob();
  CMultiPaneRecordingView::ReleaseModeResources();
}

// ---- what the panes read ----

CHistogramDialogBar* CHistogramView::Bar() const { return GetBar<CHistogramDialogBar>(kBarHistogram); }
CSliceDialogBar* CHistogramView::Slice() const { return GetBar<CSliceDialogBar>(kBarSlice); }
CImageDataStore* CHistogramView::Store() const { return QueryRecording(); }

// Null when the window has no bars or no such tool window. Callers then use thresholds of 0 or
// give up.
CScatterThresholdDialog* CHistogramView::Thresholds() const {
  CImageWindowBars* bars = GetBars();
  return bars ? dynamic_cast<CScatterThresholdDialog*>(bars->GetToolWindow(kToolChannelThreshold)) : nullptr;
}

CImageDisplay* CHistogramView::Display() const {
  CRecordingViewManager* manager = GetViewManager();
  return manager ? manager->GetImageDisplay() : nullptr;
}

CVectorOverlay* CHistogramView::ImageOverlay() const {
  CImageDisplay* display = Display();
  CImageDataStore* store = Store();
  if (!display || !store) return nullptr;
  return dynamic_cast<CVectorOverlay*>(display->GetImageOverlay(store, TRUE).Get());
}

BOOL CHistogramView::IsScatterMode() const { return Bar() && Bar()->IsScatterMode(); }
// The bar's quadrant setting counts only together with scatter mode; callers that mean the active
// mode ask here and not the bar.
BOOL CHistogramView::IsQuadrantMode() const { return IsScatterMode() && Bar()->IsQuadrantMode(); }
// A lambda stack has one diagram, one table column and one colour entry. Pane 0 then stands for
// the channel GetSpectralIndex returns, so pane index and channel number must not be mixed up.
BOOL CHistogramView::ShowsOneChannelAtATime() const { return Geometry().IsLambdaStack(); }

// The third slider chooses the channel of a lambda stack; without the slice bar the last known
// position serves.
int CHistogramView::GetSpectralIndex() const {
  CSliceDialogBar* slice = Slice();
  return slice ? slice->GetThirdSliderPos() : m_lambda;
}

// The step is both the bin width of the histograms and the distance between the table's intensity
// rows, so it is held to at least 1.
int CHistogramView::GetStep() const {
  CHistogramDialogBar* bar = Bar();
  return bar ? std::max(1, bar->m_step) : 1;
}

// 0 means switched off, and an index out of range gives the same answer. The table pane relies on
// this to choose its columns.
COLORREF CHistogramView::GetPaneColor(int pane) const {
  return pane >= 0 && pane < static_cast<int>(m_colors.size()) ? m_colors[static_cast<size_t>(pane)] : 0;
}

COLORREF CHistogramView::GetChannelColor(int channel) const {
  CImageDisplay* display = Display();
  return display ? display->GetChannelColor(channel) : 0;
}

// FALSE when the recording has no colour table. An empty or one-character name is replaced by a
// numbered one that counts from 1, so channel 0 becomes "Ch1".
BOOL CHistogramView::GetChannelName(int channel, CSafeString* name) const {
  CImageDataStore* store = Store();
  CChannelColorTable* table = nullptr;
  if (!name || !store || !store->GetChannelColorTable(&table) || !table) return FALSE;
  BOOL named = table->GetChannelName(*name, channel);
  // Gives back the use taken with GetChannelColorTable; it is needed on each path once the table
  // was obtained.
  table->DropUse();
  if (!named || name->GetLength() <= 1) named = name->Format("Ch%d", channel + 1);
  return named;
}

// Chooses between two mask planes of the display by the bar's mask setting. A plane without rows
// or columns gives null, which callers take as no mask.
const CRowBuffer* CHistogramView::HistogramMask() const {
  CImageDisplay* display = Display();
  CHistogramDialogBar* bar = Bar();
  if (!display || !bar) return nullptr;
  const CRowBuffer* mask = bar->IsSingleChannelMask() ? display->GetRowBuffer(0xe0) : display->GetRowBuffer(0xd0);
  return mask && mask->GetRows() > 0 && mask->GetColumns() > 0 ? mask : nullptr;
}

// Sets plane and time in the display's own parameter block, where they stay after the call. On
// success the caller owns *bins and releases them with free.
BOOL CHistogramView::ComputeHistogram(int channel, int plane, int time, DWORD** bins, int* count) const {
  CImageDisplay* display = Display();
  CImageDataStore* store = Store();
  if (!display || !store || !bins || !count) return FALSE;
  CDisplayParameters& p = display->Parameters();
  p.m_sectionX = 0, p.m_sectionY = 0, p.m_sectionZ = plane, p.m_timeIndex = time;
  return ComputeSectionHistogram(bins, count, &p, store, channel, GetStep(), HistogramMask(), TRUE);
}

// ---- panes ----

void CHistogramView::DestroyPanes() {
  // The layout refers to the pane windows, so it goes first; otherwise it could still move or show
  // a window that is being destroyed.
  SetPaneLayout(nullptr);
  // Destroying a window runs pane code at once. Looping over a copy keeps the iteration valid
  // whatever happens to m_diagrams meanwhile.
  for (CWnd* pane : std::vector<CWnd*>(m_diagrams.begin(), m_diagrams.end())) pane->DestroyWindow();
  for (CWnd* pane : {static_cast<CWnd*>(m_table), static_cast<CWnd*>(m_scatter), static_cast<CWnd*>(m_area),
                     static_cast<CWnd*>(m_scatterTable)})
    if (pane) pane->DestroyWindow();
  m_diagrams.clear();
  m_table = nullptr, m_scatter = nullptr, m_area = nullptr, m_scatterTable = nullptr;
}

// Either all panes exist and the layout is installed, or everything made so far is destroyed again
// and the view has no layout. Existing panes are replaced, so pane pointers taken before the call
// are stale afterwards.
BOOL CHistogramView::CreatePanes(int channelCount) {
  if (!m_hWnd || channelCount < 1) return FALSE;
  // Must have its size before the table pane's first fill asks for colours. All entries are 0 at
  // that point, so that fill shows channel 0 alone until UpdatePanes reads the real colours.
  m_colors.assign(static_cast<size_t>(channelCount), 0);
  m_channelCount = channelCount;
  DestroyPanes();
  // The layout is a tree: the upper row has three columns (diagrams, scatter, area) and the lower
  // row holds the scatter table. The first column has one row per channel plus one for the table.
  // With three channels, rows 0 to 2 are diagrams and row 3 is the table. In the calls below the
  // depth comes first, then the index at each level.
  auto layout = std::unique_ptr<CPaneLayout>(new (std::nothrow) CPaneLayout);
  bool ok = layout && layout->SplitIntoRows(2, 0) && layout->SplitIntoColumns(3, 1, 0) &&
            layout->SplitIntoRows(channelCount + 1, 2, 0, 0);
  if (ok) ok = (m_table = MakePane<CHistogramTableView>(this)) != nullptr;
  if (ok) {
    m_table->OnInitialUpdate();
    ok = layout->SetPaneWindow(m_table, 3, 0, 0, channelCount) != 0;
  }
  if (ok) ok = (m_area = MakePane<CHistogramAreaMeasureView>(this)) != nullptr;
  if (ok) {
    m_area->SetViewMode(kViewModeXY);
    m_area->OnInitialUpdate();
    ok = layout->SetPaneWindow(m_area, 2, 0, 2) != 0;
  }
  for (int i = 0; ok && i < channelCount; ++i) {
    auto* pane = MakePane<CHistogramDiagramView>(this);
    ok = pane != nullptr;
    if (!ok) break;
    // Stored before the layout call, so that DestroyPanes also finds this pane when placing it
    // fails.
    m_diagrams.push_back(pane);
    pane->SetChannel(i);
    ok = layout->SetPaneWindow(pane, 3, 0, 0, i) != 0;
  }
  if (ok) ok = (m_scatter = MakePane<CHistogramScatterView>(this)) != nullptr;
  if (ok) {
    m_scatter->OnInitialUpdate();
    ok = layout->SetPaneWindow(m_scatter, 2, 0, 1) != 0;
  }
  if (ok) ok = (m_scatterTable = MakePane<CHistogramScatterTableView>(this)) != nullptr;
  if (ok) {
    m_scatterTable->OnInitialUpdate();
    ok = layout->SetPaneWindow(m_scatterTable, 1, 1) != 0;
    layout->SetPaneWeight(0.3, 1, 1);
  }
  if (!ok) {
    DestroyPanes();
    return FALSE;
  }
  // Installed only when complete, because other methods take an existing layout as the sign that
  // the panes are there.
  SetPaneLayout(std::move(layout));
  return TRUE;
}

// Chooses the panes to show from the bar's modes and the display's channel colours, and refreshes
// m_colors on the way. Callers run LayoutPanes afterwards to place the windows. In the sums of ok
// the call stands before the old value, so a failed step does not skip the following ones.
BOOL CHistogramView::UpdatePanes() {
  CPaneLayout* layout = GetPaneLayout();
  CImageDisplay* display = Display();
  CHistogramDialogBar* bar = Bar();
  if (!display || !bar || m_colors.empty() || !layout) return FALSE;
  const BOOL scatter = bar->IsScatterMode();
  BOOL ok = TRUE;
  // Hides every diagram and the table (index m_channelCount) first; the code below then switches
  // on just what the current mode needs.
  for (int i = 0; i <= m_channelCount; ++i) ok = layout->ShowPane(FALSE, 3, 0, 0, i) && ok;
  bool anyOn = false;
  for (int j = 0; j < m_channelCount; ++j) {
    const int channel = ShowsOneChannelAtATime() ? GetSpectralIndex() : j;
    const COLORREF colour = display->GetChannelColor(channel);
    m_colors[static_cast<size_t>(j)] = colour;
    if (colour == 0) continue;
    anyOn = true;
    if (!scatter) ok = layout->ShowPane(TRUE, 3, 0, 0, j) && ok;
  }
  // With all channels off, the first diagram stays visible in grey. Its entry in m_colors is then
  // no longer 0, so the table pane treats it as switched on too.
  if (!anyOn) {
    m_colors[0] = RGB(127, 127, 127);
    if (!scatter) ok = layout->ShowPane(TRUE, 3, 0, 0, 0) && ok;
  }
  ok = layout->ShowPane(!scatter && bar->IsTableShown(), 3, 0, 0, m_channelCount) && ok;
  ok = layout->ShowPane(scatter, 2, 0, 1) && ok;
  ok = layout->ShowPane(scatter && bar->IsTableShown(), 1, 1) && ok;
  ok = layout->ShowPane(!scatter || bar->IsAreaMode(), 2, 0, 0) && ok;
  for (int j = 0; j < static_cast<int>(m_diagrams.size()); ++j)
    m_diagrams[static_cast<size_t>(j)]->SetCurveColor(GetPaneColor(j));
  ok = layout->ShowPane(bar->IsAreaMode(), 2, 0, 2) && ok;
  return ok;
}

CHistogramDiagramView* CHistogramView::GetDiagramPane(int i) const {
  return i >= 0 && i < static_cast<int>(m_diagrams.size()) ? m_diagrams[static_cast<size_t>(i)] : nullptr;
}
CHistogramTableView* CHistogramView::GetTablePane() const { return m_table; }
CHistogramScatterView* CHistogramView::GetScatterPane() const { return m_scatter; }
CHistogramAreaMeasureView* CHistogramView::GetAreaMeasurePane() const { return m_area; }
CHistogramScatterTableView* CHistogramView::GetScatterTablePane() const { return m_scatterTable; }
CRecordingView* CHistogramView::GetImagePaneView() { return m_area; }

void CHistogramView::LayoutPanes() {
  // A size message can arrive before the panes exist; there is nothing to place then.
  if (!GetPaneLayout() || !m_hWnd) return;
  RECT area{};
  ::GetClientRect(m_hWnd, &area);
  GetPaneLayout()->MoveWindows(area, TRUE);
  ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// ---- computations ----

void CHistogramView::RecomputeHistograms(BOOL resetZoom, int plane, int time) {
  // A negative plane or time means the slider's current position, or 0 without the slice bar. Scan
  // progress passes the finished frame instead. The BeginUpdate above the early return needs its
  // own EndUpdate, as does any exit added later.
  BeginUpdate();
  CImageDisplay* display = Display();
  CImageDataStore* store = Store();
  if (!display || !Bar() || !store) {
    EndUpdate();
    return;
  }
  if (CSliceDialogBar* slice = Slice()) {
    if (plane < 0) plane = slice->GetFirstSliderPos();
    if (time < 0) time = slice->GetSecondSliderPos();
  }
  plane = std::max(plane, 0), time = std::max(time, 0);
  // Kept for the mask updates and the colocalisation job, which work on the section shown last.
  m_plane = plane, m_time = time;
  const int channels = static_cast<int>(store->GetGeometry().m_nChannels);
  const int n = ShowsOneChannelAtATime() ? 1 : channels;
  // A null entry means the histogram was not computed here; the table pane then computes it itself
  // if it shows that channel.
  std::vector<DWORD*> bins(static_cast<size_t>(n), nullptr);
  std::vector<int> counts(static_cast<size_t>(n), 0);
  if (ShowsOneChannelAtATime()) {
    ComputeHistogram(GetSpectralIndex(), plane, time, &bins[0], &counts[0]);
  } else {
    for (int j = 0; j < n; ++j) {
      // A switched-off channel has no visible diagram, so its histogram is not computed in this
      // loop.
      if (display->GetChannelColor(j) == 0) continue;
      if (!ComputeHistogram(j, plane, time, &bins[static_cast<size_t>(j)], &counts[static_cast<size_t>(j)])) break;
    }
  }
  // The shared scaling's top, from each channel's histogram computed once.
  long long shared = -1;
  // Finds one maximum for all diagrams, so that their curves can be compared by height: peaks of
  // 1200 and 300 give 1200 for both. Switched-off channels count too and are computed just for
  // this. The peaks are taken after the curve options, so skipped values do not set the scale.
  // Outside this mode the value stays -1.
  if (m_scalingMode == kScalingShared && !m_diagrams.empty()) {
    const HistogramOptions options = m_diagrams[0]->Options();
    shared = 0;
    for (int j = 0; j < n; ++j) {
      DWORD* extra = nullptr;
      const DWORD* values = bins[static_cast<size_t>(j)];
      int count = counts[static_cast<size_t>(j)];
      if (!values && ComputeHistogram(ShowsOneChannelAtATime() ? GetSpectralIndex() : j, plane, time, &extra, &count))
        values = extra;
      HistogramCurve curve;
      if (values && MakeHistogramCurve(values, count, options, &curve)) shared = std::max(shared, curve.maximum);
      std::free(extra);
    }
  }
  for (int j = 0; j < static_cast<int>(m_diagrams.size()) && j < n; ++j) {
    CHistogramDiagramView* pane = m_diagrams[static_cast<size_t>(j)];
    const int channel = ShowsOneChannelAtATime() ? GetSpectralIndex() : j;
    pane->SetData(resetZoom, bins[static_cast<size_t>(j)], counts[static_cast<size_t>(j)], plane, time, channel,
                  shared);
  }
  if (m_table) m_table->SetTableData(bins, counts, plane, time);
  // The bins belong to this call and go only after the diagrams and the table have had them. The
  // table copies its values.
  for (DWORD* b : bins) std::free(b);
  EndUpdate();
}

// The panes get the new mode before the histograms are recomputed, since the recomputation reads
// m_scalingMode to decide on a shared maximum and then hands that to the panes.
void CHistogramView::SetScaling(int mode, double maximum) {
  m_scalingMode = mode;
  m_scalingMaximum = maximum;
  WriteProfileLong("Histogram", "ScalingMode", mode);
  WriteProfileDouble("Histogram", "ScalingMaximum", maximum, 0);
  for (CHistogramDiagramView* pane : m_diagrams) pane->SetScaling(mode, maximum);
  RecomputeHistograms(TRUE, -1, -1);
}

// Carries the region drawn in the scatter diagram over to the image: pixels whose pair of values
// lies in it are marked in display plane 0xb0. It refuses in quadrant mode, where
// UpdateQuadrantMask fills the same plane. Because the two exclude each other, callers simply run
// both.
BOOL CHistogramView::UpdateImageMaskFromScatter() {
  if (!IsScatterMode() || IsQuadrantMode() || !m_scatter || !m_area) return FALSE;
  BeginUpdate();
  CImageDisplay* display = Display();
  CImageDataStore* store = Store();
  CScatterThresholdDialog* thresholds = Thresholds();
  BOOL ok = FALSE;
  if (display && store) {
    CDisplayParameters& p = display->Parameters();
    // The source channels and the inverse flag travel in the display's parameter block, so they
    // must be written before the marking call below.
    p.m_words[0] = static_cast<DWORD>(Bar()->m_sourceChannel1);
    p.m_words[1] = static_cast<DWORD>(Bar()->m_sourceChannel2);
    p.m_defaultRange[1] = Bar()->IsInverseMask() ? 1 : 0;
    p.m_sectionZ = m_plane, p.m_timeIndex = m_time;
    // The dialog holds thresholds as fractions; here they become values on the channel's own
    // scale. 0.5 gives 2047 for a range of 4096 and 127 for 256, as the fraction is cut off.
    const int t1 = thresholds ? static_cast<int>(thresholds->m_lower[0] * (thresholds->m_range[0] - 1)) : 0;
    const int t2 = thresholds ? static_cast<int>(thresholds->m_lower[1] * (thresholds->m_range[1] - 1)) : 0;
    CRowBuffer region;
    if (m_scatter->GetScatterRegion(&region))
      ok = MarkScatterRegionInImage(display->GetRowBuffer(0xb0), &region, &p, store, t1, t2, TRUE);
  }
  EndUpdate();
  // The panes are repainted only when the call runs on the user-interface thread.
  if (ok && IsUserInterfaceThread()) {
    if (m_area->m_hWnd) ::InvalidateRect(m_area->m_hWnd, nullptr, FALSE);
    if (m_scatter->m_hWnd) ::InvalidateRect(m_scatter->m_hWnd, nullptr, FALSE);
  }
  if (ok) UpdateColocalisationResult();
  return ok;
}

// The opposite direction: the mask or regions of the image pane decide which pixels the scatter
// cells count. It fills the scatter pane's image-region plane and, unlike
// UpdateImageMaskFromScatter, also works in quadrant mode.
BOOL CHistogramView::UpdateScatterMaskFromImage() {
  if (!IsScatterMode() || !m_scatter || !m_area) return FALSE;
  BeginUpdate();
  CImageDisplay* display = Display();
  CImageDataStore* store = Store();
  BOOL ok = FALSE;
  m_area->UpdateDisplayMode();
  if (display && store) {
    CRowBuffer* background = m_scatter->GetImageRegionPlane();
    CDisplayParameters& p = display->Parameters();
    p.m_sectionZ = m_plane, p.m_timeIndex = m_time;
    if (Bar()->GetMaskModeFlag()) {
      // The area pane's ink mask, byte for byte.
      const CRowBuffer* ink = display->GetRowBuffer(0xe0);
      ok = ink && background;
      // An ink mask with no rows is no failure: the region plane is emptied, and SetVisible below
      // switches it off.
      if (ok && ink->GetRows() > 0) {
        ok = background->Resize(ink->GetColumns(), ink->GetRows(), 1, TRUE);
        for (int r = 0; ok && r < ink->GetRows(); ++r)
          std::memcpy(background->GetRow(r), ink->GetRow(r), static_cast<size_t>(ink->GetColumns()));
      } else if (ok) {
        background->Clear();
      }
    } else if (CVectorOverlay* overlay = ImageOverlay(); overlay && background) {
      // No regions drawn also empties the plane and counts as success, so regions deleted by the
      // user stop having an effect.
      if (overlay->GetElementCount() == 0) {
        background->Clear();
        ok = TRUE;
      } else {
        DWORD* bits = nullptr;
        RECT bounds{};
        const SIZE size{static_cast<LONG>(store->GetGeometry().m_nSamples), static_cast<LONG>(store->GetGeometry().m_nLines)};
        // The regions are drawn into a bit mask of the image's full size and then converted to the
        // plane. The bits were allocated for this call and are freed here. If they cannot be made,
        // ok stays FALSE and neither repaint nor calculation follows.
        if (overlay->MakeRoiMask(&bits, &bounds, RECT{0, 0, size.cx, size.cy}, -1, 1.0, FALSE) && bits) {
          ok = ConvertRegionMaskToBuffer(background, &p, store, reinterpret_cast<const BYTE*>(bits), bounds, TRUE);
          std::free(bits);
        }
      }
    }
    if (background) background->SetVisible(background->GetRows() > 0);
  }
  EndUpdate();
  if (ok && IsUserInterfaceThread() && m_scatter->m_hWnd) ::InvalidateRect(m_scatter->m_hWnd, nullptr, FALSE);
  if (ok) UpdateColocalisationResult();
  return ok;
}

// The counterpart of UpdateImageMaskFromScatter for quadrant mode; it marks the image by the two
// thresholds alone. Without the threshold dialog there is nothing to mark, and it returns FALSE.
BOOL CHistogramView::UpdateQuadrantMask() {
  if (!IsQuadrantMode() || !m_scatter) return FALSE;
  BeginUpdate();
  CImageDisplay* display = Display();
  CImageDataStore* store = Store();
  CScatterThresholdDialog* thresholds = Thresholds();
  BOOL ok = FALSE;
  if (display && store && thresholds) {
    CDisplayParameters& p = display->Parameters();
    p.m_words[0] = static_cast<DWORD>(Bar()->m_sourceChannel1);
    p.m_words[1] = static_cast<DWORD>(Bar()->m_sourceChannel2);
    p.m_sectionZ = m_plane, p.m_timeIndex = m_time;
    // The quadrants use the 0 to 255 scale of the diagram whatever the channel's range is: a
    // threshold of 0.5 is passed as 127 for 12-bit data too.
    ok = MarkQuadrantInImage(display->GetRowBuffer(0xb0), &p, store, static_cast<int>(thresholds->m_lower[0] * 255),
                               static_cast<int>(thresholds->m_lower[1] * 255), TRUE);
  }
  EndUpdate();
  if (ok && IsUserInterfaceThread()) {
    if (m_area && m_area->m_hWnd) ::InvalidateRect(m_area->m_hWnd, nullptr, FALSE);
    if (m_scatter->m_hWnd) ::InvalidateRect(m_scatter->m_hWnd, nullptr, FALSE);
  }
  if (ok) UpdateColocalisationResult();
  return ok;
}

// Starts the calculation and returns without waiting for it. The job gets this window's handle,
// and the finished result is collected when kCmdResultReady reaches OnColocalisationDone. Outside
// scatter mode there is nothing to do, which counts as success. The job object is made at the
// first need and used again.
BOOL CHistogramView::UpdateColocalisationResult() {
  if (!IsScatterMode()) return TRUE;
  CImageDataStore* store = Store();
  CHistogramDialogBar* bar = Bar();
  if (!store || !bar || !m_scatter) return FALSE;
  if (!m_job) m_job = new (std::nothrow) CColocalisationThread;
  if (!m_job) {
    ReportMessage(SilentIf(kMsgLowOnMemory, TRUE));
    return FALSE;
  }
  CScatterThresholdDialog* thresholds = Thresholds();
  const double f1 = thresholds ? thresholds->m_lower[0] : 0, f2 = thresholds ? thresholds->m_lower[1] : 0;
  const int range1 = thresholds ? thresholds->m_range[0] : 256, range2 = thresholds ? thresholds->m_range[1] : 256;
  const BOOL quadrant = IsQuadrantMode();
  ColocalisationMask scatterMask;
  const ColocalisationMask* scatterMaskUsed = nullptr;
  // In mask mode the scatter pane's ink, 256 by 256 cells, limits the calculation. When the ink
  // cannot be read, the calculation goes ahead without it.
  if (bar->GetMaskModeFlag() && m_scatter->GetInkMask(&scatterMask.bytes)) {
    scatterMask.width = scatterMask.height = 256;
    scatterMaskUsed = &scatterMask;
  }
  // Two pairs of thresholds are passed and the pair not in use is -1. With a fraction of 0.25 and
  // a range of 4096, region mode passes 1023 and -1, quadrant mode -1 and 63.
  const BOOL started =
      m_job->Calculate(store, ImageOverlay(), m_scatter->GetOverlay(), nullptr, scatterMaskUsed,
                       quadrant ? -1 : static_cast<int>(f1 * (range1 - 1)),
                       quadrant ? -1 : static_cast<int>(f2 * (range2 - 1)),
                       quadrant ? static_cast<int>(f1 * 255) : -1, quadrant ? static_cast<int>(f2 * 255) : -1,
                       bar->m_sourceChannel1, bar->m_sourceChannel2, m_plane, m_time, m_hWnd);
  // The document shows the running calculation in the window's status line.
  if (started) ForwardToDocument(m_job);
  return started;
}

void CHistogramView::OnColocalisationDone() {
  if (!m_job) return;
  auto result = std::unique_ptr<ColocalisationResult>(new (std::nothrow) ColocalisationResult);
  // The result is taken into a new object first, so that m_result keeps the previous values when
  // the job has none to give.
  if (!result || !m_job->TakeResult(result.get())) return;
  m_result = std::move(result);
  if (m_scatterTable) m_scatterTable->SetData(*m_result);
  if (CHistogramDialogBar* bar = Bar(); bar && !m_result->table.empty()) {
    // Only the first record goes to the bar. The share is turned back into a pixel total, rounded:
    // a count of 300 with a share of 0.25 means 1200 pixels, so 900 are differing. A share of 0
    // gives 0 and avoids the division.
    const ColocalisationRecord& r = m_result->table.front();
    // The region's pixels are the matching ones over their share.
    const int differing = r.countOfThresholded > 0 ? static_cast<int>(r.count / r.countOfThresholded + 0.5) - r.count : 0;
    bar->SetScatterStatistics(r.area, r.deviationA, r.deviationB, r.meanA, r.meanB, r.count, differing);
  }
}

// Lets the colocalisation code suggest both thresholds from the image pane's regions, or from its
// ink in mask mode. When no suggestion is possible, the dialog's values stay as they were.
BOOL CHistogramView::SetThresholdsFromRois() {
  CHistogramDialogBar* bar = Bar();
  CScatterThresholdDialog* thresholds = Thresholds();
  CImageDataStore* store = Store();
  if (!bar || !Slice() || !thresholds || !store) return FALSE;
  double a = 0, b = 0;
  std::vector<BYTE> mask;
  int width = 0, height = 0;
  ColocalisationMask ink;
  const ColocalisationMask* inkUsed = nullptr;
  if (bar->GetMaskModeFlag() && CopyImageMask(&mask, &width, &height)) {
    ink.width = width, ink.height = height, ink.bytes = std::move(mask);
    for (BYTE& v : ink.bytes) v = v ? 0 : 1;  // the ink mask's 0 counts
    inkUsed = &ink;
  }
  if (!CColocalisationThread::SuggestThresholds(&a, &b, store, ImageOverlay(), inkUsed, -1, m_time, m_plane,
                                                bar->m_sourceChannel1, bar->m_sourceChannel2))
    return FALSE;
  // Both thresholds are in place before the single command below refreshes the masks, so that
  // command never works with one new and one old value.
  thresholds->SetLowerThreshold(0, FALSE, a);
  thresholds->SetLowerThreshold(1, FALSE, b);
  OnCommand(kCmdThresholdsChanged);
  return TRUE;
}

// Copies the active mask into width * height bytes without gaps, row by row, since the source is
// reached through its row pointers. FALSE means there is no mask, and width and height are then
// left unset. Both pointers must be valid.
BOOL CHistogramView::CopyImageMask(std::vector<BYTE>* mask, int* width, int* height) const {
  const CRowBuffer* source = HistogramMask();
  if (!mask || !source) return FALSE;
  *width = source->GetColumns(), *height = source->GetRows();
  mask->resize(static_cast<size_t>(*width) * *height);
  for (int r = 0; r < *height; ++r)
    std::memcpy(mask->data() + static_cast<size_t>(r) * *width, source->GetRow(r), static_cast<size_t>(*width));
  return TRUE;
}

// Has the document extract the pixels that the current masks leave over. Histogram mode passes one
// byte per image pixel; scatter mode passes the source channels, the thresholds and a table over
// all pairs of values. On both paths the update bracket is closed before the document starts.
void CHistogramView::OnExtractUnmaskedPixels() {
  CRecordingDocument* document = GetRecordingDocument();
  CHistogramDialogBar* bar = Bar();
  CImageDataStore* store = Store();
  if (!document || !bar || !store) return;
  BeginUpdate();
  if (!IsScatterMode()) {
    // The mask's non-zero bytes clear their pixels; without a mask every pixel is kept.
    CByteListRecord record;
    int width = 0, height = 0;
    if (!CopyImageMask(&record.bytes, &width, &height))
      record.bytes.assign(static_cast<size_t>(store->GetGeometry().m_nSamples) * store->GetGeometry().m_nLines, 0);
    EndUpdate();
    document->ExtractUnmaskedPixels(record);
    return;
  }
  CScatterThresholdDialog* thresholds = Thresholds();
  CExtractChannelsRecord record;
  record.channelOne = bar->m_sourceChannel1;
  record.channelTwo = bar->m_sourceChannel2;
  record.thresholdOne = thresholds ? static_cast<int32_t>(thresholds->m_lower[0] * 255) : 0;
  record.thresholdTwo = thresholds ? static_cast<int32_t>(thresholds->m_lower[1] * 255) : 0;
  record.flag = bar->IsInverseMask() ? 1 : 0;
  // One byte per pair of values at index one + 256 * two, so values 10 and 20 are found at 5130.
  // It starts at 0, and 255 marks a pair to leave out. With thresholds 100 and 50, the quadrant
  // branch sets 100 * 50 = 5000 entries. If no region can be read, the table stays at 0.
  record.table.assign(CExtractChannelsRecord::kTableBytes, 0);
  if (IsQuadrantMode()) {
    // The quadrant of both values below their thresholds is left out.
    for (int two = 0; two < std::min(record.thresholdTwo, 256); ++two)
      for (int one = 0; one < std::min(record.thresholdOne, 256); ++one) record.table[static_cast<size_t>(one + 256 * two)] = 255;
  } else if (CRowBuffer region; m_scatter && m_scatter->GetScatterRegion(&region)) {
    // Diagram rows run from the top (value 255) down; the table from value 0.
    for (int two = 0; two < 256; ++two)
      std::memcpy(record.table.data() + static_cast<size_t>(256) * two, region.GetRow(255 - two), 256);
  }
  EndUpdate();
  document->ExtractUnmaskedScatterPixels(record);
}

// Must run after a change of the source channels and before the mask updates, because these
// multiply the threshold fractions by the ranges set here.
void CHistogramView::ApplyThresholdRanges() {
  CScatterThresholdDialog* thresholds = Thresholds();
  CHistogramDialogBar* bar = Bar();
  CImageDataStore* store = Store();
  if (!thresholds || !bar || !store) return;
  const int sources[2] = {bar->m_sourceChannel1, bar->m_sourceChannel2};
  for (int k = 0; k < 2; ++k) {
    thresholds->SetRange(k, store->GetGeometry().GetChannelDataType(sources[k]) == kImageType12Bit ? 4096 : 256);
    CSafeString name;
    GetChannelName(sources[k], &name);
    thresholds->SetChannelName(k, name);
  }
}

// Writes the colour chosen in the histogram bar into the recording's colour table, so the channel
// changes its colour in the whole window and not just in this view. A which of 0 means the first
// source, other values the second.
void CHistogramView::OnSourceColor(int which) {
  CHistogramDialogBar* bar = Bar();
  CImageDataStore* store = Store();
  CChannelColorTable* table = nullptr;
  if (!bar || !store || !store->GetChannelColorTable(&table) || !table) return;
  const int source = which == 0 ? bar->m_sourceChannel1 : bar->m_sourceChannel2;
  // The bar's channel toggle can black out one source: 2 blanks the first, 1 the second. Colour 0
  // is also how a switched-off channel is stored.
  const COLORREF colour =
      bar->m_channelToggle == (which == 0 ? 2 : 1) ? 0 : which == 0 ? bar->m_sourceColor1 : bar->m_sourceColor2;
  // The recording's channel colours are those the window's channel control shows.
  const BOOL set = table->SetChannelColor(source, static_cast<int>(colour)) != 0;
  table->DropUse();
  if (!set) return;
  store->ApplyChannelColors();
  // One channel as both sources has one colour.
  if (bar->m_sourceChannel1 == bar->m_sourceChannel2) {
    if (which == 0) bar->SetSourceColor2(colour);
    else bar->SetSourceColor1(colour);
  }
  if (CFrameWnd* frame = GetParentFrame(); frame && frame->m_hWnd) ::InvalidateRect(frame->m_hWnd, nullptr, TRUE);
  // The panes follow as after any change of the channel colours.
  OnCommand(kCmdChannelColors);
}

// Passes on colours alone; neither masks nor histograms are computed again, so changing a mask
// colour stays cheap.
void CHistogramView::ApplySourceColors() {
  if (m_area) m_area->SetMaskColorsAndLimits();
  if (m_scatter) m_scatter->SetMaskColors();
}

// ---- ".col" files ----

BOOL CHistogramView::CollectColocalisationParameters(ColocalisationParameters* out) const {
  // The result is assembled in a local record and moved out at the end, so *out is untouched when
  // a step fails.
  CHistogramDialogBar* bar = Bar();
  CScatterThresholdDialog* thresholds = Thresholds();
  if (!out || !bar || !thresholds || !m_scatter) return FALSE;
  ColocalisationParameters p;
  p.maskMode = bar->GetMaskModeFlag() ? 1 : 0;
  p.quadrantMode = bar->IsQuadrantMode() ? 1 : 0;
  // Each threshold is kept on two scales, 0 to 255 and the channel's own: 0.5 at a range of 4096
  // gives 127 and 2047. Loading sets the dialog from the second pair.
  p.threshold1Of255 = static_cast<int32_t>(thresholds->m_lower[0] * 255);
  p.threshold2Of255 = static_cast<int32_t>(thresholds->m_lower[1] * 255);
  p.threshold1 = static_cast<int32_t>((thresholds->m_range[0] - 1) * thresholds->m_lower[0]);
  p.threshold2 = static_cast<int32_t>((thresholds->m_range[1] - 1) * thresholds->m_lower[1]);
  CVectorOverlay* image = ImageOverlay();
  p.imageRegionsPresent = image && image->GetElementCount() > 0 ? 1 : 0;
  if (p.maskMode && !m_scatter->GetInkMask(&p.scatterMask)) return FALSE;
  // An overlay that is missing or has nothing to save counts as success and leaves its block
  // empty; loading skips an empty block.
  auto serialise = [](const CVectorOverlay* overlay, std::vector<BYTE>* block) {
    const int size = overlay ? overlay->GetSaveSize() : 0;
    if (size <= 0) return true;
    block->resize(static_cast<size_t>(size));
    return overlay->SaveToMemory(block->data(), block->size()) != 0;
  };
  if (!serialise(m_scatter->GetOverlay(), &p.scatterRegions)) return FALSE;
  if (p.imageRegionsPresent && !serialise(image, &p.imageRegions)) return FALSE;
  *out = std::move(p);
  return TRUE;
}

// Works in two stages: everything that can fail comes first, then the settings are taken over
// together. Keep new steps that can fail above the first CopyFrom, or a bad file could leave the
// view half changed.
BOOL CHistogramView::ApplyColocalisationParameters(const BYTE* data, size_t size, const char* name) {
  CHistogramDialogBar* bar = Bar();
  CScatterThresholdDialog* thresholds = Thresholds();
  CVectorOverlay* image = ImageOverlay();
  if (!bar || !thresholds || !m_scatter || !m_scatter->GetOverlay() || !image) return FALSE;
  ColocalisationParameters p;
  if (!ParseColocalisationParameters(data, size, &p)) {
    ReportMessage(kMsgNotColocalisationFile, name ? name : "");
    return FALSE;
  }
  // Both overlays are loaded on the side first, so a block that does not
  // load leaves everything as it was.
  CVectorOverlay* scatterRegions = new (std::nothrow) CVectorOverlay;
  CVectorOverlay* imageRegions = new (std::nothrow) CVectorOverlay;
  // Gives back both temporary overlays on each way out, including the early returns. Their
  // contents have been copied by then if the load succeeded.
  struct Drop {
    CVectorOverlay* a;
    CVectorOverlay* b;
    ~Drop() {
      if (a) a->DropUse();
      if (b) b->DropUse();
    }
  } drop{scatterRegions, imageRegions};
  bool loaded = scatterRegions && imageRegions;
  if (loaded && !p.scatterRegions.empty())
    loaded = scatterRegions->LoadFromBuffer(p.scatterRegions.data(), p.scatterRegions.size(), 1.0, 1.0) != 0;
  if (loaded && !p.imageRegions.empty())
    loaded = imageRegions->LoadFromBuffer(p.imageRegions.data(), p.imageRegions.size(), 1.0, 1.0) != 0;
  if (!loaded) {
    ReportMessage(kMsgNotColocalisationFile, name ? name : "");
    return FALSE;
  }
  // The last step that can fail, and the first to change the pane. A file saved outside mask mode
  // has no ink block, and the pane's present ink then stays.
  if (!p.scatterMask.empty() && !m_scatter->SetInkMask(p.scatterMask)) {
    ReportMessage(kMsgLowOnMemory);
    return FALSE;
  }
  m_scatter->GetOverlay()->CopyFrom(scatterRegions);
  // A file without image regions leaves those of the image as they are, whereas the scatter
  // regions are replaced in any case.
  if (p.imageRegionsPresent) image->CopyFrom(imageRegions);
  bar->SetMaskMode(p.maskMode != 0);
  // The bar is told only about a real change of mode, since setting and clearing are separate
  // calls.
  if ((p.quadrantMode != 0) != (bar->IsQuadrantMode() != 0)) {
    if (p.quadrantMode) bar->SetQuadrantMode();
    else bar->ClearQuadrantMode();
  }
  // TRUE marks the values as being on the channel's own scale; SetThresholdsFromRois passes FALSE
  // with its suggestions.
  thresholds->SetLowerThreshold(0, TRUE, p.threshold1);
  thresholds->SetLowerThreshold(1, TRUE, p.threshold2);
  if (m_scatter->m_hWnd) ::InvalidateRect(m_scatter->m_hWnd, nullptr, FALSE);
  // As the mask mode command refreshes, then the masks of the new regions.
  OnCommand(kCmdHistMask);
  // One of these two does nothing, depending on the mode just loaded.
  UpdateImageMaskFromScatter();
  UpdateQuadrantMask();
  return TRUE;
}

BOOL CHistogramView::SaveColocalisationParametersTo(const char* path) {
  ColocalisationParameters p;
  if (!path || !CollectColocalisationParameters(&p)) {
    ReportMessage(kMsgLowOnMemory);
    return FALSE;
  }
  const std::vector<BYTE> bytes = FormatColocalisationParameters(p);
  std::string posix;
  if (!yrel::platform::ToPosixPath(path, posix) ||
      !yrel::platform::WriteFileAtomically(posix, bytes.data(), bytes.size())) {
    ReportMessage(kMsgLowOnMemory);
    return FALSE;
  }
  return TRUE;
}

BOOL CHistogramView::LoadColocalisationParametersFrom(const char* path) {
  std::string posix;
  if (!path || !yrel::platform::ToPosixPath(path, posix)) return FALSE;
  std::ifstream in(posix, std::ios::binary);
  if (!in) {
    ReportMessage(kMsgNotColocalisationFile, path);
    return FALSE;
  }
  // The whole file is read before anything is applied, as the parser takes a single block. An
  // empty file arrives there with size 0.
  const std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return ApplyColocalisationParameters(bytes.data(), bytes.size(), path);
}

void CHistogramView::SaveColocalisationParameters() {
  if (!IsScatterMode() || !Thresholds() || !Display()) return;
  std::string proposed;
  if (CRecordingDocument* document = GetRecordingDocument()) {
    proposed = static_cast<const char*>(document->GetTitle());
    // Only the last extension is replaced: "stack.1.lsm" is proposed as "stack.1.col", and a title
    // without a dot just gets ".col" added.
    const size_t dot = proposed.rfind('.');
    if (dot != std::string::npos) proposed.erase(dot);
    proposed += ".col";
  }
  const std::string path = AskColocalisationFile(m_hWnd, TRUE, proposed);
  if (!path.empty()) SaveColocalisationParametersTo(path.c_str());
}

void CHistogramView::LoadColocalisationParameters() {
  if (!IsScatterMode() || !Thresholds() || !Display()) return;
  const std::string path = AskColocalisationFile(m_hWnd, FALSE, ".col");
  if (!path.empty()) LoadColocalisationParametersFrom(path.c_str());
}

// ---- the view base's operations ----

void CHistogramView::OnInitialUpdate() {
  CMultiPaneRecordingView::OnInitialUpdate();
  CImageDataStore* store = Store();
  if (CHistogramDialogBar* bar = Bar(); bar && store) {
    // Bins of 16 bring the 4096 values of 12-bit data to 256 rows, as many as 8-bit data has with
    // bins of 1.
    bar->SetStep(store->GetLargestDataType() == kImageType12Bit ? 16 : 1);
    bar->SetChannelCount(ShowsOneChannelAtATime() ? 1 : static_cast<int>(store->GetGeometry().m_nChannels));
  }
  // WM_CREATE has normally made the panes already; this covers a view that still has no layout.
  if (!GetPaneLayout() && store)
    CreatePanes(ShowsOneChannelAtATime() ? 1 : static_cast<int>(store->GetGeometry().m_nChannels));
}

void CHistogramView::UpdateControlBarButtons() {
  CMultiPaneRecordingView::UpdateControlBarButtons();
  // No animation here; the threshold dialog of the colocalisation is offered.
  EnableAnimateButton(FALSE);
  EnableAnimateDialog(FALSE);
  EnableToolWindow(kToolChannelThreshold, TRUE);
  ShowBar(kBarHistogram, TRUE);
  PressDisplayModeButton(1724);
}

void CHistogramView::HideModeBars() {
  // The calculation ends with the mode, but the job object stays for the next time. Releasing it
  // is left to StopJob.
  if (m_job) m_job->Stop(5000);
  ShowBar(kBarHistogram, FALSE);
  ShowToolWindow(kToolChannelThreshold, FALSE);
  CMultiPaneRecordingView::HideModeBars();
}

// Brings the view in line with the recording and the bar, in a fixed order: slider ranges, panes,
// channels and threshold ranges, layout and colours, then histograms and masks. The later steps
// read what the earlier ones set, so moving one up can make it work with old values.
void CHistogramView::ResetModeAndDisplay() {
  CMultiPaneRecordingView::ResetModeAndDisplay();
  // Zooming stays; the other tools but region editing end.
  ResetMouseModeOnEntry();
  // No pane chosen as drawing target yet. Deleting then goes to the scatter pane in region mode,
  // otherwise to the image pane.
  m_drawingTarget = 0;
  CImageDataStore* store = Store();
  if (!store || store->GetImageKind() == 7) return;
  // The ranges are set before the positions are read, so that a position is taken from a slider
  // that fits this recording. A single plane, or none, gives the range 0 to 0.
  if (CSliceDialogBar* slice = Slice()) {
    slice->SetSecondSliderRange(0, std::max(0, GetTimeCount() - 1));
    slice->SetFirstSliderRange(0, std::max(0, GetPlaneCount() - 1));
    slice->SetThirdSliderRange(0, std::max(0, GetLambdaCount() - 1));
    m_plane = slice->GetFirstSliderPos(), m_time = slice->GetSecondSliderPos(), m_lambda = slice->GetThirdSliderPos();
  }
  const int count = ShowsOneChannelAtATime() ? 1 : static_cast<int>(store->GetGeometry().m_nChannels);
  // A different channel count needs a new layout. This replaces the pane objects, so it must come
  // before the calls on m_area and m_scatter below.
  if (count != m_channelCount && count > 0) CreatePanes(count);
  if (CHistogramDialogBar* bar = Bar()) bar->SetChannelCount(count);
  if (m_area) m_area->SetChannelsAndLimits();
  if (m_scatter) m_scatter->SetChannels();
  ApplyThresholdRanges();
  UpdatePanes();
  LayoutPanes();
  ApplySourceColors();
  RecomputeHistograms(TRUE, -1, -1);
  if (IsScatterMode()) {
    UpdateImageMaskFromScatter();
    UpdateScatterMaskFromImage();
    UpdateQuadrantMask();
  }
  if (m_area) m_area->ResetTools();
}

void CHistogramView::OnSlicePositions(int plane, int time, int lambda) {
  // Stored first, because the mask updates below take the section from these fields and not from
  // arguments.
  m_plane = plane, m_time = time, m_lambda = lambda;
  if (m_area) m_area->OnSlicePositions(plane, time, lambda);
  if (m_scatter) ::InvalidateRect(m_scatter->m_hWnd, nullptr, FALSE);
  if (IsScatterMode()) {
    UpdateImageMaskFromScatter();
    UpdateScatterMaskFromImage();
    UpdateQuadrantMask();
  }
  if (m_area) m_area->MeasureArea();
  RecomputeHistograms(TRUE, plane, time);
}

// Follows a running scan. A report is acted on only when plane, time, pass or frame count differs
// from the last one, and then the frame of the previous report is drawn: when plane 4 is reported
// after plane 3, plane 3 is shown. A null job ends the following and zeroes the memory for the
// next scan.
void CHistogramView::OnScanProgress(IBackgroundJob* job) {
  BeginUpdate();
  ScanProgressReport report;
  m_followingScan = job != nullptr;
  if (!job) {
    std::memset(m_lastProgress, 0, sizeof m_lastProgress);
  } else if (job->GetScanProgress(&report)) {
    const int now[4] = {static_cast<int>(report.plane), static_cast<int>(report.time), static_cast<int>(report.pass),
                        static_cast<int>(report.frames)};
    if (std::memcmp(now, m_lastProgress, sizeof now) != 0) {
      // The frame of the previous report is complete; it is the one shown
      // while the next comes in.
      const int plane = m_lastProgress[0], time = m_lastProgress[1];
      std::memcpy(m_lastProgress, now, sizeof now);
      if (IsScatterMode()) {
        // The masks, the cells and the statistics of the completed frame.
        m_plane = plane, m_time = time;
        UpdateImageMaskFromScatter();
        UpdateScatterMaskFromImage();
        UpdateQuadrantMask();
        if (m_scatter) m_scatter->RedrawDiagram();
      } else {
        // FALSE keeps the user's zoom while frames come in.
        RecomputeHistograms(FALSE, plane, time);
      }
    }
  }
  if (m_area) m_area->OnScanProgress(job);
  EndUpdate();
}

std::vector<CRecordingView*> CHistogramView::DrawnPanes() const {
  std::vector<CRecordingView*> panes;
  for (CHistogramDiagramView* pane : m_diagrams)
    if (Visible(pane)) panes.push_back(pane);
  for (CRecordingView* pane : {static_cast<CRecordingView*>(m_scatter), static_cast<CRecordingView*>(m_area),
                               static_cast<CRecordingView*>(m_table), static_cast<CRecordingView*>(m_scatterTable)})
    if (Visible(pane)) panes.push_back(pane);
  return panes;
}

// The position in this list is the item number that CalcPrintLayout, DrawToMetafile and
// CalcMetafileExtent take. With two visible diagrams and the area pane, items 0 and 1 are the
// diagrams and 2 and 3 the area pane's two parts. The list follows visibility, so a number holds
// only while the same panes are shown. The frequency table is not among the items.
std::vector<std::pair<CRecordingView*, int>> CHistogramView::PrintItems() const {
  std::vector<std::pair<CRecordingView*, int>> items;
  for (CHistogramDiagramView* pane : m_diagrams)
    if (Visible(pane)) items.emplace_back(pane, 0);
  if (Visible(m_scatter)) items.emplace_back(m_scatter, 0);
  if (Visible(m_area)) {
    items.emplace_back(m_area, 0);
    if (!IsScatterMode()) items.emplace_back(m_area, 1);
  }
  if (Visible(m_scatterTable)) items.emplace_back(m_scatterTable, 0);
  return items;
}

BOOL CHistogramView::CalcPrintLayout(int item, const RECT* page, RECT* rect, double* scaleX, double* scaleY,
                                     int* keepAspect, int* drawsScaled) {
  const std::vector<std::pair<CRecordingView*, int>> items = PrintItems();
  if (!page || item < 0 || item >= static_cast<int>(items.size())) return FALSE;
  // The area pane's two parts share one place; the colocalisation table
  // takes the lower third of a wide page.
  std::vector<CRecordingView*> places;
  // Comparing with the last place is enough to merge the two parts of the area pane, as they are
  // neighbours in the list.
  for (const auto& [pane, part] : items)
    if (pane != m_scatterTable && (places.empty() || places.back() != pane)) places.push_back(pane);
  const auto [pane, part] = items[static_cast<size_t>(item)];
  const LONG width = page->right - page->left, height = page->bottom - page->top;
  const bool wide = width > height, table = pane == m_scatterTable;
  RECT share = *page;
  const int n = std::max<int>(1, static_cast<int>(places.size()) + (table || !wide ? (Visible(m_scatterTable) ? 1 : 0) : 0));
  if (wide) {
    // On a page of 3000 by 2100 with the table visible, the other panes share the height from 0 to
    // 1400 side by side and the table gets 1400 to 2100. Without the table they use the full
    // height.
    const LONG top = Visible(m_scatterTable) ? page->top + 2 * height / 3 : page->bottom;
    if (table) {
      share.top = top;
    } else {
      const int k = static_cast<int>(std::find(places.begin(), places.end(), pane) - places.begin());
      const int count = std::max<int>(1, static_cast<int>(places.size()));
      // Multiplying before dividing makes neighbours meet exactly: a width of 1000 for three panes
      // splits at 333 and 666 and still ends at 1000.
      share = RECT{page->left + k * width / count, page->top, page->left + (k + 1) * width / count, top};
    }
  } else {
    // On a tall page all places are stacked and the table comes last. With two panes and the table
    // on a height of 3000, the table is place 2 and gets 2000 to 3000.
    const int k = table ? n - 1 : static_cast<int>(std::find(places.begin(), places.end(), pane) - places.begin());
    share = RECT{page->left, page->top + k * height / n, page->right, page->top + (k + 1) * height / n};
  }
  return pane->CalcPrintLayout(part, &share, rect, scaleX, scaleY, keepAspect, drawsScaled);
}

BOOL CHistogramView::DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) {
  const std::vector<std::pair<CRecordingView*, int>> items = PrintItems();
  if (item < 0 || item >= static_cast<int>(items.size())) return FALSE;
  const auto [pane, part] = items[static_cast<size_t>(item)];
  return pane->DrawToMetafile(dc, part, rect, scaleX, scaleY);
}

BOOL CHistogramView::CalcMetafileExtent(int index, RECT* rect, double* scale, DWORD* flags) {
  const std::vector<std::pair<CRecordingView*, int>> items = PrintItems();
  if (index < 0 || index >= static_cast<int>(items.size())) return FALSE;
  const auto [pane, part] = items[static_cast<size_t>(index)];
  return pane->CalcMetafileExtent(part, rect, scale, flags);
}

BOOL CHistogramView::DrawImageFitted(CDC* dc, const RECT* rect) {
  return DrawPanesFitted(dc, rect, DrawnPanes());
}

BOOL CHistogramView::CopyToClipboard() {
  BeginUpdate();
  std::vector<CRecordingView*> panes;
  // The two tables are left out of the picture; CopyDataToClipboard is called afterwards, once the
  // picture has been copied.
  for (CRecordingView* pane : DrawnPanes())
    if (pane != m_table && pane != m_scatterTable) panes.push_back(pane);
  const BOOL ok = CopyPanesToClipboard(panes, 10.0);
  if (ok) CopyDataToClipboard();
  EndUpdate();
  return ok;
}

// In histogram mode the area pane supplies the table; in scatter mode the colocalisation table
// does, provided it is switched on.
BOOL CHistogramView::GetScanInfoTable(CTextTable* table, int index) {
  CHistogramDialogBar* bar = Bar();
  if (!bar) return FALSE;
  if (!bar->IsScatterMode()) return m_area ? m_area->GetScanInfoTable(table, index) : FALSE;
  return bar->IsTableShown() && m_scatterTable ? m_scatterTable->GetScanInfoTable(table, index) : FALSE;
}

// Besides measuring, this sets the weights of the layout to the panes' preferred sizes, so the
// next LayoutPanes divides the window in those proportions. It fails when there is no layout or a
// visible diagram cannot tell its size.
BOOL CHistogramView::GetContentSize(RECT* rect) {
  CPaneLayout* layout = GetPaneLayout();
  int gap = 0;
  if (!rect || !layout || !layout->GetSplitterGap(&gap, 0)) return FALSE;
  LONG columnWidth = 0, columnHeight = 0;
  for (int j = 0; j < static_cast<int>(m_diagrams.size()); ++j) {
    CHistogramDiagramView* pane = m_diagrams[static_cast<size_t>(j)];
    if (!Visible(pane)) continue;
    RECT r{};
    if (!pane->GetPreferredRect(&r)) return FALSE;
    layout->SetPaneWeight(r.bottom, 3, 0, 0, j);
    columnWidth = std::max(columnWidth, r.right);
    columnHeight += r.bottom;
  }
  RECT table{};
  if (Visible(m_table) && m_table->GetTableExtent(&table)) {
    layout->SetPaneWeight(table.bottom, 3, 0, 0, m_channelCount);
    columnHeight += table.bottom;
  }
  RECT scatter{};
  if (m_scatter) m_scatter->GetPreferredRect(&scatter);
  SIZE image{};
  if (m_area) m_area->GetContentExtent(&image);
  layout->SetPaneWeight(columnWidth, 2, 0, 0);
  layout->SetPaneWeight(scatter.right, 2, 0, 1);
  layout->SetPaneWeight(image.cx, 2, 0, 2);
  layout->SetPaneWeight(0.3, 1, 1);
  // The scatter diagram takes the place of the diagram column. With 400 for the left part, 512 for
  // a visible image and a gap of 4, the width is 916; the height is the largest of the three
  // columns.
  const LONG left = IsScatterMode() ? scatter.right : columnWidth;
  *rect = RECT{0, 0, left + (Visible(m_area) ? image.cx : 0) + gap,
               std::max({columnHeight, static_cast<LONG>(scatter.bottom), static_cast<LONG>(image.cy)})};
  return TRUE;
}

// TRUE means the command was handled, and WindowProc then does not pass it to the base class.
// Other methods call this directly to get the same refresh as a user command, so a change to a
// case also affects them.
BOOL CHistogramView::OnCommand(UINT command) {
  CHistogramDialogBar* bar = Bar();
  switch (command) {
    case kCmdHistArea:
      if (m_scatter) ::InvalidateRect(m_scatter->m_hWnd, nullptr, FALSE);
      // Showing the area pane changes the layout just as showing the table does; measuring comes
      // after the layout is done.
      [[fallthrough]];
    case kCmdHistShowTable:
      UpdatePanes();
      LayoutPanes();
      if (command == kCmdHistArea && m_area) m_area->MeasureArea();
      return TRUE;
    case kCmdHistColocalisation:
      if (!IsScatterMode()) ShowToolWindow(kToolChannelThreshold, FALSE);
      ResetModeAndDisplay();
      UpdatePanes();
      LayoutPanes();
      return TRUE;
    case kCmdHistCopyTable:
      if (IsScatterMode() && m_scatterTable) m_scatterTable->CopyTable();
      else if (m_table) m_table->CopyTable();
      return TRUE;
    case kCmdHistSaveTable:
      if (IsScatterMode() && m_scatterTable) m_scatterTable->SaveTable();
      else if (m_table) m_table->SaveTable();
      return TRUE;
    case kCmdHistCopyValues:
      if (IsScatterMode() && m_scatter) m_scatter->CopyAreaValuesToClipboard();
      else if (m_area) m_area->CopyAreaValuesToClipboard();
      return TRUE;
    // The commands that follow alter which values are counted or how wide the bins are, so the
    // histograms are computed again with the zoom reset.
    case kCmdScaling: OnScaling(); return TRUE;
    case kCmdHistSkip4Percent:
    case kCmdHistSkipBlack:
    case kCmdHistSkipWhite:
    case kHistStepEdit:
    case kCmdRemeasured: RecomputeHistograms(TRUE, -1, -1); return TRUE;
    // Inverting concerns the scatter region alone; the histograms do not depend on it and are not
    // recomputed.
    case kCmdHistInvertMask:
      if (!IsScatterMode()) return TRUE;
      UpdateImageMaskFromScatter();
      UpdateScatterMaskFromImage();
      return TRUE;
    // Reads the new colours first, since the panes to show depend on which channels have a colour.
    // The zoom is kept.
    case kCmdChannelColors:
      RefreshChannelColors();
      if (bar) bar->SetChannelCount(m_channelCount);
      ApplySourceColors();
      UpdatePanes();
      LayoutPanes();
      RecomputeHistograms(FALSE, -1, -1);
      return TRUE;
    case kCmdHistChannel:
    case kHistLowEdit:
    case kHistHighEdit:
      if (m_area) m_area->OnLimitsChanged();
      RecomputeHistograms(FALSE, -1, -1);
      return TRUE;
    case kRefreshAfterBrightness:
      RefreshDisplayImage();
      if (IsScatterMode()) {
        UpdateImageMaskFromScatter();
        UpdateScatterMaskFromImage();
        UpdateQuadrantMask();
      }
      RecomputeHistograms(TRUE, -1, -1);
      return TRUE;
    case kCmdHistSource1:
    case kCmdHistSource2:
    case kCmdHistMaskDisplay:
      if (m_area) m_area->SetChannelsAndLimits();
      if (m_scatter) m_scatter->SetChannels();
      // The new source channels may have another data type, so the ranges must be right before the
      // thresholds are converted for the masks.
      ApplyThresholdRanges();
      UpdateImageMaskFromScatter();
      UpdateScatterMaskFromImage();
      UpdateQuadrantMask();
      return TRUE;
    case kHistSourceColor1:
    case kHistSourceColor2:
      OnSourceColor(command == kHistSourceColor1 ? 0 : 1);
      return TRUE;
    case kHistMaskColor1:
    case kHistMaskColor2:
    case kHistMaskColor3:
    case kCmdHistChannelToggle: ApplySourceColors(); return TRUE;
    case kCmdResultReady: OnColocalisationDone(); return TRUE;
    case kCmdImageMaskFromScatter:
      // Cleared before the update runs, so that an edit made from then on can post a new one.
      if (m_scatter) m_scatter->ClearPendingUpdate();
      UpdateImageMaskFromScatter();
      return TRUE;
    case kCmdScatterMaskFromImage:
      if (m_area) m_area->ClearPendingUpdate();
      UpdateScatterMaskFromImage();
      return TRUE;
    case kCmdQuadrantMask: UpdateQuadrantMask(); return TRUE;
    case kCmdHistCrosshair:
    case 2981:
    case 2982:
      if (m_scatter) m_scatter->OnSelectionModeChanged();
      if (m_area) m_area->OnSelectionModeChanged();
      return TRUE;
    case kCmdHistThreshold: ShowToolWindow(kToolChannelThreshold, IsScatterMode()); return TRUE;
    // Moving a threshold refreshes both mask directions; the quadrant or the region update drops
    // out by itself according to the mode. The scatter pane is repainted in any case to move its
    // cross-hair.
    case kCmdThresholdsChanged:
      UpdateImageMaskFromScatter();
      UpdateScatterMaskFromImage();
      UpdateQuadrantMask();
      if (m_scatter) ::InvalidateRect(m_scatter->m_hWnd, nullptr, FALSE);
      return TRUE;
    // Remembers the pane last drawn in, 2 for the scatter diagram and 1 for the image, so that the
    // delete command knows where to act.
    case kCmdScatterTarget: m_drawingTarget = 2; return TRUE;
    case kCmdImageTarget: m_drawingTarget = 1; return TRUE;
    case kCmdHistLoadRois: LoadColocalisationParameters(); return TRUE;
    case kCmdHistStoreRois: SaveColocalisationParameters(); return TRUE;
    case kCmdThresholdsFromRois: SetThresholdsFromRois(); return TRUE;
    case kCmdHistCutMask: OnExtractUnmaskedPixels(); return TRUE;
    case kCmdHistDelete: {
      // The scatter diagram has regions to delete only in region mode, and there it is also the
      // target when no pane has been chosen yet.
      const bool scatterTarget = IsScatterMode() && !IsQuadrantMode() && m_drawingTarget != 1;
      if (scatterTarget && m_scatter) m_scatter->OnDeleteElements();
      else if (m_area) m_area->OnDeleteElements();
      return TRUE;
    }
    case kCmdHistClearMask:
      if (m_scatter) m_scatter->OnClearMask();
      if (m_area) m_area->OnClearMask();
      return TRUE;
    case kCmdZxyRatio:
    case kCmdZxyRatioEdit:
    case kFitToWindow:
    case kZoomSlider:
    case kMouseZoom:
      // The zoom and the z:xy ratio are the image pane's.
      if ((command == kFitToWindow || command == kZoomSlider) && m_scatter && m_scatter->m_hWnd)
        ::InvalidateRect(m_scatter->m_hWnd, nullptr, FALSE);
      if (m_area && m_area->m_hWnd) ::SendMessage(m_area->m_hWnd, WM_COMMAND, command, 0);
      return TRUE;
    case kCmdHistMaskAlias:
    case kCmdHistMask:
      // The panes switch their mask mode before the histograms are recomputed, because the
      // histograms are counted through the mask that is then in force.
      if (m_scatter) m_scatter->OnMaskModeChanged();
      if (m_area) m_area->OnMaskModeChanged();
      RecomputeHistograms(TRUE, -1, -1);
      return TRUE;
    case kCmdHistSelection:
    case kCmdHistRectangle:
    case kCmdHistFreeShape:
    case kCmdHistPolyline:
    case kCmdHistEllipse:
    case kCmdHistCircle:
    case kCmdHistHorizontalRange:
    case kCmdHistVerticalRange:
    case kCmdHistFloodFill:
      if (m_area) m_area->UpdateDrawingMode();
      if (m_scatter) m_scatter->UpdateDrawingMode();
      return TRUE;
    case kCmdHistColor:
    case kCmdHistLineWidth:
      if (m_area) m_area->UpdateOverlayStyle();
      if (m_scatter) m_scatter->UpdateOverlayStyle();
      return TRUE;
    default: return FALSE;
  }
}

void CHistogramView::OnScaling() {
  CHistoScalingDialog dialog(this);
  dialog.mode = m_scalingMode;
  dialog.maximum = m_scalingMaximum;
  // Cancelling leaves the scaling and the stored settings as they were.
  if (dialog.DoModal() != IDOK) return;
  SetScaling(dialog.mode, dialog.maximum);
}

LRESULT CHistogramView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      const LRESULT result = CMultiPaneRecordingView::WindowProc(message, wParam, lParam);
      if (result == -1) return -1;
      CImageDataStore* store = Store();
      const int count = !store ? 0 : ShowsOneChannelAtATime() ? 1 : static_cast<int>(store->GetGeometry().m_nChannels);
      // Returning -1 from WM_CREATE makes the window creation fail, so a view without a recording,
      // channels or panes does not come up. The base class has run before this.
      if (count == 0 || !CreatePanes(count)) return -1;
      return result;
    }
    case WM_SIZE: {
      const LRESULT result = CMultiPaneRecordingView::WindowProc(message, wParam, lParam);
      LayoutPanes();
      return result;
    }
    case WM_KEYDOWN:
      // The key is treated as the delete command, with the same choice of pane.
      if (wParam == VK_OEM_PERIOD) {
        OnCommand(kCmdHistDelete);
        return 0;
      }
      if (wParam == VK_SPACE && Bar() && Bar()->IsSingleChannelMask() && GetMouseMode() == 1) {
        // Selection and flood fill take turns.
        if (Bar()->IsSelectionTool()) Bar()->SelectFloodFill();
        else if (Bar()->IsFloodFillTool()) Bar()->SelectSelectionTool();
        // The bar's tool has been changed by code, so the command is run here to make the panes
        // take over the new tool.
        OnCommand(kCmdHistSelection);
        return 0;
      }
      break;
    case WM_COMMAND:
      // A high word of 0 is what menu commands and the updates sent by RequestMaskUpdate carry.
      // Control notifications with another code go on to the base class.
      if (HIWORD(wParam) == 0 && OnCommand(LOWORD(wParam))) return 0;
      break;
    default:
      break;
  }
  return CMultiPaneRecordingView::WindowProc(message, wParam, lParam);
}
