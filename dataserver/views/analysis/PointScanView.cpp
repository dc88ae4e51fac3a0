/*
 * Stacks the diagram panes above one table pane and keeps them all on the same settings, fill
 * level and time window. Bar commands arrive in OnCommand, which lays the panes anew, applies the
 * abscissa or rebuilds, depending on what changed. Scrolling and zooming in one pane come back
 * through handlers and go out to all panes and the table. Scan progress is posted to the window as
 * a command, so the rebuild runs on the window's thread. Panes must exist before the fill level is
 * handed out, and the fill level must be set before a rebuild.
 */
#include "dataserver/views/analysis/PointScanView.h"

#include <algorithm>
#include <memory>
#include <new>

#include "dataserver/image/ImageDataStore.h"
#include "dataserver/document/ImageWindowBars.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/toolbars/measure/PointScanDialogBar.h"
#include "dataserver/views/analysis/AnalysisPane.h"
#include "dataserver/views/analysis/ChannelColours.h"
#include "dataserver/views/analysis/PointScanTableView.h"
#include "interfaces/dataserver/IBackgroundJob.h"
#include "platform/afx/Dc.h"
#include "platform/win/WinUser.h"

IMPLEMENT_DYNCREATE(CPointScanView, CMultiPaneRecordingView)

namespace {

constexpr UINT kCmdChannelsChanged = 1471, kCmdRefresh = 3038;

}  // namespace

CPointScanView::CPointScanView() = default;
CPointScanView::~CPointScanView() = default;

CPointScanDialogBar* CPointScanView::Bar() const { return GetBar<CPointScanDialogBar>(kBarPointScan); }

int CPointScanView::GetDiagramCount() const {
  const CPointScanDialogBar* bar = Bar();
  const int channels = Geometry().GetChannelCount();
  // Hidden channels count too, so pane j stays with channel j; UpdatePaneVisibility hides their
  // panes. Without channels there is still one pane.
  return bar && bar->IsDiagramPerChannel() && channels > 0 ? channels : 1;
}

PointScanDiagramSettings CPointScanView::Settings() const {
  PointScanDiagramSettings s;
  s.background = m_background;
  // Without a bar the defaults of the struct stand, the full-range abscissa among them.
  if (const CPointScanDialogBar* bar = Bar()) {
    s.perChannel = bar->IsDiagramPerChannel();
    s.symbols = bar->UsesSymbols();
    s.abscissa = bar->IsScalingTimeRange() ? kAbscissaTimeRange
                 : bar->IsScalingCycles()  ? kAbscissaSampleCount
                                           : kAbscissaFullRange;
    s.sampleCount = bar->m_cycles;
    s.timeRange = bar->m_timeRange;
  }
  return s;
}

CPointScanDiagramView* CPointScanView::GetDiagramPane(int index) const {
  return index >= 0 && index < GetPaneCount() ? m_diagrams[static_cast<size_t>(index)] : nullptr;
}

BOOL CPointScanView::CreatePanes(int count) {
  if (!m_hWnd) return FALSE;
  count = std::max(count, 1);
  // Surplus panes go, missing ones are made; the tree is laid anew.
  while (GetPaneCount() > count) {
    // The pane leaves the list before its window is destroyed, so the list holds no dead pane.
    CPointScanDiagramView* pane = m_diagrams.back();
    m_diagrams.pop_back();
    if (pane && pane->m_hWnd) pane->DestroyWindow();
  }
  while (GetPaneCount() < count) {
    auto* pane = MakeAnalysisPane<CPointScanDiagramView>(this);
    if (!pane) {
      m_diagrams.clear();
      return FALSE;
    }
    m_diagrams.push_back(pane);
  }
  if (!m_table) m_table = MakeAnalysisPane<CPointScanTableView>(this);
  auto layout = std::unique_ptr<CPaneLayout>(new (std::nothrow) CPaneLayout);
  // The root is split into two rows, and row 0 again into count rows. Panes are named by depth and
  // then path: (2, 0, j) is diagram j, and (1, 1) is the table below the diagrams.
  if (!m_table || !layout || !layout->SplitIntoRows(2, 0) || !layout->SplitIntoRows(count, 1, 0)) {
    m_diagrams.clear();
    return FALSE;
  }
  const PointScanDiagramSettings settings = Settings();
  for (int j = 0; j < count; ++j) {
    CPointScanDiagramView* pane = m_diagrams[static_cast<size_t>(j)];
    pane->SetSettings(settings);
    pane->SetLastPane(j == count - 1);
    pane->SetChannelIndex(j);
    // The handlers lead back to the view, so that a move in one pane reaches its neighbours and
    // the table. They hold a bare this, so a pane must not call them once the view is gone.
    pane->SetRangeHandler([this](double start, double end) { SetDiagramRange(start, end); });
    pane->SetZoomHandler([this](double minimum, double maximum) { SelectTimeRange(minimum, maximum); });
    pane->SetResetHandler([this] { ResetDiagramZoom(); });
    layout->SetPaneWindow(pane, 2, 0, j);
  }
  layout->SetPaneWindow(m_table, 1, 1);
  SetPaneLayout(std::move(layout));
  // Visibility belongs to the layout, so a new layout needs it set again.
  return UpdatePaneVisibility();
}

