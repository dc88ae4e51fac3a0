#include "dataserver/views/analysis/MeanOfRoiDiagramView.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/toolbars/bars/SliceDialogBar.h"
#include "dataserver/toolbars/tools/RoiColors.h"
#include "dataserver/topography/AreaAxis.h"
#include "dataserver/topography/Diagram.h"
#include "dataserver/topography/HoursAxis.h"
#include "dataserver/topography/MinutesAxis.h"
#include "dataserver/topography/TimeAxis.h"
#include "dataserver/topography/ValueAxis.h"
#include "dataserver/views/analysis/AnalysisStrings.h"
#include "dataserver/views/analysis/MeanOfRoiView.h"
#include "dataserver/views/analysis/PrintItemFit.h"
#include "dataserver/views/jobs/MeanOfRoiJob.h"
#include "platform/afx/Dc.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowMessages.h"

IMPLEMENT_DYNCREATE(CMeanOfRoiDiagramView, CRecordingView)

namespace {

constexpr int kSymbols[8] = {1, 2, 3, 5, 6, 7, 8, 9};
constexpr COLORREF kCursorColour = RGB(192, 192, 192);

int Count(const std::vector<int>& v) { return static_cast<int>(v.size()); }
int Below(const std::vector<int>& v, int value) {
  return static_cast<int>(std::count_if(v.begin(), v.end(), [&](int x) { return x < value; }));
}

}  // namespace

void MinMaxOfValues(double* minimum, double* maximum, const double* values, int count) {
  for (int i = 0; values && i < count; ++i) {
    *minimum = std::min(*minimum, values[i]);
    *maximum = std::max(*maximum, values[i]);
  }
}

COLORREF ScaleColor(double factor, COLORREF colour) {
  auto part = [&](int v) { return static_cast<int>(v * factor) & 0xFF; };
  return RGB(part(GetRValue(colour)), part(GetGValue(colour)), part(GetBValue(colour)));
}

void ResetDiagramPaneZoom(CMeanOfRoiDiagramView* pane) {
  if (!pane) return;
  pane->ResetZoom();
  if (pane->m_hWnd) ::InvalidateRect(pane->m_hWnd, nullptr, FALSE);
}

void SetDiagramPaneTimeRange(CMeanOfRoiDiagramView* pane, double from, double to) {
  if (!pane) return;
  pane->SetTimeRange(from, to);
  if (pane->m_hWnd) ::InvalidateRect(pane->m_hWnd, nullptr, FALSE);
}

CMeanOfRoiDiagramView::CMeanOfRoiDiagramView() = default;

CMeanOfRoiDiagramView::~CMeanOfRoiDiagramView() { m_tip.CloseTip(); }

std::vector<std::pair<int, int>> CMeanOfRoiDiagramView::SeriesPairs() const {
  std::vector<std::pair<int, int>> pairs;
  if (!m_owner) return pairs;
  const std::vector<int> channels = m_owner->TakingChannels(), regions = m_owner->EnabledRegions();
  switch (m_owner->GetGrouping()) {
    case CMeanOfRoiView::kPerChannel:
      for (int r : regions) pairs.emplace_back(m_index, r);
      break;
    case CMeanOfRoiView::kPerRoi:
      for (int c : channels) pairs.emplace_back(c, m_index);
      break;
    default:
      for (int c : channels)
        for (int r : regions) pairs.emplace_back(c, r);
      break;
  }
  return pairs;
}

int CMeanOfRoiDiagramView::TimePointCount() const {
  CImageDataStore* store = m_owner ? m_owner->Store() : nullptr;
  return store ? static_cast<int>(store->GetGeometry().m_nTimePoints) : 0;
}

