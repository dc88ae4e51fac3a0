/*
 * Hosts the seven stacked panes of the topography display and runs the height-map computation
 * behind them. Commands reach WindowProc and are dispatched by OnCommand: a changed source or
 * generating method starts the worker from the stack, a changed filter starts it from the maps
 * already made, and a changed fit or tilt just repeats the form removal. A run's end comes back as
 * a command, upon which FinishComputation makes the final height map and hands parameters and
 * results to the panes. The map stores are shared with the worker, so it is stopped before they
 * are prepared or released.
 */
#include "dataserver/topography/views/TopographyView.h"

#include "dataserver/views/analysis/AnalysisPane.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/display/engine/EngineEntryPoints.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/document/RecordingViewManager.h"
#include "dataserver/document/RecordingViewModes.h"
#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ModuleStrings.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/render3d/RenderFileIo.h"
#include "dataserver/toolbars/bars/SliceDialogBar.h"
#include "dataserver/toolbars/volume/TopographyDialogBar.h"
#include "dataserver/toolbars/window/ImageWindowBars.h"
#include "dataserver/toolbars/window/ThresholdDialogs.h"
#include "dataserver/topography/compute/FormRemoval.h"
#include "dataserver/topography/compute/TopographyWorker.h"
#include "dataserver/topography/views/TopographyCurveOfTpView.h"
#include "dataserver/topography/views/TopographyGradientHistoView.h"
#include "dataserver/topography/views/TopographyHeightColours.h"
#include "dataserver/topography/views/TopographyHistogramBins.h"
#include "dataserver/topography/views/TopographyIsoLinesView.h"
#include "dataserver/topography/views/TopographyProfileView.h"
#include "dataserver/topography/views/TopographyPseudo3dView.h"
#include "dataserver/volume/RenderPropertyDialog.h"
#include "dataserver/topography/views/TopographyTableView.h"
#include "dataserver/topography/views/TopographyZHistoView.h"
#include "dataserver/volume/SeriesFileDialog.h"
#include "dataserver/volume/TopoSeriesDialog.h"
#include "platform/afx/CreateContext.h"
#include "platform/win/Menus.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowMessages.h"

IMPLEMENT_DYNCREATE(CTopographyView, CMultiPaneRecordingView)

namespace {

// Data kinds put on the map stores. The height kind also recognises a stack that is itself a
// height map, for which ResetDisplay disables the choice of a generating method.
constexpr int kHeightKind = 3, kIntensityKind = 4;

// Creates one pane as a child of the view and runs its initial update. Panes derived from
// CRecordingViewXY are put into XY mode first, so that their initial update already sees the mode;
// for the other pane types the call is not even compiled. Returns null when the pane cannot be
// created.
template <class Pane>
Pane* MakePane(CTopographyView* view, const RECT& area) {
  Pane* pane = CreateAnalysisPane<Pane>(view, area);
  if (!pane) return nullptr;
  if constexpr (std::is_base_of_v<CRecordingViewXY, Pane>) pane->SetViewMode(kViewModeXY);
  pane->OnInitialUpdate();
  return pane;
}

// Takes the pointer by reference and clears it, so a second call on the same member does nothing.
void ReleaseStore(CImageDataStore*& store) {
  if (store) store->Release();
  store = nullptr;
}

// The display items that show the surface pane in place of the iso-lines pane. Any other item
// counts as two-dimensional.
BOOL Is3dKind(int item) { return item == 1303 || item == 1304 || item == 1306 || item == 1307; }

}  // namespace

CTopographyView::CTopographyView() = default;

// The order matters: a run writes into the map stores and into m_validFraction, a member of this
// view, so it has to be stopped before the stores are released and the members go.
CTopographyView::~CTopographyView() {
  StopWorker();
  if (m_worker) m_worker->Release();
  m_worker = nullptr;
  for (CImageDataStore** s : {&m_sourceIntensity, &m_rawMap, &m_filteredMap, &m_intensityMap, &m_heightMap})
    ReleaseStore(*s);
}

// Each command's id is also the id of its menu text. Where no text is found the entry is still
// added, with an empty caption, and still sends its command.
void CTopographyView::AppendParameterFileCommands(HMENU menu) {
  for (UINT id : {kCmdLoadParameters, kCmdSaveParameters}) {
    const char* prompt = FindModuleString(id);
    ::AppendMenuA(menu, MF_STRING, id, prompt ? prompt : "");
  }
}

// Does nothing until a first computation has made the worker, so the closing and hiding paths can
// call it without asking whether anything was ever computed.
void CTopographyView::StopWorker() {
  if (m_worker) m_worker->Stop(5000);
}

// The worker is stopped first, so that the base does not give up the mode's resources in the
// middle of a run.
void CTopographyView::ReleaseModeResources() {
  StopWorker();
  CMultiPaneRecordingView::ReleaseModeResources();
}

// ---- bars and tool windows ----

CTopographyDialogBar* CTopographyView::Bar() const { return GetBar<CTopographyDialogBar>(kBarTopography); }
CSliceDialogBar* CTopographyView::Slice() const { return GetBar<CSliceDialogBar>(kBarSlice); }

// The bars hand out tool windows by number and general type. The cast gives null when there are no
// bars, when the window is absent and when it is of another class, so callers of this and the next
// two getters have one pointer to test.
CTopographyThresholdDialog* CTopographyView::IntensityThresholds() const {
  CImageWindowBars* bars = GetBars();
  return bars ? dynamic_cast<CTopographyThresholdDialog*>(bars->GetToolWindow(kToolIntensityThreshold)) : nullptr;
}

CZThresholdDialog* CTopographyView::HeightThresholds() const {
  CImageWindowBars* bars = GetBars();
  return bars ? dynamic_cast<CZThresholdDialog*>(bars->GetToolWindow(kToolZThreshold)) : nullptr;
}

CFftFilterDialog* CTopographyView::FftFilter() const {
  CImageWindowBars* bars = GetBars();
  return bars ? dynamic_cast<CFftFilterDialog*>(bars->GetToolWindow(kToolFftFilter)) : nullptr;
}

// Without the topography bar the answer is FALSE, so the two-dimensional display is the fallback.
BOOL CTopographyView::Is3dChoice() const {
  CTopographyDialogBar* bar = Bar();
  return bar && Is3dKind(bar->GetDisplayItem());
}

// ---- panes ----

CTopographyPane* CTopographyView::GetTopographyPane(int row) const { return dynamic_cast<CTopographyPane*>(GetPane(row)); }

// Asks the layout which window stands in the row and returns the remembered pane if the two agree.
// A row outside 0 to kPaneCount - 1, a missing layout or a different window gives null. The typed
// getters below all go through here, which is why their callers test the result each time.
CRecordingView* CTopographyView::GetPane(int row) const {
  CPaneLayout* layout = GetPaneLayout();
  CWnd* window = nullptr;
  if (!layout || row < 0 || row >= kPaneCount || !layout->GetPaneWindow(&window, 1, row)) return nullptr;
  return window == m_panes[row] ? m_panes[row] : nullptr;
}

// Defines one typed getter per row. The class named here has to be the one CreatePanes makes for
// that row, since the cast would otherwise give null and the callers would silently skip the pane.
#define TOPOGRAPHY_PANE(Name, Class, Row) \
  Class* CTopographyView::Name() const { return dynamic_cast<Class*>(GetPane(Row)); }
