/*
 * Ties the bars' commands to the three panes of the profile mode. WindowProc passes commands to
 * OnCommand, whose handlers read the current state from the bar, the overlay or the diagram and
 * push it into the panes, so the view keeps no line, width or marker values itself. The shared
 * state is the three pane pointers, null until CreatePanes succeeds and tested with
 * ProfilePaneAlive before use in the handlers. OnInitialUpdate must run first, as it builds the
 * panes and the starting line; ResetModeAndDisplay later pushes everything again for new data.
 * Printing, metafiles and fitted drawing pass through to the image and diagram panes; the table
 * takes no part in them.
 */
#include "dataserver/views/analysis/ProfileView.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "dataserver/document/ImageWindowBars.h"
#include "dataserver/document/RecordingViewModes.h"
#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/toolbars/bars/SliceDialogBar.h"
#include "dataserver/toolbars/measure/LinscanXyDialogBar.h"
#include "dataserver/toolbars/measure/ProfileDialogBar.h"
#include "dataserver/views/analysis/AnalysisPane.h"
#include "dataserver/views/analysis/ProfileDiagramView.h"
#include "dataserver/views/analysis/ProfileImageView.h"
#include "dataserver/views/analysis/ProfileTableView.h"
#include "dataserver/views/base/MetafileClipboard.h"
#include "platform/afx/Dc.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/WindowMessages.h"

IMPLEMENT_DYNCREATE(CRecordingViewProfile, CMultiPaneRecordingView)

namespace {

// Drawing kind for moving existing elements. It must differ from 0, which OnMouseModeCommand uses
// for "no button pressed".
constexpr int kProfileSelect = 1;
// Commands after which OnCommand refreshes the panes and still returns FALSE, so that the base
// class sees them too.
constexpr UINT kProfileChannelsChanged = 1471, kProfileRefresh = 3038, kProfileRefreshPalette = 3044;

// A pane counts only while its window exists. The pointer is tested first, so null is a valid
// argument.
bool ProfilePaneAlive(CWnd* pane) { return pane && pane->m_hWnd; }

}  // namespace

CRecordingViewProfile::CRecordingViewProfile() = default;
CRecordingViewProfile::~CRecordingViewProfile() = default;

CProfileDialogBar* CRecordingViewProfile::Bar() const { return GetBar<CProfileDialogBar>(kBarProfile); }

CRecordingView* CRecordingViewProfile::GetImagePaneView() { return m_image; }

// Builds the three rows and their windows, or nothing at all. The layout stays in a local pointer
// until every pane exists, so after a failure GetPaneLayout is still null and the other methods,
// which test it, do nothing. Panes are addressed by level and row: 1, 0 is the image, 1, 1 the
// diagram and 1, 2 the table.
BOOL CRecordingViewProfile::CreatePanes() {
  if (!m_hWnd) return FALSE;
  auto layout = std::unique_ptr<CPaneLayout>(new (std::nothrow) CPaneLayout);
  // Undoes a partial build: windows made so far are destroyed and the pointers cleared, so later
  // calls to ProfilePaneAlive see null and not a dangling pane.
  auto fail = [&] {
    for (CWnd* pane : {static_cast<CWnd*>(m_image), static_cast<CWnd*>(m_diagram), static_cast<CWnd*>(m_table)})
      if (ProfilePaneAlive(pane)) pane->DestroyWindow();
    m_image = nullptr, m_diagram = nullptr, m_table = nullptr;
    return FALSE;
  };
  if (!layout || !layout->SplitIntoRows(3, 0)) return fail();
  m_image = CreateAnalysisPane<CProfileImageView>(this);
  if (!m_image) return fail();
  m_image->SetViewMode(kViewModeXY);
  m_image->OnInitialUpdate();
  layout->SetPaneWindow(m_image, 1, 0);
  m_diagram = MakeAnalysisPane<CProfileDiagramView>(this);
  if (!m_diagram) return fail();
  layout->SetPaneWindow(m_diagram, 1, 1);
  m_table = MakeAnalysisPane<CProfileTableView>(this);
  if (!m_table) return fail();
  layout->SetPaneWindow(m_table, 1, 2);
  layout->ShowPane(TRUE, 1, 0);
  layout->ShowPane(TRUE, 1, 1);
  // The table window exists from the start and is only hidden. It therefore receives lines and
  // slice positions like the diagram, and OnShowTable has nothing to create.
  layout->ShowPane(FALSE, 1, 2);
  // Ownership moves to the base class here, after the last step that can fail.
  SetPaneLayout(std::move(layout));
  return TRUE;
}

