/*
 * Draws the height map of the parent CTopographyView as a pseudo 3D surface with a table of area
 * parameters at its right, for the screen, print, metafiles and bitmaps, and packs the same data
 * into a request for a render series. Heights go from the 12-bit map through the threshold window
 * to byte samples, and the bar's fill level shifts the colours they get. SetupRenderer must have
 * made the renderer before a palette, profile cursor or height ratio can take effect. m_table
 * caches the parameter table until DiscardParameterTable drops it, and m_tableArea holds the strip
 * that the last layout gave it.
 */
#include "dataserver/topography/views/TopographyPseudo3dView.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/drawing/TextTable.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/toolbars/window/ImageWindowBars.h"
#include "dataserver/topography/views/TopographyClipboardText.h"
#include "dataserver/volume/RenderPropertyDialog.h"
#include "dataserver/volume/TopoSeriesDialog.h"
#include "platform/win/Menus.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/toolbars/volume/TopographyDialogBar.h"
#include "dataserver/toolbars/window/ThresholdDialogs.h"
#include "dataserver/topography/LengthAxis.h"
#include "dataserver/topography/TopographySeries.h"
#include "dataserver/topography/Pseudo3dRenderer.h"
#include "dataserver/topography/views/TopographyHeightColours.h"
#include "dataserver/topography/views/TopographyParameterTable.h"
#include "dataserver/topography/views/TopographyView.h"
#include "dataserver/views/analysis/SpectralRoiPseudo3dView.h"
#include "platform/base/MulDiv.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowMessages.h"

IMPLEMENT_DYNCREATE(CTopographyPseudo3dView, CPseudo3dView)

CTopographyPseudo3dView::CTopographyPseudo3dView()
    : m_scaling(static_cast<UINT>(GetProfileLong("TopographyFlags", "Scaling", kScalingXYZ, 0, 2147483647))) {}
CTopographyPseudo3dView::~CTopographyPseudo3dView() = default;

// The parent is looked up anew on each call instead of being stored. The result is null before the
// window exists and when the parent is of another class, so callers have to check it.
CTopographyView* CTopographyPseudo3dView::GetTopographyView() const {
  return m_hWnd ? dynamic_cast<CTopographyView*>(CWnd::FromHandle(::GetParent(m_hWnd))) : nullptr;
}

BOOL CTopographyPseudo3dView::GetPreferredSize(RECT* rect) const {
  if (!rect) return FALSE;
  *rect = RECT{0, 0, kPreferredWidth, kPreferredHeight};
  return TRUE;
}

// Maps the threshold window linearly onto 0 to 255, row after row without padding. On TRUE the
// caller owns the array and must release it with delete[]; on FALSE the three outputs are
// untouched. Example: thresholds 51 and 204 give low 819 and high 3276, so a height of 1638
// becomes 819 * 255 / 2457 = 85.
BOOL CTopographyPseudo3dView::GetSurfaceData(BYTE** data, int* width, int* height) {
  CTopographyView* view = GetTopographyView();
  CImageDataStore* map = view ? view->GetHeightMap() : nullptr;
  CZThresholdDialog* thresholds = view ? view->HeightThresholds() : nullptr;
  if (!data || !width || !height || !map || !map->HasData() || !thresholds) return FALSE;
  const CImageGeometry g = map->GetGeometry();
  const int lines = static_cast<int>(g.m_nLines), samples = static_cast<int>(g.m_nSamples);
  if (lines < 1 || samples < 1) return FALSE;
  // The thresholds count in 0 to 255 and the map's values in 0 to 4095, so the limits are
  // converted before they are compared with heights.
  const double low = thresholds->m_lower * 4095.0 / 255.0, high = thresholds->m_upper * 4095.0 / 255.0;
  // Equal thresholds would divide by zero. With the tiny span the picture becomes a step instead:
  // 0 up to the threshold, 255 above it.
  const double span = std::max(high - low, 1e-9);
  auto* out = new (std::nothrow) BYTE[static_cast<size_t>(lines) * samples];
  if (!out) return FALSE;
  std::vector<WORD> row(static_cast<size_t>(samples));
  for (int y = 0; y < lines; ++y) {
    // The buffer has not been handed to the caller yet, so a failed line has to free it here.
    if (!map->ReadLine(0, 0, 0, y, samples, kImageType12Bit, row.data())) {
      delete[] out;
      return FALSE;
    }
    for (int x = 0; x < samples; ++x) {
      const double v = row[static_cast<size_t>(x)];
      // The clamp keeps the rounded result within a byte; without it, heights outside the window
      // would wrap around in the cast.
      const double scaled = v == 0 ? 0 : std::clamp((v - low) * 255.0 / span, 0.0, 255.0);
      out[static_cast<size_t>(y) * samples + x] = static_cast<BYTE>(std::lround(scaled));
    }
  }
  *data = out, *width = samples, *height = lines;
  return TRUE;
}