TOPOGRAPHY_PANE(GetPseudo3dPane, CTopographyPseudo3dView, kRowPseudo3d)
TOPOGRAPHY_PANE(GetIsoLinesPane, CTopographyIsoLinesView, kRowIsoLines)
TOPOGRAPHY_PANE(GetProfilePane, CTopographyProfileView, kRowProfile)
TOPOGRAPHY_PANE(GetZHistoPane, CTopographyZHistoView, kRowZHisto)
TOPOGRAPHY_PANE(GetCurveOfTpPane, CTopographyCurveOfTpView, kRowCurveOfTp)
TOPOGRAPHY_PANE(GetGradientHistoPane, CTopographyGradientHistoView, kRowGradient)
TOPOGRAPHY_PANE(GetTablePane, CTopographyTableView, kRowTable)
#undef TOPOGRAPHY_PANE

CRecordingView* CTopographyView::GetImagePaneView() { return GetIsoLinesPane(); }

// Can be called again: an existing layout and existing panes are kept, and just the missing ones
// are made. The order of creation is separate from the order on screen, which follows the row
// number given to SetPaneWindow.
BOOL CTopographyView::CreatePanes() {
  if (!m_hWnd) return FALSE;
  if (!GetPaneLayout()) {
    auto layout = std::unique_ptr<CPaneLayout>(new (std::nothrow) CPaneLayout);
    if (!layout || !layout->SplitIntoRows(kPaneCount, 0)) return FALSE;
    SetPaneLayout(std::move(layout));
  }
  RECT area{};
  GetImageArea(&area);
  // The creation order: iso-lines, surface, then the diagrams and the table.
  static constexpr int kOrder[kPaneCount] = {kRowIsoLines, kRowPseudo3d, kRowProfile, kRowZHisto,
                                             kRowCurveOfTp, kRowGradient, kRowTable};
  for (int row : kOrder) {
    if (m_panes[row]) continue;
    CRecordingView* pane = nullptr;
    switch (row) {
      case kRowPseudo3d: pane = MakePane<CTopographyPseudo3dView>(this, area); break;
      case kRowIsoLines: pane = MakePane<CTopographyIsoLinesView>(this, area); break;
      case kRowProfile: pane = MakePane<CTopographyProfileView>(this, area); break;
      case kRowZHisto: pane = MakePane<CTopographyZHistoView>(this, area); break;
      case kRowCurveOfTp: pane = MakePane<CTopographyCurveOfTpView>(this, area); break;
      case kRowGradient: pane = MakePane<CTopographyGradientHistoView>(this, area); break;
      default: pane = MakePane<CTopographyTableView>(this, area); break;
    }
    if (!pane) return FALSE;
    m_panes[row] = pane;
    if (!GetPaneLayout()->SetPaneWindow(pane, 1, row)) return FALSE;
  }
  // This is FALSE without the topography bar, and WM_CREATE then fails, so the bar has to exist
  // before the view's window is created.
  return UpdatePaneVisibility();
}

BOOL CTopographyView::UpdatePaneVisibility() {
  CPaneLayout* layout = GetPaneLayout();
  CTopographyDialogBar* bar = Bar();
  if (!layout || !bar) return FALSE;
  const BOOL three = Is3dChoice();
  // Indexed by row, so the entries have to stay in the order of the row constants: surface, image,
  // profile, height histogram, curve, gradient histogram, table. The first two are opposites, so
  // one of them is shown at any time.
  const BOOL visible[kPaneCount] = {three,
                                    !three,
                                    bar->IsProfileDiagram(),
                                    bar->IsZHistogram(),
                                    bar->IsCurveOfTp(),
                                    bar->IsGradientHistogram(),
                                    bar->IsShowTable()};
  BOOL ok = TRUE;
  // The call stands before "&& ok" on purpose: with the operands swapped, the first failure would
  // keep the remaining rows from being updated.
  for (int row = 0; row < kPaneCount; ++row) ok = layout->ShowPane(visible[row], 1, row) && ok;
  return ok;
}

// The layout reports through two channels, its return value and the flag; both have to be non-zero
// for the row to count as visible.
BOOL CTopographyView::IsRowVisible(int row) const {
  CPaneLayout* layout = GetPaneLayout();
  int visible = 0;
  return layout && layout->IsPaneVisible(&visible, 1, row) && visible;
}

// Works out the client size at which all shown panes get their preferred size. It fails when any
// of the seven panes is missing, because the measuring below calls the panes without testing them
// again.
BOOL CTopographyView::GetCompositeSize(RECT* rect) {
  CPaneLayout* layout = GetPaneLayout();
  if (!rect || !layout) return FALSE;
  for (int row = 0; row < kPaneCount; ++row)
    if (!GetPane(row)) return FALSE;
  int gap = 0;
  if (!layout->GetSplitterGap(&gap, 1, 0)) return FALSE;
  SIZE sizes[kPaneCount] = {};
  for (int row = 0; row < kPaneCount; ++row) {
    RECT r{};
    // The image row is measured even while it is hidden behind the surface, so the size does not
    // shrink below the image when the display changes to 3D. A pane that has no image yet gives
    // its preferred size instead.
    if (row == kRowIsoLines) {
      SIZE image{};
      if (GetPane(row)->GetImageSize(&image)) r = RECT{0, 0, image.cx, image.cy};
      else GetIsoLinesPane()->GetPreferredSize(&r);
    } else if (!IsRowVisible(row)) {
      r = RECT{};
    } else if (row == kRowPseudo3d) {
      GetPseudo3dPane()->GetPreferredSize(&r);
    } else if (row == kRowTable) {
      // Its width counts, its height does not (below).
      if (!GetTablePane()->GetPreferredSize(&r)) r = RECT{};
    } else if (row == kRowProfile || row == kRowZHisto) {
      if (!static_cast<CTopographyDiagramView*>(GetPane(row))->GetPreferredSizeWithReadout(&r)) r = RECT{};
    } else if (!GetTopographyPane(row)->GetPreferredSize(&r)) {
      r = RECT{};
    }
    sizes[row] = SIZE{r.right - r.left, r.bottom - r.top};
  }
  int width = 0;
  for (const SIZE& s : sizes) width = std::max(width, static_cast<int>(s.cx));
  // Image and surface take turns in the same place, so the larger height counts once, while the
  // diagrams add up. With an image 512 high, a hidden surface, two diagrams of 150 each and a gap
  // of 4, the height is 512 + 300 + 4 = 816.
  const int height = std::max(sizes[kRowIsoLines].cy, sizes[kRowPseudo3d].cy) + sizes[kRowProfile].cy +
                     sizes[kRowZHisto].cy + sizes[kRowCurveOfTp].cy + sizes[kRowGradient].cy + gap;
  static constexpr double kWeights[kPaneCount] = {60.0, 60.0, 25.0, 25.0, 25.0, 25.0, 15.0};
  // Asking for the size also resets the row weights, so weights set elsewhere do not outlast this
  // call. The early returns above leave them unchanged.
  for (int row = 0; row < kPaneCount; ++row) layout->SetPaneWeight(kWeights[row], 1, row);
  *rect = RECT{0, 0, width, height};
  return TRUE;
}

// Visibility is brought up to date first, so that the windows are moved according to the bar's
// present choices. UpdateWindow then paints at once instead of waiting for the next WM_PAINT from
// the message loop.
void CTopographyView::RelayoutNow() {
  UpdatePaneVisibility();
  RECT area{};
  GetImageArea(&area);
  if (CPaneLayout* layout = GetPaneLayout()) layout->MoveWindows(area, TRUE);
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
  ::UpdateWindow(m_hWnd);
}