// Leaves the overlay with exactly one straight line when both the overlay and the store are there.
// The first element's first two knots are kept if it has them, so a poly-line shrinks to its first
// segment and further elements go. Otherwise a horizontal line is computed from the recording's
// geometry.
void CRecordingViewProfile::SetDefaultLine() {
  CVectorOverlay* overlay = ProfilePaneAlive(m_image) ? m_image->Overlay() : nullptr;
  CImageDataStore* store = QueryRecording();
  if (!overlay || !store) return;
  OverlayPoint k0{}, k1{};
  // The knots must be read before RemoveAllElements, which takes away the element they come from.
  if (overlay->GetElementKnot(0, 0, &k0) && overlay->GetElementKnot(0, 1, &k1)) {
    overlay->RemoveAllElements();
  } else {
    const IRecordingGeometry& g = Geometry();
    const bool z = IsProfileVerticalAxisZ(g.IsZScan(), g.GetLineCount(), g.GetPlaneCount(), g.GetTimeCount());
    // In a section along z the planes are stretched to the width of a sample, so the height is
    // counted in x voxels. With 41 planes, a z voxel of 0.5 and an x voxel of 0.2, the ratio is
    // 2.5, the height 102 after rounding down, and the line lies at 51. An x voxel size of
    // practically zero would blow up the division, so the ratio falls back to 1.
    const double vx = g.GetVoxelSizeX(), ratio = vx > 1e-10 ? g.GetVoxelSizeZ() / vx : 1.0;
    const double h = z ? std::floor(std::floor(g.GetPlaneCount() * ratio) / 2) : std::floor(g.GetLineCount() / 2);
    k0 = OverlayPoint{0, h}, k1 = OverlayPoint{static_cast<double>(g.GetSamplesPerLine()), h};
  }
  const OverlayPoint knots[2] = {k0, k1};
  overlay->AddElement(kProfileOpenArrow, 2, knots);
}

// Maps the bar's buttons to a drawing kind and hands it to the image pane. With no button pressed
// the kind stays 0 and the pane is left as it is.
void CRecordingViewProfile::OnMouseModeCommand() {
  CProfileDialogBar* bar = Bar();
  if (!bar || !ProfilePaneAlive(m_image)) return;
  // Tested in this order: the last pressed button of the list wins.
  int kind = 0;
  if (bar->IsMoveLineMode()) kind = kProfileSelect;
  if (bar->IsSetLineMode()) kind = kProfileOpenArrow;
  if (bar->IsPolyLineMode()) kind = kProfilePolyLine;
  if (bar->IsFreeShapeMode()) kind = kProfileCurve;
  // An element in progress keeps its kind.
  if (kind != 0 && kind != m_image->GetDrawingKind()) m_image->EnableOverlayEditing(kind);
}

// Brings bar and image pane back in step after an edit. While the mouse button is held in the
// image it does nothing, so a line being dragged isn't disturbed.
void CRecordingViewProfile::OnOverlayChanged() {
  if (!ProfilePaneAlive(m_image) || m_image->IsPressed()) return;
  CVectorOverlay* overlay = m_image->Overlay();
  // A finished line asks for selection mode: the mode chosen in the bar stays.
  if (overlay) overlay->ReadFlag(kOverlayFlagSelectRequest, TRUE);
  OnMouseModeCommand();
  CProfileDialogBar* bar = Bar();
  // A width of -1 isn't shown in the bar, which then keeps its own value.
  if (bar && overlay && overlay->GetLineWidth() != -1) bar->SetLineWidth(overlay->GetLineWidth());
  ::InvalidateRect(m_image->m_hWnd, nullptr, FALSE);
}

// Pushes the bar's width into the overlay. OnOverlayChanged then reads the width back from the
// overlay into the bar, so the bar ends up showing what the overlay holds.
void CRecordingViewProfile::OnLineWidth() {
  CProfileDialogBar* bar = Bar();
  CVectorOverlay* overlay = ProfilePaneAlive(m_image) ? m_image->Overlay() : nullptr;
  if (!bar || !overlay) return;
  overlay->SetLineWidth(bar->GetLineWidth(), TRUE);
  OnOverlayChanged();
}

