/*
 * Shows one slanted cut through the stack and keeps it in step with the cut bar. The centre, the
 * two angles and the interpolation switch live in the display, so the view has no copy of its own.
 * Bar commands arrive in OnBarCommand and go through the Set methods, which write the display and
 * repaint. ResetDisplay and SetHotSpot carry values the other way, from the display to the bar.
 * The time point comes from the slice bar's second slider and changes through SetHotSpot.
 * GetCentre and the hot spot count from 0, while SetCentreFromBar takes coordinates that count
 * from 1.
 */
#include "dataserver/views/modes/RecordingViewSections.h"

#include <algorithm>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/toolbars/bars/DisplayDialogBar.h"
#include "dataserver/toolbars/bars/SliceDialogBar.h"
#include "dataserver/toolbars/volume/CutDialogBar.h"
#include "dataserver/toolbars/window/ImageWindowBars.h"
#include "platform/win/WinUser.h"

IMPLEMENT_DYNCREATE(CRecordingViewSections, CRecordingViewMultipleImage)


int CRecordingViewSections::GetImageCellCount() const {
  // Without a document, a store or data there is no cell at all, so cell 0 is the only index that
  // can occur.
  CRecordingDocument* document = GetRecordingDocument();
  CImageDataStore* store = document ? document->PeekMainStore() : nullptr;
  return store && store->HasData() ? 1 : 0;
}

// The index is ignored because there is only one cell. HitTest calls this before it maps a point,
// so that the display is in the cut mode by then.
BOOL CRecordingViewSections::SelectImageCell(int) {
  DisplayMode().SetModeWord(kObliqueCut);
  return TRUE;
}

// Reads the view manager's hot spot and drops its channel and time. Without a manager the centre
// is 0, 0, 0.
void CRecordingViewSections::GetCentre(int* x, int* y, int* z) const {
  LONG c = 0, t = 0, zz = 0, yy = 0, xx = 0;
  CRecordingViewManager* manager = GetViewManager();
  if (manager) manager->GetHotSpot(&c, &t, &zz, &yy, &xx);
  *x = static_cast<int>(xx), *y = static_cast<int>(yy), *z = static_cast<int>(zz);
}

// Takes 1 off each coordinate: 100 from a caller is stored as index 99. The values are not limited
// here, so callers pass a voxel of the stack. Without a manager or an image display nothing
// changes.
void CRecordingViewSections::SetCentreFromBar(int x, int y, int z) {
  CRecordingViewManager* manager = GetViewManager();
  if (!manager || !manager->GetImageDisplay()) return;
  // The centre goes both to the section's hot spot and to the three section positions, which
  // SetHotSpot and HitTest read. One update bracket holds all four writes.
  BeginUpdate();
  DisplaySection().SetHotSpot(x - 1, y - 1, z - 1);
  DisplayPosition().SetSectionX(x - 1);
  DisplayPosition().SetSectionY(y - 1);
  DisplayPosition().SetSectionZ(z - 1);
  EndUpdate();
  if (m_hWnd) Invalidate();
}

// The bars' angles turn the image; the cut turns the other way.
void CRecordingViewSections::SetTipFromBar(double degrees) {
  DisplaySection().SetAngleX(-degrees);
  if (m_hWnd) Invalidate();
}

void CRecordingViewSections::SetTurnFromBar(double degrees) {
  DisplaySection().SetAngleZ(-degrees);
  if (m_hWnd) Invalidate();
}

void CRecordingViewSections::SetInterpolation(BOOL on) {
  DisplaySection().SetInterpolation(on);
  if (m_hWnd) Invalidate();
}

// The adapters bind on first use, which a query may be.
double CRecordingViewSections::GetTipAngle() const {
  return const_cast<CRecordingViewSections*>(this)->DisplaySection().GetAngleX();
}
double CRecordingViewSections::GetTurnAngle() const {
  return const_cast<CRecordingViewSections*>(this)->DisplaySection().GetAngleZ();
}
BOOL CRecordingViewSections::GetInterpolation() const {
  return const_cast<CRecordingViewSections*>(this)->DisplaySection().GetInterpolation();
}

