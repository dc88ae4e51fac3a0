/*
 * Runs the spectral region view: it arranges image, diagram, pseudo-3D, extraction strip and table
 * panes in one layout tree and feeds them with spectra from two jobs, one for regions and one for
 * components. Bar commands, slider moves and overlay changes end in four refresh flows, which
 * differ in whether they start a measurement and whether they may create panes. The jobs are given
 * the view's window, and the ready commands lead into a refresh that reads the results. Through
 * this view the panes share the overlay's element order, the slider positions and the strip's
 * channel markers.
 */
#include "dataserver/views/analysis/SpectralRoiView.h"

#include "dataserver/views/analysis/AnalysisPane.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>

#include "dataserver/databases/ComponentCountDialog.h"
#include "dataserver/display/ImageDisplay.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/document/RecordingViewManager.h"
#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/views/analysis/ChannelColours.h"
#include "dataserver/overlay/OverlayElement.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/toolbars/bars/SliceDialogBar.h"
#include "dataserver/toolbars/controls/ChannelColorSelectCtrl.h"
#include "dataserver/toolbars/measure/SpectralRoiDialogBar.h"
#include "dataserver/views/analysis/SpectralRoiDiagramView.h"
#include "dataserver/views/analysis/SpectralRoiExtractView.h"
#include "dataserver/views/analysis/SpectralRoiPseudo3dView.h"
#include "dataserver/views/analysis/SpectralRoiTableView.h"
#include "dataserver/views/analysis/SpectralRoiViewLambdaCode.h"
#include "dataserver/views/analysis/SpectralRoiViewLambdaMaximum.h"
#include "dataserver/views/analysis/SpectralRoiViewXY.h"
#include "dataserver/views/base/DisplayMode.h"
#include "dataserver/views/jobs/RegionMask.h"
#include "dataserver/views/jobs/SpectralRoiJob.h"
#include "dataserver/views/modes/WorkerProgressJob.h"
#include "platform/afx/CreateContext.h"
#include "platform/afx/Dc.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinUser.h"
#include "dataserver/views/analysis/ScanRegionsInImage.h"
#include "platform/win/WindowMessages.h"

IMPLEMENT_DYNCREATE(CSpectralRoiView, CMultiPaneRecordingView)

namespace {

constexpr char kScanSection[] = "SpectralScan";
constexpr DWORD kStopWaitMs = 5000;

template <class Pane>
Pane* MakePane(CSpectralRoiView* view) {
  return CreateAnalysisPane<Pane>(view);
}

// False for a missing pane or one without a window. IsWindowVisible also looks at the parents, so
// the panes of a hidden view count as not visible for printing and copying.
bool Visible(CWnd* w) { return w && w->m_hWnd && ::IsWindowVisible(w->m_hWnd); }

}  // namespace

CSpectralRoiView::CSpectralRoiView() = default;

// The jobs are asked to stop and the view's references are dropped, without the time limit for
// stopping that StopJobs passes.
CSpectralRoiView::~CSpectralRoiView() {
  for (CSpectralRoiJob** job : {&m_regionJob, &m_componentJob})
    if (*job) {
      (*job)->RequestStop();
      (*job)->Release();
      *job = nullptr;
    }
}

// ---- what the panes read ----

CSpectralRoiDialogBar* CSpectralRoiView::Bar() const { return GetBar<CSpectralRoiDialogBar>(kBarSpectralRoi); }
CSliceDialogBar* CSpectralRoiView::Slice() const { return GetBar<CSliceDialogBar>(kBarSlice); }
CImageDataStore* CSpectralRoiView::Store() const { return QueryRecording(); }

CImageDisplay* CSpectralRoiView::Display() const {
  CRecordingViewManager* manager = GetViewManager();
  return manager ? manager->GetImageDisplay() : nullptr;
}

CVectorOverlay* CSpectralRoiView::Overlay() const {
  CImageDisplay* display = Display();
  CImageDataStore* store = Store();
  if (!display || !store) return nullptr;
  return dynamic_cast<CVectorOverlay*>(display->GetImageOverlay(store, TRUE).Get());
}

int CSpectralRoiView::GetBandCount() const {
  CImageDataStore* store = Store();
  return store ? static_cast<int>(store->GetGeometry().m_nChannels) : 0;
}

// On FALSE the two outputs keep their old values, so a caller that ignores the result has to set
// them first, as the table does with 0.
BOOL CSpectralRoiView::GetBand(int band, double* start, double* end) const {
  CImageDataStore* store = Store();
  if (!store || !start || !end || band < 0 || band >= GetBandCount()) return FALSE;
  store->GetDetectionRange(band, *start, *end);
  return TRUE;
}

COLORREF CSpectralRoiView::GetBandColor(int band) const {
  return ChannelDisplayColour(Store(), band);
}

int CSpectralRoiView::GetBytesPerSample() const {
  CImageDataStore* store = Store();
  return store && store->GetLargestDataType() == 1 ? 1 : 2;
}

BOOL CSpectralRoiView::IsComponentPoint(const CVectorOverlay* overlay, int element) {
  return overlay && overlay->GetElementType(element) == kOverlayCrossHair;
}

// The jobs number region means and component spectra separately, so the overlay index is turned
// into a rank among elements of the same kind. With region, cross hair, region in the overlay,
// element 2 reads region mean 1 and element 1 reads component spectrum 0. Changing the order of
// elements without a new calculation would therefore pair them with other spectra.
BOOL CSpectralRoiView::GetElementSpectrum(int element, std::vector<double>* out) const {
  CVectorOverlay* overlay = Overlay();
  if (!overlay || !out || element < 0 || element >= overlay->GetElementCount()) return FALSE;
  const BOOL point = IsComponentPoint(overlay, element);
  int rank = 0;
  for (int j = 0; j < element; ++j) rank += IsComponentPoint(overlay, j) == point ? 1 : 0;
  CSpectralRoiJob* job = point ? m_componentJob : m_regionJob;
  if (!job) return FALSE;
  return point ? job->GetComponentSpectrum(out, rank) : job->GetRegionMeans(out, rank);
}

// ---- panes ----

CSpectralRoiDiagramView* CSpectralRoiView::GetDiagramPane(int i) const {
  return i >= 0 && i < GetDiagramPaneCount() ? m_diagrams[static_cast<size_t>(i)] : nullptr;
}
CSpectralRoiPseudo3dView* CSpectralRoiView::GetPseudo3dPane(int i) const {
  return i >= 0 && i < GetPseudo3dPaneCount() ? m_pseudo3d[static_cast<size_t>(i)] : nullptr;
}
CRecordingView* CSpectralRoiView::GetImagePaneView() { return m_image; }