// ---- computation ----

BOOL CTopographyView::FillParameters(TopographyParameters* p, BOOL finishing) const {
  // Gathers the settings from the bar and the tool windows into one record. A missing filter or
  // threshold window leaves defaults, while a missing bar fails the call and leaves the record as
  // it was.
  CTopographyDialogBar* bar = Bar();
  if (!p || !bar) return FALSE;
  *p = TopographyParameters{};
  p->curvature = 0;
  // The same codes as in the parameter files: 1 plane, 2 cylinder, 3 sphere, 0 no fit.
  p->fitType = bar->IsFitPlane() ? 1 : bar->IsFitCylinder() ? 2 : bar->IsFitSphere() ? 3 : 0;
  const int filter = bar->GetFilter();
  // A filter command other than the three known ones is treated as no filter.
  p->filter = filter == kCmdTopoFilterMedian || filter == kCmdTopoFilterGauss || filter == kCmdTopoFilterFft
                  ? filter
                  : kCmdTopoFilterNone;
  // The bar counts sizes from 1 and the computation from 0: size 1 becomes index 0, size 9 index
  // 8. The clamp keeps 0 or a larger size inside the table of nine.
  p->gaussSizeIndex = std::clamp(bar->m_filterSize - 1, 0, 8);
  if (CFftFilterDialog* fft = FftFilter()) {
    p->fftCutOff = fft->m_cutoff, p->fftDegree = fft->m_degree;
    p->fftHighpass = fft->m_highpass, p->fftButterworth = fft->m_butterworth;
  }
  if (CTopographyThresholdDialog* thresholds = IntensityThresholds()) {
    p->thresholdLow = thresholds->m_lower, p->thresholdHigh = thresholds->m_upper;
  } else {
    p->thresholdLow = 0.0, p->thresholdHigh = 1.0;
  }
  CImageDataStore* stack = GetStack();
  // The intensity scale is filled in for the finished result alone; the two methods that start a
  // run pass FALSE and leave it at its default. It is the largest value of the channel's data
  // type, 4095 for 12 bits and otherwise 255.
  if (finishing && stack && stack->HasData()) {
    const int channel = std::max(0, bar->m_channel);
    p->intensityScale = stack->GetGeometry().GetChannelDataType(channel) == kImageType12Bit ? 4095.0 : 255.0;
  }
  p->shiftCurvature = stack ? stack->GetCurvature() : 0.0;
  const int mode = bar->GetGenerateMode();
  // At most one of the five flags is set: mode 3 sets modeLast alone, and mode 0, the maximum,
  // leaves them all clear.
  p->modeCenter = mode == 1, p->modeFirst = mode == 2, p->modeLast = mode == 3;
  p->modeFirstMaximum = mode == 4, p->modeLastMaximum = mode == 5;
  p->fillHoles = bar->IsFillHoles() ? 1 : 0;
  return TRUE;
}

// Creates the stores that are missing and keeps the others, so maps from an earlier run survive.
// When memory runs out, the stores made so far stay in their members and are released by the
// destructor.
BOOL CTopographyView::EnsureMaps() {
  for (CImageDataStore** s : {&m_sourceIntensity, &m_rawMap, &m_filteredMap, &m_intensityMap, &m_heightMap})
    if (!*s && !(*s = new (std::nothrow) CImageDataStore)) return FALSE;
  m_heightMap->SetDataKind(kHeightKind);
  m_intensityMap->SetDataKind(kIntensityKind);
  // The stack's overlays go with every map.
  CImageDataStore* stack = GetStack();
  for (int slot = 1; stack && slot <= 2; ++slot) {
    CVectorOverlay* overlay = nullptr;
    if (!stack->GetOverlay(slot, &overlay) || !overlay) continue;
    // A refusal is noted in a flag instead of returning at once, because the use obtained from
    // GetOverlay has to be dropped on both paths. Once one map has refused, the remaining ones are
    // not tried.
    bool shared = true;
    for (CImageDataStore* map : {m_intensityMap, m_heightMap, m_rawMap, m_filteredMap})
      shared = shared && map->SetOverlay(slot, overlay);
    overlay->DropUse();
    if (!shared) return FALSE;
  }
  return TRUE;
}

// Common first step of both kinds of run. After TRUE the worker exists, has been told to stop, and
// all five stores are there to be passed to it.
BOOL CTopographyView::PrepareWorker() {
  if (!m_worker && !(m_worker = new (std::nothrow) CTopographyWorker)) {
    ReportMessage(kMsgLowOnMemory);
    return FALSE;
  }
  // The maps are the worker's until its run has ended.
  StopWorker();
  if (!EnsureMaps()) {
    ReportMessage(kMsgLowOnMemory);
    return FALSE;
  }
  return TRUE;
}

// Computes everything anew from the stack. Nothing happens unless this view is the current one.
// The method returns while the run goes on, and the panes change when its end reaches
// FinishComputation.
void CTopographyView::StartComputation() {
  if (!IsCurrentView(this)) return;
  CTopographyDialogBar* bar = Bar();
  CSliceDialogBar* slice = Slice();
  CImageDataStore* stack = GetStack();
  if (!bar || !slice || !stack || !PrepareWorker()) return;
  TopographyParameters p;
  FillParameters(&p, FALSE);
  // A negative channel is read as channel 0. The worker is given the address of m_validFraction,
  // so the member belongs to the run just as the maps do, and the window handle as the place to
  // report to.
  if (!m_worker->StartFromStack(stack, m_sourceIntensity, m_filteredMap, m_rawMap, m_intensityMap,
                                std::max(0, bar->m_channel), slice->GetSecondSliderPos(), p,
                                &m_validFraction, m_hWnd))
    return;
  // The document learns of the worker after a successful start, so a run that did not start is not
  // listed as a job.
  if (CRecordingDocument* document = GetRecordingDocument()) document->AddScanJob(m_worker);
}

void CTopographyView::RefilterHeightMap() {
  if (!IsCurrentView(this)) return;
  // m_filteredMap is tested before PrepareWorker on purpose. PrepareWorker would create an empty
  // store, and the test could then no longer tell that no computation has been made yet.
  if (!Bar() || !Slice() || !FftFilter() || !m_filteredMap || !PrepareWorker()) return;
  TopographyParameters p;
  FillParameters(&p, FALSE);
  if (!m_worker->StartFromHeightMap(m_filteredMap, m_rawMap, p, m_hWnd)) return;
  if (CRecordingDocument* document = GetRecordingDocument()) document->AddScanJob(m_worker);
}

void CTopographyView::ApplyHeightColours() { SetHeightColours(m_heightMap); }

