/*
 * Joins the dialog bar, a selection rectangle and four child panes into one display of a line
 * scan. The bar's fields are the source of the selection: GetSlice turns them into 0-based indices
 * and reads the values, which the table pane fetches on each rebuild. Changes arrive as commands
 * in OnCommand; those from the bar redraw the rectangle, those from the image write the rectangle
 * back into the bar, and both then refresh markers and panes. Printing, copying and fitted drawing
 * share one list of visible panes, so item numbers follow what is shown. The bar, the store and
 * the panes may each be absent, and the methods test for that.
 */
#include "dataserver/views/analysis/IntensityProfileView.h"

#include "dataserver/views/analysis/AnalysisPane.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/display/engine/EngineEntryPoints.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/document/RecordingViewManager.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/views/analysis/ChannelColours.h"
#include "dataserver/overlay/OverlayElement.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/toolbars/bars/AspectRatioDialogBar.h"
#include "dataserver/toolbars/controls/ChannelColorSelectCtrl.h"
#include "dataserver/toolbars/measure/IntensityProfileDialogBar.h"
#include "dataserver/views/analysis/IntensityProfileDiagramView.h"
#include "dataserver/views/analysis/IntensityProfilePseudo3dView.h"
#include "dataserver/views/analysis/IntensityProfileTableView.h"
#include "dataserver/views/analysis/IntensityProfileViewXT.h"
#include "platform/afx/CreateContext.h"
#include "platform/afx/Dc.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowMessages.h"

IMPLEMENT_DYNCREATE(CIntensityProfileView, CMultiPaneRecordingView)

namespace {

// The pane's OnInitialUpdate runs before the pointer is returned, so during it the view's own
// member for that pane is still null. Code reached from there must not expect to find the pane
// through the view.
template <class Pane>
Pane* MakeProfilePane(CIntensityProfileView* view) {
  Pane* pane = CreateAnalysisPane<Pane>(view, RECT{0, 0, 0, 0}, view);
  if (pane) pane->OnInitialUpdate();
  return pane;
}

bool ProfilePaneShown(CWnd* w) { return w && w->m_hWnd && ::IsWindowVisible(w->m_hWnd); }

}  // namespace

// The allocation may fail without an exception, which is why users of Overlay() test it for null.
CIntensityProfileView::CIntensityProfileView() : m_selection(new (std::nothrow) CVectorOverlay) {}
CIntensityProfileView::~CIntensityProfileView() {
  // The overlay is given up by dropping this view's use of it, not by delete.
  if (m_selection) m_selection->DropUse();
}

CIntensityProfileDialogBar* CIntensityProfileView::Bar() const {
  return GetBar<CIntensityProfileDialogBar>(kBarIntensityProfile);
}
CImageDataStore* CIntensityProfileView::Store() const { return QueryRecording(); }

CImageDisplay* CIntensityProfileView::Display() const {
  CRecordingViewManager* manager = GetViewManager();
  return manager ? manager->GetImageDisplay() : nullptr;
}

CVectorOverlay* CIntensityProfileView::Overlay() const { return m_selection; }

COLORREF CIntensityProfileView::GetChannelColor(int channel) const {
  return ChannelDisplayColour(Store(), channel);
}