BOOL CPointScanView::UpdatePaneVisibility() {
  CPaneLayout* layout = GetPaneLayout();
  CPointScanDialogBar* bar = Bar();
  const int channels = Geometry().GetChannelCount();
  if (!layout || !bar || channels < 1) return FALSE;
  const std::vector<COLORREF> colours = ChannelDisplayColours(QueryRecording(), channels);
  const bool anyShown = std::any_of(colours.begin(), colours.end(), [](COLORREF c) { return c != 0; });
  BOOL ok = TRUE;
  for (int j = 0; j < GetPaneCount(); ++j) {
    // With three channels and the middle one hidden, panes 0 and 2 are shown. With all channels in
    // one diagram pane 0 is shown, even when no channel is.
    const bool shown = bar->IsDiagramPerChannel() ? j < channels && colours[static_cast<size_t>(j)] != 0 : j == 0;
    // ShowPane stands before ok, so a failure at one pane does not keep the later ones from being
    // set.
    ok = layout->ShowPane(shown, 2, 0, j) && ok;
  }
  return layout->ShowPane(bar->IsShowTable() && anyShown, 1, 1) && ok;
}

// Passes the count on and remembers it for panes made later. Nothing is rebuilt here: callers
// follow with RebuildDiagrams and RebuildTable to show the new samples.
void CPointScanView::SetFillLevel(int lines) {
  m_fillLevel = lines;
  for (CPointScanDiagramView* pane : m_diagrams) {
    pane->SetFillLevel(lines);
    pane->UpdateScrollBar();
  }
  if (m_table) m_table->SetFillLevel(lines);
}

void CPointScanView::RebuildDiagrams() {
  const PointScanDiagramSettings settings = Settings();
  for (CPointScanDiagramView* pane : m_diagrams) {
    pane->SetSettings(settings);
    pane->Rebuild();
  }
}

void CPointScanView::RebuildTable() {
  if (!m_table) return;
  // The factor is read from the bar at each rebuild, so a change of the average needs no more than
  // this call.
  if (const CPointScanDialogBar* bar = Bar()) m_table->SetAveragingFactor(bar->GetAverage());
  m_table->Rebuild();
}

void CPointScanView::ResetDiagramZoom() {
  for (CPointScanDiagramView* pane : m_diagrams) pane->ResetZoom();
  if (m_table) m_table->ClearSelection();
}

void CPointScanView::SetDiagramRange(double start, double end) {
  for (CPointScanDiagramView* pane : m_diagrams) pane->SetXRange(start, end);
  if (m_table) m_table->SelectTimeRange(start, end);
}

void CPointScanView::SelectTimeRange(double minimum, double maximum) {
  for (CPointScanDiagramView* pane : m_diagrams) pane->SetVisibleXRange(minimum, maximum);
  if (m_table) m_table->SelectTimeRange(minimum, maximum);
}

void CPointScanView::UpdateTableButtons() {
  CPointScanDialogBar* bar = Bar();
  if (!bar) return;
  const std::vector<COLORREF> colours = ChannelDisplayColours(QueryRecording(), Geometry().GetChannelCount());
  bar->EnableShowTable(std::any_of(colours.begin(), colours.end(), [](COLORREF c) { return c != 0; }));
}