void CRecordingViewProfile::OnLineColor() {
  CProfileDialogBar* bar = Bar();
  CVectorOverlay* overlay = ProfilePaneAlive(m_image) ? m_image->Overlay() : nullptr;
  if (!bar || !overlay) return;
  overlay->SetColor(static_cast<int>(bar->GetDrawingColor()), TRUE);
  OnOverlayChanged();
}

// Passes the line in the image to diagram and table. With no line, or with fewer than two knots,
// both keep the line they had. The knots live in a local vector, so the pointers handed over are
// valid only during the calls.
void CRecordingViewProfile::OnLineChanged() {
  if (!ProfilePaneAlive(m_image)) return;
  ProfileLine line;
  if (!m_image->GetLineKnots(&line) || line.knots.size() < 2) return;
  const int count = static_cast<int>(line.knots.size());
  if (ProfilePaneAlive(m_diagram)) m_diagram->SetLine(line.type, line.knots.data(), count);
  if (ProfilePaneAlive(m_table)) m_table->SetLine(line.type, line.knots.data(), count);
}

// Markers flow one way, from the diagram to the image. If the diagram can't supply them, the image
// keeps its present ones.
void CRecordingViewProfile::OnMarkersMoved() {
  if (!ProfilePaneAlive(m_diagram) || !ProfilePaneAlive(m_image)) return;
  BOOL shown1 = FALSE, shown2 = FALSE;
  double d1 = 0, d2 = 0;
  if (m_diagram->GetMarkers(&shown1, &shown2, &d1, &d2)) m_image->SetMarkers(shown1, shown2, d1, d2);
}

void CRecordingViewProfile::OnShowTable() {
  CProfileDialogBar* bar = Bar();
  if (!bar || !GetPaneLayout()) return;
  GetPaneLayout()->ShowPane(bar->IsTableShown(), 1, 2);
  MovePanes();
}

