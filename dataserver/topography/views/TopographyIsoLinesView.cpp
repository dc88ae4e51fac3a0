#include "dataserver/topography/views/TopographyIsoLinesView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/OverlayElement.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/toolbars/window/ThresholdDialogs.h"
#include "dataserver/topography/compute/SurfaceParameters.h"
#include "dataserver/topography/views/TopographyClipboardText.h"
#include "dataserver/topography/views/TopographyParameterTable.h"
#include "dataserver/toolbars/volume/TopographyDialogBar.h"
#include "dataserver/topography/views/TopographyGradient.h"
#include "dataserver/topography/views/TopographyHeightColours.h"
#include "dataserver/topography/views/TopographyView.h"
#include "platform/base/MulDiv.h"
#include "platform/win/Menus.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowMessages.h"

IMPLEMENT_DYNCREATE(CTopographyIsoLinesView, CRecordingViewXY)

CTopographyIsoLinesView::~CTopographyIsoLinesView() {
  DiscardGradientImage();
}

CTopographyView* CTopographyIsoLinesView::GetTopographyView() const {
  return m_hWnd ? dynamic_cast<CTopographyView*>(CWnd::FromHandle(::GetParent(m_hWnd))) : nullptr;
}

void CTopographyIsoLinesView::DiscardGradientImage() {
  if (m_gradient) m_gradient->Release();
  m_gradient = nullptr;
}

CImageDataStore* CTopographyIsoLinesView::GetGradientImage() const {
  CTopographyView* view = GetTopographyView();
  CImageDataStore* map = view ? view->GetHeightMap() : nullptr;
  if (!map || !map->HasData()) return nullptr;
  if (!m_gradient) {
    if (!(m_gradient = new (std::nothrow) CImageDataStore)) return nullptr;
    if (!ComputeHeightGradient(m_gradient, map)) {
      m_gradient->Release();
      m_gradient = nullptr;
    }
  }
  return m_gradient;
}

CImageDataStore* CTopographyIsoLinesView::QueryRecording() const {
  CTopographyView* view = GetTopographyView();
  CTopographyDialogBar* bar = view ? view->Bar() : nullptr;
  CImageDataStore* shown = nullptr;
  if (bar) {
    const int item = bar->GetDisplayItem();
    ShowIsoLines(item);
    if (item == kCmdTopo2dHeight || item == kCmdTopoIsoHeight) shown = view->GetHeightMap();
    else if (item == kCmdTopo2dGradient) shown = GetGradientImage();
    else shown = view->GetIntensityMap();
  }
  return shown && shown->HasData() ? shown : CRecordingViewXY::QueryRecording();
}

void CTopographyIsoLinesView::ShowIsoLines(int item) const {
  CImageDisplay* display = GetBoundDisplay();
  CTopographyView* view = GetTopographyView();
  CImageDataStore* map = view ? view->GetHeightMap() : nullptr;
  if (!display) return;
  static constexpr COLORREF kBlack = 0x000000;
  static constexpr COLORREF kTurns[6] = {0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000, 0xFF00FF};
  const bool on = map && map->HasData() &&
                  (item == kCmdTopoIsoHeight || item == kCmdTopoIsoIntensity || item == kCmdTopoIsoBlack);
  if (!on) display->SetIsoLines(nullptr, nullptr, 0, nullptr);
  else if (item == kCmdTopoIsoHeight) display->SetIsoLines(map, &kBlack, 1, nullptr);
  else display->SetIsoLines(map, kTurns, 6, item == kCmdTopoIsoBlack ? &kBlack : nullptr);
}

BOOL CTopographyIsoLinesView::ApplyIsoLineSettings() {
  CTopographyView* view = GetTopographyView();
  CTopographyDialogBar* bar = view ? view->Bar() : nullptr;
  CZThresholdDialog* heights = view ? view->HeightThresholds() : nullptr;
  CImageDataStore* map = view ? view->GetHeightMap() : nullptr;
  CImageDisplay* display = GetBoundDisplay();
  if (!bar || !heights || !map || !display) return FALSE;
  const double h = map->GetIntensityFactor(0) / 4095.0;
  display->SetIsoLineSettings(bar->m_isoDistance * 4095.0 * h / 255, bar->m_isoOffset * 4095.0 * h / 255,
                              heights->m_lower * h / 255, heights->m_upper * h / 255);
  if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  return TRUE;
}