// Reached in two ways: at the end of a run, with its result, and directly with kTopographyRunDone
// when the fit, the tilt or the inversion changes. In the second case an unfinished run makes it
// return, and the run's own end then picks up the new settings, since they are read here.
void CTopographyView::FinishComputation(int result) {
  if (m_worker && !m_worker->IsFinished()) return;  // a run is still writing the maps
  CTopographyDialogBar* bar = Bar();
  CZThresholdDialog* heights = HeightThresholds();
  TopographyParameters p;
  // When one of the windows or maps is missing, the record keeps its default values and the panes
  // below are still updated with it.
  if (bar && IntensityThresholds() && heights && m_heightMap && m_filteredMap) {
    m_heightMap->SetDataKind(kHeightKind);
    FillParameters(&p, TRUE);
    BOOL removed = FALSE;
    if (result == kTopographyRunDone && m_filteredMap->HasData()) {
      double curvature = 0;
      // The form is removed from m_filteredMap and the result goes into m_heightMap. The filtered
      // map stays as the source, so changing the tilt several times starts from the same heights
      // each time and the corrections do not add up.
      removed = FitAndRemoveForm(m_heightMap, m_filteredMap, bar->IsInverse(), static_cast<int>(p.fitType), TRUE,
                                 bar->m_tiltX, bar->m_tiltY, &curvature);
      p.curvature = curvature;
    }
    // Covers a failed run, an empty filtered map and a failed fit alike. The valid fraction goes
    // to 0 with the map, so that the panes do not show a share that belongs to cleared data.
    if (!removed) {
      // A failed run shows empty panes, not a partial map.
      if (m_heightMap->HasData()) m_heightMap->ClearPlane(0, 0, 0);
      m_validFraction = 0;
    } else {
      const double h = m_heightMap->GetIntensityFactor(0) / 4095.0;
      heights->SetHeightRange(h * 4095.0);
      bar->SetZExtent(h * 4095.0);
      const CImageGeometry g = m_heightMap->GetGeometry();
      // The horizontal position picks a column (x = p - 1), the vertical one a line (y = lines - q).
      bar->SetHorizontalProfileLimit(static_cast<int>(g.m_nSamples));
      bar->SetVerticalProfileLimit(static_cast<int>(g.m_nLines));
      if (CTopographyIsoLinesView* image = GetIsoLinesPane()) image->ApplyIsoLineSettings();
      ApplyHeightColours();
    }
  }
  m_parameters = p;
  for (int row = 0; row < kPaneCount; ++row)
    if (CTopographyPane* pane = GetTopographyPane(row)) pane->SetParameters(p), pane->SetValidFraction(m_validFraction);
  if (CTopographyProfileView* profile = GetProfilePane()) profile->SetProfileParameters(&p);
  if (CTopographyIsoLinesView* image = GetIsoLinesPane()) {
    // The gradient image was derived from the previous height map and would otherwise stay on
    // screen next to the new one.
    image->DiscardGradientImage();
    image->SetParameters(p);
    image->SetValidFraction(m_validFraction);
    image->Renderer().Invalidate();
    // The pane now shows the maps, laid out at their size.
    static_cast<CRecordingView*>(image)->CalcImageLayout(TRUE, nullptr);
    if (image->m_hWnd) ::InvalidateRect(image->m_hWnd, nullptr, TRUE);
  }
  if (CTopographyPseudo3dView* surface = GetPseudo3dPane()) {
    surface->SetParameters(p);
    surface->SetValidFraction(m_validFraction);
    surface->RebuildColourTable();
  }
  if (CTopographyGradientHistoView* gradient = GetGradientHistoPane()) gradient->DiscardGradient();
  if (CTopographyZHistoView* histogram = GetZHistoPane()) histogram->RebuildAndRedraw();
  // The lines are set before the panes refresh because their coordinates depend on the map's size,
  // and the profile and the table are built along them.
  UpdateProfileLines();
  RefreshAnalysisPanes();
}

void CTopographyView::ApplyProfileDistance() {
  CTopographyDialogBar* bar = Bar();
  CTopographyPseudo3dView* surface = GetPseudo3dPane();
  // A distance of 0 (the edit's lower limit) draws every sample.
  if (bar && surface) surface->SetGridStep(std::max(1, bar->GetProfileDistance()));
}

void CTopographyView::RefreshAnalysisPanes() {
  if (CTopographyIsoLinesView* image = GetIsoLinesPane()) image->DiscardParameterTable();
  // The casts bring the three pane types to one pointer type, which the list in the loop needs; a
  // null pane stays null and is skipped.
  for (CTopographyDiagramView* pane : {static_cast<CTopographyDiagramView*>(GetProfilePane()),
                                       static_cast<CTopographyDiagramView*>(GetZHistoPane()),
                                       static_cast<CTopographyDiagramView*>(GetCurveOfTpPane())})
    if (pane) pane->Refresh();
  // Just the drawn diagram is dropped here. The gradient itself depends on the height map, and
  // FinishComputation discards it when that map changes.
  if (CTopographyGradientHistoView* gradient = GetGradientHistoPane()) gradient->DiscardDiagram();
  if (CTopographyTableView* table = GetTablePane()) table->Refresh();
  if (CTopographyPseudo3dView* surface = GetPseudo3dPane()) surface->RefreshSurface();
  if (CTopographyIsoLinesView* image = GetIsoLinesPane(); image && image->m_hWnd)
    ::InvalidateRect(image->m_hWnd, nullptr, TRUE);
}

// Passes the current profile lines to the profile and table panes, taken from the bar's horizontal
// or vertical position or else from the line elements drawn in the image. Both panes get the same
// calls, so their lists stay equal.
void CTopographyView::UpdateProfileLines() {
  CTopographyDialogBar* bar = Bar();
  CTopographyProfileView* profile = GetProfilePane();
  CTopographyTableView* table = GetTablePane();
  if (!GetIsoLinesPane() || !bar) return;
  // Until there is a height map the stack's size is used, so the lines can be placed before the
  // first run has ended. Without either the size is 0 x 0.
  CImageDataStore* map = m_heightMap && m_heightMap->HasData() ? m_heightMap : GetStack();
  const CImageGeometry g = map ? map->GetGeometry() : CImageGeometry{};
  const double lines = g.m_nLines, samples = g.m_nSamples;
  TopographyProfileLine line;
  int count = 0;
  if (bar->IsHorizontalProfile()) {
    const double p = bar->m_position;
    // Positions count from 1 and columns from 0: position 10 on a map of 512 lines gives a line at
    // x = 9 from y = 512 to y = 0.
    line = TopographyProfileLine{p - 1, lines, p - 1, 0};
    count = 1;
  } else if (bar->IsVerticalProfile()) {
    const double q = bar->m_position;
    // The position counts from the bottom and y from the top: position 100 on a map of 512 lines
    // gives y = 412, across all samples.
    line = TopographyProfileLine{0, lines - q, samples, lines - q};
    count = 1;
  } else {
    // The line elements of the overlay, in order.
    for (int i = 0; GetIsoLinesPane()->GetOverlayLine(i, &line); ++i) {
      // The count grows with the index, because the number of lines is not known until
      // GetOverlayLine fails. Three lines are sent as 0 of 1, 1 of 2 and 2 of 3, which leaves the
      // panes with three.
      if (profile) profile->SetProfileLine(i, i + 1, line);
      if (table) table->SetProfileLine(i, i + 1, line);
      count = i + 1;
    }
    if (count > 0) return;
    // Without any drawn line an empty one is sent with a count of 0, which clears lines left from
    // an earlier choice. It is reset because GetOverlayLine was given the variable to write to.
    line = TopographyProfileLine{};
  }
  if (profile) profile->SetProfileLine(0, count, line);
  if (table) table->SetProfileLine(0, count, line);
}

// Copies the two cursors of the profile diagram to markers in the image. The markers stay as they
// are when the profile pane has no cursor values to give.
void CTopographyView::OnProfileCursorsChanged() {
  CTopographyProfileView* profile = GetProfilePane();
  CTopographyIsoLinesView* image = GetIsoLinesPane();
  BOOL shown1 = FALSE, shown2 = FALSE;
  double x1 = 0, x2 = 0;
  if (profile && image && profile->GetCursorValues(&shown1, &shown2, &x1, &x2)) image->SetMarkers(shown1, shown2, x1, x2);
}