BOOL CMeanOfRoiDiagramView::BuildDiagram(CMeanOfRoiJob* job, BOOL silent) {
  m_diagram.reset();
  CImageDataStore* store = m_owner ? m_owner->Store() : nullptr;
  if (!job || !store || !m_owner->Bar() || !m_owner->Overlay() || m_owner->GetChannelCount() < 1 ||
      TimePointCount() < 1 || m_owner->GetRegionCount() < 1)
    return FALSE;
  if (m_owner->GetGrouping() == CMeanOfRoiView::kPerRoi && !m_owner->RegionEnabled(m_index)) return FALSE;
  const int times = TimePointCount();
  std::unique_ptr<double[]> stamps(store->CreateTimeStampArray());
  auto lowMemory = [&] {
    ReportMessage(SilentIf(kMsgLowOnMemory, silent));
    return FALSE;
  };
  if (!stamps) return lowMemory();
  auto diagram = std::unique_ptr<CDiagram>(new (std::nothrow) CDiagram);
  if (!diagram) return lowMemory();
  diagram->SetGrid(TRUE, RGB(208, 208, 208), 0, PS_SOLID);
  // Time labels of a narrow pane would run together ("0.00.51.0").
  diagram->m_leaveOutCrowdedLabels = TRUE;
  // The time axis and the time stamps as the x series.
  CDiagramAxis* timeAxis = m_owner->GetTimeUnit() == CMeanOfRoiView::kMinutes ? new (std::nothrow) CMinutesAxis
                           : m_owner->GetTimeUnit() == CMeanOfRoiView::kHours ? static_cast<CDiagramAxis*>(new (std::nothrow) CHoursAxis)
                                                                             : new (std::nothrow) CTimeAxis;
  if (!timeAxis) return lowMemory();
  timeAxis->SetRange(stamps[0], stamps[times - 1]);
  timeAxis->ResetZoom();
  timeAxis->SetTitle(kTimeTitle);
  timeAxis->m_labelFontSize = timeAxis->m_titleFontSize = 9;
  diagram->SetXAxis(timeAxis);
  auto* x = new (std::nothrow) CDiagramSeries;
  if (!x || !x->SetDoubleValues(stamps.get(), times, TRUE)) {
    delete x;
    return lowMemory();
  }
  x->SetVisible(TRUE);
  if (!diagram->AddXSeries(x, TRUE)) {
    delete x;
    return lowMemory();
  }
  // The measure and the value axis's title.
  const std::vector<std::pair<int, int>> pairs = SeriesPairs();
  const std::vector<int> channels = m_owner->TakingChannels();
  const int grouping = m_owner->GetGrouping();
  std::vector<int> paneChannels;
  if (grouping == CMeanOfRoiView::kPerChannel) paneChannels.push_back(m_index);
  else paneChannels = channels;
  bool concentration = !paneChannels.empty();
  for (int c : paneChannels) concentration = concentration && store->GetChannelLong(c) == 1;
  const BOOL area = m_owner->IsArea();
  std::string title = area ? "Area" : concentration ? "Concentration" : "Intensity";
  if (grouping == CMeanOfRoiView::kPerChannel) {
    CSafeString name;
    m_owner->GetChannelName(m_index, &name);
    title += std::string(" ") + static_cast<const char*>(name);
  } else if (grouping == CMeanOfRoiView::kPerRoi) {
    char number[32];
    std::snprintf(number, sizeof number, " ROI %d", m_index + 1);
    title += number;
  }
  // The y series in series order.
  double smallest = 1e20, largest = 1e-20, lowOffset = 1e20, highEnd = -1e20;
  const int types8 = store->GetLargestDataType() == 1;
  for (const auto& [c, r] : pairs) {
    int count = 0;
    std::unique_ptr<double[]> values = job->GetResultCurve(c, r, &count);
    // No result for the pair (none finished yet, or the counts changed):
    // the diagram keeps the series so far.
    if (!values) break;
    if (concentration && !area) {
      const double offset = store->GetChannelDouble(c), span = store->GetIntensityFactor(c);
      const double full = store->GetGeometry().GetChannelDataType(c) == kImageType12Bit ? 4095.0 : 255.0;
      for (int i = 0; i < count; ++i) values[i] = offset + values[i] * span / full;
      lowOffset = std::min(lowOffset, offset);
      highEnd = std::max(highEnd, offset + span);
    }
    MinMaxOfValues(&smallest, &largest, values.get(), count);
    auto* y = new (std::nothrow) CDiagramSeries;
    if (!y || !y->SetDoubleValues(values.get(), count, TRUE)) {
      delete y;
      return lowMemory();
    }
    y->SetStyle(GetSeriesSymbol(r, c), GetSeriesColor(r, c), m_owner->GetBackgroundColor(), GetSeriesWidth(r, c),
                PS_SOLID, TRUE);
    y->SetVisible(TRUE);
    if (!diagram->AddYSeries(y, TRUE)) {
      delete y;
      return lowMemory();
    }
  }
  // The value axis by the measure.
  CDiagramAxis* valueAxis = nullptr;
  if (area) {
    valueAxis = new (std::nothrow) CAreaAxis;
    if (valueAxis) {
      valueAxis->SetRange(smallest, largest);
      valueAxis->ShowFullRange();
    }
  } else if (concentration) {
    valueAxis = new (std::nothrow) CDiagramAxis;
    if (valueAxis) {
      valueAxis->SetUnitFactor(0, 1e6);
      valueAxis->m_resolution = 1e-11;
      valueAxis->SetRange(lowOffset, highEnd);
      valueAxis->ResetZoom();
    }
  } else {
    valueAxis = new (std::nothrow) CValueAxis;
    if (valueAxis) {
      valueAxis->SetRange(0, types8 ? 256 : 4096);
      valueAxis->ResetZoom();
    }
  }
  if (!valueAxis) return lowMemory();
  valueAxis->SetTitleText(title.c_str());
  valueAxis->SetTickCount(6);
  valueAxis->m_labelFontSize = valueAxis->m_titleFontSize = 9;
  diagram->SetYAxis(valueAxis);
  CEventMarkerTip::FillDiagramMarkers(diagram.get(), store);
  m_diagram = std::move(diagram);
  return TRUE;
}