BOOL CTopographyIsoLinesView::GetPreferredSize(RECT* rect) const {
  if (!rect) return FALSE;
  CImageDataStore* store = m_hWnd ? QueryRecording() : nullptr;
  const CImageGeometry g = store && store->HasData() ? store->GetGeometry() : CImageGeometry{};
  *rect = g.m_nSamples ? RECT{0, 0, static_cast<LONG>(g.m_nSamples), static_cast<LONG>(g.m_nLines)} : RECT{0, 0, 256, 256};
  return TRUE;
}

BOOL CTopographyIsoLinesView::GetImageSize(SIZE* samplesAndLines) const {
  CRecordingDocument* document = GetRecordingDocument();
  CImageDataStore* shown = m_hWnd && samplesAndLines ? QueryRecording() : nullptr;
  if (!shown || (document && shown == document->PeekMainStore()))
    return CRecordingViewXY::GetImageSize(samplesAndLines);
  const CImageGeometry g = shown->GetGeometry();
  if (!g.m_nSamples || !g.m_nLines) return FALSE;
  *samplesAndLines = SIZE{static_cast<LONG>(g.m_nSamples), static_cast<LONG>(g.m_nLines)};
  return TRUE;
}

void CTopographyIsoLinesView::SetMarkers(BOOL shown1, BOOL shown2, double distance1, double distance2) {
  m_shown[0] = shown1, m_shown[1] = shown2, m_distance[0] = distance1, m_distance[1] = distance2;
  if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

BOOL CTopographyIsoLinesView::GetOverlayLine(int index, TopographyProfileLine* line) const {
  CTopographyView* view = GetTopographyView();
  CImageDataStore* stack = view ? view->GetStack() : nullptr;
  CVectorOverlay* overlay = nullptr;
  if (!line || index < 0 || !stack || !stack->GetOverlay(1, &overlay) || !overlay) return FALSE;
  BOOL found = FALSE;
  for (int i = 0, lines = 0; !found && i < overlay->GetElementCount(); ++i) {
    OverlayElementInfo info;
    if (overlay->GetElementType(i) != kOverlayLine || !overlay->GetElement(i, info) || info.knots.size() < 2) continue;
    if (lines++ == index) {
      *line = TopographyProfileLine{info.knots[0].x, info.knots[0].y, info.knots[1].x, info.knots[1].y};
      found = TRUE;
    }
  }
  overlay->DropUse();
  return found;
}

COLORREF CTopographyIsoLinesView::GetBackgroundColour() const {
  CTopographyView* view = GetTopographyView();
  CTopographyDialogBar* bar = view ? view->Bar() : nullptr;
  return bar && bar->GetDisplayItem() == kCmdTopoIsoBlack ? 0x000000 : 0xFFFFFF;
}

BOOL CTopographyIsoLinesView::IsLegendShown() const {
  CTopographyView* view = GetTopographyView();
  CTopographyDialogBar* bar = view ? view->Bar() : nullptr;
  const int item = bar ? bar->GetDisplayItem() : 0;
  return item == kCmdTopo2dHeight || item == kCmdTopoIsoHeight;
}

BOOL CTopographyIsoLinesView::IsParameterTableShown() const { return IsAreaTableShown(GetTopographyView()); }

BOOL CTopographyIsoLinesView::GetLegendSource(LegendSource* source, COLORREF palette[256]) const {
  CTopographyView* view = GetTopographyView();
  CZThresholdDialog* heights = view ? view->HeightThresholds() : nullptr;
  CImageDataStore* map = view ? view->GetHeightMap() : nullptr;
  if (!source || !palette || !heights || !map || !map->HasData()) return FALSE;
  BYTE red[256], green[256], blue[256];
  if (!ReadHeightColours(map, red, green, blue)) return FALSE;
  for (int i = 0; i < 256; ++i) palette[i] = RGB(red[i], green[i], blue[i]);
  source->metresPerLevel = map->GetIntensityFactor(0) / 4095.0;
  source->lower = heights->m_lower, source->upper = heights->m_upper;
  source->palette = palette;
  source->background = GetBackgroundColour();
  return TRUE;
}

BOOL CTopographyIsoLinesView::BuildParameterTable(CTextTable& table) const {
  return BuildAreaTable(GetTopographyView(), m_validFraction, &m_parameters, table);
}

BOOL CTopographyIsoLinesView::CopyParametersToClipboard() {
  CTextTable table;
  if (!BuildParameterTable(table)) return FALSE;
  return PlaceTextOnClipboard(m_hWnd, ParameterTableText(table));
}

void CTopographyIsoLinesView::DiscardParameterTable() {
  m_table.reset();
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CTopographyIsoLinesView::OnDraw(CDC* dc) {
  PrepareDisplay();
  {
    const CHeightColourPaint colours(GetBoundDisplay(), ShowsHeightColours());
    CRecordingViewXY::OnDraw(dc);
  }
  m_legendRect = m_tableRect = RECT{};
  HDC hdc = dc ? dc->GetSafeHdc() : nullptr;
  const RECT& image = GetImageRect();
  if (!hdc || image.right <= image.left) return;
  // Fitted, legend and table are at least as high as the image; unfitted all
  // three share the content's height.
  SIZE content{};
  const int imageHeight = !IsFitToWindow() && GetContentExtent(&content)
                              ? std::max<int>(content.cy, image.bottom - image.top)
                              : image.bottom - image.top;
  int left = image.right;
  if (IsLegendShown()) {
    LegendSource source;
    COLORREF palette[256];
    RECT size{};
    if (GetLegendSource(&source, palette) && MeasureLegend(source, -1, &size)) {
      m_legendRect = RECT{left, image.top, left + size.right, image.top + std::max<LONG>(size.bottom, imageHeight)};
      FillRectFast(hdc, m_legendRect, source.background);
      DrawLegend(hdc, RECT{left, image.top, left + size.right, image.top + size.bottom}, source, -1);
      left = m_legendRect.right;
    }
  }
  DrawMarkers(hdc);
  if (!IsParameterTableShown()) return;
  if (!m_table) {
    m_table.reset(new (std::nothrow) CTextTable);
    if (m_table && !BuildParameterTable(*m_table)) m_table.reset();
  }
  RECT size{};
  if (!m_table || !DrawParameterTable(*m_table, m_hWnd, hdc, &size, TRUE, -1, GetBackgroundColour())) return;
  m_tableRect = RECT{left, image.top, left + size.right, image.top + std::max<LONG>(size.bottom, imageHeight)};
  DrawParameterTable(*m_table, m_hWnd, hdc, &m_tableRect, FALSE, -1, GetBackgroundColour());
}

void CTopographyIsoLinesView::ShowContextMenu(POINT at) {
  CTopographyView* view = GetTopographyView();
  CTopographyDialogBar* bar = view ? view->Bar() : nullptr;
  if (!bar) return;
  HMENU menu = ::CreatePopupMenu();
  if (!menu) return;
  if (IsParameterTableShown()) ::AppendMenuA(menu, MF_STRING, kCmdCopyParameters, "Copy parameters to clipboard");
  ::AppendMenuA(menu, MF_STRING | (bar->m_showProcessing ? MF_CHECKED : 0), kCmdShowProcessing,
                "Show processing parameters");
  ::AppendMenuA(menu, MF_STRING | (bar->m_showValidRatio ? MF_CHECKED : 0), kCmdShowValidRatio,
                "Ratio of Valid Data Points");
  ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  CTopographyView::AppendParameterFileCommands(menu);
  POINT screen = at;
  ::ClientToScreen(m_hWnd, &screen);
  const UINT chosen = static_cast<UINT>(
      ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, 0, m_hWnd, nullptr));
  ::DestroyMenu(menu);
  switch (chosen) {
    case kCmdCopyParameters: CopyParametersToClipboard(); break;
    case kCmdShowProcessing:
    case kCmdShowValidRatio:
      (chosen == kCmdShowProcessing ? bar->m_showProcessing : bar->m_showValidRatio) ^= TRUE;
      DiscardParameterTable();
      UpdateLayout(TRUE);
      break;
    case CTopographyView::kCmdLoadParameters:
    case CTopographyView::kCmdSaveParameters:
      ::PostMessage(view->m_hWnd, WM_COMMAND, chosen, reinterpret_cast<LPARAM>(m_hWnd));
      break;
    default: break;
  }
}

void CTopographyIsoLinesView::UpdateTiltControls() {
  CTopographyView* view = GetTopographyView();
  CTopographyDialogBar* bar = view ? view->Bar() : nullptr;
  if (!bar || !m_hWnd || !m_tilt.Create(this)) return;
  m_tilt.SetPositions(bar->m_tiltX, bar->m_tiltY);
  PositionScrollBars();
  m_picked = bar->IsThreePointTilt() ? 1 : 0;
  m_tilt.Show(bar->IsTiltActive());
}

void CTopographyIsoLinesView::PositionScrollBars() {
  if (!m_hWnd) return;
  RECT client{};
  GetClientRect(&client);
  m_tilt.Place(client.right, client.bottom);
}

void CTopographyIsoLinesView::OnTiltScroll(UINT id, UINT code, int position) {
  CTopographyView* view = GetTopographyView();
  CTopographyDialogBar* bar = view ? view->Bar() : nullptr;
  if (!bar || !m_tilt.Scroll(id, code, position, "  %.1lf  ", id == kPitchBar ? &bar->m_tiltX : &bar->m_tiltY))
    return;
  CTopographyTiltBars::NotifyTiltChanged(m_hWnd);
  ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CTopographyIsoLinesView::PickPoint(POINT at) {
  CTopographyView* view = GetTopographyView();
  CTopographyDialogBar* bar = view ? view->Bar() : nullptr;
  CImageDataStore* map = view ? view->GetHeightMap() : nullptr;
  int x = 0, y = 0;
  if (!bar || !HitTestInside(at, &x, &y)) return;
  m_points[m_picked - 1] = POINT{x, y};
  if (HDC dc = ::GetDC(m_hWnd)) {
    HPEN red = ::CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ old = ::SelectObject(dc, red);
    ::MoveToEx(dc, at.x - 10, at.y, nullptr);
    ::LineTo(dc, at.x + 11, at.y);
    ::MoveToEx(dc, at.x, at.y - 10, nullptr);
    ::LineTo(dc, at.x, at.y + 11);
    ::SelectObject(dc, old);
    ::DeleteObject(red);
    ::ReleaseDC(m_hWnd, dc);
  }
  if (++m_picked < 4) return;
  m_picked = 0;
  double pitch = 0, yaw = 0;
  int z[3] = {};
  bool read = map && map->HasData();
  for (int i = 0; read && i < 3; ++i) read = map->GetPixelValue(z[i], 0, 0, 0, m_points[i].y, m_points[i].x) != FALSE;
  if (read) {
    double dx = 0, dy = 0, dz = 0;
    map->GetVoxelSize(dx, dy, dz);
    const double h = map->GetIntensityFactor(0) / 4095.0;
    const double x1 = m_points[0].x, y1 = m_points[0].y, x2 = m_points[1].x, y2 = m_points[1].y;
    const double x3 = m_points[2].x, y3 = m_points[2].y;
    const double z1 = z[0], z2 = z[1], z3 = z[2];
    const double d = ((x2 - x1) * (y3 - y1) - (x3 - x1) * (y2 - y1)) * dx * dy;
    if (std::fabs(d) > 1e-30) {
      pitch = h * dy * ((z3 - z1) * (y2 - y1) - (z2 - z1) * (y3 - y1)) / d;
      yaw = dx * ((x3 - x1) * (z2 - z1) - (x2 - x1) * (z3 - z1)) * h / d;
    }
  }
  bar->m_tiltX -= pitch;
  bar->m_tiltY -= yaw;
  bar->SetTiltActive(FALSE);
  bar->SetFitNone();
  CTopographyTiltBars::NotifyTiltChanged(m_hWnd);
}

TopographyProfileLine CTopographyIsoLinesView::ParallelLine(const TopographyProfileLine& first, double x, double y) {
  const double dx = first.endX - first.startX, dy = first.endY - first.startY;
  const double length = std::sqrt(dx * dx + dy * dy);
  if (length <= 0) return first;
  // Moved along the unit normal by the point's signed distance from the line.
  const double nx = -dy / length, ny = dx / length;
  const double shift = (x - first.startX) * nx + (y - first.startY) * ny;
  return TopographyProfileLine{first.startX + shift * nx, first.startY + shift * ny, first.endX + shift * nx,
                               first.endY + shift * ny};
}

COLORREF CTopographyIsoLinesView::ParallelLineColour(int linesSoFar) {
  static constexpr COLORREF kColours[6] = {0x0000FF, 0x007F00, 0xFF0000, 0x007F7F, 0x7F7F00, 0x7F007F};
  return kColours[((linesSoFar % 6) + 6) % 6];
}

BOOL CTopographyIsoLinesView::AddParallelLine(POINT at) {
  CTopographyView* view = GetTopographyView();
  CImageDataStore* stack = view ? view->GetStack() : nullptr;
  TopographyProfileLine first{};
  int x = 0, y = 0;
  if (!stack || !GetOverlayLine(0, &first) || !HitTestInside(at, &x, &y)) return FALSE;
  int lines = 1;
  for (TopographyProfileLine other{}; GetOverlayLine(lines, &other);) ++lines;
  CVectorOverlay* overlay = nullptr;
  if (!stack->GetOverlay(1, &overlay) || !overlay) return FALSE;
  const TopographyProfileLine line = ParallelLine(first, x, y);
  const OverlayPoint knots[2] = {{line.startX, line.startY}, {line.endX, line.endY}};
  const BOOL added = overlay->AddElement(kOverlayLine, 2, knots);
  if (added) overlay->SetElementColor(overlay->GetElementCount() - 1, ParallelLineColour(lines));
  overlay->SetColor(0x0000FF, FALSE);
  overlay->DropUse();
  if (!added) return FALSE;
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
  if (view->m_hWnd)
    ::PostMessage(view->m_hWnd, WM_COMMAND, CTopographyView::kCmdProfileLineMoved, reinterpret_cast<LPARAM>(m_hWnd));
  return TRUE;
}

void CTopographyIsoLinesView::OnTiltDrag(POINT at) {
  CTopographyView* view = GetTopographyView();
  CTopographyDialogBar* bar = view ? view->Bar() : nullptr;
  if (!bar || !m_tilt.Drag(at, &bar->m_tiltX, &bar->m_tiltY)) return;
  CTopographyTiltBars::NotifyTiltChanged(m_hWnd);
  ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

LRESULT CTopographyIsoLinesView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const POINT at{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
  CTopographyView* view = GetTopographyView();
  CTopographyDialogBar* bar = view ? view->Bar() : nullptr;
  const bool tilting = bar && bar->IsTiltActive();
  switch (message) {
    case WM_LBUTTONDOWN:
      if (tilting) {
        m_tilt.BeginDrag(at);
        return 0;
      }
      if (m_picked >= 1) {
        PickPoint(at);
        return 0;
      }
      if (LRESULT result = 0; GetMouseMode() == kLineToolMode && OnLineToolMouse(message, wParam, at, &result))
        return result;
      break;
    case WM_MOUSEMOVE:
      if (tilting && (wParam & MK_LBUTTON)) {
        OnTiltDrag(at);
        return 0;
      }
      if (LRESULT result = 0; GetMouseMode() == kLineToolMode && OnLineToolMouse(message, wParam, at, &result))
        return result;
      break;
    case WM_LBUTTONUP:
      if (tilting) CTopographyTiltBars::EndDrag(m_hWnd, bar);
      if (LRESULT result = 0; GetMouseMode() == kLineToolMode && OnLineToolMouse(message, wParam, at, &result))
        return result;
      break;
    case WM_RBUTTONDOWN:
      if (m_picked) {
        // A right click while picking only ends the picking.
        m_picked = 0;
        return 0;
      }
      break;
    default: break;
  }
  if (message == WM_HSCROLL || message == WM_VSCROLL) {
    const HWND from = reinterpret_cast<HWND>(lParam);
    if (const UINT id = m_tilt.FindBar(from)) {
      OnTiltScroll(id, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
      return 0;
    }
  }
  if (message == WM_DESTROY) {
    // The display is the window's: the next mode starts without iso-lines.
    if (CImageDisplay* display = GetBoundDisplay()) display->SetIsoLines(nullptr, nullptr, 0, nullptr);
  }
  if (message == WM_SIZE) {
    const LRESULT result = CRecordingViewXY::WindowProc(message, wParam, lParam);
    if (wParam != SIZE_MINIMIZED) PositionScrollBars();
    return result;
  }
  if (message != WM_RBUTTONDOWN) return CRecordingViewXY::WindowProc(message, wParam, lParam);
  const LRESULT result = CRecordingViewXY::WindowProc(message, wParam, lParam);
  ShowContextMenu(POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))});
  return result;
}

void CTopographyIsoLinesView::MeasureSide(SIZE* legend, SIZE* table) const {
  *legend = *table = SIZE{0, 0};
  RECT size{};
  if (IsLegendShown()) {
    LegendSource source;
    COLORREF palette[256];
    if (GetLegendSource(&source, palette) && MeasureLegend(source, -1, &size)) *legend = SIZE{size.right, size.bottom};
  }
  if (IsParameterTableShown()) {
    CTextTable built;
    const CTextTable* shown = m_table ? m_table.get() : (BuildParameterTable(built) ? &built : nullptr);
    if (shown && DrawParameterTable(*shown, m_hWnd, nullptr, &size, TRUE, -1, GetBackgroundColour()))
      *table = SIZE{size.right, size.bottom};
  }
}

int CTopographyIsoLinesView::GetSideWidth() const {
  SIZE legend{}, table{};
  MeasureSide(&legend, &table);
  return legend.cx + table.cx;
}

BOOL CTopographyIsoLinesView::GetContentExtent(SIZE* out) const {
  if (!CRecordingViewXY::GetContentExtent(out)) return FALSE;
  if (IsFitToWindow()) return TRUE;
  SIZE legend{}, table{};
  MeasureSide(&legend, &table);
  out->cx += legend.cx + table.cx;
  out->cy = std::max({out->cy, legend.cy, table.cy});
  return TRUE;
}

int CTopographyIsoLinesView::GetPrintItemKind(int item) const {
  SIZE legend{}, table{};
  MeasureSide(&legend, &table);
  const int kinds[3] = {0, legend.cx > 0 ? 1 : 2, legend.cx > 0 && table.cx > 0 ? 2 : -1};
  const int count = 1 + (legend.cx > 0) + (table.cx > 0);
  return item >= 0 && item < count ? kinds[item] : -1;
}

BOOL CTopographyIsoLinesView::LayoutPrintContent(const RECT& page, RECT* image, RECT* legend, RECT* table,
                                                 double* scale, double* sideScale) const {
  SIZE shown{}, legendSize{}, tableSize{};
  if (!GetImageSize(&shown) || shown.cx <= 0 || shown.cy <= 0) return FALSE;
  MeasureSide(&legendSize, &tableSize);
  const LONG width = shown.cx + legendSize.cx + tableSize.cx;
  const LONG height = std::max({shown.cy, legendSize.cy, tableSize.cy});
  const LONG pw = page.right - page.left, ph = page.bottom - page.top;
  if (pw <= 0 || ph <= 0) return FALSE;
  const double s = std::min(static_cast<double>(pw) / width, static_cast<double>(ph) / height);
  const int sw = static_cast<int>(width * s), sh = static_cast<int>(height * s);
  const int left = page.left + (pw - sw) / 2, top = page.top + (ph - sh) / 2;
  auto map = [&](LONG x0, LONG y0, LONG x1, LONG y1) {
    return RECT{left + MulDiv(x0, sw, width), top + MulDiv(y0, sh, height), left + MulDiv(x1, sw, width),
                top + MulDiv(y1, sh, height)};
  };
  *image = map(0, 0, shown.cx, shown.cy);
  *legend = map(shown.cx, 0, shown.cx + legendSize.cx, height);
  *table = map(shown.cx + legendSize.cx, 0, width, height);
  *scale = s;
  *sideScale = static_cast<double>(pw) / width * 0.1;
  if (*sideScale < 1e-20) *sideScale = 1.0;
  return TRUE;
}

BOOL CTopographyIsoLinesView::CalcPrintLayout(int item, const RECT* printable, RECT* rect, double* scaleX,
                                              double* scaleY, int* keepAspect, int* drawsScaled) {
  const int kind = GetPrintItemKind(item);
  RECT image{}, legend{}, table{};
  double scale = 1, sideScale = 1;
  if (kind < 0 || !printable || !rect || !LayoutPrintContent(*printable, &image, &legend, &table, &scale, &sideScale))
    return FALSE;
  if (drawsScaled) *drawsScaled = 1;
  if (kind == 0) {
    SIZE shown{};
    GetImageSize(&shown);
    *rect = RECT{image.left, image.top, image.left + shown.cx, image.top + shown.cy};
    if (scaleX) *scaleX = scale;
    if (scaleY) *scaleY = scale;
    if (keepAspect) *keepAspect = 0;
    return TRUE;
  }
  const RECT& placed = kind == 1 ? legend : table;
  *rect = RECT{placed.left, placed.top, placed.left + static_cast<LONG>((placed.right - placed.left) / sideScale),
               placed.top + static_cast<LONG>((placed.bottom - placed.top) / sideScale)};
  if (scaleX) *scaleX = sideScale;
  if (scaleY) *scaleY = sideScale;
  if (keepAspect) *keepAspect = 1;
  return TRUE;
}

BOOL CTopographyIsoLinesView::DrawToMetafile(CDC* dc, int index, const RECT* rect, double scaleX, double scaleY) {
  const int kind = GetPrintItemKind(index);
  HDC target = dc ? dc->GetSafeHdc() : nullptr;
  if (kind < 0 || !target || !rect) return FALSE;
  if (kind == 0) return IsMetafileDC(target) ? DrawImageStretched(target, *rect) : DrawImageUnzoomed(target, *rect);
  if (kind == 1) {
    LegendSource source;
    COLORREF palette[256];
    return GetLegendSource(&source, palette) && DrawLegend(target, *rect, source, scaleX * 8);
  }
  CTextTable table;
  RECT box = *rect;
  return BuildParameterTable(table) &&
         DrawParameterTable(table, m_hWnd, target, &box, FALSE, scaleX * 8, GetBackgroundColour());
}

BOOL CTopographyIsoLinesView::CalcMetafileExtent(int index, RECT* rect, double* scale, DWORD* flags) {
  const int kind = GetPrintItemKind(index);
  if (kind <= 0 || !rect) return kind == 0 && CRecordingViewXY::CalcMetafileExtent(0, rect, scale, flags);
  SIZE legend{}, table{};
  MeasureSide(&legend, &table);
  *rect = kind == 1 ? RECT{0, 0, legend.cx * 10, legend.cy * 10} : RECT{0, 0, table.cx * 12, table.cy * 10};
  if (scale) *scale = 1.0;
  if (flags) *flags = 0;
  return TRUE;
}

BOOL CTopographyIsoLinesView::GetStretchedImageSize(SIZE* size) {
  SIZE image{};
  if (!GetImageSize(&image) || image.cx <= 0 || image.cy <= 0) return FALSE;
  *size = MetafilePictureSize(image);
  return TRUE;
}

BOOL CTopographyIsoLinesView::PaintStretchedImage(HDC dc, const RECT& whole) {
  CDC target(dc);
  return DrawImageInHeightColours(&target, whole);
}

BOOL CTopographyIsoLinesView::DrawMarkers(HDC dc) { return DrawMarkersAt(dc, GetImageRect(), GetSourceRect()); }

BOOL CTopographyIsoLinesView::DrawMarkersAt(HDC dc, const RECT& image, const RECT& source) {
  CTopographyView* view = GetTopographyView();
  CTopographyDialogBar* bar = view ? view->Bar() : nullptr;
  CImageDataStore* map = view ? view->GetHeightMap() : nullptr;
  TopographyProfileLine line{};
  if (!dc || !bar || !map || (!m_shown[0] && !m_shown[1]) || !GetOverlayLine(0, &line)) return FALSE;
  const double ddx = line.endX - line.startX, ddy = line.endY - line.startY;
  if (std::fabs(ddx) < 0.001 && std::fabs(ddy) < 0.001) return FALSE;
  double vx = 0, vy = 0, vz = 0;
  map->GetVoxelSize(vx, vy, vz);
  const double length = std::sqrt((vy * ddy) * (vy * ddy) + (vx * ddx) * (vx * ddx));
  if (length <= 1e-10) return FALSE;
  const int sw = source.right - source.left, sh = source.bottom - source.top;
  if (sw <= 0 || sh <= 0) return FALSE;
  auto toClient = [&](double x, double y) {
    return POINT{static_cast<LONG>(image.left + (x - source.left) * (image.right - image.left) / sw),
                 static_cast<LONG>(image.top + (y - source.top) * (image.bottom - image.top) / sh)};
  };
  BOOL drawn = FALSE;
  const COLORREF colours[2] = {0x0000FF, 0xFF0000};
  for (int m = 0; m < 2; ++m) {
    if (!m_shown[m]) continue;
    const double t = m_distance[m] / length;
    const int x = static_cast<int>(line.startX + t * ddx), y = static_cast<int>(line.startY + t * ddy);
    HPEN pen = ::CreatePen(PS_SOLID, std::max(1, bar->GetProfileLineWidth()), colours[m]);
    HGDIOBJ old = ::SelectObject(dc, pen);
    const POINT from = toClient(x, y), to = toClient(x + 6, y);
    ::MoveToEx(dc, from.x, from.y, nullptr);
    ::LineTo(dc, to.x, to.y);
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
    drawn = TRUE;
  }
  return drawn;
}

BOOL CTopographyIsoLinesView::DrawImageUnzoomed(HDC target, const RECT& rect) {
  SIZE image{};
  if (!target || !GetImageSize(&image) || image.cx <= 0 || image.cy <= 0 || !PrepareDisplay()) return FALSE;
  const RECT placed{rect.left, rect.top, rect.left + image.cx, rect.top + image.cy};
  CDC dc(target);
  return DrawImageInHeightColours(&dc, placed);
}

BOOL CTopographyIsoLinesView::DrawImageFitted(CDC* dc, const RECT* rect) {
  return dc && rect && DrawIntoRect(dc->GetSafeHdc(), *rect);
}

BOOL CTopographyIsoLinesView::DrawIntoRect(HDC dc, const RECT& rect) {
  SIZE shown{};
  if (!dc || rect.right <= rect.left || rect.bottom <= rect.top || !GetImageSize(&shown) || shown.cx <= 0 ||
      shown.cy <= 0 || !PrepareDisplay())
    return FALSE;
  SIZE legendSize{}, tableSize{};
  MeasureSide(&legendSize, &tableSize);
  const COLORREF background = GetBackgroundColour();
  FillRectFast(dc, rect, background);
  const RECT room{rect.left, rect.top, std::max<LONG>(rect.left + 1, rect.right - legendSize.cx - tableSize.cx),
                  rect.bottom};
  RECT image = FitImageInto(shown, room);
  ::OffsetRect(&image, rect.left - image.left, rect.top - image.top);
  CDC target(dc);
  if (!DrawImageInHeightColours(&target, image)) return FALSE;
  const LONG height = std::max({image.bottom - image.top, legendSize.cy, tableSize.cy});
  LONG left = image.right;
  if (legendSize.cx > 0) {
    LegendSource source;
    COLORREF palette[256];
    if (GetLegendSource(&source, palette))
      DrawLegend(dc, RECT{left, image.top, left + legendSize.cx, image.top + legendSize.cy}, source, -1);
    left += legendSize.cx;
  }
  if (tableSize.cx > 0) {
    CTextTable built;
    const CTextTable* table = m_table ? m_table.get() : (BuildParameterTable(built) ? &built : nullptr);
    RECT box{left, image.top, left + tableSize.cx, image.top + height};
    if (table) DrawParameterTable(*table, m_hWnd, dc, &box, FALSE, -1, background);
  }
  // A marker at the image's edge is as wide as the line: kept inside the copy.
  const int saved = ::SaveDC(dc);
  ::IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
  DrawMarkersAt(dc, image, RECT{0, 0, shown.cx, shown.cy});
  ::RestoreDC(dc, saved);
  return TRUE;
}

BOOL CTopographyIsoLinesView::PrepareDisplay() const {
  CTopographyView* view = GetTopographyView();
  CZThresholdDialog* heights = view ? view->HeightThresholds() : nullptr;
  CImageDataStore* map = view ? view->GetHeightMap() : nullptr;
  if (heights && map) SetHeightRamp(map, heights->m_lower, heights->m_upper);
  CImageDataStore* shown = GetBoundDisplay() ? QueryRecording() : nullptr;
  return shown && shown->HasData();
}

BOOL CTopographyIsoLinesView::ShowsHeightColours() const {
  CTopographyView* view = GetTopographyView();
  CImageDataStore* map = view ? view->GetHeightMap() : nullptr;
  return map && map->HasData() && QueryRecording() == map;
}

BOOL CTopographyIsoLinesView::DrawImageInHeightColours(CDC* dc, const RECT& rect) {
  const CHeightColourPaint colours(GetBoundDisplay(), ShowsHeightColours());
  return CRecordingViewXY::DrawImageFitted(dc, &rect);
}

BOOL CTopographyIsoLinesView::UpdateLayout(BOOL silent) {
  if (!PrepareDisplay()) {
    ReportMessage(SilentIf(kMsgNoScreenSize, silent));
    return FALSE;
  }
  if (IsParameterTableShown() && !m_table) {
    m_table.reset(new (std::nothrow) CTextTable);
    if (!m_table) {
      ReportMessage(SilentIf(kMsgLayoutLowOnMemory, silent));
      return FALSE;
    }
    if (!BuildParameterTable(*m_table)) m_table.reset();
  }
  UpdateScrollSizes();  // lays the image out again
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
  return TRUE;
}