// Makes the renderer on first use and afterwards only replaces its three axes and unit factors, so
// it can be called again whenever the map or the thresholds change. FALSE without thresholds or
// map data, or when memory runs out; `silent` is passed on to the error reports.
BOOL CTopographyPseudo3dView::SetupRenderer(BOOL silent) {
  CTopographyView* view = GetTopographyView();
  CZThresholdDialog* thresholds = view ? view->HeightThresholds() : nullptr;
  CImageDataStore* map = view ? view->GetHeightMap() : nullptr;
  if (!thresholds || !map || !map->HasData()) return FALSE;
  if (!GetRenderer()) {
    if (!CreateRenderer(silent)) return FALSE;
    // A new renderer knows nothing of the stored scaling choice, so it is applied once here; later
    // changes come through SetScaling.
    ApplyScaling();
  }
  CPseudo3dRenderer* renderer = GetRenderer();
  double dx, dy, dz;
  map->GetVoxelSize(dx, dy, dz);
  // The height of one 12-bit level, in the unit of the map's intensity factor.
  const double h = map->GetIntensityFactor(0) / 4095.0;
  const CImageGeometry g = map->GetGeometry();
  auto* z = new (std::nothrow) CLengthAxis;
  auto* y = new (std::nothrow) CLengthAxis;
  auto* x = new (std::nothrow) CLengthAxis;
  // Any of the three may have failed. Deleting a null pointer does nothing, so all are released
  // together and the renderer keeps its former axes.
  if (!z || !y || !x) {
    delete z, delete y, delete x;
    ReportMessage(SilentIf(kMsgLowOnMemory, silent));
    return FALSE;
  }
  // One 4095th of the threshold window's height. Example: an intensity factor of 8190 gives h = 2,
  // and thresholds 51 and 204 give r = 153 * 2 / 255 = 1.2. The lower bound of a hundredth of a
  // level keeps the axis from getting a zero resolution when the thresholds coincide.
  const double r = std::max((thresholds->m_upper - thresholds->m_lower) * h / 255.0, h * 0.01);
  z->ResetZoom();
  z->SetTitle(4098);
  z->m_resolution = r;
  renderer->SetZAxis(z);
  // One step of the byte samples covers 16 of the 12-bit steps, so the factor is 16 * r, or 19.2
  // in the example above.
  renderer->SetZUnitFactor(16 * r);
  // The Y and X axes span the whole map in lengths, count times voxel size, and resolve a
  // hundredth of a voxel.
  y->SetRange(0, g.m_nLines * dy);
  y->ResetZoom();
  y->SetTitle(4097);
  y->m_resolution = dy * 0.01;
  renderer->SetYAxis(y);
  renderer->SetYUnitFactor(dy);
  x->SetRange(0, g.m_nSamples * dx);
  x->ResetZoom();
  x->SetTitle(4096);
  x->m_resolution = dx * 0.01;
  renderer->SetXAxis(x);
  renderer->SetXUnitFactor(dx);
  return TRUE;
}

// Gives the renderer a palette made from the map's colours and the bar's fill level. The parameter
// table is dropped even when the method then returns FALSE, which it does without bar, renderer or
// map.
BOOL CTopographyPseudo3dView::RebuildColourTable() {
  DiscardParameterTable();  // its cut level follows the bar's fill level
  CTopographyView* view = GetTopographyView();
  CTopographyDialogBar* bar = view ? view->Bar() : nullptr;
  CImageDataStore* map = view ? view->GetHeightMap() : nullptr;
  if (!bar || !GetRenderer() || !map) return FALSE;
  BYTE table[768] = {};
  if (!BuildColourTable(table)) return FALSE;
  if (!GetRenderer()->SetPalette(table)) return FALSE;
  const int item = bar->GetDisplayItem();
  // For these three display items the pane is also refreshed. The command is posted, so it runs
  // after the current message instead of inside this call.
  if (item == 1306 || item == 1303 || item == 1307) {
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    ::PostMessage(m_hWnd, WM_COMMAND, kCmdRefresh, 0);
  }
  return TRUE;
}

// Fills three planes of 256 entries and then moves them up by the fill level p. With IsVolume the
// entries below p turn pure blue and the top p colours drop out; otherwise the colours rotate.
// Example: a fraction of 0.5 gives p = 127, so entry 127 takes the first colour in both cases,
// while entry 0 becomes blue or takes colour 129.
BOOL CTopographyPseudo3dView::BuildColourTable(BYTE table[768]) {
  CTopographyView* view = GetTopographyView();
  CTopographyDialogBar* bar = view ? view->Bar() : nullptr;
  CImageDataStore* map = view ? view->GetHeightMap() : nullptr;
  if (!bar || !map) return FALSE;
  // Planes blue, green, red.
  if (!ReadHeightColours(map, table + 512, table + 256, table)) return FALSE;
  // With p within 0 to 255 the index i - p + 256 below stays positive, which the remainder needs
  // to give a valid entry.
  const int p = std::clamp(static_cast<int>(bar->GetFillFraction() * 255), 0, 255);
  for (int plane = 0; plane < 3; ++plane) {
    BYTE* entries = table + plane * 256;
    // The entries are overwritten in rising order while lower ones are still to be read, so the
    // shift reads from a copy.
    BYTE copy[256];
    std::copy(entries, entries + 256, copy);
    for (int i = 0; i < 256; ++i) {
      if (bar->IsVolume()) entries[i] = i < p ? static_cast<BYTE>(plane == 0 ? 255 : 0) : copy[i - p];
      else entries[i] = copy[(i - p + 256) % 256];
    }
  }
  return TRUE;
}

// To be called when the map, thresholds or table switches have changed. The table is discarded
// first, so that the layout at the end measures a newly built one. A failed SetupRenderer does not
// stop the redraw.
void CTopographyPseudo3dView::RefreshSurface() {
  DiscardParameterTable();
  SetupRenderer(TRUE);
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
  // The shaded surface keeps its last picture until it is rendered anew.
  OnCommand(MAKEWPARAM(kCmdRefresh, 0), 0);
  Relayout();
}