void CRecordingViewSections::OnInitialUpdate() {
  CRecordingViewMultipleImage::OnInitialUpdate();
  CRecordingDocument* document = GetRecordingDocument();
  CImageDataStore* store = document ? document->PeekMainStore() : nullptr;
  if (store && store->HasData()) {
    int x, y, z;
    GetCentre(&x, &y, &z);
    // A plane alone is where the XY view stood: the cut starts in the middle.
    if (!x && !y) {
      // Halves are whole numbers: 512 x 512 x 41 voxels give 256, 256, 20. Only x and y decide, so
      // a z above 0 is replaced as well when both are 0.
      const CImageGeometry g = store->GetGeometry();
      x = static_cast<int>(g.m_nSamples) / 2, y = static_cast<int>(g.m_nLines) / 2, z = static_cast<int>(g.m_nPlanes) / 2;
    }
    // The indices count from 0 and the setter from 1, hence the added 1. Both angles then start at
    // 0.
    SetCentreFromBar(x + 1, y + 1, z + 1);
    SetTipFromBar(0);
    SetTurnFromBar(0);
  }
  CalcImageLayout();
  UpdateScrollSizes();
}

void CRecordingViewSections::UpdateControlBarButtons() { ShowSectionViewBars(kBarCut, kCmdModeCut); }

BOOL CRecordingViewSections::UpdateChannelControls() {
  if (!m_hWnd || !::IsWindow(m_hWnd)) return FALSE;
  const BOOL updated = CRecordingViewMultipleImage::UpdateChannelControls();
  // The shared bars are refilled only for the current view; the base's result is returned either
  // way.
  if (IsCurrentView(this)) {
    ResetDisplay();
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
  }
  return updated;
}

void CRecordingViewSections::ResetDisplay() {
  CRecordingViewMultipleImage::ResetDisplay();
  CRecordingDocument* document = GetRecordingDocument();
  CImageDataStore* store = document ? document->PeekMainStore() : nullptr;
  if (!store || !store->HasData()) return;
  // The time point cut is the one the slice bar's time slider names.
  CImageWindowBars* bars = GetBars();
  if (CSliceDialogBar* slice = bars ? bars->Slice() : nullptr) {
    // Ten time points give the range 0 to 9. With none, the maximum keeps the upper limit at 0,
    // since the clamp below needs a limit that is not under its lower one.
    const int last = std::max(0, GetTimeCount() - 1);
    slice->SetSecondSliderRange(0, last);
    const int t = std::clamp(slice->GetSecondSliderPos(), 0, last);
    int x, y, z;
    GetCentre(&x, &y, &z);
    // A changed time point goes through SetHotSpot with channel and centre kept. An unchanged one
    // only has its index written to the display again.
    if (t != GetTimePositionOfHotSpot()) {
      SetHotSpot(GetChannelPosition(), t, z, y, x);
    } else {
      BeginUpdate();
      DisplayPosition().SetTimeIndex(t);
      EndUpdate();
    }
  }
  CCutDialogBar* bar = GetBar<CCutDialogBar>(kBarCut);
  if (!bar) return;
  const CImageGeometry g = store->GetGeometry();
  // The scales come before the ranges: the cut display draws the extent with them.
  bar->m_scale[0] = store->GetVoxelSizeX() * 1e6;
  // The factor 1e6 turns metres into micrometres: a voxel size of 2e-7 becomes 0.2.
  bar->m_scale[1] = store->GetVoxelSizeY() * 1e6;
  bar->m_scale[2] = store->GetVoxelSizeZ() * 1e6;
  // Ranges and positions count from 0 here: 512 samples give 0 to 511.
  bar->SetXRange(0, static_cast<int>(g.m_nSamples) - 1);
  bar->SetYRange(0, static_cast<int>(g.m_nLines) - 1);
  bar->SetZRange(0, static_cast<int>(g.m_nPlanes) - 1);
  int x, y, z;
  GetCentre(&x, &y, &z);
  bar->SetXPos(x);
  bar->SetYPos(y);
  bar->SetZPos(z);
  // Undoes the sign change of SetTipFromBar and SetTurnFromBar: 30 degrees from the bar are stored
  // as -30 and shown as 30 again.
  bar->SetPitch(-GetTipAngle());
  bar->SetYaw(-GetTurnAngle());
  // The button decides and the display follows, unlike the centre and angles above. This call also
  // invalidates the window.
  SetInterpolation(bar->IsTrilinearDown());
}