void CMeanOfRoiDiagramView::Rebuild(CMeanOfRoiJob* job) {
  BuildDiagram(job, TRUE);
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

int CMeanOfRoiDiagramView::Rank(int region, int channel) const {
  if (!m_owner) return -1;
  const std::vector<int> channels = m_owner->TakingChannels(), regions = m_owner->EnabledRegions();
  const int grouping = m_owner->GetGrouping();
  if (m_owner->UsesSymbols()) {
    if (grouping == CMeanOfRoiView::kPerChannel) return Below(regions, region);
    if (grouping == CMeanOfRoiView::kPerRoi) return Below(channels, channel);
    return Below(regions, region) * Count(channels) + Below(channels, channel);
  }
  if (grouping == CMeanOfRoiView::kAllInOne && Count(channels) > 1) return Below(regions, region);
  return -1;
}

int CMeanOfRoiDiagramView::GetSeriesSymbol(int region, int channel) const {
  const int k = Rank(region, channel);
  return k >= 0 ? kSymbols[k % 8] : CDiagramSeries::kNoSymbol;
}

int CMeanOfRoiDiagramView::GetSeriesWidth(int region, int channel) const {
  const int k = Rank(region, channel);
  return k >= 0 ? k / 8 + 1 : 1;
}

COLORREF CMeanOfRoiDiagramView::GetSeriesColor(int region, int channel) const {
  if (!m_owner || m_owner->UsesSymbols() || !m_owner->Bar() || !m_owner->Overlay()) return 0;
  const double factor = IsDarkColor(m_owner->GetBackgroundColor()) ? 1.0 : 0.5;
  const int grouping = m_owner->GetGrouping();
  const int taking = static_cast<int>(m_owner->TakingChannels().size());
  if ((grouping == CMeanOfRoiView::kAllInOne && taking > 1) || grouping == CMeanOfRoiView::kPerRoi)
    return ScaleColor(factor, m_owner->GetChannelColor(channel));
  return ScaleColor(factor, GetAutoRoiColor(region));
}

void CMeanOfRoiDiagramView::RestyleSeries() {
  if (!m_diagram || !m_owner) return;
  const std::vector<std::pair<int, int>> pairs = SeriesPairs();
  for (size_t j = 0; j < pairs.size(); ++j)
    if (CDiagramSeries* s = m_diagram->GetYSeries(static_cast<int>(j))) {
      const auto [c, r] = pairs[j];
      s->SetStyle(GetSeriesSymbol(r, c), GetSeriesColor(r, c), m_diagram->GetBackgroundColor(), GetSeriesWidth(r, c),
                  PS_SOLID, TRUE);
    }
}

BOOL CMeanOfRoiDiagramView::DrawLegend(HDC dc, const RECT& rect, SIZE* size, RECT* plot, double scale) {
  if (plot) *plot = rect;
  if (size) *size = SIZE{0, 0};
  if (!m_diagram || !m_owner) return FALSE;
  const std::vector<int> channels = m_owner->TakingChannels(), regions = m_owner->EnabledRegions();
  const int grouping = m_owner->GetGrouping();
  struct Entry {
    std::string text;
    int series, column, row;
  };
  std::vector<Entry> entries;
  const int nc = Count(channels), nr = Count(regions);
  char text[128];
  auto name = [&](int c) {
    CSafeString n;
    m_owner->GetChannelName(c, &n);
    return std::string(static_cast<const char*>(n));
  };
  if (grouping == CMeanOfRoiView::kAllInOne && nr >= 2 && nc >= 2) {
    for (int ci = 0; ci < nc; ++ci)
      for (int ri = 0; ri < nr; ++ri) {
        std::snprintf(text, sizeof text, "  %s ROI %0d : ", name(channels[ci]).c_str(), regions[ri] + 1);
        entries.push_back({text, ci * nr + ri, ci, ri});
      }
  } else if (nr >= 2 && (grouping == CMeanOfRoiView::kPerChannel || (grouping == CMeanOfRoiView::kAllInOne && nc == 1))) {
    for (int ri = 0; ri < nr; ++ri) {
      std::snprintf(text, sizeof text, "  ROI %0d : ", regions[ri] + 1);
      entries.push_back({text, ri, ri % 5, ri / 5});
    }
  } else if (nc >= 2 && (grouping == CMeanOfRoiView::kPerRoi || (grouping == CMeanOfRoiView::kAllInOne && nr == 1))) {
    for (int ci = 0; ci < nc; ++ci) {
      std::snprintf(text, sizeof text, "  %s : ", name(channels[ci]).c_str());
      entries.push_back({text, ci, ci, 0});
    }
  }
  if (entries.empty()) return TRUE;
  const double s = scale >= 0 ? scale : 1.0;
  HFONT font = scale >= 0 ? CreateFontByName("Arial", std::max(1, static_cast<int>(8 * scale)))
                          : CreateFontByName("MS Sans Serif", 8);
  if (!font) return FALSE;
  HDC measureDc = dc ? dc : ::GetDC(nullptr);
  HGDIOBJ old = SelectObject(measureDc, font);
  RECT sample{};
  CDiagram::GetLegendSampleSize(&sample, s);
  int columnWidth = 0, rowHeight = sample.bottom, columns = 0, rows = 0;
  for (const Entry& e : entries) {
    SIZE t{};
    GetTextExtentSafe(measureDc, e.text.c_str(), static_cast<int>(e.text.size()), &t);
    columnWidth = std::max<int>(columnWidth, t.cx + sample.right);
    rowHeight = std::max<int>(rowHeight, t.cy);
    columns = std::max(columns, e.column + 1);
    rows = std::max(rows, e.row + 1);
  }
  const int band = rows * rowHeight;
  BOOL ok = TRUE;
  if (size) *size = SIZE{columns * columnWidth, band};
  if (plot) *plot = RECT{rect.left, rect.top, rect.right, std::max<LONG>(rect.top, rect.bottom - band)};
  if (!size && dc) {
    const COLORREF background = m_diagram->GetBackgroundColor(), foreground = m_diagram->GetForegroundColor();
    const RECT whole{rect.left, rect.bottom - band, rect.right, rect.bottom};
    ok = FillRectFast(dc, whole, background);
    const COLORREF oldText = SetTextColor(dc, foreground), oldBack = SetBkColor(dc, background);
    for (const Entry& e : entries) {
      const int left = rect.left + e.column * columnWidth, top = whole.top + e.row * rowHeight;
      RECT cell{left, top, left + columnWidth - sample.right, top + rowHeight};
      ExtTextOutA(dc, cell.left, cell.top, ETO_OPAQUE | ETO_CLIPPED, &cell, e.text.c_str(),
                  static_cast<UINT>(e.text.size()), nullptr);
      const RECT at{cell.right, top, cell.right + sample.right, top + rowHeight};
      ok = m_diagram->DrawLegendSample(dc, s, at, e.series, TRUE) && ok;
    }
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
  }
  SelectObject(measureDc, old);
  if (!dc) ::ReleaseDC(nullptr, measureDc);
  DeleteObject(font);
  return ok;
}

BOOL CMeanOfRoiDiagramView::GetCursorX(int* x) const {
  if (!m_diagram || !m_owner || !x || !m_diagram->GetXAxis() || m_diagram->GetYSeriesCount() == 0) return FALSE;
  POINT p{};
  if (!m_diagram->GetCursorColumn(&p, m_owner->GetTimePosition())) return FALSE;
  *x = p.x;
  return TRUE;
}

BOOL CMeanOfRoiDiagramView::DrawTimeCursor(HDC dc, const RECT& plot) {
  int x = 0;
  if (!GetCursorX(&x)) return FALSE;
  return DrawLineColor(dc, x, plot.top, x, plot.bottom, 1, kCursorColour);
}

void CMeanOfRoiDiagramView::ApplyColours() {
  if (!m_diagram || !m_owner) return;
  const COLORREF background = m_owner->GetBackgroundColor();
  m_diagram->SetBackground(TRUE, background);
  m_diagram->SetForegroundColor(IsDarkColor(background) ? RGB(207, 207, 207) : RGB(0, 0, 0));
  RestyleSeries();
}

BOOL CMeanOfRoiDiagramView::DrawSequence(HDC dc, const RECT& rect, BOOL fillBackground) {
  if (!m_diagram || !m_owner) return FALSE;
  m_diagram->SetFontScale(-1.0);
  m_diagram->SetLineScale(-1.0);
  const COLORREF background = m_owner->GetBackgroundColor();
  ApplyColours();
  if (fillBackground) FillRectBrush(dc, rect, background);
  RECT plot = rect;
  DrawLegend(dc, rect, nullptr, &plot, -1.0);
  const BOOL drawn = m_diagram->DrawBuffered(dc, plot, TRUE);
  DrawTimeCursor(dc, plot);
  return drawn;
}

BOOL CMeanOfRoiDiagramView::GetPreferredRect(RECT* rect) {
  if (!rect) return FALSE;
  *rect = RECT{0, 0, 240, 180};
  if (!m_diagram) return TRUE;
  RECT measured{};
  if (!m_diagram->MeasureMinimumSize(nullptr, &measured, TRUE)) return TRUE;
  LONG width = static_cast<LONG>((measured.right - measured.left) * 1.5), height = measured.bottom - measured.top;
  SIZE legend{};
  DrawLegend(nullptr, RECT{0, 0, width, height}, &legend, nullptr, -1.0);
  width = std::max<LONG>(width, legend.cx);
  height += legend.cy;
  *rect = RECT{0, 0, std::min<LONG>(width, 400), height};
  return TRUE;
}

void CMeanOfRoiDiagramView::SetTimeRange(double from, double to) {
  if (!m_diagram || !m_diagram->GetXAxis()) return;
  CDiagramAxis* axis = m_diagram->GetXAxis();
  axis->m_visibleMinimum = from;
  axis->m_visibleMaximum = to;
  axis->UpdateTicks();
}

void CMeanOfRoiDiagramView::ResetZoom() {
  if (m_diagram) m_diagram->ShowFullRanges();
}

void CMeanOfRoiDiagramView::OnDraw(CDC* dc) {
  if (!dc || !m_hWnd) return;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  if (!m_diagram || !DrawSequence(dc->GetSafeHdc(), client, TRUE))
    ::FillRect(dc->GetSafeHdc(), &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

BOOL CMeanOfRoiDiagramView::DrawImageFitted(CDC* dc, const RECT* rect) {
  return dc && rect && DrawSequence(dc->GetSafeHdc(), *rect, FALSE);
}

BOOL CMeanOfRoiDiagramView::CalcPrintLayout(int item, const RECT* printable, RECT* rect, double* scaleX,
                                            double* scaleY, int* keepAspect, int* drawsScaled) {
  if (item != 0 || !printable || !rect || !scaleX || !scaleY) return FALSE;
  RECT preferred{};
  if (!GetPreferredRect(&preferred)) return FALSE;
  const LONG w = preferred.right - preferred.left, h = preferred.bottom - preferred.top;
  *rect = preferred;
  if (w > 0 && h > 0) {
    *scaleX = *scaleY = std::min(double(printable->right - printable->left) / w,
                                 double(printable->bottom - printable->top) / h);
  }
  if (keepAspect) *keepAspect = 0;
  if (drawsScaled) *drawsScaled = 1;
  ::OffsetRect(rect, static_cast<int>((printable->left + printable->right - w * *scaleX) / 2),
               static_cast<int>((printable->top + printable->bottom - h * *scaleY) / 2));
  return TRUE;
}

BOOL CMeanOfRoiDiagramView::DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) {
  if (item != 0 || !dc || !rect || !m_diagram) return FALSE;
  const double s = std::min(scaleX, scaleY) * 0.5;
  m_diagram->SetFontScale(s);
  m_diagram->SetLineScale(s);
  // A picture taken before any paint, or after the background changed, has the view's colours too.
  ApplyColours();
  RECT plot = *rect;
  if (!DrawLegend(dc->GetSafeHdc(), *rect, nullptr, &plot, s)) return FALSE;
  return m_diagram->Draw(dc->GetSafeHdc(), &plot, TRUE);
}

BOOL CMeanOfRoiDiagramView::CalcMetafileExtent(int index, RECT* rect, double* scale, DWORD* flags) {
  RECT preferred{};
  if (index != 0 || !GetPreferredRect(&preferred)) return FALSE;
  return DiagramPictureExtent(m_hWnd, preferred, 1, rect, scale, flags);
}

LRESULT CMeanOfRoiDiagramView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const int x = static_cast<SHORT>(LOWORD(lParam)), y = static_cast<SHORT>(HIWORD(lParam));
  auto nearCursor = [&](int px) {
    int cx = 0;
    return GetCursorX(&cx) && std::abs(px - cx) < 5;
  };
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps{};
      HDC dc = ::BeginPaint(m_hWnd, &ps);
      RECT client{};
      ::GetClientRect(m_hWnd, &client);
      if (!m_diagram || !DrawSequence(dc, client, TRUE))
        ::FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
      ::EndPaint(m_hWnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return TRUE;
    case WM_SETCURSOR: {
      if (LOWORD(lParam) != HTCLIENT || !m_diagram) break;
      POINT at{};
      ::GetCursorPos(&at);
      ::ScreenToClient(m_hWnd, &at);
      if (m_drag == 0 || nearCursor(at.x)) {
        ::SetCursor(::LoadCursorA(nullptr, IDC_SIZEWE));
        return TRUE;
      }
      break;
    }
    case WM_LBUTTONDOWN: {
      const LRESULT result = CRecordingView::WindowProc(message, wParam, lParam);
      m_drag = -1;
      m_zooming = FALSE;
      if (!m_diagram) return result;
      if (nearCursor(x)) {
        ::SetCapture(m_hWnd);
        m_drag = 0;
      } else if (m_diagram->OnButtonDown(x, y)) {
        ::SetCapture(m_hWnd);
        m_zooming = TRUE;
        m_diagram->DrawZoomRectangle(m_hWnd, nullptr);
      }
      return result;
    }
    case WM_MOUSEMOVE: {
      const LRESULT result = CRecordingView::WindowProc(message, wParam, lParam);
      if (!m_diagram) return result;
      m_tip.UpdateDiagramTip(this, m_diagram.get(), static_cast<UINT>(wParam), x, y);
      if (m_drag == 0) {
        const int index = std::clamp(m_diagram->GetIndexAtPoint(x, y, FALSE), 0, TimePointCount());
        if (CSliceDialogBar* slice = m_owner ? m_owner->Slice() : nullptr) slice->SetSecondSliderPos(index);
        if (m_owner) m_owner->OnSliderMoved(m_owner->GetPlanePosition(), index);
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        ::UpdateWindow(m_hWnd);
        if (m_owner) m_owner->RedrawOtherDiagrams(m_index);
      } else if (m_zooming && (wParam & MK_LBUTTON)) {
        m_diagram->DrawZoomRectangle(m_hWnd, nullptr);
        m_diagram->OnMouseMove(x, y);
        m_diagram->DrawZoomRectangle(m_hWnd, nullptr);
      }
      return result;
    }
    case WM_LBUTTONUP: {
      if (::GetCapture() == m_hWnd) ::ReleaseCapture();
      const LRESULT result = CRecordingView::WindowProc(message, wParam, lParam);
      if (m_diagram && m_drag != 0 && m_zooming) {
        m_diagram->DrawZoomRectangle(m_hWnd, nullptr);
        if (m_diagram->OnButtonUp(x, y) && m_diagram->GetXAxis() && m_diagram->GetYAxis()) {
          const CDiagramAxis* axis = m_diagram->GetXAxis();
          if (m_owner) m_owner->ZoomDiagrams(axis->GetVisibleMinimum(), axis->GetVisibleMaximum());
          else ::InvalidateRect(m_hWnd, nullptr, FALSE);
        }
      }
      m_drag = -1;
      m_zooming = FALSE;
      return result;
    }
    case WM_RBUTTONDOWN: {
      const LRESULT result = CRecordingView::WindowProc(message, wParam, lParam);
      if (!m_diagram) return result;
      m_diagram->ShowFullRanges();
      if (m_diagram->GetXAxis() && m_diagram->GetYAxis()) {
        if (m_owner) m_owner->ResetDiagramZoom();
        else ::InvalidateRect(m_hWnd, nullptr, FALSE);
      }
      return result;
    }
    case WM_DESTROY:
      m_tip.CloseTip();
      break;
    default:
      break;
  }
  return CRecordingView::WindowProc(message, wParam, lParam);
}