// Sets the thresholds to the lowest and highest level that occur in the height map.
void CTopographyView::AutoHeightThresholds() {
  // The classes are the map's levels (level 0: holes).
  const std::vector<DWORD> bins = CountLevels(m_heightMap);
  const int n = static_cast<int>(bins.size());
  // One class holds nothing but the holes, and n - 1 is the divisor further down, so this also
  // keeps out a division by zero.
  if (n <= 1) return;
  int i = 1;
  while (i < n && bins[static_cast<size_t>(i)] == 0) ++i;
  int last = n - 1;
  while (last > 1 && bins[static_cast<size_t>(last)] == 0) --last;
  // If all levels above 0 are empty, i has run up to n and the thresholds stay as they are.
  if (i >= n || last < i) return;
  // Maps level 1 to 0 and scales the rest to a range of 255. With 256 classes, levels 50 and 200
  // give 49 and 199; with 4096 classes, level 1000 gives 999 * 255 / 4095 = 62, rounded down.
  const int low = (i * 255 - 255) / (n - 1), high = (last * 255 - 255) / (n - 1);
  if (CTopographyDialogBar* bar = Bar()) bar->SetLowThreshold(low), bar->SetHighThreshold(high);
  if (CZThresholdDialog* heights = HeightThresholds()) heights->SetLowerLevel(low), heights->SetUpperLevel(high);
  // This reads the thresholds back from the dialog and writes them to the bar, so the dialog has
  // to hold the new levels by now.
  ApplyHeightThresholds();
}

void CTopographyView::ApplyRenderProperties() {
  CImageWindowBars* bars = GetBars();
  auto* dialog = bars ? dynamic_cast<CRenderPropertyDialog*>(bars->GetToolWindow(kToolTopoRender)) : nullptr;
  CTopographyPseudo3dView* surface = GetPseudo3dPane();
  if (!dialog || !surface) return;
  CRender3dPropertiesEx properties;
  // Starts from the surface's own record and overwrites just the base part with the dialog's
  // values, so the extended properties, which the dialog's record does not carry, are preserved.
  properties.CopyFrom(surface->GetRenderProperties());
  static_cast<CRender3dProperties&>(properties).CopyFrom(dialog->m_record);
  surface->SetRenderProperties(properties);
  // The series window's current position is lit the same way.
  surface->StoreAnglesInSeries();
  if (surface->m_hWnd) ::InvalidateRect(surface->m_hWnd, nullptr, FALSE);
}

// Takes the thresholds from the dialog to the bar and redraws the panes that depend on them. They
// act on the display of the finished map, so no run is started.
void CTopographyView::ApplyHeightThresholds() {
  CZThresholdDialog* heights = HeightThresholds();
  CTopographyDialogBar* bar = Bar();
  if (!heights || !bar) return;
  bar->SetLowThreshold(heights->m_lower);
  bar->SetHighThreshold(heights->m_upper);
  if (CTopographyCurveOfTpView* curve = GetCurveOfTpPane()) curve->Refresh();
  if (CTopographyProfileView* profile = GetProfilePane()) profile->RebuildAndRedraw();
  if (CTopographyPseudo3dView* surface = GetPseudo3dPane()) surface->RefreshSurface();
  if (CTopographyIsoLinesView* image = GetIsoLinesPane(); image && image->m_hWnd) {
    image->DiscardParameterTable();
    image->UpdateLayout(TRUE);  // the legend's labels follow the range
    image->ApplyIsoLineSettings();
    ::InvalidateRect(image->m_hWnd, nullptr, TRUE);
  }
}

// ---- display choices ----

void CTopographyView::OnDisplayTypeChanged() {
  // Brings tool windows, visible panes, layout and profile lines into line with the chosen display
  // item.
  if (!Bar()) return;
  const BOOL three = Is3dChoice();
  if (CTopographyPseudo3dView* surface = GetPseudo3dPane(); surface && three) surface->SetDiagramMode(Bar()->GetDisplayItem());
  EnableToolWindow(kToolTopoRender, Bar()->GetDisplayItem() == 1307);
  EnableToolWindow(kToolTopoSeries, three);
  // The old state has to be read before UpdatePaneVisibility changes it. Comparing the two lets a
  // change from one 3D kind to another keep the layout, while the first appearance of the surface
  // and any two-dimensional choice lay the panes out again.
  const BOOL before = IsRowVisible(kRowPseudo3d);
  UpdatePaneVisibility();
  const BOOL after = IsRowVisible(kRowPseudo3d);
  if (!after) {
    RelayoutNow();
    FitFrameToTwoDimensions();
    if (CTopographyIsoLinesView* image = GetIsoLinesPane(); image && image->m_hWnd) {
      image->OnRefreshOverlay();
      ::InvalidateRect(image->m_hWnd, nullptr, TRUE);
    }
  } else if (!before) {
    RelayoutNow();
  }
  UpdateProfileLines();
}