void CPointScanView::MovePanes() {
  if (!GetPaneLayout() || !m_hWnd) return;
  RECT area{};
  ::GetClientRect(m_hWnd, &area);
  GetPaneLayout()->MoveWindows(area, TRUE);
  ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CPointScanView::OnInitialUpdate() {
  CMultiPaneRecordingView::OnInitialUpdate();
  // Panes come first, because the fill level and the rebuilds reach just the panes in the list.
  CreatePanes(GetDiagramCount());
  SetFillLevel(Geometry().GetTimeCount());
  RebuildDiagrams();
  RebuildTable();
  UpdatePaneVisibility();
  MovePanes();
}

void CPointScanView::OnDiagramModeChanged() {
  if (!m_hWnd || !CreatePanes(GetDiagramCount())) return;
  MovePanes();
  // A new pane starts with fill level 0, so the remembered level is handed out again before the
  // rebuild.
  SetFillLevel(m_fillLevel);
  RebuildDiagrams();
  RebuildTable();
  UpdateTableButtons();
}

void CPointScanView::OnChannelsChanged() {
  CPointScanDialogBar* bar = Bar();
  if (!bar) return;
  UpdateTableButtons();
  // One diagram per channel ties the pane count to the channel count, so the panes are laid anew;
  // a single diagram needs its visibility checked and no new panes.
  if (bar->IsDiagramPerChannel()) {
    if (!CreatePanes(GetDiagramCount())) return;
    SetFillLevel(m_fillLevel);
  } else {
    UpdatePaneVisibility();
  }
  MovePanes();
  RebuildDiagrams();
  RebuildTable();
}

// Changes just the diagrams' time window: the panes get the settings and apply them without a
// rebuild, and the table is left alone.
void CPointScanView::ApplyAbscissaMode() {
  const PointScanDiagramSettings settings = Settings();
  for (CPointScanDiagramView* pane : m_diagrams) {
    pane->SetSettings(settings);
    pane->ApplyAbscissaMode();
  }
}

// Runs on the scan's thread or the refresh timer, so it posts a command instead of touching the
// panes. If counts 5, 6 and 7 arrive before the window handles the first command, only the report
// of 5 posts, and the one rebuild takes 7.
void CPointScanView::OnScanProgress(IBackgroundJob* job) {
  BeginUpdate();
  ScanProgressReport report{};
  if (!job) {
    // The scan ended: every time point it wrote is shown.
    m_follower.Forget();
    // Forget must come before Report, which would otherwise turn down values equal to the last
    // ones. A count that is already shown posts nothing.
    const int count = Geometry().GetTimeCount();
    if (count > 0 && count != m_fillLevel && m_follower.Report(count, 0, 0) && m_hWnd)
      ::PostMessage(m_hWnd, WM_COMMAND, kCmdFillLevelChanged, 0);
  } else if (job->GetScanProgress(&report) &&
             m_follower.Report(static_cast<int>(report.time), static_cast<int>(report.line),
                               static_cast<int>(report.frames)) &&
             m_hWnd) {
    ::PostMessage(m_hWnd, WM_COMMAND, kCmdFillLevelChanged, 0);
  }
  EndUpdate();
}

void CPointScanView::ResetModeAndDisplay() {
  CMultiPaneRecordingView::ResetModeAndDisplay();
  if (!Geometry().IsPointScan()) return;
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
  RebuildDiagrams();
  RebuildTable();
  UpdateTableButtons();
}

void CPointScanView::OnRecordingSizeChanged() {
  SetFillLevel(Geometry().GetTimeCount());
  RebuildDiagrams();
  RebuildTable();
  UpdateControlBarButtons();
}

void CPointScanView::RefreshControls() {
  // The bar goes first, since the rebuild reads its time range through Settings.
  if (CPointScanDialogBar* bar = Bar()) bar->SetTimeRangeInMilliseconds();
  RebuildDiagrams();
  RebuildTable();
}

void CPointScanView::OnDisplayRefreshed() {
  UpdateControlBarButtons();
  OnDiagramModeChanged();
}

// Printing and metafiles number their pictures by this list, not by channel: with channel 1 of
// three hidden, item 1 is the pane of channel 2. IsWindowVisible also asks the parent windows, so
// the list is empty while the view itself is hidden.
std::vector<CRecordingView*> CPointScanView::ShownDiagrams() const {
  std::vector<CRecordingView*> shown;
  for (CPointScanDiagramView* pane : m_diagrams)
    if (pane && pane->m_hWnd && ::IsWindowVisible(pane->m_hWnd)) shown.push_back(pane);
  return shown;
}

// Besides measuring, this sets the layout's pane weights to the preferred heights, so a call
// changes how the next MovePanes divides the window.
BOOL CPointScanView::GetContentSize(RECT* rect) {
  CPaneLayout* layout = GetPaneLayout();
  int gap = 0;
  if (!rect || !layout || !m_table || !layout->GetSplitterGap(&gap, 2, 0, 0)) return FALSE;
  std::vector<LONG> heights;
  LONG widest = 0, sum = 0, stacked = 0;
  for (CPointScanDiagramView* pane : m_diagrams) {
    RECT r{};
    if (!pane->GetPreferredRect(&r)) return FALSE;
    heights.push_back(r.bottom - r.top);
    widest = std::max<LONG>(widest, r.right - r.left);
    sum += r.bottom - r.top;
    stacked += r.bottom - r.top + gap;
  }
  const int n = static_cast<int>(heights.size());
  // The weights average 1: heights of 180 and 360 give about 0.67 and 1.33. A sum of 0 would
  // divide by zero and leaves the weights as they are.
  if (sum > 0)
    for (int j = 0; j < n; ++j) layout->SetPaneWeight(double(heights[static_cast<size_t>(j)]) * n / sum, 2, 0, j);
  RECT table{};
  m_table->GetTableExtent(&table);
  layout->SetPaneWeight(sum, 1, 0);
  layout->SetPaneWeight(table.bottom - table.top, 1, 1);
  *rect = RECT{0, 0, std::max<LONG>(widest, table.right - table.left), stacked + gap + (table.bottom - table.top)};
  return TRUE;
}

BOOL CPointScanView::CopyToClipboard() {
  const std::vector<CRecordingView*> shown = ShownDiagrams();
  if (shown.empty()) return FALSE;
  BeginUpdate();
  const BOOL ok = CopyPanesToClipboard(shown, 12.0);
  EndUpdate();
  return ok;
}

BOOL CPointScanView::DrawImageFitted(CDC* dc, const RECT* rect) { return DrawPanesFitted(dc, rect, ShownDiagrams()); }

BOOL CPointScanView::CalcPrintLayout(int item, const RECT* page, RECT* rect, double* scaleX, double* scaleY,
                                     int* keepAspect, int* drawsScaled) {
  const std::vector<CRecordingView*> shown = ShownDiagrams();
  const int n = static_cast<int>(shown.size());
  // With no shown diagram n is 0 and any item is turned down here, before the division by n.
  if (!page || item < 0 || item >= n) return FALSE;
  // Each shown diagram gets an equal strip: on a page 3000 high with three of them, item 1 takes
  // 1000 to 2000 below the top. Within its strip a pane prints as its own item 0.
  const LONG strip = (page->bottom - page->top) / n;
  const RECT share{page->left, page->top + item * strip, page->right, page->top + (item + 1) * strip};
  return shown[static_cast<size_t>(item)]->CalcPrintLayout(0, &share, rect, scaleX, scaleY, keepAspect, drawsScaled);
}

BOOL CPointScanView::DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) {
  const std::vector<CRecordingView*> shown = ShownDiagrams();
  return item >= 0 && item < static_cast<int>(shown.size()) &&
         shown[static_cast<size_t>(item)]->DrawToMetafile(dc, 0, rect, scaleX, scaleY);
}