// Disabled elements are counted too, so with one diagram per region pane i belongs to element i,
// and hiding an element needs no other panes. Three elements with one switched off give 3 here,
// while CountDiagramRegions gives 2.
int CSpectralRoiView::GetDiagramCount() const {
  CSpectralRoiDialogBar* bar = Bar();
  if (!bar) return 0;
  CVectorOverlay* overlay = Overlay();
  if (!overlay) return 1;
  const int n = overlay->GetElementCount();
  return bar->IsDiagramPerRoi() && n > 0 ? n : 1;
}

int CSpectralRoiView::CountDiagramRegions() const {
  CSpectralRoiDialogBar* bar = Bar();
  if (!bar) return 0;
  CVectorOverlay* overlay = Overlay();
  if (!overlay) return 1;
  int n = 0;
  for (int i = 0; i < overlay->GetElementCount(); ++i) n += overlay->IsElementEnabled(i) ? 1 : 0;
  return bar->IsDiagramPerRoi() && n > 0 ? n : 1;
}

// Can be called repeatedly: existing panes are kept, surplus ones removed and missing ones made.
// After FALSE some panes may already be there, and a later call continues from them.
BOOL CSpectralRoiView::CreatePanes(int n) {
  if (!m_hWnd) return FALSE;
  if (!GetPaneLayout()) {
    auto layout = std::unique_ptr<CPaneLayout>(new (std::nothrow) CPaneLayout);
    // The arguments are the number of parts, then the depth and the path of the node to split. Row
    // 1 of the root holds the table; row 0 has a left column 0,0 and the image column 0,1 with its
    // three leaves. The left column has the diagrams and the pseudo-3D panes side by side in
    // 0,0,0, above the extraction strip in 0,0,1. The paths in ShowPane, SetPaneWindow and the
    // weight calls depend on this shape.
    if (!layout || !layout->SplitIntoRows(2, 0) || !layout->SplitIntoColumns(2, 1, 0) ||
        !layout->SplitIntoRows(3, 2, 0, 1) || !layout->SplitIntoRows(2, 2, 0, 0) ||
        !layout->SplitIntoColumns(2, 3, 0, 0, 0))
      return FALSE;
    // Handed over once all splits have worked, so a failure leaves no half-built tree and the next
    // call starts again.
    SetPaneLayout(std::move(layout));
    m_weightsDue = TRUE;
  }
  CPaneLayout* layout = GetPaneLayout();
  const int diagramsBefore = GetDiagramPaneCount();
  auto imagePane = [&](auto** pane, int leaf) {
    using Pane = std::remove_pointer_t<std::remove_reference_t<decltype(*pane)>>;
    if (*pane) return true;
    *pane = MakePane<Pane>(this);
    if (!*pane) return false;
    (*pane)->SetOwner(this);
    (*pane)->SetViewMode(kViewModeXY);
    (*pane)->OnInitialUpdate();
    layout->SetPaneWindow(*pane, 3, 0, 1, leaf);
    return true;
  };
  if (!imagePane(&m_image, 0) || !imagePane(&m_coded, 1) || !imagePane(&m_maximum, 2)) return FALSE;
  // Diagram panes: the surplus goes, the missing ones come.
  while (GetDiagramPaneCount() > n) {
    CSpectralRoiDiagramView* pane = m_diagrams.back();
    m_diagrams.pop_back();
    // The pane is already off the list, so the count is now its own leaf index: going from 3 panes
    // to 2 clears leaf 2. The leaf lets go of the window before it is destroyed, and the rows are
    // cut down afterwards.
    layout->SetPaneWindow(nullptr, 5, 0, 0, 0, 0, GetDiagramPaneCount());
    pane->DestroyWindow();
  }
  // The leaves must be there before windows are put into them. One row is kept even for n = 0.
  if (!layout->SplitIntoRows(std::max(n, 1), 4, 0, 0, 0, 0)) return FALSE;
  for (int i = GetDiagramPaneCount(); i < n; ++i) {
    auto* pane = new (std::nothrow) CSpectralRoiDiagramView;
    if (!pane) return FALSE;
    pane->SetOwner(this);
    CRecordingDocument* document = GetRecordingDocument();
    if (document) document->AddView(pane);
    CCreateContext context;
    context.m_pCurrentDoc = document;
    if (!pane->CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 0, 0}, this, 0, &context)) {
      delete pane;
      return FALSE;
    }
    pane->SetDiagramIndex(i);
    layout->SetPaneWindow(pane, 5, 0, 0, 0, 0, i);
    m_diagrams.push_back(pane);
  }
  // One pseudo-3D pane per element, at least one.
  CVectorOverlay* overlay = Overlay();
  const int m = std::max(1, overlay ? overlay->GetElementCount() : 0);
  while (GetPseudo3dPaneCount() > m) {
    CSpectralRoiPseudo3dView* pane = m_pseudo3d.back();
    m_pseudo3d.pop_back();
    layout->SetPaneWindow(nullptr, 5, 0, 0, 0, 1, GetPseudo3dPaneCount());
    pane->DestroyWindow();
  }
  if (!layout->SplitIntoRows(m, 4, 0, 0, 0, 1)) return FALSE;
  for (int j = GetPseudo3dPaneCount(); j < m; ++j) {
    auto* pane = MakePane<CSpectralRoiPseudo3dView>(this);
    if (!pane) return FALSE;
    pane->SetOwner(this);
    pane->SetRegionIndex(j);
    layout->SetPaneWindow(pane, 5, 0, 0, 0, 1, j);
    m_pseudo3d.push_back(pane);
  }
  if (!m_extract) {
    m_extract = new (std::nothrow) CSpectralRoiExtractView;
    if (!m_extract) return FALSE;
    // The owner first: the pane tells it its channels while it is created.
    m_extract->SetOwner(this);
    CRecordingDocument* document = GetRecordingDocument();
    if (document) document->AddView(m_extract);
    CCreateContext context;
    context.m_pCurrentDoc = document;
    if (!m_extract->CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 0, 0}, this, 0, &context)) {
      delete m_extract;
      m_extract = nullptr;
      return FALSE;
    }
    m_extract->OnInitialUpdate();
    layout->SetPaneWindow(m_extract, 3, 0, 0, 1);
  }
  if (!m_table) {
    m_table = MakePane<CSpectralRoiTableView>(this);
    if (!m_table) return FALSE;
    m_table->SetOwner(this);
    m_table->OnInitialUpdate();
    layout->SetPaneWindow(m_table, 1, 1);
  }
  // A changed number of diagrams calls for new weights; with the same number the splitters stay
  // where the user put them.
  if (GetDiagramPaneCount() != diagramsBefore) m_weightsDue = TRUE;
  // With -1 no pane is the source, so the stored angles go to all pseudo-3D panes, new ones
  // included.
  SyncPseudo3dViews(-1);
  return UpdatePaneVisibility();
}

