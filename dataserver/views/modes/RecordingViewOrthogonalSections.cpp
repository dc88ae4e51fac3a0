/*
 * Shows three perpendicular sections that meet in one voxel (m_x, m_y, m_z) and lets the user move
 * that voxel with the mouse or the ortho bar. SectionExtent asks the engine for each section's
 * size, LayoutPictures turns the sizes into the rectangles in m_pictures, and painting and hit
 * testing both read those rectangles. Mouse and bar input ends in SetCrossingPoint, which clamps
 * the voxel, stores it as the base's hot spot, refreshes the bar and asks for a repaint. The
 * sections share one set of display parameters, so a section has to be selected right before it is
 * measured or painted. Code that lays the pictures out for another target must restore the
 * window's layout afterwards.
 */
#include "dataserver/views/modes/RecordingViewOrthogonalSections.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "dataserver/display/DisplayRenderingEngine.h"
#include "dataserver/display/ImageDisplay.h"
#include "dataserver/display/engine/EngineEntryPoints.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/toolbars/bars/DisplayDialogBar.h"
#include "dataserver/toolbars/volume/OrthoDialogBar.h"
#include "dataserver/toolbars/window/ImageWindowBars.h"
#include "platform/base/Module.h"
#include "platform/win/WinUser.h"

IMPLEMENT_DYNCREATE(CRecordingViewOrthogonalSections, CRecordingViewWithZoom)

namespace {
// kGap is the sum of the spacings in LayoutPictures along one direction: 2 pixels before the first
// picture, 4 between the two and 2 after the second. A change here needs the same change in the
// offsets there. kLineReach is the distance in pixels at which a line can still be grabbed.
constexpr int kGap = 8, kLineReach = 5;
constexpr DWORD kMsgNoImageData = 0x12000D48u;  // "No valid image data avaliable for painting."
constexpr DWORD kMsgNoScreenSize = 0x14000D77u;  // "Can not calculate the screen size. ..."
LONG Width(const RECT& r) { return r.right - r.left; }
LONG Height(const RECT& r) { return r.bottom - r.top; }
}  // namespace

// Each count is at least 1, also without data, so callers can divide by it and clamp to 0 .. count
// - 1 without further checks.
void CRecordingViewOrthogonalSections::GetCounts(int* samples, int* lines, int* planes) const {
  *samples = *lines = *planes = 1;
  CRecordingDocument* document = GetRecordingDocument();
  CImageDataStore* store = document ? document->PeekMainStore() : nullptr;
  if (!store || !store->HasData()) return;
  const CImageGeometry g = store->GetGeometry();
  *samples = std::max(1, static_cast<int>(g.m_nSamples));
  *lines = std::max(1, static_cast<int>(g.m_nLines));
  *planes = std::max(1, static_cast<int>(g.m_nPlanes));
}

// Writes the section choice and the crossing point into the display's shared parameters and does
// not put the former values back. What is selected holds until the next call, so measuring or
// painting has to follow directly.
void CRecordingViewOrthogonalSections::SelectOrientation(int picture) {
  CImageDisplay* display = GetViewManager() ? GetViewManager()->GetImageDisplay() : nullptr;
  if (!display) return;
  CDisplayParameters& p = display->Parameters();
  const DWORD word = picture == kXZ ? DWORD{IDisplayMode::kXY} : picture == kYZ ? DWORD{IDisplayMode::kTransposedSection} : 0;
  DisplayMode().SetModeWord(word);
  p.SetSectionX(m_x);
  p.SetSectionY(m_y);
  p.SetSectionZ(m_z);
}

// The engine reads the section from the display parameters, hence the selection before the query.
// The selection outlasts the call; callers put the three queries between BeginUpdate and
// EndUpdate.
BOOL CRecordingViewOrthogonalSections::SectionExtent(int picture, RECT* out, double zoom) {
  CRecordingDocument* document = GetRecordingDocument();
  CImageDisplay* display = GetViewManager() ? GetViewManager()->GetImageDisplay() : nullptr;
  IDisplayRenderingEngine* engine = GetDisplayRenderingEngine();
  if (!document || !document->PeekMainStore() || !display || !engine) return FALSE;
  SelectOrientation(picture);
  return engine->GetImageExtent(out, &display->Parameters(), document->PeekMainStore(),
                                IDisplayRenderingEngine::kOutputExtent, zoom, TRUE) != 0;
}

BOOL CRecordingViewOrthogonalSections::UnzoomedExtents(RECT* xy, RECT* xz, RECT* yz) {
  BeginUpdate();
  // The chain stops at the first section without an extent, which leaves the later rectangles
  // unset; callers use them only after TRUE. The result is kept in a variable so that EndUpdate
  // runs on failure too.
  const BOOL known = SectionExtent(kXY, xy, 1.0) && SectionExtent(kXZ, xz, 1.0) && SectionExtent(kYZ, yz, 1.0);
  EndUpdate();
  return known;
}