BOOL CPointScanView::CalcMetafileExtent(int index, RECT* rect, double* scale, DWORD* flags) {
  const std::vector<CRecordingView*> shown = ShownDiagrams();
  return index >= 0 && index < static_cast<int>(shown.size()) &&
         shown[static_cast<size_t>(index)]->CalcMetafileExtent(0, rect, scale, flags);
}

// TRUE ends the handling of the command; FALSE lets WindowProc pass it on to the base class.
BOOL CPointScanView::OnCommand(UINT command) {
  switch (command) {
    case kCmdPointScanAllInOne:
    case kCmdPointScanPerChannel:
      OnDiagramModeChanged();
      return TRUE;
    case kCmdPointScanMono:
      RebuildDiagrams();
      return TRUE;
    case kCmdPointScanShowTable:
      // Showing the table needs no rebuild, because RebuildTable also runs while the table is
      // hidden.
      UpdatePaneVisibility();
      MovePanes();
      return TRUE;
    case kCmdPointScanCopyTable:
      if (m_table) m_table->CopyToClipboard();
      return TRUE;
    case kCmdPointScanSaveTable:
      if (m_table) m_table->SaveAsText();
      return TRUE;
    case kCmdPointScanAutomatic:
    case kCmdPointScanCycles:
    case kCmdPointScanTimeRange:
    case kPointScanCyclesEdit:
    case kPointScanTimeRangeEdit:
      ApplyAbscissaMode();
      return TRUE;
    case kPointScanAverageEdit:
      RebuildTable();
      return TRUE;
    case kCmdFillLevelChanged: {
      // One rebuild with the newest count, however many reports came.
      const int lines = m_follower.Take();
      // Take clears the pending count, so the next report can post again; 0 means nothing was
      // pending.
      if (lines > 0) {
        SetFillLevel(lines);
        RebuildDiagrams();
        RebuildTable();
      }
      return TRUE;
    }
    case kCmdChannelsChanged:
      OnChannelsChanged();
      return TRUE;
    case kCmdRefresh:
      RebuildDiagrams();
      RebuildTable();
      return FALSE;  // the base's refresh as well
    default:
      return FALSE;
  }
}

LRESULT CPointScanView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Only commands with a zero high word are handled here. Control notifications with another code,
  // such as an edit's EN_CHANGE, go to the base class even when their identifier is one that
  // OnCommand knows.
  if (message == WM_COMMAND && HIWORD(wParam) == 0 && OnCommand(LOWORD(wParam))) return 0;
  return CMultiPaneRecordingView::WindowProc(message, wParam, lParam);
}