// Each coordinate command replaces one coordinate and passes the other two on from the current
// centre. The bar's index counts from 0, so index 99 is handed over as 100 and stored as 99. The
// cut bar's commands count as handled even when there is no bar; others go to the base.
BOOL CRecordingViewSections::OnBarCommand(UINT command) {
  CCutDialogBar* bar = GetBar<CCutDialogBar>(kBarCut);
  int x, y, z;
  GetCentre(&x, &y, &z);
  switch (command) {
    case kCutXEditId: case kCutXSliderId:
      if (bar) SetCentreFromBar(bar->GetIndex(CCutDialogBar::kX) + 1, y + 1, z + 1);
      return TRUE;
    case kCutYEditId: case kCutYSliderId:
      if (bar) SetCentreFromBar(x + 1, bar->GetIndex(CCutDialogBar::kY) + 1, z + 1);
      return TRUE;
    case kCutZEditId: case kCutZSliderId:
      if (bar) SetCentreFromBar(x + 1, y + 1, bar->GetIndex(CCutDialogBar::kZ) + 1);
      return TRUE;
    case kCutPitchEditId: case kCutPitchSliderId:
      if (bar) SetTipFromBar(bar->GetPitch());
      return TRUE;
    case kCutYawEditId: case kCutYawSliderId:
      if (bar) SetTurnFromBar(bar->GetYaw());
      return TRUE;
    case kCmdCutTrilinear:
      if (bar) SetInterpolation(bar->IsTrilinearDown());
      return TRUE;
    default: return CRecordingViewMultipleImage::OnBarCommand(command);
  }
}

int CRecordingViewSections::SetHotSpot(int channel, int time, int z, int y, int x) {
  // When the base refuses the hot spot, the bar keeps its old values.
  if (!CRecordingViewMultipleImage::SetHotSpot(channel, time, z, y, x)) return 0;
  if (CCutDialogBar* bar = GetBar<CCutDialogBar>(kBarCut)) {
    // The positions are read back from the display, not taken from the arguments, so the bar shows
    // what the display holds.
    bar->SetXPos(DisplayPosition().GetSectionX());
    bar->SetYPos(DisplayPosition().GetSectionY());
    bar->SetZPos(DisplayPosition().GetSectionZ());
  }
  return 1;
}

void CRecordingViewSections::OnSlicePositions(int, int time, int) {
  // Limits the slider to the existing time points; the plane and lambda positions play no part in
  // a cut. An unchanged time point ends here without a redraw.
  const int t = std::clamp(time, 0, std::max(0, GetTimeCount() - 1));
  if (t == GetTimePositionOfHotSpot()) return;
  int x, y, z;
  GetCentre(&x, &y, &z);
  // The base's hot spot sets the display's time, drops its bitmaps and redraws.
  SetHotSpot(GetChannelPosition(), t, z, y, x);
}

LRESULT CRecordingViewSections::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) return TRUE;
  // The zoom cursor over the cut in mouse zoom; else the arrow, then the
  // default handling (which keeps a wait cursor).
  if (message == WM_SETCURSOR && SetCellViewCursor()) return TRUE;
  return CRecordingViewMultipleImage::WindowProc(message, wParam, lParam);
}

void CRecordingViewSections::OnDraw(CDC* dc) {
  // When the grid draws nothing, the painting falls to CRecordingView directly, past the immediate
  // base class.
  if (!DrawCellGrid(dc)) CRecordingView::OnDraw(dc);
}

BOOL CRecordingViewSections::AppendStatusText(CSafeString* text) {
  POINT point{};
  int x = 0, y = 0, z = 0, t = 0, channel = 0;
  if (!text || !GetLastMousePoint(&point) || !HitTest(&point, &x, &y, &z, &t, &channel)) return FALSE;
  // The coordinates to be shown count from 1, while the trailing indices stay counted from 0.
  return AppendIntensityStatus(text, {x + 1L, y + 1L, z + 1L}, -1, t, z, y, x);
}

// Any output pointer may be null. The layout is calculated before CellAt and the cell rectangles
// are used. The plane and time come from the display, not from the point, and channel is set to
// -1.
BOOL CRecordingViewSections::HitTest(const POINT* pt, int* x, int* y, int* z, int* t, int* channel) {
  POINT point{};
  if (!IsPointOverView(&point, pt)) return FALSE;
  if (!CalcImageLayout()) return FALSE;
  const int cell = CellAt(point);
  if (cell < 0) return FALSE;
  SelectImageCell(cell);
  if (channel) *channel = -1;
  if (z) *z = DisplayPosition().GetSectionZ();
  if (t) *t = DisplayPosition().GetTimeIndex();
  double values[4] = {};
  POINT image{};
  // If this mapping fails, channel, z and t have already been written, while x and y keep the
  // caller's values.
  if (!Renderer().WindowToImage(values, point, &image, GetCellRects()[0])) return FALSE;
  if (x) *x = image.x;
  if (y) *y = image.y;
  return TRUE;
}