// The three sections count as one item, index 0. Its size at zoom 1 with an XY section of 512 x
// 512, a YZ section 40 wide and an XZ section 40 high is 512 + 40 + 8 = 560 in both directions.
BOOL CRecordingViewOrthogonalSections::CalcMetafileExtent(int index, RECT* rect, double* scale, DWORD* flags) {
  RECT xy{}, xz{}, yz{};
  if (index != 0 || !rect || !UnzoomedExtents(&xy, &xz, &yz)) return FALSE;
  *rect = RECT{0, 0, Width(xy) + Width(yz) + kGap, Height(xy) + Height(xz) + kGap};
  if (scale) *scale = 1.0;
  if (flags) *flags = 1;
  return TRUE;
}

BOOL CRecordingViewOrthogonalSections::DrawToMetafile(CDC* dc, int index, const RECT* rect, double, double) {
  RECT xy{}, xz{}, yz{};
  if (index != 0 || !dc || !rect || !UnzoomedExtents(&xy, &xz, &yz)) return FALSE;
  // This overwrites m_pictures, which the window's hit testing reads too, so the window's layout
  // is calculated again below, whether or not painting succeeded. A metafile is not scrolled,
  // hence the zero offset.
  LayoutPictures(*rect, FALSE, xy, xz, yz);
  const BOOL painted = PaintAllPictures(dc->GetSafeHdc(), POINT{0, 0});
  // The window's own layout again.
  CalcImageLayout();
  return painted;
}

// There is one print item, number 0. It has the size of the metafile picture, and LayoutImageItem
// places it on the printable area.
BOOL CRecordingViewOrthogonalSections::CalcPrintLayout(int item, const RECT* printable, RECT* rect, double* scaleX,
                                                       double* scaleY, int* keepAspect, int* drawsScaled) {
  RECT picture{};
  if (item != 0 || !printable || !CalcMetafileExtent(0, &picture, nullptr, nullptr)) return FALSE;
  return LayoutImageItem(SIZE{picture.right - picture.left, picture.bottom - picture.top}, *printable, rect, scaleX,
                         scaleY, keepAspect, drawsScaled);
}

BOOL CRecordingViewOrthogonalSections::GetContentExtent(SIZE* out) const {
  // An m_content without a positive width and height counts as unknown and leaves the output
  // untouched.
  if (!out || m_content.cx <= 0 || m_content.cy <= 0) return FALSE;
  *out = m_content;
  return TRUE;
}

BOOL CRecordingViewOrthogonalSections::GetImageExtent(RECT* out) {
  RECT xy{}, xz{}, yz{};
  // In a fitted view the window decides the size, so there is no extent of its own to report.
  if (!out || IsFitToWindow()) return FALSE;
  const double zoom = GetDisplayZoom();
  BeginUpdate();
  const BOOL known = SectionExtent(kXY, &xy, zoom) && SectionExtent(kXZ, &xz, zoom) && SectionExtent(kYZ, &yz, zoom);
  EndUpdate();
  if (!known) return FALSE;
  *out = RECT{0, 0, Width(xy) + Width(yz) + kGap, Height(xy) + Height(xz) + kGap};
  return TRUE;
}

BOOL CRecordingViewOrthogonalSections::GetUnzoomedImageExtent(SIZE* out) {
  RECT xy{}, xz{}, yz{};
  if (!out || !UnzoomedExtents(&xy, &xz, &yz)) return FALSE;
  *out = SIZE{Width(xy) + Width(yz) + kGap, Height(xy) + Height(xz) + kGap};
  return TRUE;
}

BOOL CRecordingViewOrthogonalSections::CalcImageLayout() { return CalcImageLayout(TRUE, nullptr); }

BOOL CRecordingViewOrthogonalSections::CalcImageLayout(BOOL update, const RECT* area) {
  // Before the first update the crossing point is not known yet, and
  // selecting a section would write it over the display's hot spot.
  if (!m_started) return CRecordingView::CalcImageLayout(update, area);
  RECT xy{}, xz{}, yz{};
  BeginUpdate();
  const BOOL known = SectionExtent(kXY, &xy, GetDisplayZoom()) && SectionExtent(kXZ, &xz, GetDisplayZoom()) &&
                     SectionExtent(kYZ, &yz, GetDisplayZoom());
  EndUpdate();
  if (!known) {
    // "Can not calculate the screen size."; only logged while the window updates itself.
    ReportMessage(update ? kMsgNoScreenSize | kMessageSilent : kMsgNoScreenSize);
    return FALSE;
  }
  // The content is as wide as XY beside YZ and as high as XZ above XY, plus one kGap each way.
  // When a section cannot be measured the function has already returned, and the former rectangles
  // stay in use.
  const SIZE content{Width(xy) + Width(yz) + kGap, Height(xy) + Height(xz) + kGap};
  if (content.cx != m_content.cx || content.cy != m_content.cy) {
    // Stored before the scroll sizes are updated, so that GetContentExtent already gives the new
    // size if it is asked meanwhile. An unchanged size skips the update.
    m_content = content;
    UpdateScrollSizes();
  }
  RECT L{};
  if (area) {
    // A given area holds the sections as they are, or filled when fitted.
    L = IsFitToWindow() ? *area : RECT{area->left, area->top, area->left + content.cx, area->top + content.cy};
  } else {
    // The base works out the image's place in the window first; CalcImageRect is then asked for
    // it, and the three pictures are laid out inside that rectangle.
    CRecordingView::CalcImageLayout(update, nullptr);
    if (!CalcImageRect(&L)) return FALSE;
  }
  LayoutPictures(L, IsFitToWindow(), xy, xz, yz);
  return TRUE;
}