// Repeats the layout for the present client size, for changes that alter the table's width without
// a resize of the window.
void CTopographyPseudo3dView::Relayout() {
  if (!m_hWnd) return;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  RecalcLayout(client.right, client.bottom);
}

// Builds the table on first demand and keeps it. Null while the table is hidden or cannot be
// built; a failed build is not kept, so the next call tries again. The pointer belongs to the view
// and dies with the next DiscardParameterTable, so callers must not store it.
const CTextTable* CTopographyPseudo3dView::GetParameterTable() {
  CTopographyView* view = GetTopographyView();
  if (!IsAreaTableShown(view)) {
    m_table.reset();
    return nullptr;
  }
  if (!m_table) {
    m_table.reset(new (std::nothrow) CTextTable);
    if (m_table && !BuildAreaTable(view, m_validFraction, &m_parameters, *m_table)) m_table.reset();
  }
  return m_table.get();
}

// Only drops the cache and invalidates the window; the next paint or measurement builds the table
// again.
void CTopographyPseudo3dView::DiscardParameterTable() {
  m_table.reset();
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

// Measures without a device context of its own. FALSE also while the table is hidden, so callers
// need no separate check for that.
BOOL CTopographyPseudo3dView::MeasureParameterTable(RECT* size) {
  const CTextTable* table = GetParameterTable();
  return size && table && DrawParameterTable(*table, m_hWnd, nullptr, size, TRUE, -1, GetBackgroundColour());
}

// Splits the table's strip off the right of `rect` and leaves the rest to the surface. Example: a
// rect from 0 to 800 and a table 200 wide split at 600, as long as kMinimumSurfaceWidth is at most
// 600.
void CTopographyPseudo3dView::ReserveTableArea(RECT* rect) {
  // Cleared before the early returns, so that an empty m_tableArea reliably means that no table is
  // to be drawn.
  m_tableArea = RECT{};
  if (!rect || rect->right - rect->left <= kMinimumSurfaceWidth) return;
  RECT size{};
  if (!MeasureParameterTable(&size) || size.right <= 0) return;
  // The surface's minimum width goes first: in a narrow pane the table gets less than its measured
  // width.
  const LONG left = std::max<LONG>(rect->right - size.right, rect->left + kMinimumSurfaceWidth);
  m_tableArea = RECT{left, rect->top, rect->right, rect->bottom};
  rect->right = left;
}

// The base draws the surface, then the table is drawn into the strip kept free by the layout. An
// empty strip means no table, even if one could be built.
void CTopographyPseudo3dView::OnDraw(CDC* dc) {
  CPseudo3dView::OnDraw(dc);
  HDC hdc = dc ? dc->GetSafeHdc() : nullptr;
  if (!hdc || m_tableArea.right <= m_tableArea.left) return;
  // A table discarded since the layout (new colours, a new cut level) is built again.
  const CTextTable* table = GetParameterTable();
  if (!table) return;
  // A copy is passed because the drawing call takes a pointer it may write through, and
  // m_tableArea has to survive until the next layout.
  RECT area = m_tableArea;
  DrawParameterTable(*table, m_hWnd, hdc, &area, FALSE, -1, GetBackgroundColour());
}

// Both cursors get the same position and their flags decide which one shows. The bar counts from 1
// and the renderer from 0, so position 1 becomes cursor 0.
void CTopographyPseudo3dView::ShowProfilePositions() {
  CTopographyView* view = GetTopographyView();
  CTopographyDialogBar* bar = view ? view->Bar() : nullptr;
  CPseudo3dRenderer* renderer = GetRenderer();
  if (!bar || !renderer) return;
  // The position edit shows the position of the profile mode that is on.
  renderer->SetCursor(0, bar->IsHorizontalProfile() ? TRUE : FALSE, bar->m_position - 1);
  renderer->SetCursor(1, bar->IsVerticalProfile() ? TRUE : FALSE, bar->m_position - 1);
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
  OnCommand(MAKEWPARAM(kCmdRefresh, 0), 0);
}

// Fits surface and table side by side, as in the pane, centred into the printable area; item 0 is
// the surface, item 1 the table. The corner of `rect` is in page units but its size is divided by
// the scale. Example: a surface of 600 x 400 with a table 200 wide on 1600 x 1000 gives fit 2 and
// top 100; item 0 gets scale 2 and the rect 0, 100, 600, 500, and item 1 gets scale 0.2 and the
// rect 1200, 100, 3200, 4100.
BOOL CTopographyPseudo3dView::CalcPrintLayout(int item, const RECT* printable, RECT* rect, double* scaleX,
                                              double* scaleY, int* keepAspect, int* drawsScaled) {
  if (item < 0 || item > 1 || !printable || !rect) return FALSE;
  if (item == 1 && !IsAreaTableShown(GetTopographyView())) return FALSE;
  Relayout();  // the table area as the switches and the table are now
  const RECT surface = GetImageRect(), table = m_tableArea;
  const LONG surfaceWidth = surface.right - surface.left, height = surface.bottom - surface.top;
  const LONG width = surfaceWidth + std::max<LONG>(0, table.right - table.left);
  // Both sizes are divisors below, so a pane without a visible surface ends here.
  if (surfaceWidth <= 0 || height <= 0) return FALSE;
  // A printable area the info block has taken all of is an empty page.
  const LONG pw = std::max<LONG>(0, printable->right - printable->left);
  const LONG ph = std::max<LONG>(0, printable->bottom - printable->top);
  const double fit = std::min(static_cast<double>(pw) / width, static_cast<double>(ph) / height);
  const int sw = static_cast<int>(width * fit), sh = static_cast<int>(height * fit);
  const LONG left = printable->left + (pw - sw) / 2, top = printable->top + (ph - sh) / 2;
  // Both items derive their common edge from surfaceWidth with the same rounding, so they meet
  // without gap or overlap.
  const LONG from = item == 0 ? 0 : surfaceWidth, to = item == 0 ? surfaceWidth : width;
  const RECT placed{left + MulDiv(from, sw, width), top, left + MulDiv(to, sw, width), top + sh};
  // This scale follows the page's width alone, while `fit` may be limited by the height. On a page
  // of 1600 x 400 the example's fit is 1 but pageScale stays 2, so the surface's rect is 300 wide
  // instead of 600.
  const double pageScale = static_cast<double>(pw) / width;
  double scale = item == 0 ? pageScale : pageScale * 0.1;
  // On an empty page the table reports scale 1, while the surface reports 0 and only its divisor
  // is replaced.
  if (item == 1 && scale < 1e-20) scale = 1.0;
  // Drawn at its scale the item covers its place (the surface's own size
  // while the page's width limits the content).
  const double divisor = scale < 1e-20 ? 1.0 : scale;
  *rect = RECT{placed.left, placed.top, placed.left + static_cast<LONG>((placed.right - placed.left) / divisor),
               placed.top + static_cast<LONG>((placed.bottom - placed.top) / divisor)};
  if (scaleX) *scaleX = scale;
  if (scaleY) *scaleY = scale;
  if (keepAspect) *keepAspect = 1;
  if (drawsScaled) *drawsScaled = 1;
  return TRUE;
}

// For index 0 the rectangle is emptied and scale and flags keep the caller's values. Index 1 gives
// the table's measured size times 12 and 10: 200 x 150 becomes 2400 x 1500. FALSE while the table
// is hidden.
BOOL CTopographyPseudo3dView::CalcMetafileExtent(int index, RECT* rect, double* scale, DWORD* flags) {
  if (!rect || index < 0 || index > 1) return FALSE;
  if (index == 0) {
    *rect = RECT{};
    return TRUE;
  }
  RECT size{};
  if (!IsAreaTableShown(GetTopographyView()) || !MeasureParameterTable(&size)) return FALSE;
  *rect = RECT{0, 0, size.right * 12, size.bottom * 10};
  if (scale) *scale = 1.0;
  if (flags) *flags = 1;
  return TRUE;
}

BOOL CTopographyPseudo3dView::DrawToMetafile(CDC* dc, int index, const RECT* rect, double scaleX, double scaleY) {
  // A filled or profile surface goes into a metafile as the pane's bitmap.
  if (index == 0) return DrawPseudo3dItem(this, dc, 0, rect, scaleX, scaleY);
  HDC target = dc ? dc->GetSafeHdc() : nullptr;
  const CTextTable* table = index == 1 && IsAreaTableShown(GetTopographyView()) ? GetParameterTable() : nullptr;
  if (!target || !rect || !table) return FALSE;
  RECT box = *rect;
  // The table's font scale follows scaleX alone; at the scale of 1.0 that CalcMetafileExtent
  // reports, it is 8.
  return DrawParameterTable(*table, m_hWnd, target, &box, FALSE, scaleX * 8, GetBackgroundColour());
}

// Lays surface and table out for a foreign rectangle. ReserveTableArea overwrites the pane's
// m_tableArea for this, so the method must not return between that call and the Relayout at the
// end.
BOOL CTopographyPseudo3dView::DrawIntoRect(HDC dc, const RECT& rect) {
  if (!dc || rect.right <= rect.left || rect.bottom <= rect.top) return FALSE;
  RECT surface = rect;
  ReserveTableArea(&surface);
  // Taken right after the split, since a layout during the surface's drawing would replace
  // m_tableArea.
  RECT table = m_tableArea;
  CDC target(dc);
  const BOOL drawn = CPseudo3dView::DrawImageFitted(&target, &surface);
  // ReserveTableArea has just built m_table if it reserved a strip, so it is used directly; the
  // null check covers a table dropped since.
  if (drawn && table.right > table.left && m_table)
    DrawParameterTable(*m_table, m_hWnd, dc, &table, FALSE, -1, GetBackgroundColour());
  // Gives m_tableArea back its value for the window, also when drawing failed.
  Relayout();
  return drawn;
}

BOOL CTopographyPseudo3dView::DrawImageFitted(CDC* dc, const RECT* rect) {
  return dc && rect && DrawIntoRect(dc->GetSafeHdc(), *rect);
}

// Draws the pane through OnDraw into a bitmap smaller than the image area by two scroll bar widths
// and one scroll bar height. Example: with bars of 17 pixels an area of 500 x 400 gives 466 x 383.
HBITMAP CTopographyPseudo3dView::RenderToBitmap(BOOL dib) {
  RECT area{};
  GetImageArea(&area);
  const int cx = area.right - area.left - 2 * GetSystemMetrics(SM_CXVSCROLL);
  const int cy = area.bottom - area.top - GetSystemMetrics(SM_CYHSCROLL);
  return DrawIntoNewBitmap(dib, cx, cy, [&](HDC memory) {
    // Filled before the origin is moved: afterwards, 0, 0 would no longer be the bitmap's corner.
    // The move then brings the image area's top left corner there.
    if (!FillRectFast(memory, RECT{0, 0, cx, cy}, GetBackgroundColour())) return FALSE;
    ::SetViewportOrgEx(memory, -area.left, -area.top, nullptr);
    CDC dc(memory);
    OnDraw(&dc);
    return TRUE;
  });
}

BOOL CTopographyPseudo3dView::IsManualTilt() const {
  CTopographyView* view = GetTopographyView();
  CTopographyDialogBar* bar = view ? view->Bar() : nullptr;
  return bar && bar->IsTiltActive();
}

void CTopographyPseudo3dView::OnInitialUpdate() {
  CPseudo3dView::OnInitialUpdate();
  // Made hidden; set, placed and shown as the bar's mode asks.
  if (m_tilt.Create(this)) UpdateTiltControls();
  // Gives the series window the starting angles; without that window the call returns FALSE and
  // changes nothing.
  StoreAnglesInSeries();
}

// Brings the tilt bars in line with the dialog bar. They and the base's angle bars exclude each
// other: one pair shows while the other is hidden. Create is called here again after
// OnInitialUpdate, so it has to accept repeated calls.
void CTopographyPseudo3dView::UpdateTiltControls() {
  CTopographyView* view = GetTopographyView();
  CTopographyDialogBar* bar = view ? view->Bar() : nullptr;
  if (!bar || !m_hWnd || !m_tilt.Create(this)) return;
  m_tilt.SetPositions(bar->m_tiltX, bar->m_tiltY);
  const BOOL tilting = bar->IsTiltActive();
  m_tilt.Show(tilting);
  ShowAngleBars(!tilting);  // lays the pane out again
  if (!tilting) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// The tilt bars are placed in the full client size; in manual tilt the base then lays out a pane
// smaller by one bar each way. With 17-pixel bars, 800 x 600 becomes 783 x 583, and the minimum of
// 100 keeps tiny windows from giving the base a negative size.
void CTopographyPseudo3dView::RecalcLayout(int cx, int cy) {
  m_tilt.Place(cx, cy);
  // A layout can arrive before OnInitialUpdate has made the tilt bars, hence the first test.
  if (!m_tilt.IsCreated() || !IsManualTilt()) {
    CPseudo3dView::RecalcLayout(cx, cy);
    return;
  }
  // The corner square between the two tilt bars stays free.
  cx = std::max(cx, 100), cy = std::max(cy, 100);
  CPseudo3dView::RecalcLayout(cx - GetSystemMetrics(SM_CXVSCROLL), cy - GetSystemMetrics(SM_CYHSCROLL));
}

void CTopographyPseudo3dView::OnTiltScroll(UINT id, UINT code, int position) {
  CTopographyView* view = GetTopographyView();
  CTopographyDialogBar* bar = view ? view->Bar() : nullptr;
  // Scroll gets the address of the dialog bar's own tilt value, chosen by the scroll bar's id.
  // When it returns FALSE, nobody is notified and nothing is redrawn.
  if (!bar || !m_tilt.Scroll(id, code, position, "  %.1lf°  ", id == kPitchBar ? &bar->m_tiltX : &bar->m_tiltY))
    return;
  CTopographyTiltBars::NotifyTiltChanged(m_hWnd);
  ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  OnCommand(MAKEWPARAM(kCmdRefresh, 0), 0);
}

void CTopographyPseudo3dView::OnTiltDrag(POINT at) {
  CTopographyView* view = GetTopographyView();
  CTopographyDialogBar* bar = view ? view->Bar() : nullptr;
  // Drag gets both tilt values, as one mouse movement can change both. Unlike a scroll, it is not
  // followed by the refresh command; the release of the button goes to EndDrag.
  if (!bar || !m_tilt.Drag(at, &bar->m_tiltX, &bar->m_tiltY)) return;
  CTopographyTiltBars::NotifyTiltChanged(m_hWnd);
  ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

LRESULT CTopographyPseudo3dView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The casts keep the sign, since mouse positions can lie left of or above the client area. For
  // scroll messages lParam holds a window handle, and `at` is not used there.
  const POINT at{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
  switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL:
      // FindBar gives 0 for scroll bars that are not tilt bars; their messages go on to the base
      // class.
      if (const UINT id = m_tilt.FindBar(reinterpret_cast<HWND>(lParam))) {
        OnTiltScroll(id, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        return 0;
      }
      break;
    case WM_LBUTTONDOWN:
      if (!IsManualTilt()) break;
      m_tilt.BeginDrag(at);
      return 0;
    case WM_MOUSEMOVE:
      // In manual tilt, a move without the left button still reaches the base class.
      if (!IsManualTilt() || !(wParam & MK_LBUTTON)) break;
      OnTiltDrag(at);
      return 0;
    case WM_LBUTTONUP: {
      if (!IsManualTilt()) break;
      CTopographyView* view = GetTopographyView();
      CTopographyTiltBars::EndDrag(m_hWnd, view ? view->Bar() : nullptr);
      return 0;
    }
    case WM_RBUTTONDOWN: {
      // The base handles the click before the menu opens, and its result is kept because the menu
      // runs its own message loop until it closes.
      const LRESULT result = CPseudo3dView::WindowProc(message, wParam, lParam);
      ShowContextMenu(at);
      return result;
    }
    default: break;
  }
  return CPseudo3dView::WindowProc(message, wParam, lParam);
}

// Before the renderer exists this does nothing; SetupRenderer calls it again once it has made one.
// A stored choice that matches neither constant hides axes and frame, just like no scaling.
void CTopographyPseudo3dView::ApplyScaling() {
  CPseudo3dRenderer* renderer = GetRenderer();
  if (!renderer) return;
  renderer->m_showXYAxes = m_scaling == kScalingXYZ || m_scaling == kScalingXY;
  renderer->m_showZAxis = m_scaling == kScalingXYZ;
  renderer->m_showFrame = m_scaling == kScalingXYZ || m_scaling == kScalingXY;
}

void CTopographyPseudo3dView::SetScaling(UINT choice) {
  m_scaling = choice;
  // The constructor reads the same key, so the choice also becomes the start value of views opened
  // later.
  WriteProfileLong("TopographyFlags", "Scaling", static_cast<long>(choice));
  ApplyScaling();
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
  OnCommand(MAKEWPARAM(kCmdRefresh, 0), 0);
}

// Sets the height percentage from the ratio of the stack's depth to the map's diagonal. FALSE
// without map data or renderer.
BOOL CTopographyPseudo3dView::MetricEqualRatio() {
  CTopographyView* view = GetTopographyView();
  CImageDataStore* map = view ? view->GetHeightMap() : nullptr;
  CPseudo3dRenderer* renderer = GetRenderer();
  if (!map || !map->HasData() || !renderer) return FALSE;
  const CImageGeometry g = map->GetGeometry();
  double dx = 0, dy = 0, dz = 0;
  map->GetVoxelSize(dx, dy, dz);
  const double width = g.m_nSamples * dx, height = g.m_nLines * dy;
  const double diagonal = std::sqrt(height * height + width * width);
  // The diagonal is a divisor below; a map without extent ends here.
  if (diagonal <= 0) return FALSE;
  // The map is one plane of heights: its depth is that of the stack it was made from.
  CImageDataStore* stack = view->GetStack();
  const double planes = stack ? stack->GetGeometry().m_nPlanes : g.m_nPlanes;
  // Example: 400 x 300 samples of size 1 have a diagonal of 500; 30 planes at a distance of 2 give
  // 60 * 100 / 500 * 4 / 3 = 16 percent. Thresholds 51 and 204 then keep 153 / 255 of it, 9.6
  // percent.
  double e = planes * dz * 100 / diagonal * 4 / 3;
  if (CZThresholdDialog* thresholds = view->HeightThresholds())
    e = (thresholds->m_upper - thresholds->m_lower) * e / 255;
  renderer->SetHeightPercent(e);
  // The height bar runs downwards, so it gets 100 less the percentage, cut to a whole number: 9.6
  // puts it at 90. The renderer keeps the exact value.
  if (CScrollBar* bar = GetBar(kHeightBar); bar && bar->GetSafeHwnd()) bar->SetScrollPos(static_cast<int>(100 - e), TRUE);
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
  OnCommand(MAKEWPARAM(kCmdRefresh, 0), 0);
  return TRUE;
}

namespace {
// Null without bars, while the bars have no such tool window, or when it is of another class.
CTopoSeriesDialog* SeriesWindow(CImageWindowBars* bars) {
  return bars ? dynamic_cast<CTopoSeriesDialog*>(bars->GetToolWindow(kToolTopoSeries)) : nullptr;
}
CRenderPropertyDialog* RenderPropertiesWindow(CImageWindowBars* bars) {
  return bars ? dynamic_cast<CRenderPropertyDialog*>(bars->GetToolWindow(kToolTopoRender)) : nullptr;
}
}  // namespace

// Passes the present view to the series window as its current position; TakeSeriesAngles is the
// way back. FALSE unless the renderer and both tool windows exist.
BOOL CTopographyPseudo3dView::StoreAnglesInSeries() {
  CImageWindowBars* bars = GetBars();
  CTopoSeriesDialog* series = SeriesWindow(bars);
  CPseudo3dRenderer* renderer = GetRenderer();
  if (!series || !renderer || !RenderPropertiesWindow(bars)) return FALSE;
  return series->SetCurrentPosition(renderer->GetTipAngle(), renderer->GetTurnAngle(), renderer->GetHeightPercent(),
                                    GetRenderProperties());
}

BOOL CTopographyPseudo3dView::TakeSeriesAngles() {
  CImageWindowBars* bars = GetBars();
  CTopoSeriesDialog* series = SeriesWindow(bars);
  CRenderPropertyDialog* properties = RenderPropertiesWindow(bars);
  CTopographyView* view = GetTopographyView();
  if (!series || !GetRenderer() || !properties || !view) return FALSE;
  double tip = 0, turn = 0, height = 0;
  CRender3dPropertiesEx taken;
  // Starting from the current properties, whatever the series does not fill in keeps its present
  // value.
  taken.CopyFrom(GetRenderProperties());
  if (!series->GetCurrentPosition(&tip, &turn, &height, &taken)) return FALSE;
  // Tip and height are reversed on their bars, the turn is not: tip 30 and height 40 become
  // positions 60 and 60.
  SetAnglePositions(turn, 90 - tip, 100 - height);
  properties->m_record.CopyFrom(taken);
  // The record is filled even while the dialog has no window; there are controls to refresh only
  // when it has one.
  if (properties->m_hWnd) properties->RefreshControls();
  view->ApplyRenderProperties();
  return TRUE;
}

// Collects key frames, samples, palette, sizes and render properties into `request`. A FALSE can
// leave it half filled, so the caller has to drop it then, as StartRenderSeries does.
BOOL CTopographyPseudo3dView::BuildSeriesRequest(CTopographySeries* request) {
  CImageWindowBars* bars = GetBars();
  CTopoSeriesDialog* window = SeriesWindow(bars);
  CTopographyView* view = GetTopographyView();
  CZThresholdDialog* thresholds = view ? view->HeightThresholds() : nullptr;
  CTopographyDialogBar* bar = view ? view->Bar() : nullptr;
  CImageDataStore* map = view ? view->GetHeightMap() : nullptr;
  if (!request || !window || !RenderPropertiesWindow(bars) || !thresholds || !bar || !map || !map->HasData())
    return FALSE;
  CTopoSeriesSetup& setup = window->GetSetup();
  CTopoSeriesSettings* settings = setup.EnsureSettings() ? setup.GetModeSettings() : nullptr;
  if (!settings) return FALSE;
  const CRender3dPropertiesEx& current = GetRenderProperties();
  // At least one projection, so that frame 0 exists below.
  const int n = std::max<int>(setup.numberProjections, 1);
  try {
    // The key frames: the mode's positions; the turn is one position repeated and turned per projection.
    request->m_keyFrames.clear();
    for (int i = 0; i < settings->GetSize(); ++i) request->m_keyFrames.push_back(settings->ElementAt(i));
    if (setup.mode == CTopoSeriesSetup::kTurnAroundZ) {
      CRender3dPropertiesEx common;
      common.CopyFrom(current);
      // Brings the list to n frames. A stored first position stays as the start; if the list was
      // empty, the current properties take its place.
      request->m_keyFrames.resize(static_cast<size_t>(n), common);
      // This copy has to be finished before the next loop turns the frames, or frame 0's first
      // angle would be added to the others as well. With first angle 10, difference 30 and three
      // projections the frames are turned by 10, 40 and 70.
      for (int i = 1; i < n; ++i) request->m_keyFrames[static_cast<size_t>(i)].CopyFrom(request->m_keyFrames[0]);
      for (int i = 0; i < n; ++i)
        request->m_keyFrames[static_cast<size_t>(i)].rotation += setup.firstAngle + i * setup.differenceAngle;
    }
  } catch (const std::bad_alloc&) {
    ReportMessage(kMsgLowOnMemory);
    return FALSE;
  }
  request->m_interpolateView = TRUE;
  request->m_interpolateAngle = settings->interpolateViewAngle != 0;
  request->m_interpolateLight = settings->interpolateLight != 0;
  request->m_interpolateMaterial = settings->interpolateMaterial != 0;

  // Brings the layout up to date before the image area is read as the frame size below.
  Relayout();
  BYTE* samples = nullptr;
  int width = 0, height = 0;
  if (!GetSurfaceData(&samples, &width, &height)) return FALSE;
  // Takes over the array from GetSurfaceData, so that it is freed on each way out from here on.
  const std::unique_ptr<BYTE[]> owned(samples);
  if (!request->m_heightMap.Create(sizeof(WORD), 2, height, width)) {
    ReportMessage(kMsgLowOnMemory);
    return FALSE;
  }
  // The series draws 12-bit levels (16 to a renderer height): the samples as the levels that give them back.
  auto* rows = static_cast<WORD**>(request->m_heightMap.GetAccessRoot());
  // A shift by 4 multiplies by 16: sample 85 becomes 1360, and the largest, 255, becomes 4080.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) rows[y][x] = static_cast<WORD>(samples[static_cast<size_t>(y) * width + x] << 4);

  BYTE table[768] = {};
  if (BuildColourTable(table)) {
    request->m_palette.assign(768, 0);
    // The table holds planes in the order blue, green, red, while the request takes red, green,
    // blue triples: entry 10 fills places 30, 31 and 32 from table places 522, 266 and 10. Without
    // a colour table the palette stays empty and the request still goes on.
    for (int i = 0; i < 256; ++i) {
      request->m_palette[3 * i] = table[512 + i];
      request->m_palette[3 * i + 1] = table[256 + i];
      request->m_palette[3 * i + 2] = table[i];
    }
  } else {
    request->m_palette.clear();
  }

  RECT area{};
  GetImageArea(&area);
  double dx = 0, dy = 0, dz = 0;
  map->GetVoxelSize(dx, dy, dz);
  const double scale = map->GetIntensityFactor(0);
  request->m_grid = bar->GetProfileDistance();
  request->m_displayStyle = static_cast<int>(GetDiagramMode());
  request->m_frameWidth = area.right - area.left;
  request->m_frameHeight = area.bottom - area.top;
  request->m_frameCount = n;
  // The same three conditions as in ApplyScaling, so a change there is needed here too if series
  // and pane are to show the same axes.
  request->m_switches[0] = m_scaling == kScalingXYZ || m_scaling == kScalingXY;
  request->m_switches[1] = m_scaling == kScalingXYZ;
  request->m_switches[2] = m_scaling == kScalingXYZ || m_scaling == kScalingXY;
  request->m_voxelX = dx, request->m_voxelY = dy;
  // The same height step as r in SetupRenderer, with the same lower bound of a hundredth of a
  // level; the two formulas have to stay in step.
  request->m_voxelZ =
      std::max(scale * (thresholds->m_upper - thresholds->m_lower) / (255.0 * 4095.0), scale / 409500.0);
  request->m_background = GetBackgroundColour();
  request->m_base.CopyFrom(current);
  return TRUE;
}

// The document receives the request as a shared pointer and this view keeps no reference. Null
// without a document or when the request cannot be built.
CRecordingDocument* CTopographyPseudo3dView::StartRenderSeries() {
  CRecordingDocument* document = GetRecordingDocument();
  if (!document) return nullptr;
  auto request = std::make_shared<CTopographySeries>();
  if (!BuildSeriesRequest(request.get())) return nullptr;
  return document->RunTopographySeries(std::move(request));
}

// Builds a table of its own instead of using the cached one, so it does not depend on whether the
// table is shown.
BOOL CTopographyPseudo3dView::CopyParametersToClipboard() {
  CTextTable table;
  if (!BuildAreaTable(GetTopographyView(), m_validFraction, &m_parameters, table)) return FALSE;
  return PlaceTextOnClipboard(m_hWnd, ParameterTableText(table));
}

// Offers entries according to the bar's display item and runs the chosen one before returning.
// Without a bar no menu appears.
void CTopographyPseudo3dView::ShowContextMenu(POINT at) {
  CTopographyView* view = GetTopographyView();
  CTopographyDialogBar* bar = view ? view->Bar() : nullptr;
  if (!bar) return;
  HMENU menu = ::CreatePopupMenu();
  if (!menu) {
    ReportMessage(kMsgLowOnMemory);
    return;
  }
  const int item = bar->GetDisplayItem();
  const bool profiles = item == kCmdTopoProfiles, grid = item == kCmdTopoGrid;
  const bool any3d = item == kCmdTopoFilled || grid || profiles || item == kCmdTopoShaded;
  auto add = [&](UINT id, const char* text, bool checked = false) {
    ::AppendMenuA(menu, MF_STRING | (checked ? MF_CHECKED : 0), id, text);
  };
  auto separator = [&] { ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr); };
  add(kCmdMetricEqualRatio, "Metric equal ratio");
  // The ids of the three scaling entries are also the values of m_scaling, so OnMenuChoice can
  // pass the chosen id on to SetScaling.
  add(kScalingXYZ, "X-, Y- and Z-scaling", m_scaling == kScalingXYZ);
  add(kScalingXY, "X- and  Y-scaling", m_scaling == kScalingXY);
  add(kScalingNone, "No scaling", m_scaling == kScalingNone);
  if (profiles) {
    separator();
    add(kCmdExportProfiles, "Export profiles");
    add(kCmdCopyProfiles, "Copy profiles to clipboard");
  }
  if (grid) {
    separator();
    add(kCmdExportGrid, "Export grid");
    add(kCmdCopyGrid, "Copy grid to clipboard");
  }
  if (profiles || grid) {
    add(kCmdExportTriples, "Export x,y,z - triples");
    add(kCmdCopyTriples, "Copy x,y,z - triples to clipboard");
  }
  separator();
  if (IsAreaTableShown(view)) add(kCmdCopyParameters, "Copy parameters to clipboard");
  add(kCmdShowProcessing, "Show processing parameters", bar->m_showProcessing);
  add(kCmdShowValidRatio, "Ratio of Valid Data Points", bar->m_showValidRatio);
  separator();
  CTopographyView::AppendParameterFileCommands(menu);
  if (any3d) separator();
  if (item == kCmdTopoShaded) add(kCmdRenderPropertiesWindow, "Render properties");
  if (any3d) add(kCmdRenderSeriesWindow, "Render Series");
  if (item == kCmdTopoShaded) add(kCmdChooseRenderer, "Renderer");
  POINT screen = at;
  ::ClientToScreen(m_hWnd, &screen);
  // TPM_RETURNCMD makes the call return the chosen id instead of sending WM_COMMAND. A menu closed
  // without a choice returns 0, which OnMenuChoice lets pass through its default branch.
  const UINT chosen = static_cast<UINT>(
      ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, 0, m_hWnd, nullptr));
  ::DestroyMenu(menu);
  OnMenuChoice(chosen);
}

void CTopographyPseudo3dView::OnMenuChoice(UINT chosen) {
  CTopographyView* view = GetTopographyView();
  CTopographyDialogBar* bar = view ? view->Bar() : nullptr;
  // A bar can only have come from a view, so this test also covers the uses of `view` below.
  if (!bar) return;
  switch (chosen) {
    case kCmdMetricEqualRatio: MetricEqualRatio(); break;
    case kScalingXYZ:
    case kScalingXY:
    case kScalingNone: SetScaling(chosen); break;
    // The grid's and the profiles' values as a table, the triples as x, y, z lines.
    case kCmdExportProfiles:
    case kCmdExportGrid: SaveSurfaceValues(FALSE); break;
    case kCmdCopyProfiles:
    case kCmdCopyGrid: CopySurfaceValuesToClipboard(FALSE); break;
    case kCmdExportTriples: SaveSurfaceValues(TRUE); break;
    case kCmdCopyTriples: CopySurfaceValuesToClipboard(TRUE); break;
    case kCmdCopyParameters: CopyParametersToClipboard(); break;
    case kCmdShowProcessing:
    case kCmdShowValidRatio:
      (chosen == kCmdShowProcessing ? bar->m_showProcessing : bar->m_showValidRatio) ^= TRUE;
      // The switch changes the table's content and perhaps its width, so the table is discarded
      // and the pane laid out again.
      RefreshSurface();
      break;
    // Loading and saving are left to the parent; lParam tells it which pane asked.
    case CTopographyView::kCmdLoadParameters:
    case CTopographyView::kCmdSaveParameters:
      ::PostMessage(view->m_hWnd, WM_COMMAND, chosen, reinterpret_cast<LPARAM>(m_hWnd));
      break;
    case kCmdRenderPropertiesWindow: view->ShowToolWindow(kToolTopoRender, TRUE); break;
    case kCmdRenderSeriesWindow: view->ShowToolWindow(kToolTopoSeries, TRUE); break;
    case kCmdChooseRenderer: ChooseRenderer(); break;
    default: break;
  }
}