// Applies the bar's choices and the enabled elements to panes that already exist. Layout, bar and
// overlay are all needed; without one of them the result is FALSE, which CreatePanes passes on as
// its own.
BOOL CSpectralRoiView::UpdatePaneVisibility() {
  CPaneLayout* layout = GetPaneLayout();
  CSpectralRoiDialogBar* bar = Bar();
  CVectorOverlay* overlay = Overlay();
  if (!layout || !bar || !overlay) return FALSE;
  const int n = overlay->GetElementCount();
  // The chosen image pane; one that appears starts its picture anew.
  const bool codedWas = Visible(m_coded), maximumWas = Visible(m_maximum), imageWas = Visible(m_image);
  layout->ShowPane(bar->IsSingleImage(), 3, 0, 1, 0);
  layout->ShowPane(bar->IsCodedImage(), 3, 0, 1, 1);
  layout->ShowPane(bar->IsMaxImage(), 3, 0, 1, 2);
  auto shownNow = [&](int leaf) {
    int v = 0;
    return layout->IsPaneVisible(&v, 3, 0, 1, leaf) && v;
  };
  if (m_coded && !codedWas && shownNow(1)) m_coded->ResetModeAndDisplay();
  if (m_maximum && !maximumWas && shownNow(2)) m_maximum->ResetModeAndDisplay();
  if (m_image && !imageWas && shownNow(0)) m_image->ResetModeAndDisplay();
  bool otherEnabled = false;
  for (int i = 1; i < n; ++i) otherEnabled = otherEnabled || overlay->IsElementEnabled(i);
  // Pane 0 gives way only if element 0 is off and another one is on. With elements off, on, on it
  // is hidden; with all of them off it stays, so the area does not end up empty.
  const bool firstHidden = n > 0 && !overlay->IsElementEnabled(0) && otherEnabled;
  if (bar->IsPseudo3dDiagram()) {
    for (int j = 0; j < GetPseudo3dPaneCount(); ++j)
      layout->ShowPane(j == 0 ? !firstHidden : j < n && overlay->IsElementEnabled(j), 5, 0, 0, 0, 1, j);
    for (int i = 0; i < GetDiagramPaneCount(); ++i) layout->ShowPane(FALSE, 5, 0, 0, 0, 0, i);
    layout->ShowPane(FALSE, 3, 0, 0, 1);
    layout->ShowPane(FALSE, 1, 1);
  } else {
    const BOOL perRegion = bar->IsDiagramPerRoi();
    for (int i = 0; i < GetDiagramPaneCount(); ++i) {
      // With one shared diagram, pane 0 is shown whatever the state of element 0, and further
      // panes left from the per-region mode are hidden.
      const bool shown = i == 0 ? !(firstHidden && perRegion) : perRegion && i < n && overlay->IsElementEnabled(i);
      layout->ShowPane(shown, 5, 0, 0, 0, 0, i);
    }
    layout->ShowPane(TRUE, 3, 0, 0, 1);
    layout->ShowPane(bar->IsShowTable(), 1, 1);
    for (int j = 0; j < GetPseudo3dPaneCount(); ++j) layout->ShowPane(FALSE, 5, 0, 0, 0, 1, j);
  }
  if (m_extract) {
    RECT required{};
    if (!m_extract->GetRequiredSize(&required)) return FALSE;
    layout->SetPaneFixedSize(-1, required.bottom, 3, 0, 0, 1);
  }
  SyncDiagramPlotExtent();
  PushChannelMarkersToDiagrams();
  return TRUE;
}

void CSpectralRoiView::MovePanesToImageArea() {
  if (!GetPaneLayout() || !m_hWnd) return;
  RECT area{}, content{};
  GetImageArea(&area);
  // New panes share the area as their sizes ask; later the user's splitters stay.
  if (m_weightsDue && GetContentSize(&content)) m_weightsDue = FALSE;
  GetPaneLayout()->MoveWindows(area, TRUE);
}