// Places XZ at the top left, XY below it and YZ to the right of XY, so that XZ and XY share their
// x axis and XY and YZ their y axis. Without fit the given sizes are used as they are; with fit
// only their proportions count.
void CRecordingViewOrthogonalSections::LayoutPictures(const RECT& L, BOOL fit, const RECT& xy, const RECT& xz,
                                                      const RECT& yz) {
  LONG wXY = Width(xy), hXY = Height(xy), wYZ = Width(yz), hXZ = Height(xz);
  if (fit) {
    const LONG hSum = hXY + hXZ, wSum = wXY + wYZ;
    // With L 208 high, hXY 300 and hXZ 100, XY gets (208 - 8) * 300 / 400 = 150 and XZ the
    // remaining 208 - 150 - 8 = 50. Taking the second size as the remainder keeps rounding from
    // losing a pixel, and the product is formed in 64 bits so that it cannot overflow a LONG.
    hXY = hSum > 0 ? static_cast<LONG>(static_cast<long long>(Height(L) - kGap) * hXY / hSum) : 0;
    wXY = wSum > 0 ? static_cast<LONG>(static_cast<long long>(Width(L) - kGap) * wXY / wSum) : 0;
    hXZ = Height(L) - hXY - kGap;
    wYZ = Width(L) - wXY - kGap;
  }
  m_pictures[kXZ] = RECT{L.left + 2, L.top + 2, L.left + 2 + wXY, L.top + 2 + hXZ};
  m_pictures[kXY] = RECT{L.left + 2, L.top + hXZ + 6, L.left + 2 + wXY, L.top + hXZ + 6 + hXY};
  m_pictures[kYZ] = RECT{L.left + wXY + 6, m_pictures[kXY].top, L.left + wXY + 6 + wYZ, m_pictures[kXY].bottom};
  // The area right of XZ and above YZ, which no picture covers. It starts 2 pixels left of YZ and
  // ends 2 below XZ, in line with the outer edge of their frames.
  m_corner = RECT{m_pictures[kYZ].left - 2, L.top, L.right, m_pictures[kXZ].bottom + 2};
}

RECT CRecordingViewOrthogonalSections::GetPicture(int picture) const {
  // A number outside kXY .. kYZ gives an empty rectangle instead of an array access.
  return picture >= kXY && picture <= kYZ ? m_pictures[picture] : RECT{};
}

// The central way to move the voxel. Values out of range are pulled to the nearest valid index:
// with 512 samples, x = 600 becomes 511 and x = -3 becomes 0. The base's SetHotSpot is called by
// its qualified name because this class's override would update the bar, report and invalidate a
// second time.
void CRecordingViewOrthogonalSections::SetCrossingPoint(int x, int y, int z) {
  int samples, lines, planes;
  GetCounts(&samples, &lines, &planes);
  m_x = std::clamp(x, 0, samples - 1), m_y = std::clamp(y, 0, lines - 1), m_z = std::clamp(z, 0, planes - 1);
  // The base's hot spot keeps the display positions and the one the FCS
  // positions read.
  CRecordingView::SetHotSpot(GetChannelPosition(), GetTimePositionOfHotSpot(), m_z, m_y, m_x);
  ShowInBar();
  ReportCrossingPoint();
  if (m_hWnd) Invalidate();
}

// For hot spots set from elsewhere. When the base refuses, the crossing point stays as it was;
// otherwise it is read back from the base rather than taken from the arguments, so that both hold
// the same voxel.
int CRecordingViewOrthogonalSections::SetHotSpot(int channel, int time, int z, int y, int x) {
  if (!CRecordingView::SetHotSpot(channel, time, z, y, x)) return 0;
  m_x = GetPositionX(), m_y = GetPositionY(), m_z = GetPlanePositionOfHotSpot();
  ShowInBar();
  ReportCrossingPoint();
  if (m_hWnd) Invalidate();
  return 1;
}

void CRecordingViewOrthogonalSections::ReportCrossingPoint() { NotifyMarkerMoved(); }

BOOL CRecordingViewOrthogonalSections::IsDistanceModeOn() const {
  COrthoDialogBar* bar = GetOrthoBar();
  // Without a bar the distance mode counts as off.
  return bar && bar->IsDistanceDown();
}