// The result is built in a local slice and moved out at the end, so a failed call leaves the
// caller's slice as it was.
BOOL CIntensityProfileView::GetSlice(IntensityProfileSlice* slice) const {
  CIntensityProfileDialogBar* bar = Bar();
  CImageDataStore* store = Store();
  if (!slice || !bar || !store || !store->HasData()) return FALSE;
  const CImageGeometry g = store->GetGeometry();
  const int samples = static_cast<int>(g.m_nSamples), times = static_cast<int>(g.m_nTimePoints);
  if (samples < 1 || times < 1) return FALSE;
  IntensityProfileSlice s;
  s.timeSlice = bar->IsTimeSlice() != FALSE;
  // The bar counts from 1. The start loses one, while the end keeps its number and is capped at
  // the last index: with 512 samples, the fields 1 and 512 become 0 and 511. Lines and times
  // follow the same rule.
  s.lineStart = std::clamp(bar->m_lineStart - 1, 0, samples - 1);
  s.lineEnd = std::clamp(bar->m_lineEnd, 0, samples - 1);
  s.timeStart = std::clamp(bar->m_timeStart - 1, 0, times - 1);
  s.timeEnd = std::clamp(bar->m_timeEnd, 0, times - 1);
  s.spot = bar->m_spotPosition - 1;
  s.timeIndex = bar->m_timeSlicePosition - 1;
  s.channel = bar->m_currentChannel;
  // The channel is checked before its type is asked for; an index outside the recording gets type
  // 0.
  s.dataType = s.channel >= 0 && s.channel < static_cast<int>(g.m_nChannels) ? g.GetChannelDataType(s.channel) : 0;
  // The two buffers in this method come from different allocators: the stamps are released with
  // delete[], the profile values with free. They must not be exchanged.
  std::unique_ptr<double[]> stamps(store->CreateTimeStampArray());
  if (!stamps) return FALSE;
  s.times.assign(stamps.get(), stamps.get() + times);
  // An empty range skips the read and still succeeds, with the times filled and no values, so
  // callers have to check for emptiness themselves.
  if (!s.Empty()) {
    int* values = nullptr;
    int count = 0;
    double from[4] = {}, to[4] = {};
    if (s.timeSlice) {
      // In the two end points, index 0 is the sample and index 3 the time. A time slice varies the
      // sample at a fixed time, a spot slice varies the time at a fixed sample.
      from[0] = s.lineStart, from[3] = s.timeIndex;
      to[0] = s.lineEnd, to[3] = s.timeIndex;
    } else {
      from[0] = s.spot, from[3] = s.timeStart;
      to[0] = s.spot, to[3] = s.timeEnd;
    }
    // The step is requested for a time slice only; for a spot slice it stays 0, and the positions
    // come from the time stamps. A reported success without a buffer counts as a failure.
    if (!GetLineProfile(&values, &count, s.timeSlice ? &s.step : nullptr, store, s.channel, from, to, TRUE) || !values)
      return FALSE;
    s.values.assign(values, values + count);
    std::free(values);
  }
  *slice = std::move(s);
  return TRUE;
}

CRecordingView* CIntensityProfileView::GetImagePaneView() { return m_image; }

BOOL CIntensityProfileView::CreatePanes() {
  if (!m_hWnd) return FALSE;
  // The tree is split before any pane exists, because each pane is attached to a cell of it: two
  // columns at the root, then three rows inside column 0.
  if (!GetPaneLayout()) {
    auto layout = std::unique_ptr<CPaneLayout>(new (std::nothrow) CPaneLayout);
    if (!layout || !layout->SplitIntoColumns(2, 0) || !layout->SplitIntoRows(3, 1, 0)) return FALSE;
    SetPaneLayout(std::move(layout));
  }
  CPaneLayout* layout = GetPaneLayout();
  // Each pane is created only if it is still missing, so a call after a partial failure carries on
  // from where the last one stopped.
  if (!m_image) {
    m_image = MakeProfilePane<CIntensityProfileViewXT>(this);
    if (!m_image) return FALSE;
    layout->SetPaneWindow(m_image, 1, 1);
  }
  if (!m_pseudo3d) {
    m_pseudo3d = MakeProfilePane<CIntensityProfilePseudo3dView>(this);
    if (!m_pseudo3d) return FALSE;
    layout->SetPaneWindow(m_pseudo3d, 2, 0, 0);
  }
  if (!m_diagram) {
    m_diagram = MakeProfilePane<CIntensityProfileDiagramView>(this);
    if (!m_diagram) return FALSE;
    layout->SetPaneWindow(m_diagram, 2, 0, 1);
  }
  if (!m_table) {
    m_table = MakeProfilePane<CIntensityProfileTableView>(this);
    if (!m_table) return FALSE;
    layout->SetPaneWindow(m_table, 2, 0, 2);
  }
  UpdatePaneVisibility();
  return TRUE;
}