void CSpectralRoiView::RedrawNow() {
  if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CSpectralRoiView::RebuildDiagrams() {
  for (CSpectralRoiDiagramView* pane : m_diagrams) pane->Rebuild();
}

void CSpectralRoiView::UpdatePseudo3dPanes() {
  for (CSpectralRoiPseudo3dView* pane : m_pseudo3d) pane->Update();
}

void CSpectralRoiView::UpdateTablePane() {
  if (m_table) m_table->Update();
}

void CSpectralRoiView::UpdateExtractPane() {
  if (m_extract) m_extract->UpdateSpectra(m_regionJob, m_componentJob);
}

void CSpectralRoiView::UpdateTableButtons() {
  CSpectralRoiDialogBar* bar = Bar();
  if (!bar) return;
  // Copy and save need a measured column beside the wavelengths.
  CMeasurementTablePainter* painter = m_table ? m_table->GetPainter() : nullptr;
  bar->SetTableAvailable(painter && painter->GetColumnCount() > 1);
  bar->EnableShowTable(!bar->IsPseudo3dDiagram());
}

// Takes the address of the member so that one function serves both job pointers. The job is made
// on first use and then reused until the destructor releases it; null means out of memory.
CSpectralRoiJob* CSpectralRoiView::EnsureJob(CSpectralRoiJob** job) {
  if (!*job) *job = new (std::nothrow) CSpectralRoiJob;
  return *job;
}

// Without force the job may keep the spectra of unchanged masks. A started job is also added to
// the document as a progress job, and its results are picked up later through RefreshFlowD, not
// here.
BOOL CSpectralRoiView::StartRegionSpectra(BOOL force) {
  CImageDisplay* display = Display();
  CSpectralRoiDialogBar* bar = Bar();
  CVectorOverlay* overlay = Overlay();
  CImageDataStore* store = Store();
  if (!display || !bar || !overlay || !store) return FALSE;
  if (!EnsureJob(&m_regionJob)) {
    ReportMessage(kMsgLowOnMemory);
    return FALSE;
  }
  if (CountDiagramRegions() <= 0) return TRUE;
  // The pseudo-3D display passes -1 in place of the slider's time, so the slider's time position
  // does not enter its measurement.
  const int time = bar->IsPseudo3dDiagram() ? -1 : m_time;
  if (!m_regionJob->StartRegionMeans(store, overlay, &display->Parameters(), force, m_plane, time, m_hWnd))
    return FALSE;
  CWorkerProgressJob::AddTo(GetRecordingDocument(), m_regionJob);
  return TRUE;
}

// The angles of the source pane are stored first and then copied to the others, leaving out the
// source itself. An index outside the list has no pane, so the angles stored earlier are handed
// out.
void CSpectralRoiView::SyncPseudo3dViews(int source) {
  if (CSpectralRoiPseudo3dView* pane = GetPseudo3dPane(source))
    pane->GetAnglePositions(&m_viewParameters[0], &m_viewParameters[1], &m_viewParameters[2]);
  for (int j = 0; j < GetPseudo3dPaneCount(); ++j)
    if (j != source) m_pseudo3d[static_cast<size_t>(j)]->SetAnglePositions(m_viewParameters[0], m_viewParameters[1],
                                                                            m_viewParameters[2]);
}

void CSpectralRoiView::GetViewParameters(double* a, double* b, double* c) const {
  if (a) *a = m_viewParameters[0];
  if (b) *b = m_viewParameters[1];
  if (c) *c = m_viewParameters[2];
}

// The extraction strip holds the channel markers and each diagram gets a copy. The count goes
// first, then the values by channel index, and the rebuild comes last so that it works with all of
// them.
void CSpectralRoiView::PushChannelMarkersToDiagrams() {
  if (!m_extract) return;
  const int count = m_extract->GetChannelCount();
  for (CSpectralRoiDiagramView* pane : m_diagrams) {
    pane->SetChannelCount(count);
    for (int c = 0; c < count; ++c) {
      pane->SetChannelColor(c, m_extract->GetChannelColor(c));
      pane->SetChannelStart(c, m_extract->GetChannelStart(c));
      pane->SetChannelEnd(c, m_extract->GetChannelEnd(c));
    }
    pane->Rebuild();
  }
}

// A dragged marker goes from the moved diagram to the strip and from there to the other diagrams,
// so the strip stays the one source that PushChannelMarkersToDiagrams reads.
void CSpectralRoiView::OnDiagramMarkersMoved(int d) {
  CSpectralRoiDiagramView* moved = GetDiagramPane(d);
  if (m_extract && moved)
    for (int c = 0; c < m_extract->GetChannelCount(); ++c) {
      m_extract->SetChannelStart(c, moved->GetChannelStart(c));
      m_extract->SetChannelEnd(c, moved->GetChannelEnd(c));
      for (CSpectralRoiDiagramView* pane : m_diagrams) {
        if (pane == moved) continue;
        pane->SetChannelStart(c, m_extract->GetChannelStart(c));
        pane->SetChannelEnd(c, m_extract->GetChannelEnd(c));
        if (pane->m_hWnd) ::RedrawWindow(pane->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
      }
    }
  CSliceDialogBar* slice = Slice();
  // The slider may have moved along with the drag. With its position stored here, a following
  // OnSliderMoved finds nothing changed, unless plane or time differ, and starts no region
  // measurement for a mere lambda move.
  if (slice && slice->GetThirdSliderPos() != m_lambda) {
    m_lambda = slice->GetThirdSliderPos();
    if (m_image) {
      m_image->OnSlicePositions(m_plane, m_time, m_lambda);
      if (m_image->m_hWnd) ::InvalidateRect(m_image->m_hWnd, nullptr, FALSE);
    }
    for (CSpectralRoiDiagramView* pane : m_diagrams)
      if (pane != moved && pane->m_hWnd) ::InvalidateRect(pane->m_hWnd, nullptr, FALSE);
  }
}

// Lines up the plot area of each diagram with the strip's scale, so that equal wavelengths sit
// above each other. Both ends are mapped from strip to diagram coordinates: a scale starting at 40
// in a strip that lies 5 pixels further right becomes 45. The result depends on the window
// positions and has to be computed again after a layout change.
int CSpectralRoiView::SyncDiagramPlotExtent() {
  if (!m_extract) return 0;
  for (CSpectralRoiDiagramView* pane : m_diagrams) {
    // The strip's scale in the diagram's client coordinates.
    POINT left{m_extract->GetScaleLeft(), 0}, right{m_extract->GetScaleRight(), 0};
    if (m_extract->m_hWnd && pane->m_hWnd) {
      ::MapWindowPoints(m_extract->m_hWnd, pane->m_hWnd, &left, 1);
      ::MapWindowPoints(m_extract->m_hWnd, pane->m_hWnd, &right, 1);
    }
    pane->SetPlotLeft(left.x);
    pane->SetPlotRight(right.x);
  }
  return GetDiagramPaneCount();
}

// ---- refresh flows ----

void CSpectralRoiView::RefreshTail(BOOL withExtract) {
  // The windows are moved first because the plot extent is mapped from their positions. The table
  // is rebuilt before UpdateTableButtons, which looks at the column count of the new painter.
  MovePanesToImageArea();
  SyncDiagramPlotExtent();
  RedrawNow();
  RebuildDiagrams();
  UpdatePseudo3dPanes();
  UpdateTablePane();
  if (withExtract) UpdateExtractPane();
  UpdateTableButtons();
}

// The panes are refreshed even if no job was started. They show what the jobs hold at this moment,
// and RefreshFlowD brings in new results once they are ready.
void CSpectralRoiView::RefreshFlowA(BOOL force) {
  StartRegionSpectra(force);
  if (m_hWnd && CreatePanes(GetDiagramCount())) RefreshTail(FALSE);
}

void CSpectralRoiView::RefreshFlowB() {
  StartRegionSpectra(FALSE);
  if (!m_hWnd) return;
  CVectorOverlay* overlay = Overlay();
  const int m = std::max(1, overlay ? overlay->GetElementCount() : 0);
  // Pane creation is skipped while both counts still fit, which keeps slider moves light. If
  // CreatePanes fails, the flow ends here and the panes are not refreshed.
  if ((GetDiagramPaneCount() != GetDiagramCount() || GetPseudo3dPaneCount() != m) && !CreatePanes(GetDiagramCount()))
    return;
  UpdatePaneVisibility();
  RefreshTail(FALSE);
}

void CSpectralRoiView::RefreshFlowC() {
  UpdatePaneVisibility();
  if (m_hWnd) RefreshTail(FALSE);
}

// Runs when results are ready, so it starts no measurement; that would lead round in a circle.
// TRUE also gives both jobs to the extraction strip, which the other flows leave alone.
void CSpectralRoiView::RefreshFlowD() {
  if (m_hWnd && CreatePanes(GetDiagramCount())) RefreshTail(TRUE);
}

void CSpectralRoiView::OnSliderMoved() {
  CSliceDialogBar* slice = Slice();
  if (!slice) return;
  const int plane = slice->GetFirstSliderPos(), time = slice->GetSecondSliderPos(), lambda = slice->GetThirdSliderPos();
  if (plane == m_plane && time == m_time && lambda == m_lambda) return;
  // Stored before RefreshFlowB, because the region measurement started there reads plane and time
  // from the members.
  m_plane = plane, m_time = time, m_lambda = lambda;
  RefreshFlowB();
  if (m_image) {
    m_image->OnSlicePositions(m_plane, m_time, m_lambda);
    if (m_image->m_hWnd) ::InvalidateRect(m_image->m_hWnd, nullptr, FALSE);
  }
  CSpectralRoiDialogBar* bar = Bar();
  if (bar && bar->IsCodedImage() && m_coded) m_coded->OnSliceBarMoved(m_plane, m_time);
  if (bar && bar->IsMaxImage() && m_maximum) m_maximum->OnSliceBarMoved(m_plane, m_time);
}

// A colour of 0 switches a band off, so new colours can change the rows of the table and not just
// the look. That is why the table is rebuilt here along with the diagrams.
void CSpectralRoiView::OnChannelColorsChanged() {
  RefreshChannelColors();
  if (m_image) m_image->RefreshChannelColors();
  if (m_coded) m_coded->OnChannelColorsChanged();
  if (m_maximum) m_maximum->OnChannelColorsChanged();
  UpdateTableButtons();
  UpdatePaneVisibility();
  if (m_hWnd) {
    MovePanesToImageArea();
    RebuildDiagrams();
    UpdateTablePane();
  }
}

void CSpectralRoiView::OnImagePaneChanged() {
  SyncSliceBarVisibility();
  UpdatePaneVisibility();
  MovePanesToImageArea();
  RedrawNow();
  CSpectralRoiDialogBar* bar = Bar();
  CImageDataStore* store = Store();
  if (bar && store) {
    // The coded and maximum images have no band to choose, so for them the slice bar is of use
    // only with more than one plane or time point. One plane and one time point give FALSE there,
    // but TRUE for the single image.
    const BOOL slices = bar->IsSingleImage() || GetTimeCount() > 1 || GetPlaneCount() > 1;
    EnableSliceButton(slices);
    UpdateSliceBar(FALSE, TRUE, TRUE, TRUE, TRUE, TRUE, TRUE);
    UpdateSliceBar(slices, TRUE, TRUE, TRUE, TRUE, TRUE, TRUE);
    if (CSliceDialogBar* slice = Slice()) slice->SetThirdSliderRange(0, std::max(0, GetLambdaCount() - 1));
  }
  for (CSpectralRoiDiagramView* pane : m_diagrams)
    if (pane->m_hWnd) ::InvalidateRect(pane->m_hWnd, nullptr, FALSE);
  SyncSliceBarVisibility();
}

void CSpectralRoiView::OnDeleteElements() {
  if (m_image) m_image->DeleteCurrentElement();
  if (m_coded) m_coded->OnOverlayChanged();
  if (m_maximum) m_maximum->OnOverlayChanged();
  if (CSpectralRoiDialogBar* bar = Bar()) bar->ApplyRoiColor();
}

void CSpectralRoiView::OnAutomaticComponentExtraction() {
  CComponentCountDialog dialog(this);
  CImageDataStore* store = Store();
  if (!store) return;
  if (!EnsureJob(&m_componentJob)) {
    ReportMessage(kMsgLowOnMemory);
    return;
  }
  const int bands = GetBandCount();
  if (bands < 1) return;
  int active = 0;
  for (int band = 0; band < bands; ++band) active += GetBandColor(band) != 0 ? 1 : 0;
  if (active < 2) return;
  // The count chosen last time is the preset. With exactly two active bands there is nothing to
  // choose, so the dialog is left out and the preset is used.
  int k = static_cast<int>(GetProfileLong(kScanSection, "PcaDyes", 2, 2, active));
  if (active > 2) {
    const int chosen = dialog.Choose(&k, active);
    // A result below 2 counts as no choice: the stored setting stays as it was and nothing is
    // calculated.
    if (chosen < 2) return;
    WriteProfileLong(kScanSection, "PcaDyes", chosen);
    k = chosen;
  }
  if (m_componentJob->StartComponentExtraction(store, m_hWnd, k))
    CWorkerProgressJob::AddTo(GetRecordingDocument(), m_componentJob);
}

// Replaces all cross hairs by the positions the component job found. They are appended in the
// job's order, so the cross hair of rank k stands for component k, which is what
// GetElementSpectrum relies on.
void CSpectralRoiView::OnComponentsReady() {
  CVectorOverlay* overlay = Overlay();
  CImageDataStore* store = Store();
  if (!overlay || !m_componentJob || !store) return;
  // The index moves on only when nothing was removed, since the next element slides into the freed
  // place: with region, cross hair, cross hair, the element at index 1 is removed twice.
  for (int i = 0; i < overlay->GetElementCount();) {
    if (IsComponentPoint(overlay, i)) overlay->RemoveElement(i);
    else ++i;
  }
  const bool timeImage = IsTimeImageRecording();
  int x = 0, y = 0, z = 0, t = 0;
  for (int k = 0; m_componentJob->GetComponentPosition(&x, &y, &z, &t, k); ++k) {
    // The rows of a time image are time points, so t takes the place of y.
    const double row = timeImage ? t : y;
    // Half a pixel is added to put the mark in the middle of the pixel, so column 10 becomes 10.5.
    // Both knots of the cross hair lie on the same point.
    const OverlayPoint knots[2] = {{x + 0.5, row + 0.5}, {x + 0.5, row + 0.5}};
    overlay->AddElement(kOverlayCrossHair, 2, knots);
  }
  if (CSpectralRoiDialogBar* bar = Bar()) {
    bar->OnOverlayChanged();
    bar->ApplyRoiColor();
  }
  RefreshFlowD();
}

// ---- the view base's operations ----

void CSpectralRoiView::UpdateControlBarButtons() {
  CMultiPaneRecordingView::UpdateControlBarButtons();
  // The slice bar steps through the stack; nothing is animated here.
  EnableAnimateButton(FALSE);
  EnableAnimateDialog(FALSE);
  if (CSliceDialogBar* slice = Slice()) slice->SetThirdSliderRange(0, std::max(0, GetLambdaCount() - 1));
}

// Each job gets its own limit of 5000 ms, so stopping both can take up to 10 seconds. The job
// objects are kept and can be started again.
void CSpectralRoiView::StopJobs() {
  for (CSpectralRoiJob* job : {m_regionJob, m_componentJob})
    if (job) job->Stop(kStopWaitMs);
}

void CSpectralRoiView::HideModeBars() {
  StopJobs();
  CMultiPaneRecordingView::HideModeBars();
}

void CSpectralRoiView::OnDisplayRefreshed() {
  CMultiPaneRecordingView::OnDisplayRefreshed();
  StopJobs();
}

// Replaces the base count by 1 for the coded and maximum images, and also while there is no bar,
// so that a slider range of 0 to count - 1 shrinks to the single position 0.
int CSpectralRoiView::GetLambdaCount() const {
  CSpectralRoiDialogBar* bar = Bar();
  if (!bar || bar->IsCodedImage() || bar->IsMaxImage()) return 1;
  return CMultiPaneRecordingView::GetLambdaCount();
}

BOOL CSpectralRoiView::IsTimeImageRecording() const {
  CImageDataStore* store = Store();
  if (!store) return FALSE;
  const CImageGeometry g = store->GetGeometry();
  return IsTimeImageSection(store->GetImageKind(), static_cast<int>(g.m_nLines), static_cast<int>(g.m_nPlanes),
                            static_cast<int>(g.m_nTimePoints));
}

DWORD CSpectralRoiView::GetSectionForm() const {
  if (IsTimeImageRecording()) return IDisplayMode::kXT;
  CImageDataStore* store = Store();
  return store && IsVerticalSectionKind(store->GetImageKind()) ? static_cast<DWORD>(IDisplayMode::kXY) : 0;
}

void CSpectralRoiView::ResetDisplay() {
  CMultiPaneRecordingView::ResetDisplay();
  CImageDataStore* store = Store();
  if (!store || !store->IsSpectral()) return;
  CSpectralRoiDialogBar* bar = Bar();
  if (bar) bar->SetOverlay(Overlay());
  if (CSliceDialogBar* slice = Slice()) {
    // The ranges are set before OnSliderMoved reads the positions further down, so that these are
    // taken from a bar that matches the recording. A count of 5 gives 0 to 4, a count of 0 gives 0
    // to 0.
    slice->SetSecondSliderRange(0, std::max(0, GetTimeCount() - 1));
    slice->SetFirstSliderRange(0, std::max(0, GetPlaneCount() - 1));
    slice->SetThirdSliderRange(0, std::max(0, GetLambdaCount() - 1));
  }
  if (bar) {
    // The slice bar by the chosen image, before the region spectra start:
    // a calculation handed to the document keeps the slice toggle off while
    // it runs, and the bar would go with it.
    const BOOL slices = bar->IsSingleImage() || GetTimeCount() > 1 || GetPlaneCount() > 1;
    EnableSliceButton(slices);
    UpdateSliceBar(slices, TRUE, TRUE, TRUE, TRUE, TRUE, TRUE);
    // The lambda images show no band: their lambda slider stays at 0.
    if (CSliceDialogBar* slice = Slice()) slice->SetThirdSliderRange(0, std::max(0, GetLambdaCount() - 1));
  }
  // Positions unknown: the slider handling takes the bar's.
  m_plane = m_time = m_lambda = -1;
  // The -1 values differ from slider positions that start at 0, so the call gets past the test for
  // unchanged positions and runs a full refresh.
  OnSliderMoved();
  const CImageGeometry g = store->GetGeometry();
  const BOOL timeImage = IsTimeImageRecording();
  // The pseudo-3D choice needs more than one time point. Time images are left out, as their rows
  // are already time points.
  if (bar) bar->SetPseudo3dAvailable(!timeImage && g.m_nTimePoints > 1);
  DisplayMode().SetModeWord(GetSectionForm());
  Renderer().Invalidate();
  if (bar) {
    // The regions the recording was scanned with, for the bar's region lists.
    COleRecording* recording = nullptr;
    // The recording comes with a reference, which is released below after the bar has been given
    // the regions.
    store->GetRecording(&recording);
    GiveScanRegionsTo(bar, recording);
    if (recording) recording->Release();
  }
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
  RefreshFlowB();
  UpdateTableButtons();
  OnChannelColorsChanged();
  if (m_extract) m_extract->ResetDisplay();
}

void CSpectralRoiView::ResetModeAndDisplay() {
  CSpectralRoiDialogBar* bar = Bar();
  if (bar && bar->IsCodedImage() && m_coded) m_coded->ResetModeAndDisplay();
  if (bar && bar->IsMaxImage() && m_maximum) m_maximum->ResetModeAndDisplay();
  if (CVectorOverlay* overlay = Overlay(); overlay && EnsureJob(&m_componentJob)) {
    // Cross hairs kept from an earlier visit need their spectra again.
    int points = 0;
    bool missing = false;
    std::vector<double> spectrum;
    for (int i = 0; i < overlay->GetElementCount(); ++i)
      if (IsComponentPoint(overlay, i)) missing = missing || !m_componentJob->GetComponentSpectrum(&spectrum, points++);
    if (missing && Store() && m_componentJob->StartComponentExtraction(Store(), m_hWnd, points))
      CWorkerProgressJob::AddTo(GetRecordingDocument(), m_componentJob);
  }
  ResetDisplay();
  RefreshFlowA(TRUE);
}

void CSpectralRoiView::OnSlicePositions(int, int, int) { OnSliderMoved(); }

void CSpectralRoiView::RecalcPaneLayout(UINT type, int cx, int cy) {
  CMultiPaneRecordingView::RecalcPaneLayout(type, cx, cy);
  SyncDiagramPlotExtent();
}

// ---- printing, pictures, size ----

std::vector<CRecordingView*> CSpectralRoiView::DrawnPanes() const {
  std::vector<CRecordingView*> panes;
  for (CRecordingView* pane : {static_cast<CRecordingView*>(m_image), static_cast<CRecordingView*>(m_coded),
                               static_cast<CRecordingView*>(m_maximum)})
    if (Visible(pane)) panes.push_back(pane);
  for (CSpectralRoiDiagramView* pane : m_diagrams)
    if (Visible(pane)) panes.push_back(pane);
  for (CSpectralRoiPseudo3dView* pane : m_pseudo3d)
    if (Visible(pane)) panes.push_back(pane);
  return panes;
}

CRecordingView* CSpectralRoiView::ChosenImagePane() const {
  for (CRecordingView* pane : {static_cast<CRecordingView*>(m_image), static_cast<CRecordingView*>(m_coded),
                               static_cast<CRecordingView*>(m_maximum)})
    if (Visible(pane)) return pane;
  return nullptr;
}

// Item 0 is the image pane; from 1 on, the visible diagrams and then the visible pseudo-3D panes
// are counted without gaps. With diagrams 0 and 2 visible, item 2 is diagram 2. A number past the
// end gives null, which the print and metafile methods turn into FALSE.
CRecordingView* CSpectralRoiView::PrintPane(int item) const {
  if (item == 0) return ChosenImagePane();
  std::vector<CRecordingView*> items;
  for (CSpectralRoiDiagramView* pane : m_diagrams)
    if (Visible(pane)) items.push_back(pane);
  for (CSpectralRoiPseudo3dView* pane : m_pseudo3d)
    if (Visible(pane)) items.push_back(pane);
  return item >= 1 && item <= static_cast<int>(items.size()) ? items[static_cast<size_t>(item - 1)] : nullptr;
}

BOOL CSpectralRoiView::CalcPrintLayout(int item, const RECT* page, RECT* rect, double* scaleX, double* scaleY,
                                       int* keepAspect, int* drawsScaled) {
  CRecordingView* pane = PrintPane(item);
  if (!pane || !page) return FALSE;
  int n = 0;
  for (CSpectralRoiDiagramView* d : m_diagrams) n += Visible(d) ? 1 : 0;
  for (CSpectralRoiPseudo3dView* p : m_pseudo3d) n += Visible(p) ? 1 : 0;
  const LONG width = page->right - page->left, height = page->bottom - page->top;
  RECT share = *page;
  // A landscape page has the image in the right 30 percent and the other panes stacked on the
  // left. For a page from 0 to 1000 the split is at 700; with n = 3 and a height of 600, item 2
  // lies from 200 to 400.
  if (width > height) {
    const LONG split = static_cast<LONG>(0.7 * page->right + 0.3 * page->left);
    if (item == 0) {
      share.left = split;
    } else {
      if (n == 0) return FALSE;
      const LONG h = height / n;
      share = RECT{page->left, page->top + (item - 1) * h, split, page->top + item * h};
    }
  } else {
    // A portrait page is cut into n + 1 equal bands with the image on top: n = 2 and a height of
    // 900 give 300 each, and item 2 lies from 600 to 900. With n = 0 the image has the whole page.
    const LONG h = height / (n + 1);
    share = RECT{page->left, page->top + item * h, page->right, page->top + (item + 1) * h};
  }
  // The view's item number has done its work in choosing the pane and the share; the pane itself
  // is asked for its own item 0.
  return pane->CalcPrintLayout(0, &share, rect, scaleX, scaleY, keepAspect, drawsScaled);
}

BOOL CSpectralRoiView::DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) {
  CRecordingView* pane = PrintPane(item);
  return pane && pane->DrawToMetafile(dc, 0, rect, scaleX, scaleY);
}

BOOL CSpectralRoiView::CalcMetafileExtent(int index, RECT* rect, double* scale, DWORD* flags) {
  CRecordingView* pane = PrintPane(index);
  return pane && pane->CalcMetafileExtent(0, rect, scale, flags);
}

BOOL CSpectralRoiView::DrawImageFitted(CDC* dc, const RECT* rect) { return DrawPanesFitted(dc, rect, DrawnPanes()); }

BOOL CSpectralRoiView::CopyToClipboard() {
  BeginUpdate();
  const std::vector<CRecordingView*> panes = DrawnPanes();
  // Nothing shown, nothing copied, nothing said.
  const BOOL ok = !panes.empty() && CopyPanesToClipboard(panes, 12.0);
  if (ok) CopyDataToClipboard();
  EndUpdate();
  return ok;
}

// Besides computing the size this sets the pane weights in the layout, so a call changes the
// proportions. For that reason MovePanesToImageArea asks for it just when new weights are due.
BOOL CSpectralRoiView::GetContentSize(RECT* rect) {
  CPaneLayout* layout = GetPaneLayout();
  int gap = 0;
  if (!rect || !layout || !layout->GetSplitterGap(&gap, 4, 0, 0, 0, 0)) return FALSE;
  RECT united{};
  LONG sum = 0, column = 0;
  int counted = 0;
  std::vector<LONG> heights;
  for (CSpectralRoiDiagramView* pane : m_diagrams) {
    RECT r{};
    if (!pane->GetPreferredRect(&r)) return FALSE;
    ::UnionRect(&united, &united, &r);
    sum += r.bottom - r.top;
    column += r.bottom - r.top + gap;
    heights.push_back(r.bottom - r.top);
    ++counted;
  }
  if (m_extract) {
    RECT r{};
    if (!m_extract->GetRequiredSize(&r)) return FALSE;
    ::UnionRect(&united, &united, &r);
    sum += r.bottom - r.top;
    column += r.bottom - r.top + gap;
  }
  // The weight of a diagram is its part of the summed heights, times the number of diagrams.
  // Diagrams of 200 and 100 with a strip of 100 give a sum of 400 and weights of 1.0 and 0.5. The
  // test keeps the division away from a sum of 0.
  if (sum > 0)
    for (int i = 0; i < counted; ++i)
      layout->SetPaneWeight(double(heights[static_cast<size_t>(i)]) * counted / sum, 5, 0, 0, 0, 0, i);
  layout->SetPaneWeight(3.0, 3, 0, 0, 0);
  layout->SetPaneWeight(1.0, 3, 0, 0, 1);
  RECT table{};
  if (m_table) m_table->GetExtent(&table);
  layout->SetPaneWeight(table.bottom - table.top, 1, 1);
  SIZE image{};
  if (m_image) m_image->GetContentExtent(&image);
  // The upper row is as high as the taller of the left column and the image. The column includes
  // one gap per pane, so two diagrams of 200 with a gap of 5 count 410.
  const LONG high = std::max<LONG>(column, image.cy);
  layout->SetPaneWeight(high, 1, 0);
  if (!::IsRectEmpty(&united)) {
    layout->SetPaneWeight(united.right - united.left, 2, 0, 0);
    layout->SetPaneWeight(image.cx, 2, 0, 1);
  }
  // Without a size from diagrams or strip, the left column is taken to be as wide as the image,
  // hence two image widths and a gap. Otherwise the table sets the width if it reaches further
  // than the two columns.
  const LONG width = ::IsRectEmpty(&united) ? gap + 2 * image.cx
                                            : std::max<LONG>(united.right - united.left + image.cx + gap, table.right);
  *rect = RECT{0, 0, width, high + gap + (table.bottom - table.top)};
  return TRUE;
}

// ---- commands ----

BOOL CSpectralRoiView::OnCommand(UINT command) {
  // TRUE means handled and ends the message; FALSE lets WindowProc pass the command to the base.
  // Cases that refresh the view are grouped by what they need: a forced measurement, one the job
  // may skip, or layout and drawing alone.
  switch (command) {
    case kRefreshAfterBrightness:
      RefreshDisplayImage();
      RefreshFlowA(TRUE);
      return TRUE;
    case 1373:
    case 1374:
      for (CRecordingView* pane : {static_cast<CRecordingView*>(m_image), static_cast<CRecordingView*>(m_coded),
                                   static_cast<CRecordingView*>(m_maximum)})
        if (pane && pane->m_hWnd) ::SendMessage(pane->m_hWnd, WM_COMMAND, command, 0);
      return TRUE;
    case kCmdRoiSelection:
    case kCmdRoiPolyline:
    case kCmdRoiEllipse:
    case kCmdRoiFreeShape:
    case kCmdRoiCircle:
    case kCmdRoiRectangle:
    case kCmdRoiCrossHair:
      if (m_image) m_image->ApplyDrawingTool();
      if (m_coded) m_coded->ApplyDrawingTool();
      if (m_maximum) m_maximum->ApplyDrawingTool();
      return TRUE;
    case kCmdRoiDelete:
      OnDeleteElements();
      return TRUE;
    case kCmdRoiColor:
    case kCmdRoiLineWidth:
    case kRoiListBox:
    case kCmdRoiShownChanged:
      if (m_image) m_image->OnOverlayChanged();
      if (m_coded) m_coded->OnOverlayChanged();
      if (m_maximum) m_maximum->OnOverlayChanged();
      return TRUE;
    case 2255:
    case kCmdSpectralRoiPseudo3d:
    case 2264:
    case kCmdSpectralRoiSpotSize:
      RefreshFlowA(TRUE);
      return TRUE;
    case kCmdElementsChanged:
      RefreshFlowB();
      return TRUE;
    case 2252:
    case 2253:
    case 2259:
    case kCmdSpectralRoiAllInOne:
    case kCmdSpectralRoiPerRoi:
      RefreshFlowA(FALSE);
      return TRUE;
    case kCmdSpectralRoiMono:
    case kCmdRoiShownChangedAfter:
      RefreshFlowC();
      return TRUE;
    case kChannelColorSelectId:
      OnChannelColorsChanged();
      return TRUE;
    // The table is kept up to date while it is hidden, so showing it takes a new layout and a
    // redraw but no rebuild.
    case kCmdRoiShowTable:
      UpdatePaneVisibility();
      MovePanesToImageArea();
      RedrawNow();
      return TRUE;
    case kCmdRoiCopyTable:
      if (m_table) m_table->CopyTable();
      return TRUE;
    case kCmdRoiSaveTable:
      if (m_table) m_table->SaveTable();
      return TRUE;
    case CRecordingViewWithZoom::kZoomSlider:
    case CRecordingViewWithZoom::kFitToWindow: {
      CSpectralRoiDialogBar* bar = Bar();
      if (bar && bar->IsSingleImage() && m_image) m_image->OnFitToWindow();
      if (bar && bar->IsCodedImage() && m_coded) m_coded->OnFitToWindow();
      if (bar && bar->IsMaxImage() && m_maximum) m_maximum->OnFitToWindow();
      return TRUE;
    }
    case kCmdRegionsReady:
      RefreshFlowD();
      return TRUE;
    case kCmdComponentsReady:
      OnComponentsReady();
      return TRUE;
    case kCmdSpectralRoiSingle:
    case kCmdSpectralRoiCoded:
    case kCmdSpectralRoiMax:
      OnImagePaneChanged();
      return TRUE;
    case kCmdAutomaticComponents:
      OnAutomaticComponentExtraction();
      return TRUE;
    case kCmdRefreshPseudo3d:
      for (CSpectralRoiPseudo3dView* pane : m_pseudo3d) pane->ApplyLookupTablePalette();
      RefreshDisplayImage();
      return TRUE;
    default:
      return FALSE;
  }
}

LRESULT CSpectralRoiView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      const LRESULT result = CMultiPaneRecordingView::WindowProc(message, wParam, lParam);
      if (result == -1) return -1;
      // CreatePanes also fails without the bar or the overlay, so both must be there when the
      // window is created. Panes already made are destroyed through the layout, and returning -1
      // makes Windows give up the creation.
      if (!CreatePanes(GetDiagramCount())) {
        if (GetPaneLayout()) GetPaneLayout()->DestroyWindows();
        return -1;
      }
      return result;
    }
    case WM_KEYDOWN:
      if (wParam == VK_DELETE) {
        OnDeleteElements();
        return 0;
      }
      break;
    case WM_COMMAND:
      if (HIWORD(wParam) == 0 && LOWORD(wParam) == kCmdRecordingChanged) {
        // The status line follows, and every region is measured anew:
        // unchanged masks would otherwise keep the old data's spectra.
        const LRESULT result = CMultiPaneRecordingView::WindowProc(message, wParam, lParam);
        RefreshFlowA(TRUE);
        return result;
      }
      // A high word of 0 stands for a menu command or a button click. Control notifications with
      // other codes skip OnCommand and go to the base, so they cannot be mistaken for a command
      // with the same number.
      if (HIWORD(wParam) == 0 && OnCommand(LOWORD(wParam))) return 0;
      break;
    default:
      break;
  }
  return CMultiPaneRecordingView::WindowProc(message, wParam, lParam);
}