// Of the slice positions only the time is used; the plane comes from the crossing point, which
// stays where it is.
void CRecordingViewOrthogonalSections::OnSlicePositions(int, int time, int) {
  // The inner max keeps the upper limit from falling below the lower one when there are no time
  // points, a case std::clamp does not allow.
  const int t = std::clamp(time, 0, std::max(0, GetTimeCount() - 1));
  if (t == GetTimePositionOfHotSpot()) return;
  CRecordingView::SetHotSpot(GetChannelPosition(), t, m_z, m_y, m_x);
  // The bitmaps made for the former time point are dropped before the redraw, and RDW_UPDATENOW
  // paints the new one before this call returns.
  if (CImageDisplay* display = GetViewManager() ? GetViewManager()->GetImageDisplay() : nullptr)
    display->InvalidateAllBitmaps(display);
  if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

BOOL CRecordingViewOrthogonalSections::AppendStatusText(CSafeString* text) {
  POINT point{};
  int x = 0, y = 0, z = 0, t = 0, channel = 0;
  if (!text || !GetLastMousePoint(&point) || !HitTest(&point, &x, &y, &z, &t, &channel)) return FALSE;
  // The text counts voxels from 1 while the intensity is read with indices from 0: the first voxel
  // is shown as 1, 1, 1 and read at 0, 0, 0.
  return AppendIntensityStatus(text, {x + 1L, y + 1L, z + 1L}, -1, t, z, y, x);
}

// Unfitted, the zoom is a power of two: index -1 gives 0.5, 0 gives 1 and 2 gives 4. Fitted, it
// follows from the last layout: an XY picture 256 pixels wide showing 512 samples gives 0.5. FALSE
// means there is no usable zoom, although a value beyond the limits has then already been written.
BOOL CRecordingViewOrthogonalSections::GetDisplayZoom(double* zoom) {
  if (!zoom) return FALSE;
  if (!IsFitToWindow()) {
    *zoom = std::ldexp(1.0, GetZoomIndex());
    return TRUE;
  }
  int samples, lines, planes;
  GetCounts(&samples, &lines, &planes);
  const LONG shown = Width(m_pictures[kXY]);
  if (shown <= 0 || samples <= 0) return FALSE;
  *zoom = static_cast<double>(shown) / samples;
  return *zoom >= 0.00001 && *zoom <= 10000;
}

BOOL CRecordingViewOrthogonalSections::DrawImageFitted(CDC* dc, const RECT* rect) {
  if (!dc || !rect) return FALSE;
  RECT xy{}, xz{}, yz{};
  BeginUpdate();
  const BOOL known = SectionExtent(kXY, &xy, GetDisplayZoom()) && SectionExtent(kXZ, &xz, GetDisplayZoom()) &&
                     SectionExtent(kYZ, &yz, GetDisplayZoom());
  EndUpdate();
  if (!known) return FALSE;
  // Fits the sections into rect whatever the window's own mode is. Only the proportions of the
  // measured extents matter here. The window's layout is overwritten and therefore calculated
  // again after painting.
  LayoutPictures(*rect, TRUE, xy, xz, yz);
  const BOOL painted = PaintAllPictures(dc->GetSafeHdc(), POINT{0, 0});
  // The window's own layout again.
  CalcImageLayout();
  return painted;
}

COrthoDialogBar* CRecordingViewOrthogonalSections::GetOrthoBar() const {
  CImageWindowBars* bars = GetBars();
  // Null when there are no window bars or the bar is of another type, so callers have to check the
  // result.
  return bars ? dynamic_cast<COrthoDialogBar*>(bars->GetBar(kBarOrtho)) : nullptr;
}

void CRecordingViewOrthogonalSections::ShowInBar() {
  COrthoDialogBar* bar = GetOrthoBar();
  if (!bar) return;
  int samples, lines, planes;
  GetCounts(&samples, &lines, &planes);
  // The ranges go before the positions, so that each position lies in a range that is already set.
  // Indices are passed from 0, with 512 samples as 0 .. 511.
  bar->SetXRange(0, samples - 1);
  bar->SetYRange(0, lines - 1);
  bar->SetZRange(0, planes - 1);
  bar->SetXPos(m_x);
  bar->SetYPos(m_y);
  bar->SetZPos(m_z);
  bar->SetDistance(GetDistanceToStartPoint());
}

void CRecordingViewOrthogonalSections::ResetDisplay() {
  CRecordingView::ResetDisplay();
  // Setting the point to its own values clamps it to the present recording: z = 30 becomes 19 if
  // there are now 20 planes. It also refreshes the bar.
  SetCrossingPoint(m_x, m_y, m_z);
  if (COrthoDialogBar* bar = GetOrthoBar()) bar->SetSelectDown(GetMouseMode() == kSectionMouseMode);
  CalcImageLayout();
}

void CRecordingViewOrthogonalSections::ResetModeAndDisplay() {
  // The mouse mode has to be settled before ResetDisplay, which sets the bar's select button from
  // it.
  switch (GetMouseMode()) {
    case kZoomMouseMode: ResetControlBars(kZoomMouseMode); break;
    case 0: case 1: case 4: case 5: ResetControlBars(kSectionMouseMode); break;
    default: break;  // the section mode and the region tools stay
  }
  ResetDisplay();
}

BOOL CRecordingViewOrthogonalSections::ActivateRegionTool(int mouseMode) {
  // This mode is accepted without running the base's tool activation.
  if (mouseMode == CRecordingViewManager::kFcsMarkerMouseMode) return TRUE;
  return CRecordingViewWithZoom::ActivateRegionTool(mouseMode);
}

void CRecordingViewOrthogonalSections::UpdateControlBarButtons() { ShowSectionViewBars(kBarOrtho, kCmdModeOrtho); }

BOOL CRecordingViewOrthogonalSections::OnBarCommand(UINT command) {
  const int id = static_cast<int>(command);
  COrthoDialogBar* bar = GetOrthoBar();
  if (id == kCmdOrthoSelect) {
    ResetControlBars(kSectionMouseMode);
    return TRUE;
  }
  if (id == kCmdOrthoMark) {
    MarkDistanceStart();
    ShowInBar();
    return TRUE;
  }
  if (id == kCmdOrthoDistance) {
    // Switching the distance on before a start was marked takes the present crossing point as the
    // start, so the distance begins at 0. A start marked earlier is kept.
    if (bar && bar->IsDistanceDown() && !m_startSet) MarkDistanceStart();
    ShowInBar();
    if (m_hWnd) Invalidate();
    return TRUE;
  }
  // Only the ids of the bar's position controls are handled below; other commands go to the base.
  if (id < kOrthoXEditId || id > kOrthoZSliderId) return CRecordingView::OnBarCommand(command);
  if (!bar) return TRUE;
  // The ids run x, y, z and then repeat, so the remainder gives the axis: an offset of 4 is axis
  // 1, which is y. The two other coordinates keep their values.
  const int axis = (id - kOrthoXEditId) % 3;
  const int index = bar->GetIndex(axis);
  SetCrossingPoint(axis == 0 ? index : m_x, axis == 1 ? index : m_y, axis == 2 ? index : m_z);
  return TRUE;
}

// Gives the middle of a voxel's cell, without the scroll offset. With r.left = 2, a width of 100
// and 10 samples, index 3 lands at 2 + 7 * 100 / 20 = 37. The 2LL factors make the products 64
// bits wide.
POINT CRecordingViewOrthogonalSections::MapVoxel(int picture, int x, int y, int z) const {
  int samples, lines, planes;
  GetCounts(&samples, &lines, &planes);
  const RECT& r = m_pictures[picture];
  auto at = [](LONG from, LONG span, int index, int count) {
    return static_cast<LONG>(from + (2LL * index + 1) * span / (2LL * count));
  };
  switch (picture) {
    case kXZ: return POINT{at(r.left, Width(r), x, samples), at(r.top, Height(r), z, planes)};
    case kYZ: return POINT{at(r.left, Width(r), z, planes), at(r.top, Height(r), y, lines)};
    default: return POINT{at(r.left, Width(r), x, samples), at(r.top, Height(r), y, lines)};
  }
}

// The reverse of MapVoxel: with the same picture, pixel 37 gives (37 - 2) * 10 / 100 = 3. A
// picture knows two axes, and the third keeps the crossing point's value. Points beyond the edge,
// as in a drag outside the picture, are clamped to the first or last index, and an empty picture
// gives 0.
void CRecordingViewOrthogonalSections::MapPoint(int picture, POINT pt, int* x, int* y, int* z) const {
  int samples, lines, planes;
  GetCounts(&samples, &lines, &planes);
  const RECT& r = m_pictures[picture];
  auto index = [](LONG from, LONG span, LONG at, int count) {
    return span > 0 ? std::clamp(static_cast<int>((static_cast<long long>(at) - from) * count / span), 0, count - 1) : 0;
  };
  *x = m_x, *y = m_y, *z = m_z;
  switch (picture) {
    case kXZ: *x = index(r.left, Width(r), pt.x, samples), *z = index(r.top, Height(r), pt.y, planes); break;
    case kYZ: *z = index(r.left, Width(r), pt.x, planes), *y = index(r.top, Height(r), pt.y, lines); break;
    case kXY: *x = index(r.left, Width(r), pt.x, samples), *y = index(r.top, Height(r), pt.y, lines); break;
    default: break;
  }
}

// Tells which picture is under the point and which of its lines can be grabbed. The picture is
// reported even when no line is near, so that callers can tell a click that moves the point from
// one outside the sections.
int CRecordingViewOrthogonalSections::HitTestSectionLines(POINT pt, int* picture) {
  *picture = kNone;
  for (int p : {kXY, kXZ, kYZ})
    if (::PtInRect(&m_pictures[p], pt)) {
      *picture = p;
      break;
    }
  if (*picture == kNone) return kNoLine;
  const POINT cross = MapVoxel(*picture, m_x, m_y, m_z);
  // The reach is inclusive: with the vertical line at 37, a point at 42 still grabs it and one at
  // 43 does not.
  const bool nearX = std::abs(cross.x - pt.x) <= kLineReach, nearY = std::abs(cross.y - pt.y) <= kLineReach;
  return nearX && nearY ? kBothLines : nearX ? kVerticalLine : nearY ? kHorizontalLine : kNoLine;
}

void CRecordingViewOrthogonalSections::PressAt(POINT pt) {
  if (GetMouseMode() != kSectionMouseMode) {
    // In another mouse mode the drag state is cleared, so that later mouse moves do not move a
    // line.
    m_dragPicture = kNone, m_dragKind = kNoLine;
    return;
  }
  int picture = kNone;
  m_dragKind = HitTestSectionLines(pt, &picture);
  m_dragPicture = picture;
  if (picture == kNone) return;
  // A press away from the lines moves the crossing point there at once. The picture is then
  // forgotten, so moving on with the button down does not drag.
  if (m_dragKind == kNoLine) {
    int x, y, z;
    MapPoint(picture, pt, &x, &y, &z);
    SetCrossingPoint(x, y, z);
    m_dragPicture = kNone;
  }
  // The capture brings the button release to this window even when the mouse has left it by then.
  if (m_hWnd) ::SetCapture(m_hWnd);
}

void CRecordingViewOrthogonalSections::MoveTo(POINT pt) {
  if (GetMouseMode() != kSectionMouseMode || m_dragPicture == kNone || m_dragKind == kNoLine) return;
  int sx, sy, sz, x = m_x, y = m_y, z = m_z;
  MapPoint(m_dragPicture, pt, &sx, &sy, &sz);
  // The line kinds are tested as bits, so kBothLines has to contain both line bits for a grab at
  // the crossing to move two coordinates at once.
  const bool vertical = m_dragKind & kVerticalLine, horizontal = m_dragKind & kHorizontalLine;
  switch (m_dragPicture) {
    case kXY:
      if (vertical) x = sx;
      if (horizontal) y = sy;
      break;
    case kXZ:
      if (vertical) x = sx;
      if (horizontal) z = sz;
      break;
    // In this picture z runs across, so its vertical line sets z. The same coordinate is the
    // horizontal line of the XZ picture, which therefore moves along.
    case kYZ:
      if (vertical) z = sz;
      if (horizontal) y = sy;
      break;
    default:
      break;
  }
  SetCrossingPoint(x, y, z);
}

void CRecordingViewOrthogonalSections::Release() {
  // A press that made the point jump captured the mouse too.
  if (m_hWnd && ::GetCapture() == m_hWnd) ::ReleaseCapture();
  // Cleared whether or not the mouse was captured, so a release without a matching press does no
  // harm to the state.
  m_dragPicture = kNone, m_dragKind = kNoLine;
}

void CRecordingViewOrthogonalSections::MarkDistanceStart() {
  m_startX = m_x, m_startY = m_y, m_startZ = m_z;
  m_startSet = TRUE;
  // At once: the distance line starts from here.
  if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// In micrometres: 0.0000125 m is returned as 12.5. The result is 0 when no start is marked, when
// there is no image store or when the distance cannot be calculated.
double CRecordingViewOrthogonalSections::GetDistanceToStartPoint() const {
  CRecordingDocument* document = GetRecordingDocument();
  if (!m_startSet || !document || !document->PeekMainStore()) return 0;
  double metres = 0;
  if (!CalcVoxelDistance(&metres, m_startX, m_startY, m_startZ, m_x, m_y, m_z, document->PeekMainStore(), TRUE))
    return 0;
  return metres * 1000000;
}

// Finds the voxel shown under a point. Each output pointer may be null, and without a hit the
// outputs stay untouched. The spacing between the pictures belongs to none of them, so it gives
// FALSE.
BOOL CRecordingViewOrthogonalSections::HitTest(const POINT* pt, int* x, int* y, int* z, int* t, int* channel) {
  POINT point{};
  if (!IsPointOverView(&point, pt)) return FALSE;
  CImageDisplay* display = GetViewManager() ? GetViewManager()->GetImageDisplay() : nullptr;
  for (int p : {kXY, kXZ, kYZ})
    if (::PtInRect(&m_pictures[p], point)) {
      int sx, sy, sz;
      MapPoint(p, point, &sx, &sy, &sz);
      if (x) *x = sx;
      if (y) *y = sy;
      if (z) *z = sz;
      // The shown time point, so intensities are read where they are seen.
      if (t) *t = display ? display->Parameters().m_timeIndex : 0;
      if (channel) *channel = -1;
      return TRUE;
    }
  return FALSE;
}

void CRecordingViewOrthogonalSections::OnInitialUpdate() {
  CRecordingView::OnInitialUpdate();
  // Set after the base's initial update, so that a layout requested during it still takes the
  // base's path in CalcImageLayout, and before the calls below, which need the section layout.
  m_started = TRUE;
  int samples, lines, planes;
  GetCounts(&samples, &lines, &planes);
  LONG c = 0, t = 0, z = 0, y = 0, x = 0;
  CRecordingViewManager* manager = GetViewManager();
  // The display's plane alone is where the XY view stood, not a crossing
  // point anyone chose: without an x-y position the sections start in the middle.
  if (manager && manager->GetHotSpot(&c, &t, &z, &y, &x) && (x || y)) {
    SetCrossingPoint(static_cast<int>(x), static_cast<int>(y), static_cast<int>(z));
  } else {
    // With 512 x 512 samples and lines and 20 planes the sections start at 256, 256, 10.
    SetCrossingPoint(samples / 2, lines / 2, planes / 2);
  }
  // The window opens on the middle of the sections.
  SIZE unzoomed{};
  // The centre is given in unzoomed pixels, so it is taken from the extent at zoom 1 and not from
  // the zoomed content size.
  if (CalcImageLayout() && GetUnzoomedImageExtent(&unzoomed)) SetViewCentre(unzoomed.cx / 2, unzoomed.cy / 2);
  UpdateScrollSizes();
}

// Paints one section with its crossing lines and frame. The offset moves the stored rectangle into
// the target's coordinates: the scroll position for the window, the negative corner of the visible
// part for a bitmap, zero for a metafile.
BOOL CRecordingViewOrthogonalSections::PaintPicture(HDC hdc, int picture, COLORREF vertical, COLORREF horizontal,
                                                    COLORREF frame, POINT offset) {
  CRecordingDocument* document = GetRecordingDocument();
  CImageDisplay* display = GetViewManager() ? GetViewManager()->GetImageDisplay() : nullptr;
  if (!document || !display || !document->PeekMainStore()) return FALSE;
  const POINT scroll = offset;
  RECT r = m_pictures[picture];
  ::OffsetRect(&r, scroll.x, scroll.y);
  BeginUpdate();
  // Selected directly before drawing, because the display still holds the section handled last.
  SelectOrientation(picture);
  const BOOL painted = DrawSectionImage(hdc, picture, r);
  EndUpdate();
  if (!painted) return FALSE;
  POINT cross = MapVoxel(picture, m_x, m_y, m_z);
  cross.x += scroll.x, cross.y += scroll.y;
  auto line = [hdc](COLORREF colour, POINT from, POINT to) {
    HPEN pen = ::CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = ::SelectObject(hdc, pen);
    ::MoveToEx(hdc, from.x, from.y, nullptr);
    ::LineTo(hdc, to.x, to.y);
    ::SelectObject(hdc, old);
    ::DeleteObject(pen);
  };
  // The lines follow the image, which would otherwise cover them. LineTo leaves out its end point,
  // so a line to r.right ends on the picture's last column.
  line(horizontal, POINT{r.left, cross.y}, POINT{r.right, cross.y});
  line(vertical, POINT{cross.x, r.top}, POINT{cross.x, r.bottom});
  // The distance line only while the distance is shown.
  if (m_startSet && IsDistanceModeOn()) {
    // The start is projected onto this section: MapVoxel uses the two axes the picture shows, so a
    // start in another plane still appears.
    POINT start = MapVoxel(picture, m_startX, m_startY, m_startZ);
    line(kYellow, POINT{start.x + scroll.x, start.y + scroll.y}, cross);
  }
  HBRUSH brush = ::CreateSolidBrush(frame);
  if (!brush) return FALSE;
  // Two rings one pixel thick, both outside the image. They fill the 2 pixels that LayoutPictures
  // leaves around each picture.
  for (int grow = 1; grow <= 2; ++grow) {
    RECT f = r;
    ::InflateRect(&f, grow, grow);
    ::FrameRect(hdc, &f, brush);
  }
  ::DeleteObject(brush);
  return TRUE;
}

BOOL CRecordingViewOrthogonalSections::DrawSectionImage(HDC hdc, int, const RECT& r) {
  CRecordingDocument* document = GetRecordingDocument();
  CImageDisplay* display = GetViewManager() ? GetViewManager()->GetImageDisplay() : nullptr;
  if (!document || !display || !document->PeekMainStore()) return FALSE;
  // The three sections are painted through the same display, so its bitmaps are dropped before
  // each one instead of being carried over from the section before.
  display->InvalidateAllBitmaps(display);
  ImagePaintRequest request;
  request.store = document->PeekMainStore();
  request.target = hdc;
  request.update = r;
  request.image = r;
  request.silent = TRUE;
  return display->Paint(request) ? TRUE : FALSE;
}

void CRecordingViewOrthogonalSections::OnDraw(CDC* dc) {
  // Without a layout the base draws instead. The layout is renewed at each draw, so the rectangles
  // used below match the present window and zoom.
  if (!CalcImageLayout()) {
    CRecordingView::OnDraw(dc);
    return;
  }
  PaintBackground(dc);
  const CPoint scroll = GetScrollPosition();
  HDC hdc = dc->GetSafeHdc();
  // The window is not erased: the corner no section covers is painted here.
  RECT corner = m_corner;
  ::OffsetRect(&corner, scroll.x, scroll.y);
  if (corner.right > corner.left && corner.bottom > corner.top)
    ::FillRect(hdc, &corner, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  if (!PaintPicture(hdc, kXZ, kRed, kBlue, kGreen, POINT{scroll.x, scroll.y})) {
    CRecordingView::OnDraw(dc);
    return;
  }
  // YZ is painted only after XY succeeded. If XZ already fails, the base draws in place of the
  // sections.
  if (PaintPicture(hdc, kXY, kRed, kGreen, kBlue, POINT{scroll.x, scroll.y}))
    PaintPicture(hdc, kYZ, kBlue, kGreen, kRed, POINT{scroll.x, scroll.y});
}

HBITMAP CRecordingViewOrthogonalSections::RenderToBitmap(BOOL dib) {
  RECT image{}, area{}, part{};
  // Without data or layout the base's empty picture reports the missing data.
  if (!m_hWnd || !CalcImageLayout() || !CalcImageRect(&image)) return RenderShownImageToBitmap(dib);
  UpdateScrollSizes();
  GetImageArea(&area);  // the client area less the scroll bars
  // Only the part of the picture that is visible in the window is copied; with nothing visible the
  // result is null and no message is reported.
  if (!::IntersectRect(&part, &image, &area)) return nullptr;
  BOOL painted = FALSE;
  HBITMAP bitmap = DrawIntoNewBitmap(dib, part.right - part.left, part.bottom - part.top, [&](HDC memory) {
    // The negative offset brings the corner of the visible part to the bitmap's origin: with
    // part.left = 40, a picture that starts at 42 is drawn at 2. The callback returns TRUE even if
    // painting failed; the outcome is kept in painted and checked below.
    painted = PaintAllPictures(memory, POINT{-part.left, -part.top});
    return TRUE;
  });
  if (bitmap && !painted) {
    // Half a picture is no copy.
    ::DeleteObject(bitmap);
    ReportMessage(kMsgNoImageData);
    return nullptr;
  }
  return bitmap;
}

// Each line has the colour of the frame around the section it stands for: red for YZ, green for XZ
// and blue for XY. A changed colour has to be changed in all three calls and in OnDraw as well.
// The chain stops at the first picture that fails.
BOOL CRecordingViewOrthogonalSections::PaintAllPictures(HDC hdc, POINT offset) {
  return PaintPicture(hdc, kXZ, kRed, kBlue, kGreen, offset) && PaintPicture(hdc, kXY, kRed, kGreen, kBlue, offset) &&
         PaintPicture(hdc, kYZ, kBlue, kGreen, kRed, offset);
}

// TRUE means the cursor is settled; after FALSE, WindowProc passes the message on to the base. A
// wait cursor is left alone.
BOOL CRecordingViewOrthogonalSections::OnSetCursor() {
  if (::GetCursor() == ::LoadCursor(nullptr, IDC_WAIT)) return FALSE;
  POINT pt{};
  ::GetCursorPos(&pt);
  ::ScreenToClient(m_hWnd, &pt);
  RECT area{};
  GetImageArea(&area);
  const int mode = GetMouseMode();
  const bool inside = ::PtInRect(&area, pt) != FALSE;
  auto cursorOf = [](int kind, bool inPicture) {
    switch (kind) {
      case kVerticalLine: return ::LoadCursor(YREL_THIS_MODULE(), MAKEINTRESOURCE(kVerticalLineCursor));
      case kHorizontalLine: return ::LoadCursor(YREL_THIS_MODULE(), MAKEINTRESOURCE(kHorizontalLineCursor));
      case kBothLines: return ::LoadCursor(YREL_THIS_MODULE(), MAKEINTRESOURCE(kCrossingCursor));
      default:
        return inPicture ? ::LoadCursor(YREL_THIS_MODULE(), MAKEINTRESOURCE(kJumpCursor))
                         : ::LoadCursor(nullptr, IDC_ARROW);
    }
  };
  if (inside && mode == kZoomMouseMode) {
    ::SetCursor(::LoadCursor(YREL_THIS_MODULE(), MAKEINTRESOURCE(kZoomCursor)));
    return TRUE;
  }
  if (inside && mode == kSectionMouseMode) {
    // While a line is dragged the cursor keeps the shape of the grabbed line, even where the mouse
    // is no longer within its reach.
    if (m_dragPicture != kNone && m_dragKind != kNoLine) {
      ::SetCursor(cursorOf(m_dragKind, false));
    } else {
      int picture = kNone;
      const int kind = HitTestSectionLines(pt, &picture);
      ::SetCursor(cursorOf(kind, picture != kNone));
    }
    return TRUE;
  }
  ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
  return FALSE;
}

LRESULT CRecordingViewOrthogonalSections::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The casts to short keep the sign: during a capture the mouse can be left of the window, and
  // 0xFFF6 then means -10 and not 65526.
  const POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  switch (message) {
    case WM_LBUTTONDOWN: {
      // For the three mouse messages the base goes first and its result is returned; the section
      // handling then works with the mouse mode as the base left it.
      const LRESULT result = CRecordingViewWithZoom::WindowProc(message, wParam, lParam);
      PressAt(pt);
      return result;
    }
    case WM_MOUSEMOVE: {
      const LRESULT result = CRecordingViewWithZoom::WindowProc(message, wParam, lParam);
      if (wParam & MK_LBUTTON) MoveTo(pt);
      return result;
    }
    case WM_LBUTTONUP: {
      const LRESULT result = CRecordingViewWithZoom::WindowProc(message, wParam, lParam);
      Release();
      return result;
    }
    case WM_SETCURSOR:
      if (OnSetCursor()) return TRUE;
      break;
    case WM_ERASEBKGND:
      return TRUE;  // OnDraw paints every pixel; erasing first would flicker
    default:
      break;
  }
  return CRecordingViewWithZoom::WindowProc(message, wParam, lParam);
}