BOOL CIntensityProfileView::UpdatePaneVisibility() {
  CPaneLayout* layout = GetPaneLayout();
  CIntensityProfileDialogBar* bar = Bar();
  if (!layout || !bar) return FALSE;
  // The ShowPane calls stand to the left of the &&, so a failed one does not keep the later panes
  // from being set. The pseudo-3D pane has no switch and is shown regardless.
  BOOL ok = layout->ShowPane(bar->IsShowImage(), 1, 1);
  ok = layout->ShowPane(TRUE, 2, 0, 0) && ok;
  ok = layout->ShowPane(bar->IsSpotSlice() || bar->IsTimeSlice(), 2, 0, 1) && ok;
  ok = layout->ShowPane(bar->IsShowTable(), 2, 0, 2) && ok;
  return ok;
}

void CIntensityProfileView::MovePanes() {
  if (!GetPaneLayout() || !m_hWnd) return;
  RECT area{};
  ::GetClientRect(m_hWnd, &area);
  // The windows are moved first and then redrawn at once with their children, so that no old
  // picture remains where a pane was hidden or resized.
  GetPaneLayout()->MoveWindows(area, TRUE);
  ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// The landscape needs only a repaint here, while the diagram and the table hold copies of the
// slice and are rebuilt. The image pane is left out, as its content does not depend on the slice.
void CIntensityProfileView::RefreshPanes() {
  if (m_pseudo3d && m_pseudo3d->m_hWnd) ::InvalidateRect(m_pseudo3d->m_hWnd, nullptr, FALSE);
  if (m_diagram) m_diagram->Rebuild();
  if (m_table) m_table->Rebuild();
}

void CIntensityProfileView::UpdateSliceMarkers() {
  CIntensityProfileDialogBar* bar = Bar();
  if (!m_pseudo3d || !bar) return;
  // Axis 0 carries the spot marker and axis 1 the time marker. Each is on only while its slice
  // kind is chosen, and the bar's positions are moved from 1-based to 0-based.
  m_pseudo3d->SetAxisOptions(0, bar->IsSpotSlice(), bar->m_spotPosition - 1);
  m_pseudo3d->SetAxisOptions(1, bar->IsTimeSlice(), bar->m_timeSlicePosition - 1);
}

// The old rectangle is removed first, which makes the new one element 0, the element
// OnSelectionFromImage reads. Its corners follow the same rule as GetSlice: the start less one,
// the end as it is. RedrawOverlayChange merely invalidates the image, so this does not come back
// as a selection from the image.
void CIntensityProfileView::OnSelectionFromBar() {
  CIntensityProfileDialogBar* bar = Bar();
  CVectorOverlay* overlay = Overlay();
  if (bar && overlay) {
    overlay->RemoveAllElements();
    const OverlayPoint knots[2] = {{static_cast<double>(bar->m_lineStart - 1), static_cast<double>(bar->m_timeStart - 1)},
                                   {static_cast<double>(bar->m_lineEnd), static_cast<double>(bar->m_timeEnd)}};
    overlay->AddElement(kOverlayRectangle, 2, knots);
    if (m_image) m_image->RedrawOverlayChange();
  }
  UpdateSliceMarkers();
  RefreshPanes();
}

void CIntensityProfileView::OnSelectionFromImage() {
  CIntensityProfileDialogBar* bar = Bar();
  CVectorOverlay* overlay = Overlay();
  OverlayPoint k0{}, k1{};
  // When the overlay holds no rectangle the bar keeps its values, but the markers and panes are
  // still refreshed.
  if (bar && overlay && overlay->GetElementKnot(0, 0, &k0) && overlay->GetElementKnot(0, 1, &k1)) {
    // A rectangle can be drawn towards any side, so the knots come in no fixed order. Knots at x
    // 80.7 and 20.3 give a start of 20 and an end of 80.
    bar->SetLineStart(static_cast<int>(std::trunc(std::min(k0.x, k1.x))));
    bar->SetLineEnd(static_cast<int>(std::trunc(std::max(k0.x, k1.x))));
    bar->SetTimeStart(static_cast<int>(std::trunc(std::min(k0.y, k1.y))));
    bar->SetTimeEnd(static_cast<int>(std::trunc(std::max(k0.y, k1.y))));
    bar->UpdateSliceControls();
  }
  UpdateSliceMarkers();
  RefreshPanes();
}

void CIntensityProfileView::OnInitialUpdate() {
  CMultiPaneRecordingView::OnInitialUpdate();
  if (!m_image) CreatePanes();
  CImageDataStore* store = Store();
  if (CIntensityProfileDialogBar* bar = Bar(); bar && store) {
    const CImageGeometry g = store->GetGeometry();
    // The larger dimension sets the limits for the distance between profiles: 512 gives a maximum
    // of 102 and a distance of 12. Small recordings are held at 1, and the maximum is set before
    // the value that has to fit under it.
    const int m = static_cast<int>(std::max(g.m_nSamples, g.m_nTimePoints));
    bar->SetProfileDistanceMax(std::max(m / 5, 1));
    bar->SetProfileDistance(std::max(m / 40, 1));
  }
}

void CIntensityProfileView::ResetModeAndDisplay() {
  CMultiPaneRecordingView::ResetModeAndDisplay();
  CImageDataStore* store = Store();
  if (!store || store->GetImageKind() == 7) return;
  const CImageGeometry g = store->GetGeometry();
  if (CIntensityProfileDialogBar* bar = Bar()) {
    bar->SetChannels(static_cast<int>(g.m_nChannels), store);
    const int samples = static_cast<int>(g.m_nSamples), times = static_cast<int>(g.m_nTimePoints);
    // Both comparisons come before the setters that bring in the new sizes. A range is widened to
    // the full extent only if its size changed, so a selection survives a reset on data of equal
    // dimensions.
    const bool newLine = bar->m_lineLength != samples, newTimes = bar->m_timeCount != times;
    bar->SetLineLength(samples);
    if (newLine) bar->SetLineStart(0), bar->SetLineEnd(samples);
    bar->SetTimeCount(times);
    if (newTimes) bar->SetTimeStart(0), bar->SetTimeEnd(times);
    bar->SetDisplayMode(static_cast<int>(m_mode3d));
  }
  if (m_pseudo3d) {
    // The landscape's diagram is created before its mode, grid, palette, fill level and channel
    // are applied to it.
    m_pseudo3d->CreateDiagram(TRUE);
    m_pseudo3d->SetDiagramMode(m_mode3d);
  }
  DisplayMode().SetModeWord(CIntensityProfileViewXT::kModeWord);
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
  if (CIntensityProfileDialogBar* bar = Bar(); bar && m_pseudo3d) {
    m_pseudo3d->SetGridStep(bar->m_profileDistance);
    m_pseudo3d->SetPaletteMode(static_cast<UINT>(bar->GetPalette()));
    m_pseudo3d->SetFillLevel(bar->GetFillFraction());
    m_pseudo3d->SetSourceChannel(bar->m_currentChannel);
  }
  ApplyLandscapeAspect();
  UpdatePaneVisibility();
  MovePanes();
  RefreshPanes();
  // Comes last, when the bar holds its final ranges and the panes have their places, so that
  // rectangle and markers agree with both.
  OnSelectionFromBar();
}

void CIntensityProfileView::ApplyLandscapeAspect() {
  CImageDataStore* store = Store();
  if (!m_pseudo3d || !store) return;
  // A time point is as high against a sample's width as in the time image.
  double f[4];
  store->GetAspectFactors(f[0], f[1], f[2], f[3]);
  // The time factor over the sample factor: 1 over 2 gives 0.5. If either is not positive, the
  // aspect falls back to 1.
  m_pseudo3d->SetAspectRatio(f[0] > 0 && f[3] > 0 ? f[3] / f[0] : 1.0);
  if (m_pseudo3d->m_hWnd) ::InvalidateRect(m_pseudo3d->m_hWnd, nullptr, TRUE);
}

// An item number is a position in this list, so it shifts when a pane is hidden: without the
// image, the landscape becomes item 0. The table is not among the drawn panes. Callers fetch the
// list anew for each call and check their index against it.
std::vector<CRecordingView*> CIntensityProfileView::DrawnPanes() const {
  std::vector<CRecordingView*> panes;
  if (ProfilePaneShown(m_image)) panes.push_back(m_image);
  if (ProfilePaneShown(m_pseudo3d)) panes.push_back(m_pseudo3d);
  if (ProfilePaneShown(m_diagram)) panes.push_back(m_diagram);
  return panes;
}

BOOL CIntensityProfileView::GetContentSize(RECT* rect) {
  CPaneLayout* layout = GetPaneLayout();
  int gap = 0;
  if (!rect || !layout || !m_image || !m_pseudo3d || !m_diagram || !m_table || !layout->GetSplitterGap(&gap, 1, 0))
    return FALSE;
  SIZE image{};
  m_image->GetContentExtent(&image);
  RECT diagram{}, table{};
  m_diagram->GetPreferredSize(&diagram);
  m_table->GetPreferredSize(&table);
  const RECT pseudo{0, 0, 400, 300};
  // The left column is as wide as its widest pane, with at least the 400 of the landscape. With a
  // diagram 420 wide, an image 512 wide and a gap of 4, the whole becomes 936.
  const LONG left = std::max({pseudo.right, diagram.right, table.right});
  layout->SetPaneWeight(60.0, 2, 0, 0);
  layout->SetPaneWeight(25.0, 2, 0, 1);
  layout->SetPaneWeight(15.0, 2, 0, 2);
  // The two column weights are the wanted widths themselves, so the columns divide the window in
  // the proportion of their contents.
  layout->SetPaneWeight(left, 1, 0);
  layout->SetPaneWeight(image.cx, 1, 1);
  *rect = RECT{0, 0, left + image.cx + gap,
               std::max<LONG>(table.bottom + 2 * gap + diagram.bottom + pseudo.bottom, image.cy)};
  return TRUE;
}

BOOL CIntensityProfileView::CalcPrintLayout(int item, const RECT* page, RECT* rect, double* scaleX, double* scaleY,
                                            int* keepAspect, int* drawsScaled) {
  if (!page || !ProfilePaneShown(m_pseudo3d)) return FALSE;
  const std::vector<CRecordingView*> panes = DrawnPanes();
  if (item < 0 || item >= static_cast<int>(panes.size())) return FALSE;
  const bool image = ProfilePaneShown(m_image), diagram = ProfilePaneShown(m_diagram);
  // The image takes the right 30 percent of the page and the diagram the lower 30 percent of the
  // rest. A page of 1000 by 800 is split at 700 and cut at 560; when image or diagram is hidden,
  // the landscape extends into its share.
  const LONG split = image ? static_cast<LONG>(std::trunc(0.3 * page->left + 0.7 * page->right)) : page->right;
  const LONG cut = diagram ? static_cast<LONG>(std::trunc(0.7 * page->bottom + 0.3 * page->top)) : page->bottom;
  CRecordingView* pane = panes[static_cast<size_t>(item)];
  RECT share{};
  if (pane == m_image) share = RECT{split, page->top, page->right, page->bottom};
  else if (pane == m_pseudo3d) share = RECT{page->left, page->top, split, cut};
  else share = RECT{page->left, cut, split, page->bottom};
  // The pane sees its share as a whole page and itself as item 0; only this view numbers across
  // panes.
  return pane->CalcPrintLayout(0, &share, rect, scaleX, scaleY, keepAspect, drawsScaled);
}

BOOL CIntensityProfileView::DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) {
  const std::vector<CRecordingView*> panes = DrawnPanes();
  if (item < 0 || item >= static_cast<int>(panes.size())) return FALSE;
  return panes[static_cast<size_t>(item)]->DrawToMetafile(dc, 0, rect, scaleX, scaleY);
}