// Reads the slice bar once and gives all panes the same positions, so image, curve and table
// describe the same slice. The image pane gets no lambda position from here.
void CRecordingViewProfile::OnSliceChanged() {
  CSliceDialogBar* slice = GetBar<CSliceDialogBar>(kBarSlice);
  if (!slice) return;
  const int plane = slice->GetFirstSliderPos(), time = slice->GetSecondSliderPos(), lambda = slice->GetThirdSliderPos();
  if (ProfilePaneAlive(m_image)) {
    ::SendMessage(m_image->m_hWnd, WM_COMMAND, 2730, 0);  // the pane reads the sliders itself
    // SendMessage returns only after the pane has handled the command, so these positions are set
    // last.
    m_image->SetSlicePositions(plane, time);
  }
  if (ProfilePaneAlive(m_diagram)) {
    m_diagram->SetSlicePositions(plane, time, lambda);
    m_diagram->Rebuild();
  }
  if (ProfilePaneAlive(m_table)) {
    m_table->SetSlicePositions(plane, time, lambda);
    m_table->BuildTable(FALSE);
    ::RedrawWindow(m_table->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  }
}

// Lays the panes out over the whole client area and repaints them at once, children included. It
// is needed after ShowPane, since showing or hiding a row changes the space left for the others.
void CRecordingViewProfile::MovePanes() {
  if (!GetPaneLayout() || !m_hWnd) return;
  RECT area{};
  ::GetClientRect(m_hWnd, &area);
  GetPaneLayout()->MoveWindows(area, TRUE);
  ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// The order matters: panes first, then the bar's set-line button, then the line itself. Width and
// colour follow once there is an element to take them, and only then does OnLineChanged hand the
// line to the diagram and table.
void CRecordingViewProfile::OnInitialUpdate() {
  CMultiPaneRecordingView::OnInitialUpdate();
  if (!GetPaneLayout() && !CreatePanes()) return;
  if (CProfileDialogBar* bar = Bar()) bar->SelectSetLineMode();
  m_image->EnableOverlayEditing(kProfileOpenArrow);
  SetDefaultLine();
  OnMouseModeCommand();
  OnLineWidth();
  OnLineColor();
  OnLineChanged();
  OnShowTable();
}

void CRecordingViewProfile::ResetModeAndDisplay() {
  // Entering the mode: the profile line takes the mouse unless zoom or a
  // region tool has it.
  if (const int mode = GetMouseMode(); mode == 0 || mode == kSectionPointMouseMode)
    ResetControlBars(kLineToolMouseMode);
  else if (mode == 2)
    ResetControlBars(2);
  // Bars are set for the mouse mode before the base class resets. Modes other than 0, 2 and the
  // section point mode pass through unchanged.
  CMultiPaneRecordingView::ResetModeAndDisplay();
  CImageDataStore* store = QueryRecording();
  if (!store || store->GetImageKind() == 7 || !GetPaneLayout()) return;
  // Another recording may have other counts: the sliders take its ranges
  // before the panes read their positions.
  if (CSliceDialogBar* slice = GetBar<CSliceDialogBar>(kBarSlice)) {
    // Slider positions count from 0, so 12 planes give the range 0 to 11. The max keeps the range
    // at 0 to 0 when a count is zero.
    slice->SetFirstSliderRange(0, std::max(0, GetPlaneCount() - 1));
    slice->SetSecondSliderRange(0, std::max(0, GetTimeCount() - 1));
    slice->SetThirdSliderRange(0, std::max(0, GetLambdaCount() - 1));
  }
  if (ProfilePaneAlive(m_image)) m_image->ApplySectionMode();
  if (CVectorOverlay* overlay = ProfilePaneAlive(m_image) ? m_image->Overlay() : nullptr)
    overlay->SetPixelSize(store->GetVoxelSizeX(), store->GetVoxelSizeY());
  // The new image takes the zoom bar's fit and zoom.
  if (ProfilePaneAlive(m_image)) m_image->OnFitToWindow();
  // From here on the handlers for single changes are reused, so a reset and a user action take the
  // same path into the panes.
  OnSliceChanged();
  OnMarkersMoved();
  OnLineChanged();
  OnShowTable();
}

// The base class's result is returned unchanged, whatever the panes do. The rebuilds below aren't
// covered by the reset, which returns early without a store or layout, or for image kind 7.
BOOL CRecordingViewProfile::UpdateChannelControls() {
  const BOOL result = CMultiPaneRecordingView::UpdateChannelControls();
  // A lambda stack's channel choice moves the lambda slider's range.
  ResetModeAndDisplay();
  if (ProfilePaneAlive(m_image)) ::InvalidateRect(m_image->m_hWnd, nullptr, FALSE);
  if (ProfilePaneAlive(m_diagram)) m_diagram->Rebuild();
  if (ProfilePaneAlive(m_table)) m_table->Rebuild();
  return result;
}

// Also sets the row weights, so calling it changes the layout and isn't a mere query. The table's
// height counts even while its row is hidden.
BOOL CRecordingViewProfile::GetContentSize(RECT* rect) {
  CPaneLayout* layout = GetPaneLayout();
  int gap = 0;
  if (!rect || !layout || !ProfilePaneAlive(m_image) || !ProfilePaneAlive(m_diagram) || !ProfilePaneAlive(m_table) ||
      !layout->GetSplitterGap(&gap, 1, 0))
    return FALSE;
  SIZE image{};
  RECT diagram{}, table{};
  if (!m_image->GetContentExtent(&image) || !m_diagram->GetPreferredSize(&diagram)) return FALSE;
  m_table->GetTableExtent(&table);
  // A diagram 200 wide and 100 high becomes 300 by 150, and the width is then raised to the
  // minimum of 400.
  const LONG diagramWidth = std::max<LONG>(static_cast<LONG>((diagram.right - diagram.left) * 1.5), 400);
  const LONG diagramHeight = static_cast<LONG>((diagram.bottom - diagram.top) * 1.5);
  const LONG tableHeight = table.bottom - table.top;
  layout->SetPaneWeight(image.cy, 1, 0);
  layout->SetPaneWeight(diagramHeight, 1, 1);
  layout->SetPaneWeight(tableHeight, 1, 2);
  *rect = RECT{0, 0, std::max<LONG>({image.cx, diagramWidth, table.right - table.left}),
               image.cy + tableHeight + diagramHeight + gap};
  return TRUE;
}

// Draws both panes into one metafile and puts it on the clipboard. If no metafile could be made, a
// null handle goes on to PutMetafileOnClipboard, and a failure result from there brings up the
// low-memory message.
BOOL CRecordingViewProfile::CopyToClipboard() {
  if (!ProfilePaneAlive(m_image) || !ProfilePaneAlive(m_diagram)) return FALSE;
  BeginUpdate();
  // The picture is the view's client area in tenths of a pixel: the
  // diagram at its bottom, kept 20 units off every edge, and the image
  // pane at its top.
  RECT view{}, image{}, diagram{};
  ::GetClientRect(m_hWnd, &view);
  ::GetClientRect(m_image->m_hWnd, &image);
  ::GetClientRect(m_diagram->m_hWnd, &diagram);
  // A client area of 400 by 300 pixels gives a picture of 4000 by 3000 units. With a diagram 100
  // pixels high, its rectangle runs from 2000 to 3000 and, after the inset, from 2020 to 2980.
  const LONG cx = 10 * view.right, cy = 10 * view.bottom;
  HMETAFILE metafile = nullptr;
  if (HDC metaDc = CreateMetaFileA(nullptr)) {
    SetMapMode(metaDc, MM_ANISOTROPIC);
    SetWindowOrgEx(metaDc, 0, 0, nullptr);
    SetWindowExtEx(metaDc, cx, cy, nullptr);
    CDC dc(metaDc);
    RECT lower{0, cy - 10 * diagram.bottom, 10 * diagram.right, cy};
    ::InflateRect(&lower, -20, -20);
    m_diagram->DrawToMetafile(&dc, 0, &lower, 12.0, 12.0);
    const RECT upper{0, 0, 10 * image.right, 10 * image.bottom};
    m_image->DrawToMetafile(&dc, 0, &upper, 12.0, 12.0);
    // Closing the device context ends the recording and yields the metafile handle, so both panes
    // must have drawn by now.
    metafile = CloseMetaFile(metaDc);
  }
  const BOOL ok = PutMetafileOnClipboard(m_hWnd, metafile, cx, cy);
  if (!ok) ReportMessage(kMsgLowOnMemory);
  EndUpdate();
  return ok;
}

BOOL CRecordingViewProfile::DrawImageFitted(CDC* dc, const RECT* rect) {
  if (!dc || !rect || !ProfilePaneAlive(m_image) || !ProfilePaneAlive(m_diagram)) return FALSE;
  RECT imageRect{}, diagramRect{};
  ::GetClientRect(m_image->m_hWnd, &imageRect);
  ::GetClientRect(m_diagram->m_hWnd, &diagramRect);
  const LONG hi = imageRect.bottom, hd = diagramRect.bottom;
  // With panes 300 and 100 high and a target from 0 to 200, the split lies at 150. If both heights
  // are zero, the middle is used, which avoids a division by zero.
  const LONG split = hi + hd > 0 ? rect->top + (rect->bottom - rect->top) * hi / (hi + hd) : (rect->top + rect->bottom) / 2;
  const RECT upper{rect->left, rect->top, rect->right, split}, lower{rect->left, split, rect->right, rect->bottom};
  const BOOL image = m_image->DrawImageFitted(dc, &upper);
  // The diagram call stands first in the condition so that it is drawn even when the image failed.
  return m_diagram->DrawImageFitted(dc, &lower) && image;
}

// Shared by the print and metafile methods, which turn null into FALSE. Each pane is then asked
// for its own item 0, because the numbering 0 and 1 exists only in this view.
CRecordingView* CRecordingViewProfile::PrintPane(int item) const {
  if (item == 0 && ProfilePaneAlive(m_image)) return m_image;
  if (item == 1 && ProfilePaneAlive(m_diagram)) return m_diagram;
  return nullptr;
}

BOOL CRecordingViewProfile::CalcPrintLayout(int item, const RECT* printable, RECT* rect, double* scaleX,
                                            double* scaleY, int* keepAspect, int* drawsScaled) {
  CRecordingView* pane = PrintPane(item);
  if (!pane || !printable) return FALSE;
  // The page is halved regardless of the pane heights, unlike in DrawImageFitted. A printable area
  // from 0 to 2000 gives the image 0 to 1000 and the diagram 1000 to 2000.
  const LONG middle = (printable->top + printable->bottom) / 2;
  const RECT half = item == 0 ? RECT{printable->left, printable->top, printable->right, middle}
                              : RECT{printable->left, middle, printable->right, printable->bottom};
  return pane->CalcPrintLayout(0, &half, rect, scaleX, scaleY, keepAspect, drawsScaled);
}

BOOL CRecordingViewProfile::DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) {
  CRecordingView* pane = PrintPane(item);
  return pane && pane->DrawToMetafile(dc, 0, rect, scaleX, scaleY);
}

BOOL CRecordingViewProfile::CalcMetafileExtent(int index, RECT* rect, double* scale, DWORD* flags) {
  CRecordingView* pane = PrintPane(index);
  return pane && pane->CalcMetafileExtent(0, rect, scale, flags);
}

// TRUE means handled and ends the message; FALSE passes it on to the base class. A command whose
// pane is gone still counts as handled.
BOOL CRecordingViewProfile::OnCommand(UINT command) {
  // The range test relies on the six width commands having consecutive numbers.
  if (command >= kCmdProfileWidth1 && command <= kCmdProfileWidth6) {
    OnLineWidth();
    return TRUE;
  }
  switch (command) {
    case kCmdLineMoveMode:
    case kCmdLineSetMode:
    case kCmdProfilePolyLineMode:
    case kCmdProfileFreeShapeMode:
      OnMouseModeCommand();
      OnOverlayChanged();
      // Gives the mouse to the line tool, as choosing a drawing mode would have no effect while
      // another tool holds it.
      ResetControlBars(kLineToolMouseMode);
      return TRUE;
    case CProfileImageView::kCmdLineChanged:
      OnLineChanged();
      OnOverlayChanged();
      return TRUE;
    case kProfileColorWindowId:
      OnLineColor();
      return TRUE;
    case kCmdProfileDiagramInImage:
      if (ProfilePaneAlive(m_image)) ::InvalidateRect(m_image->m_hWnd, nullptr, TRUE);
      return TRUE;
    case kCmdProfileMarker1:
      // The diagram changes its markers first; OnMarkersMoved then reads the result back for the
      // image. The next two cases keep the same order.
      if (ProfilePaneAlive(m_diagram)) m_diagram->OnMarker1();
      OnMarkersMoved();
      return TRUE;
    case kCmdProfileMarker2:
      if (ProfilePaneAlive(m_diagram)) m_diagram->OnMarker2();
      OnMarkersMoved();
      return TRUE;
    case kCmdProfileZoom:
      if (ProfilePaneAlive(m_diagram)) m_diagram->OnZoomMode();
      OnMarkersMoved();
      return TRUE;
    case kCmdProfileAutozoom:
      if (ProfilePaneAlive(m_diagram)) m_diagram->OnAutoZoom();
      return TRUE;
    case CProfileDiagramView::kCmdMarkersMoved:
      OnMarkersMoved();
      return TRUE;
    case kCmdProfileShowTable:
      OnShowTable();
      return TRUE;
    case kCmdProfileCopyTable:
      if (ProfilePaneAlive(m_table)) m_table->CopyTable();
      return TRUE;
    case kCmdProfileSaveTable:
      if (ProfilePaneAlive(m_table)) m_table->SaveTable();
      return TRUE;
    case 2729:
    case 2730:
    case 2731:
      OnSliceChanged();
      return TRUE;
    case 3020:
    case 3023:
    case 1373:
    case 1374:
      // Fitting and the aspect ratio are the image pane's.
      if (ProfilePaneAlive(m_image)) ::SendMessage(m_image->m_hWnd, WM_COMMAND, command, 0);
      return TRUE;
    case kProfileChannelsChanged:
    case kProfileRefresh:
    case kProfileRefreshPalette:
      if (ProfilePaneAlive(m_image)) ::InvalidateRect(m_image->m_hWnd, nullptr, TRUE);
      if (ProfilePaneAlive(m_diagram)) m_diagram->Rebuild();
      if (ProfilePaneAlive(m_table)) m_table->Rebuild();
      return FALSE;  // the base's handling as well
    default:
      return FALSE;
  }
}

LRESULT CRecordingViewProfile::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The high word is 0 for menu items and button clicks. Accelerators and other control
  // notifications carry another value and go straight to the base class.
  if (message == WM_COMMAND && HIWORD(wParam) == 0 && OnCommand(LOWORD(wParam))) return 0;
  return CMultiPaneRecordingView::WindowProc(message, wParam, lParam);
}