void CTopographyView::FitFrameToTwoDimensions() {
  CFrameWnd* frame = GetParentFrame();
  // A view that fits its image to the window needs no new frame size, and a minimised frame has no
  // useful client area to compare with.
  if (IsFitToWindow() || !frame || !frame->m_hWnd || ::IsIconic(frame->m_hWnd)) return;
  CTopographyIsoLinesView* image = GetIsoLinesPane();
  if (::IsZoomed(frame->m_hWnd)) {
    // A maximised frame keeps its size; only the image is laid out again.
    if (image && image->m_hWnd) {
      static_cast<CRecordingView*>(image)->CalcImageLayout(TRUE, nullptr);
      ::RedrawWindow(image->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    return;
  }
  RECT preferred{}, area{};
  if (!CalcFrameRect(&preferred, kAutomaticZoom, kAutomaticZoom)) return;
  GetImageArea(&area);
  const int width = area.right - area.left, height = area.bottom - area.top;
  const int wanted = preferred.right - preferred.left, wantedHeight = preferred.bottom - preferred.top;
  // The frame is left alone while it is large enough and at most 1.4 times the wanted size in both
  // directions. If 500 pixels are wanted, a width of 600 stays, while 450 or 750 makes the frame
  // fit again. This avoids resizing the window at each small change.
  if (width < wanted || height < wantedHeight || width > 1.4 * wanted || height > 1.4 * wantedHeight)
    FitFrameToImage(TRUE, kAutomaticZoom, kAutomaticZoom);
}

void CTopographyView::OnDiagramChanged() {
  if (!Bar()) return;
  if (CTopographyPseudo3dView* surface = GetPseudo3dPane()) surface->ShowProfilePositions();
  if (CTopographyIsoLinesView* image = GetIsoLinesPane()) {
    // The profile diagram takes the line tool, drawing unless a line mode is down.
    if (Bar()->IsProfileDiagram()) {
      if (!Bar()->IsMoveLineMode() && !Bar()->IsSetLineMode()) Bar()->SelectSetLineMode();
      image->StartLineTool();
    } else if (image->GetMouseMode() == CTopographyIsoLinesView::kLineToolMode) {
      // The mouse mode is reset just when the line tool is the active one, so another tool the
      // user has picked survives closing the profile diagram.
      image->ResetControlBars(0);
    }
  }
  if (!Bar()->IsProfileDiagram())
    if (CTopographyProfileView* profile = GetProfilePane()) profile->HideMeasureToolbar();
  UpdateProfileLines();
  for (CTopographyDiagramView* pane : {static_cast<CTopographyDiagramView*>(GetZHistoPane()),
                                       static_cast<CTopographyDiagramView*>(GetCurveOfTpPane())})
    if (pane) pane->Refresh();
  if (CTopographyGradientHistoView* gradient = GetGradientHistoPane()) gradient->DiscardDiagram();
  OnDisplayTypeChanged();
  // Needed although OnDisplayTypeChanged may have done it: with the surface already visible that
  // method does not lay out again, and a diagram switched on or off would keep its old place.
  RelayoutNow();
}

void CTopographyView::OnParameterDisplayChanged() {
  // The parameter tables show other rows now.
  if (CTopographyPseudo3dView* surface = GetPseudo3dPane()) surface->RefreshSurface();
  if (CTopographyIsoLinesView* image = GetIsoLinesPane()) image->DiscardParameterTable();
  if (CTopographyProfileView* profile = GetProfilePane()) profile->Refresh();
  // The colours again, as the display-settings windows' refresh does.
  if (m_hWnd) ::SendMessage(m_hWnd, WM_COMMAND, kRefreshAfterPalette, 0);
  for (CRecordingView* pane : m_panes)
    if (pane && pane->m_hWnd) ::InvalidateRect(pane->m_hWnd, nullptr, TRUE);
  OnDisplayTypeChanged();
}

// Redraws with a new display range without computing anything. The curve is painted at once
// through UpdateWindow, so it keeps up while a value is being changed.
void CTopographyView::ApplyHeightDisplayRange() {
  if (CTopographyIsoLinesView* image = GetIsoLinesPane()) image->DiscardParameterTable();
  if (CTopographyPseudo3dView* surface = GetPseudo3dPane()) surface->RebuildColourTable();
  if (CTopographyCurveOfTpView* curve = GetCurveOfTpPane()) {
    curve->Refresh();
    if (curve->m_hWnd) ::UpdateWindow(curve->m_hWnd);
  }
}

void CTopographyView::ResetControlBars(int mouseMode) {
  // The image pane holds the overlay the tools work on.
  if (CTopographyIsoLinesView* image = GetIsoLinesPane()) image->ResetControlBars(mouseMode);
  else CMultiPaneRecordingView::ResetControlBars(mouseMode);
}

void CTopographyView::UpdateTiltControls() {
  if (CTopographyIsoLinesView* image = GetIsoLinesPane()) image->UpdateTiltControls();
  if (CTopographyPseudo3dView* surface = GetPseudo3dPane()) surface->UpdateTiltControls();
}

// ---- parameter files ----

BOOL CTopographyView::CollectFileValues(TopographyFileValues* v) const {
  CTopographyDialogBar* bar = Bar();
  CFftFilterDialog* fft = FftFilter();
  CTopographyThresholdDialog* thresholds = IntensityThresholds();
  // All windows are checked before the first value is written, so a failure leaves the caller's
  // record untouched.
  if (!v || !bar || !fft || !thresholds) return FALSE;
  v->invert = bar->IsInverse() ? 1 : 0;
  v->fit = bar->IsFitPlane() ? 1 : bar->IsFitCylinder() ? 2 : bar->IsFitSphere() ? 3 : 0;
  v->tiltPitch = bar->m_tiltX, v->tiltYaw = bar->m_tiltY;
  v->fillHoles = bar->IsFillHoles() ? 1 : 0;
  const int filter = bar->GetFilter();
  // The file stores small codes of its own instead of command ids: 1 median, 2 Gauss, 3 FFT, 0
  // none. ApplyFileValues holds the reverse table, and the two have to be changed together.
  v->filter = filter == kCmdTopoFilterMedian ? 1 : filter == kCmdTopoFilterGauss ? 2 : filter == kCmdTopoFilterFft ? 3 : 0;
  v->gaussFilter = bar->m_filterSize - 1;
  v->fftCutOff = fft->m_cutoff, v->fftDegree = fft->m_degree;
  v->fftHighpass = fft->m_highpass, v->fftButterworth = fft->m_butterworth;
  v->thresholdLow = thresholds->m_lower, v->thresholdHigh = thresholds->m_upper;
  v->mode = bar->GetGenerateMode();
  return TRUE;
}

BOOL CTopographyView::ApplyFileValues(const TopographyFileValues& v) {
  CTopographyDialogBar* bar = Bar();
  CFftFilterDialog* fft = FftFilter();
  CTopographyThresholdDialog* thresholds = IntensityThresholds();
  if (!bar || !fft || !thresholds) return FALSE;
  bar->SetInverse(v.invert != 0);
  // An unknown fit code, like an unknown filter code below, counts as none, so a file with other
  // values still loads.
  if (v.fit == 1) bar->SetFitPlane();
  else if (v.fit == 2) bar->SetFitCylinder();
  else if (v.fit == 3) bar->SetFitSphere();
  else bar->SetFitNone();
  bar->m_tiltX = v.tiltPitch, bar->m_tiltY = v.tiltYaw;
  bar->SetFillHoles(v.fillHoles != 0);
  const int filter = v.filter == 1   ? kCmdTopoFilterMedian
                     : v.filter == 2 ? kCmdTopoFilterGauss
                     : v.filter == 3 ? kCmdTopoFilterFft
                                     : kCmdTopoFilterNone;
  bar->SetFilter(filter);
  if (v.gaussFilter >= 0 && filter != kCmdTopoFilterMedian) bar->SetFilterSize(std::min<LONG>(v.gaussFilter, 8));
  // The FFT values are taken over when the file selects that filter. With another filter the FFT
  // window keeps its present settings.
  if (filter == kCmdTopoFilterFft) {
    fft->SetCutoff(v.fftCutOff);
    fft->SetDegree(v.fftDegree);
    fft->SetHighpass(v.fftHighpass);
    fft->SetButterworth(v.fftButterworth);
  }
  thresholds->SetLowerThreshold(v.thresholdLow);
  thresholds->SetUpperThreshold(v.thresholdHigh);
  // Indexed by the mode, of which 2 to 5 come here; the first two entries just fill the places of
  // modes 0 and 1. Mode 4, for example, selects the first maximum, matching modeFirstMaximum in
  // FillParameters.
  static constexpr int kMethods[6] = {0, 0, kCmdTopoThresholdMethod, kCmdTopoLastThreshold, kCmdTopoFirstMaximum,
                                      kCmdTopoLastMaximum};
  if (v.mode == 1) bar->SelectGenerateCenter();
  else if (v.mode >= 2 && v.mode <= 5) bar->SelectGenerateMethod(kMethods[v.mode]);
  else bar->SelectGenerateMaximum();
  return TRUE;
}

// One path for both directions. The current settings are collected in either case, which also
// makes reading fail early if a window is missing. The controls are changed after the whole record
// has been read, so a bad file does not leave them half set.
BOOL CTopographyView::ExchangeParameters(CParameterArchive& archive) {
  TopographyFileValues values;
  if (!CollectFileValues(&values)) return FALSE;
  if (archive.IsWriting()) return CTopographyParameterFile::Exchange(archive, values);
  return CTopographyParameterFile::Read(archive, &values) && ApplyFileValues(values);
}

BOOL CTopographyView::SaveParametersTo(const char* path) {
  CParameterArchive archive;
  archive.SetTextForm(TRUE);
  archive.StartWriting();
  // The archive is filled in memory before the file is written, so a failure to collect the
  // settings does not touch an existing file. A null path is reported as well, with an empty name.
  if (!path || !ExchangeParameters(archive) || !WriteArchiveFile(path, archive, TRUE)) {
    ReportMessage(kMsgCannotSave, path ? path : "");
    return FALSE;
  }
  return TRUE;
}

BOOL CTopographyView::LoadParametersFrom(const char* path) {
  CParameterArchive archive;
  // When the file cannot be read this returns without a message of its own; the message below is
  // for contents that cannot be taken over.
  if (!path || !ReadArchiveFile(path, archive, FALSE)) return FALSE;
  if (!ExchangeParameters(archive)) {
    ReportMessage(kMsgCannotLoad, path);
    return FALSE;
  }
  // The file can change the generating method and the intensity thresholds, so filtering the
  // existing maps again would not be enough.
  StartComputation();
  return TRUE;
}

void CTopographyView::OnSaveParameters() {
  CSafeString path;
  // Nothing is written when the user cancels the file dialog.
  if (AskSeriesFilePath(m_hWnd, TRUE, "tgp", CTopographyParameterFile::kFilter, path)) SaveParametersTo(path);
}

void CTopographyView::OnLoadParameters() {
  CSafeString path;
  if (AskSeriesFilePath(m_hWnd, FALSE, "tgp", CTopographyParameterFile::kFilter, path)) LoadParametersFrom(path);
}

// ---- the view base's operations ----

void CTopographyView::OnInitialUpdate() {
  CMultiPaneRecordingView::OnInitialUpdate();
  CImageDataStore* stack = GetStack();
  if (CTopographyDialogBar* bar = Bar(); bar && stack && stack->HasData()) {
    const CImageGeometry g = stack->GetGeometry();
    // The largest distance between drawn profiles is a fifth of the longer side: 102 for 512 x
    // 256. The lower bound of 1 keeps the control usable for images under five pixels.
    bar->SetProfileDistanceMax(std::max(1, static_cast<int>(std::max(g.m_nSamples, g.m_nLines)) / 5));
  }
  UpdateProfileLines();
  // An open rendering window starts from the stored render properties.
  CImageWindowBars* bars = GetBars();
  if (auto* render = bars ? dynamic_cast<CRenderPropertyDialog*>(bars->GetToolWindow(kToolTopoRender)) : nullptr) {
    render->m_record.LoadFromProfile();
    if (render->m_hWnd) render->RefreshControls();
  }
  // The range is the number of levels, 4096 or 256, one more than the largest value that
  // FillParameters uses as the scale.
  if (CTopographyThresholdDialog* thresholds = IntensityThresholds(); thresholds && stack && stack->HasData() && Bar())
    thresholds->SetRange(
        stack->GetGeometry().GetChannelDataType(std::max(0, Bar()->m_channel)) == kImageType12Bit ? 4096 : 256);
}

// Sets the bar up for the current stack, refreshes the panes from whatever maps exist and starts a
// new computation. Without image data it stops after the base's part.
void CTopographyView::ResetDisplay() {
  CMultiPaneRecordingView::ResetDisplay();
  CImageDataStore* stack = GetStack();
  if (!stack || !stack->HasData()) return;
  if (CTopographyDialogBar* bar = Bar()) {
    const CImageGeometry g = stack->GetGeometry();
    // An image with fewer than two lines is handled as a single profile line.
    bar->SetSingleLineMode(g.m_nLines < 2);
    bar->SetChannels(static_cast<int>(g.m_nChannels));
    bar->EnableGenerate(stack->GetDataKind() != kHeightKind);
    if (CFftFilterDialog* fft = FftFilter()) fft->SetMaximumCutoff(g.m_nSamples * stack->GetVoxelSizeX() * 4);
  }
  ApplyProfileDistance();
  ApplyHeightDisplayRange();
  RefreshAnalysisPanes();
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
  OnDiagramChanged();
  UpdateProfileLines();
  OnProfileCursorsChanged();
  OnDisplayTypeChanged();
  // Last, because the run reads its channel and settings from the bar, which has been adapted to
  // the stack above. The panes are updated again when it ends.
  StartComputation();
}

BOOL CTopographyView::UpdateChannelControls() {
  const BOOL result = CMultiPaneRecordingView::UpdateChannelControls();
  // Goes through the complete reset, so a change of the channel controls also starts a new
  // computation. The base's result is what the caller gets.
  ResetDisplay();
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
  return result;
}

void CTopographyView::OnDisplayRefreshed() {
  CMultiPaneRecordingView::OnDisplayRefreshed();
  RefreshChannelColors();
  if (CWnd* zoom = GetControlBar(kBarZoom); zoom && zoom->m_hWnd) ::InvalidateRect(zoom->m_hWnd, nullptr, FALSE);
  StopWorker();
}

void CTopographyView::UpdateControlBarButtons() {
  CMultiPaneRecordingView::UpdateControlBarButtons();
  // The surface has its own thresholds and shows one plane and time point.
  EnableContrastButton(FALSE);
  EnableAnimateButton(FALSE);
  EnableAnimateDialog(FALSE);
  // With a single plane there is nothing to move through.
  EnableSliceButton(GetPlaneCount() > 1);
  ShowBar(kBarTopography, TRUE);
  const BOOL three = Is3dChoice();
  // The same rule as in OnDisplayTypeChanged: the rendering window belongs to one display item,
  // the series window to all three-dimensional ones.
  EnableToolWindow(kToolTopoRender, Bar() && Bar()->GetDisplayItem() == 1307);
  EnableToolWindow(kToolTopoSeries, three);
  EnableToolWindow(kToolIntensityThreshold, TRUE);
  EnableToolWindow(kToolZThreshold, TRUE);
  EnableToolWindow(kToolFftFilter, TRUE);
  PressDisplayModeButton(1744);
  if (CTopographyProfileView* profile = GetProfilePane()) profile->ShowMeasureToolbar();
}

// Takes back what UpdateControlBarButtons switched on. The worker goes first, so that no run is
// left working for a mode that is being hidden, and the base closes down its own bars last.
void CTopographyView::HideModeBars() {
  StopWorker();
  for (int tool : {kToolTopoRender, kToolTopoSeries, kToolIntensityThreshold, kToolZThreshold, kToolFftFilter})
    EnableToolWindow(tool, FALSE);
  ShowBar(kBarTopography, FALSE);
  if (CTopographyProfileView* profile = GetProfilePane()) profile->HideMeasureToolbar();
  CMultiPaneRecordingView::HideModeBars();
}

// ---- commands ----

BOOL CTopographyView::OnCommand(UINT command, UINT code) {
  // TRUE ends the handling of a command. FALSE lets WindowProc pass it on to the base, which some
  // cases below use after doing their own share.
  switch (command) {
    case kCmdTopoMaximum:
    case kCmdTopoCenter:
    case kCmdTopoThresholdMethod:
    case kCmdTopoLastThreshold:
    case kCmdTopoLastMaximum:
    case kCmdTopoFirstMaximum:
    case kCmdGenerateOther:
    case kCmdIntensityThresholds:
    case kCmdRecordingChanged: StartComputation(); return TRUE;
    // The run's result travels in the high word of wParam, which WindowProc passes as the code.
    case kTopographyRunEnded: FinishComputation(static_cast<int>(code)); return TRUE;
    case kCmdTopoInverse:
    // Neither setting affects the filtered map, so it is enough to repeat the last step as if a
    // run had just ended well.
    case kCmdTopoFit: FinishComputation(kTopographyRunDone); return TRUE;
    case kCmdTopoFillHoles:
    case CFftFilterDialog::kNotifyCommand:
    case kCmdTopoFilterGauss:
    case kCmdTopoFilterMedian:
    case kCmdTopoFilterNone:
      // The FFT window's own notification arrives here too, so the window is hidden just when
      // another filter is selected; otherwise changing a value in it would close it.
      if (Bar() && Bar()->GetFilter() != kCmdTopoFilterFft) ShowToolWindow(kToolFftFilter, FALSE);
      RefilterHeightMap();
      OnParameterDisplayChanged();
      return TRUE;
    case kCmdTopoFilterFft:
      ShowToolWindow(kToolFftFilter, TRUE);
      RefilterHeightMap();
      return TRUE;
    case kCmdTopoThreePointTilt:
    case kCmdTopoManualTilt:
      // The controls follow the new tilt mode before the map is fitted again with the bar's tilt
      // values.
      UpdateTiltControls();
      FinishComputation(kTopographyRunDone);
      return TRUE;
    case kCmdTiltDragEnded: UpdateTiltControls(); return TRUE;
    case kCmdTopoChannel:
      // The new channel may have another bit depth. The range is set before the computation
      // starts, because the run takes its thresholds from this dialog.
      if (CTopographyThresholdDialog* thresholds = IntensityThresholds(); thresholds && GetStack() && Bar())
        thresholds->SetRange(GetStack()->GetGeometry().GetChannelDataType(std::max(0, Bar()->m_channel)) ==
                                     kImageType12Bit
                                 ? 4096
                                 : 256);
      StartComputation();
      return TRUE;
    case kCmdTopoRoughness:
    case kCmdTopoVolume: OnParameterDisplayChanged(); return TRUE;
    case kCmdTopo3d:
    case kCmdTopo2d:
    case kCmdTopoIsoLines:
    case kCmdTopoFilled:
    case kCmdTopoGrid:
    case kCmdTopoProfiles:
    case kCmdTopo2dGradient:
    case kCmdTopo2dIntensity:
    case kCmdTopo2dHeight:
    case kCmdTopoIsoIntensity:
    case kCmdTopoIsoBlack:
    case kCmdTopoIsoHeight: OnDisplayTypeChanged(); return TRUE;
    case kCmdTopoDiagram: OnDiagramChanged(); return TRUE;
    case kTopoIsoDistanceEdit:
    case kTopoIsoOffsetEdit:
      if (CTopographyIsoLinesView* image = GetIsoLinesPane()) image->ApplyIsoLineSettings();
      return TRUE;
    case kCmdTopoMoveLine:
    case kCmdTopoSetLine:
      if (CTopographyIsoLinesView* image = GetIsoLinesPane()) image->StartLineTool();
      return TRUE;
    case kCmdTopoLineWidth:
      if (CTopographyIsoLinesView* image = GetIsoLinesPane()) image->ApplyLineWidth();
      return TRUE;
    case kCmdTopoColor:
      if (CTopographyIsoLinesView* image = GetIsoLinesPane()) image->ApplyLineColor();
      return TRUE;
    // The table's check box is read by UpdatePaneVisibility inside this call, so the command needs
    // no parameter.
    case kCmdTopoShowTable: RelayoutNow(); return TRUE;
    case kCmdTopoIntensity: ShowToolWindow(kToolIntensityThreshold, TRUE); return TRUE;
    case kCmdTopoHeight: ShowToolWindow(kToolZThreshold, TRUE); return TRUE;
    case kCmdTopoAutoZ: AutoHeightThresholds(); return TRUE;
    case kCmdHeightThresholds: ApplyHeightThresholds(); return TRUE;
    case CRenderPropertyDialog::kNotifyCommand: ApplyRenderProperties(); return TRUE;
    case CTopoSeriesDialog::kCodeApply:
      if (CTopographyPseudo3dView* surface = GetPseudo3dPane()) surface->StartRenderSeries();
      return TRUE;
    case CTopoSeriesDialog::kCodePositionChanged:
      if (CTopographyPseudo3dView* surface = GetPseudo3dPane()) surface->TakeSeriesAngles();
      return TRUE;
    case kCmdTopoHorizontal:
    case kCmdTopoVertical:
    case kTopoPositionEdit:
      if (CTopographyPseudo3dView* surface = GetPseudo3dPane()) surface->ShowProfilePositions();
      UpdateProfileLines();
      return TRUE;
    case kCmdProfileLineMoved:
    case kCmdTopoEqualScaling: UpdateProfileLines(); return TRUE;
    case kCmdTopoCopyTable:
      if (CTopographyTableView* table = GetTablePane()) table->CopyTable();
      return TRUE;
    case kCmdTopoSaveTable:
      if (CTopographyTableView* table = GetTablePane()) table->SaveTableAsText();
      return TRUE;
    case kTopoProfileDistanceEdit: ApplyProfileDistance(); return TRUE;
    // The zoom bar's fit and slider, and the new brightness, are the image
    // pane's; the view's own handling follows.
    case kZoomSlider:
    case kFitToWindow:
      if (CTopographyIsoLinesView* image = GetIsoLinesPane()) image->OnFitToWindow();
      return FALSE;
    case kRefreshAfterBrightness:
      if (CTopographyIsoLinesView* image = GetIsoLinesPane(); image && image->m_hWnd)
        ::SendMessage(image->m_hWnd, WM_COMMAND, kRefreshAfterBrightness, 0);
      // Done before the base has handled the command, which still follows because of the FALSE
      // below.
      RefreshAnalysisPanes();
      return FALSE;
    case kRefreshAfterPalette:
      if (CTopographyPseudo3dView* surface = GetPseudo3dPane()) surface->RebuildColourTable();
      return FALSE;
    case kTopoFillLevelEdit: ApplyHeightDisplayRange(); return TRUE;
    case CTopographyDiagramView::kCmdCursorsChanged: OnProfileCursorsChanged(); return TRUE;
    case kCmdTopoMeasure:
      if (CTopographyProfileView* profile = GetProfilePane()) profile->ToggleMeasureToolbar();
      return TRUE;
    case kCmdLoadParameters: OnLoadParameters(); return TRUE;
    case kCmdSaveParameters: OnSaveParameters(); return TRUE;
    default: return FALSE;
  }
}

LRESULT CTopographyView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      // The base comes first because CreatePanes needs the window handle and the bars.
      const LRESULT result = CMultiPaneRecordingView::WindowProc(message, wParam, lParam);
      if (result == -1) return -1;
      if (!CreatePanes()) {
        // Dropping the layout makes GetPane return null for each row, so messages that arrive
        // while the window is being destroyed do not reach a half-made set of panes. The -1 makes
        // CreateWindow fail.
        SetPaneLayout(nullptr);
        return -1;
      }
      return result;
    }
    case WM_SIZE: {
      // The base handles the new size first; the panes are then fitted into the image area as it
      // stands afterwards.
      const LRESULT result = CMultiPaneRecordingView::WindowProc(message, wParam, lParam);
      RECT area{};
      GetImageArea(&area);
      if (CPaneLayout* layout = GetPaneLayout()) layout->MoveWindows(area, TRUE);
      return result;
    }
    case WM_COMMAND:
      if (OnCommand(LOWORD(wParam), HIWORD(wParam))) return 0;
      break;
    default: break;
  }
  return CMultiPaneRecordingView::WindowProc(message, wParam, lParam);
}