BOOL CIntensityProfileView::CalcMetafileExtent(int index, RECT* rect, double* scale, DWORD* flags) {
  const std::vector<CRecordingView*> panes = DrawnPanes();
  return index >= 0 && index < static_cast<int>(panes.size()) &&
         panes[static_cast<size_t>(index)]->CalcMetafileExtent(0, rect, scale, flags);
}

BOOL CIntensityProfileView::DrawImageFitted(CDC* dc, const RECT* rect) {
  return DrawPanesFitted(dc, rect, DrawnPanes());
}

BOOL CIntensityProfileView::CopyToClipboard() {
  // Picture and data are copied inside one update bracket, and the data follows only if the
  // picture was copied.
  BeginUpdate();
  const BOOL ok = CopyPanesToClipboard(DrawnPanes(), 12.0);
  if (ok) CopyDataToClipboard();
  EndUpdate();
  return ok;
}

BOOL CIntensityProfileView::ExportImageItem(CParameterArchive* archive, int index, int* cx, int* cy, DWORD* flags) {
  return index == 0 && m_pseudo3d && m_pseudo3d->ExportImageItem(archive, 0, cx, cy, flags);
}

BOOL CIntensityProfileView::OnCommand(UINT command) {
  CIntensityProfileDialogBar* bar = Bar();
  switch (command) {
    // TRUE means the command was dealt with, even if a missing pane or bar left nothing to do;
    // FALSE passes it on to the base class.
    case kRefreshAfterBrightness:
      RefreshDisplayImage();
      RefreshPanes();
      return TRUE;
    case kCmdProfileToolSelection:
    case kCmdProfileToolRectangle:
      if (m_image) m_image->UpdateDrawingMode();
      return TRUE;
    case kCmdProfileStyleChanged:
      if (CVectorOverlay* overlay = Overlay(); overlay && bar) {
        overlay->SetLineWidth(bar->m_lineWidth, TRUE);
        overlay->SetColor(static_cast<int>(bar->m_lineColor), TRUE);
      }
      if (m_image) m_image->RedrawOverlayChange();
      return TRUE;
    case kCmdProfileShowImage:
    case kCmdProfileTimeSlice:
    case kCmdProfileSpotSlice:
    case kCmdProfileTable:
      // Visibility is set before the panes are moved, since the layout has to know which cells are
      // shown, and the contents are refreshed last.
      UpdatePaneVisibility();
      UpdateSliceMarkers();
      MovePanes();
      RefreshPanes();
      return TRUE;
    case CRecordingViewWithZoom::kZoomSlider:
    case CRecordingViewWithZoom::kFitToWindow:
      if (m_image) m_image->OnFitToWindow();
      return TRUE;
    case kAspectRatioEditId:
    case kAspectRatioSliderId:
      // The time image's aspect is the image pane's; the landscape takes it.
      if (m_image && m_image->m_hWnd) ::SendMessage(m_image->m_hWnd, WM_COMMAND, command, 0);
      ApplyLandscapeAspect();
      return TRUE;
    case kCmdProfileRangeChanged: OnSelectionFromBar(); return TRUE;
    case kCmdSelectionFromImage: OnSelectionFromImage(); return TRUE;
    case 2207: CopyToClipboard(); return TRUE;
    case kCmdProfileFilled:
    case kCmdProfileGrid:
    case kCmdProfileProfile:
      // The filled and grid commands serve directly as mode values; the profile command is
      // translated to the landscape's own constant. The mode is stored even without a pane, so
      // ResetModeAndDisplay can apply it later.
      m_mode3d = command == kCmdProfileProfile ? CPseudo3dView::kProfileB : command;
      if (m_pseudo3d) m_pseudo3d->SetDiagramMode(m_mode3d);
      return TRUE;
    case kProfileDistanceEdit:
      if (m_pseudo3d && bar) m_pseudo3d->SetGridStep(bar->m_profileDistance);
      return TRUE;
    case kProfileSliceEdit:
      UpdateSliceMarkers();
      RefreshPanes();
      return TRUE;
    case kCmdProfileTableCopy:
      if (m_table) m_table->CopyTable();
      return TRUE;
    case kCmdProfileTableSave:
      if (m_table) m_table->SaveTable();
      return TRUE;
    case kCmdProfileMono:
    case kCmdProfileRainbow:
    case kCmdProfileSixStep:
      if (m_pseudo3d && bar) m_pseudo3d->SetPaletteMode(static_cast<UINT>(bar->GetPalette()));
      return TRUE;
    case kProfileFillEdit:
      if (m_pseudo3d && bar) m_pseudo3d->SetFillLevel(bar->GetFillFraction());
      return TRUE;
    case kCmdProfileChannel:
      // The landscape has its own copy of the channel and must be told; the diagram and table get
      // it from the bar through GetSlice.
      if (m_pseudo3d && bar) m_pseudo3d->SetSourceChannel(bar->m_currentChannel);
      RefreshPanes();
      return TRUE;
    default: return FALSE;
  }
}

LRESULT CIntensityProfileView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A nonzero high word marks an accelerator or a control notification with a code of its own;
  // those go to the base class, as does whatever OnCommand declines.
  if (message == WM_COMMAND && HIWORD(wParam) == 0 && OnCommand(LOWORD(wParam))) return 0;
  return CMultiPaneRecordingView::WindowProc(message, wParam, lParam);
}
