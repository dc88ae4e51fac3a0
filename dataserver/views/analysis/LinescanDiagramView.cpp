/*
 * Draws the intensity of one scan line as a curve per switched-on channel, with markers, zoom, a
 * marker table above and a legend below. BuildDiagram creates the whole diagram; during a scan
 * only curve values are exchanged. OnScanProgress reads new lines into a pending buffer inside the
 * update bracket and asks for a paint, and TakePendingCurves moves them into the diagram on the
 * window's thread. DrawInto serves window, print and metafile alike, a negative scale standing for
 * the window. Curve j belongs to the j-th channel of ShownChannels, an order the colours, the
 * marker table and the pending lines depend on.
 */
#include "dataserver/views/analysis/LinescanDiagramView.h"
#include "dataserver/views/analysis/AnalysisStrings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <string>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/toolbars/bars/SliceDialogBar.h"
#include "dataserver/toolbars/measure/LinscanDiagramDialogBar.h"
#include "dataserver/topography/Diagram.h"
#include "dataserver/topography/DiagramText.h"
#include "dataserver/topography/ValueAxis.h"
#include "dataserver/views/analysis/PrintItemFit.h"
#include "dataserver/views/analysis/MarkerTable.h"
#include "dataserver/views/analysis/RecordingViewLinescan.h"
#include "interfaces/dataserver/IBackgroundJob.h"
#include "platform/afx/Dc.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowMessages.h"

IMPLEMENT_DYNCREATE(CLinescanDiagramView, CRecordingView)

namespace {

constexpr COLORREF kLinescanLightText = RGB(207, 207, 207);
// "Abnormal termination of a program thread"
constexpr DWORD kMsgLinescanDiagramAbnormalEnd = 0x04000D5Fu;

// Axis limits are compared with a tolerance of 1e-10, so rounding does not count as a changed
// range.
bool SameAxisRange(double a0, double a1, double b0, double b1) {
  return std::fabs(a0 - b0) < 1e-10 && std::fabs(a1 - b1) < 1e-10;
}

}  // namespace

CLinescanDiagramView::CLinescanDiagramView() = default;
CLinescanDiagramView::~CLinescanDiagramView() = default;

// The samples are read in the channel's own width and widened to int. The output is filled with n
// zeros first, so after a failed read it holds zeros and must not be taken for data; only TRUE
// makes it valid.
BOOL CLinescanDiagramView::ReadProfile(CImageDataStore* store, int channel, int time, std::vector<int>* values) {
  if (!store || !values) return FALSE;
  const CImageGeometry g = store->GetGeometry();
  const int n = static_cast<int>(g.m_nSamples);
  if (n <= 0 || channel < 0 || channel >= static_cast<int>(g.m_nChannels)) return FALSE;
  try {
    values->assign(static_cast<size_t>(n), 0);
    if (g.GetChannelDataType(channel) == kImageType8Bit) {
      std::vector<BYTE> bytes(static_cast<size_t>(n));
      if (!store->ReadLine(channel, time, 0, 0, n, kImageType8Bit, bytes.data())) return FALSE;
      std::copy(bytes.begin(), bytes.end(), values->begin());
    } else {
      std::vector<WORD> words(static_cast<size_t>(n));
      // Both word types use the same buffer; a type other than 12-bit is requested as 16-bit.
      const int type = g.GetChannelDataType(channel) == kImageType12Bit ? kImageType12Bit : kImageType16Bit;
      if (!store->ReadLine(channel, time, 0, 0, n, type, words.data())) return FALSE;
      std::copy(words.begin(), words.end(), values->begin());
    }
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  return TRUE;
}

std::vector<int> CLinescanDiagramView::ShownChannels() const { return m_owner ? m_owner->ChannelsOn() : std::vector<int>{}; }

std::vector<int> CLinescanDiagramView::ChannelRange() const {
  std::vector<int> range;
  const int count = m_owner ? m_owner->GetChannelCount() : 0;
  if (count <= 0) return range;
  // A lambda stack offers a single channel, the one at the slice bar's slider, or channel 0
  // without that bar. The clamp covers a slider that still stands beyond the current channel
  // count.
  if (Geometry().IsLambdaStack()) {
    CSliceDialogBar* slice = m_owner->Slice();
    range.push_back(std::clamp(slice ? slice->GetThirdSliderPos() : 0, 0, count - 1));
    return range;
  }
  for (int c = 0; c < count; ++c) range.push_back(c);
  return range;
}

std::vector<std::pair<int, int>> CLinescanDiagramView::RangeCurves() const {
  // Curves exist for the switched-on channels only, in channel order.
  const std::vector<int> shown = ShownChannels();
  // Each pair holds a channel and the index of its curve. With channels 0 to 2 in range and 0 and
  // 2 switched on, the pairs are (0, 0) and (2, 1).
  std::vector<std::pair<int, int>> curves;
  for (int c : ChannelRange()) {
    const auto at = std::find(shown.begin(), shown.end(), c);
    if (at != shown.end()) curves.emplace_back(c, static_cast<int>(at - shown.begin()));
  }
  return curves;
}

BOOL CLinescanDiagramView::BuildDiagram(BOOL resetZoom, BOOL resetMarkers, BOOL silent) {
  BeginUpdate();
  // The destructor closes the update bracket on each of the many early returns.
  struct Bracket {
    CLinescanDiagramView* view;
    ~Bracket() { view->EndUpdate(); }
  } bracket{this};
  CImageDataStore* store = m_owner ? m_owner->Store() : nullptr;
  if (!store || !store->HasData()) {
    ReportMessage(SilentIf(kMsgLinescanDiagramAbnormalEnd, silent));
    return FALSE;
  }
  auto lowMemory = [&] {
    ReportMessage(SilentIf(kMsgLowOnMemory, silent));
    return FALSE;
  };
  m_time = m_owner->GetTimeSlider();
  const int n = static_cast<int>(store->GetGeometry().m_nSamples);
  bool keepZoom = false, keepMarkers = false;
  double xRange[4] = {}, yRange[4] = {};
  int markers[2] = {};
  // Zoom and markers live in the old diagram, so they are copied out before it is released.
  if (m_diagram) {
    const CDiagramAxis* x = m_diagram->GetXAxis();
    const CDiagramAxis* y = m_diagram->GetYAxis();
    if (!resetZoom && x && y) {
      keepZoom = true;
      xRange[0] = x->GetFullMinimum(), xRange[1] = x->GetFullMaximum();
      xRange[2] = x->GetVisibleMinimum(), xRange[3] = x->GetVisibleMaximum();
      yRange[0] = y->GetFullMinimum(), yRange[1] = y->GetFullMaximum();
      yRange[2] = y->GetVisibleMinimum(), yRange[3] = y->GetVisibleMaximum();
    }
    if (!resetMarkers) {
      keepMarkers = true;
      markers[0] = m_diagram->GetCursor1(), markers[1] = m_diagram->GetCursor2();
    }
  }
  // From here on an early return leaves no diagram, and DrawInto then paints plain background.
  m_diagram.reset();
  auto diagram = std::unique_ptr<CDiagram>(new (std::nothrow) CDiagram);
  if (!diagram) return lowMemory();
  diagram->SetGrid(TRUE, RGB(208, 208, 208), 0, PS_SOLID);
  auto* title = new (std::nothrow) CDiagramText;
  if (!title) return lowMemory();
  title->SetFont("MS Sans Serif", 12);
  title->SetText(AnalysisText(kLineScanTitle).c_str(), DT_CENTER | DT_SINGLELINE);
  CDiagramText* titleText = title;
  // A part that the diagram refuses is still ours to delete; this holds for the title and for each
  // series below.
  if (!diagram->AddHeaderText(titleText, silent)) {
    delete title;
    return lowMemory();
  }
  auto* xAxis = new (std::nothrow) CValueAxis;
  auto* yAxis = new (std::nothrow) CValueAxis;
  if (!xAxis || !yAxis) {
    delete xAxis;
    delete yAxis;
    return lowMemory();
  }
  xAxis->SetRange(0, n - 1);
  xAxis->ResetZoom();
  xAxis->SetTitle(kPixelTitle);
  const double yMax = store->GetLargestDataType() == kImageType12Bit ? 4096 : 256;
  yAxis->SetRange(0, yMax);
  yAxis->ResetZoom();
  yAxis->SetTitle(kIntensityText);
  diagram->SetXAxis(xAxis);
  diagram->SetYAxis(yAxis);
  // The old zoom is meaningful only against the same full ranges. If the line went from 512 to
  // 1024 samples, the full x range changes from 0..511 to 0..1023 and the zoom is dropped.
  if (keepZoom && !(SameAxisRange(xRange[0], xRange[1], 0, n - 1) && SameAxisRange(yRange[0], yRange[1], 0, yMax)))
    keepZoom = false;
  auto* x = new (std::nothrow) CDiagramSeries;
  // The x values are computed as 0, 1, 2 and so on up to n - 1, so a marker index is also its
  // sample position.
  if (!x || !x->SetComputed(0.0, 1.0, n)) {
    delete x;
    return lowMemory();
  }
  x->SetVisible(TRUE);
  if (!diagram->AddXSeries(x, TRUE)) {
    delete x;
    return lowMemory();
  }
  BOOL complete = TRUE;
  std::vector<int> values;
  for (int c : ShownChannels()) {
    if (!ReadProfile(store, c, m_time, &values)) {
      // A channel that cannot be read ends the loop, but the diagram with the curves made so far
      // is still installed and the result is FALSE.
      complete = FALSE;
      break;
    }
    auto* y = new (std::nothrow) CDiagramSeries;
    if (!y || !y->SetIntValues(values.data(), n, TRUE)) {
      delete y;
      return lowMemory();
    }
    y->SetStyle(1, m_owner->GetDisplayColor(c, 0.5), m_owner->GetBackgroundColor(), 1, PS_SOLID, TRUE);
    y->SetVisible(TRUE);
    if (!diagram->AddYSeries(y, TRUE)) {
      delete y;
      return lowMemory();
    }
  }
  m_diagram = std::move(diagram);
  // A new diagram knows nothing of the marker buttons, so the view's mode is applied before the
  // old marker positions return.
  ApplyMarkerMode();
  if (keepMarkers) {
    m_diagram->SetCursor1(markers[0]);
    m_diagram->SetCursor2(markers[1]);
  }
  if (keepZoom) {
    CDiagramAxis* ax = m_diagram->GetXAxis();
    CDiagramAxis* ay = m_diagram->GetYAxis();
    // The visible limits are written directly into the axes, so the ticks have to be recomputed
    // afterwards.
    ax->m_visibleMinimum = xRange[2], ax->m_visibleMaximum = xRange[3];
    ay->m_visibleMinimum = yRange[2], ay->m_visibleMaximum = yRange[3];
    ax->UpdateTicks();
    ay->UpdateTicks();
  }
  return complete;
}

void CLinescanDiagramView::ApplyMarkerMode() {
  if (!m_diagram) return;
  CLinscanDiagramDialogBar* bar = m_owner ? m_owner->Bar() : nullptr;
  // Both marker lines follow the bar's marker mode together. Without a bar their state stays,
  // while the mouse mode is taken from the view in either case.
  if (bar) m_diagram->m_cursor1XLine = m_diagram->m_cursor2XLine = bar->IsMarkerMode();
  m_diagram->m_mouseMode = m_mouseMode == kMarker1   ? CDiagramBase::kMouseCursor1X
                           : m_mouseMode == kMarker2 ? CDiagramBase::kMouseCursor2X
                                                     : CDiagramBase::kMouseZoom;
}

// Keeps zoom and markers, unlike OnAutoZoom, which resets the zoom, and OnInitialUpdate, which
// resets both.
void CLinescanDiagramView::Rebuild() {
  BuildDiagram(FALSE, FALSE, FALSE);
  InvalidateWhole();
}

void CLinescanDiagramView::UpdateCurveColors() {
  if (!m_diagram || !m_owner) return;
  // Colours are used at full strength on a dark background and at half strength on a light one,
  // where bright curves would be hard to see.
  const double factor = IsDarkColor(m_owner->GetBackgroundColor()) ? 1.0 : 0.5;
  int j = 0;
  // Curves are matched to channels by position alone, so after channels are switched the diagram
  // must be rebuilt before this gives the right colours.
  for (int c : ShownChannels())
    if (CDiagramSeries* s = m_diagram->GetYSeries(j++))
      s->SetStyle(1, m_owner->GetDisplayColor(c, factor), m_owner->GetBackgroundColor(), 1, PS_SOLID, TRUE);
}

BOOL CLinescanDiagramView::GetDiagramExtent(RECT* rect) {
  if (!rect) return FALSE;
  *rect = RECT{};
  if (!m_diagram) return FALSE;
  // Measuring is done at window scale and leaves both scales at -1; whoever draws afterwards has
  // to set its own scale again.
  m_diagram->SetFontScale(-1.0);
  m_diagram->SetLineScale(-1.0);
  if (!m_diagram->MeasureMinimumSize(nullptr, rect, TRUE)) return FALSE;
  ::OffsetRect(rect, -rect->left, -rect->top);
  return TRUE;
}

BOOL CLinescanDiagramView::FillMarkerCells(CStringMatrix* cells) {
  CImageDataStore* store = m_owner ? m_owner->Store() : nullptr;
  if (!cells || !m_diagram || !store) return FALSE;
  // Row 2 + k is the k-th switched-on channel of the range with its curve.
  const std::vector<std::pair<int, int>> channels = RangeCurves();
  // Two rows for the marker positions and one per curve; the four columns are the label, marker 1,
  // marker 2 and the difference.
  if (!cells->Allocate(static_cast<int>(channels.size()) + 2, 4)) return FALSE;
  const int m1 = m_diagram->GetCursor1(), m2 = m_diagram->GetCursor2();
  CDiagramSeries* x = m_diagram->GetXSeries(0);
  if (!x) return FALSE;
  // The sample size times a million converts sample positions to the displayed distance: a size of
  // 2e-7 puts a marker at sample 50 at 10.
  const double metres = store->GetVoxelSizeX() * 1e6;
  SetMarkerDistanceRows(cells, x->GetValue(m1) * metres, x->GetValue(m2) * metres);
  for (size_t k = 0; k < channels.size(); ++k) {
    CDiagramSeries* y = m_diagram->GetYSeries(channels[k].second);
    CSafeString name;
    if (!y || !m_owner->GetChannelName(channels[k].first, &name)) return FALSE;
    const double i1 = y->GetValue(m1), i2 = y->GetValue(m2);
    const int row = static_cast<int>(k) + 2;
    cells->Set(row, 0, AnalysisText(kIntensityText) + " " + static_cast<const char*>(name));
    cells->Set(row, 1, FormatMarkerNumber("%0.0lf ", i1));
    cells->Set(row, 2, FormatMarkerNumber("%0.0lf ", i2));
    // Marker 2 minus marker 1, so values of 120 and 95 show as -25.
    cells->Set(row, 3, FormatMarkerNumber("%0.0lf ", i2 - i1));
  }
  return TRUE;
}

BOOL CLinescanDiagramView::DrawMarkerTable(HDC dc, RECT* out, const RECT& area, BOOL measureOnly, double scale) {
  if (!out) return FALSE;
  *out = area;
  CLinscanDiagramDialogBar* bar = m_owner ? m_owner->Bar() : nullptr;
  if (!bar) return FALSE;
  if (!bar->IsMarkerMode()) {
    // Outside marker mode the table succeeds with zero height, and the diagram starts at the top
    // of the area.
    out->bottom = area.top;
    return TRUE;
  }
  CStringMatrix cells;
  if (!FillMarkerCells(&cells)) return FALSE;
  return DrawMarkerCells(dc, cells, area, m_owner->GetBackgroundColor(), measureOnly, scale, out);
}

// An empty rectangle with TRUE means that no legend is needed. FALSE is a real failure, such as a
// missing window or channel name, and makes DrawInto give up on the diagram.
BOOL CLinescanDiagramView::MeasureLegend(RECT* rect, double scale) {
  if (!rect) return FALSE;
  *rect = RECT{};
  if (!m_owner || m_owner->GetChannelCount() <= 1) return TRUE;
  // One channel of a lambda stack at a time: no legend is drawn, so none
  // takes room under the diagram.
  if (ChannelRange().size() < 2) return TRUE;
  if (!m_hWnd) return FALSE;
  std::vector<std::string> names;
  for (const auto& [c, curve] : RangeCurves()) {
    CSafeString name;
    if (!m_owner->GetChannelName(c, &name)) return FALSE;
    names.emplace_back(static_cast<const char*>(name));
  }
  return MeasureChannelLegend(this, names, scale, rect);
}

void CLinescanDiagramView::DrawLegend(HDC dc, const RECT& rect, double scale) {
  // The same test on the channel range as in MeasureLegend, so a legend is not drawn where no room
  // was measured for it.
  if (!m_owner || !dc || ChannelRange().size() < 2) return;
  const COLORREF background = m_owner->GetBackgroundColor();
  const double factor = IsDarkColor(background) ? 1.0 : 0.5;
  std::vector<std::pair<std::string, COLORREF>> entries;
  for (const auto& [c, curve] : RangeCurves()) {
    CSafeString name;
    m_owner->GetChannelName(c, &name);
    entries.emplace_back(static_cast<const char*>(name), m_owner->GetDisplayColor(c, factor));
  }
  DrawChannelLegend(dc, rect, entries, background, scale);
}

BOOL CLinescanDiagramView::DrawInto(HDC dc, const RECT& rect, double scale, BOOL withLegend, BOOL window,
                                    BOOL quick) {
  const COLORREF background = m_owner ? m_owner->GetBackgroundColor() : RGB(255, 255, 255);
  RECT area = rect, table{}, legend{}, extent{};
  // The heights of table and legend and the diagram's minimum size are needed before the area can
  // be divided. If one of them fails, the whole rectangle is filled so that no old picture stays
  // behind.
  if (!m_diagram || !DrawMarkerTable(dc, &table, area, FALSE, scale) || !MeasureLegend(&legend, scale) ||
      !GetDiagramExtent(&extent)) {
    FillRectBrush(dc, rect, background);
    return FALSE;
  }
  FillRectBrush(dc, RECT{rect.left, table.bottom > rect.top ? table.top : rect.top, rect.right, table.bottom},
                background);
  // The fill above has covered what the first call drew, so the table is drawn again on the fresh
  // background.
  DrawMarkerTable(dc, &table, area, FALSE, scale);
  area.top = table.bottom;
  const LONG legendHeight = legend.bottom;
  // The legend gets room only if the diagram keeps its minimum height. In an area 300 high with a
  // minimum of 250, a legend of 40 leaves 260 for the diagram; one of 60 does not fit, and the
  // diagram keeps all 300.
  if (legendHeight + extent.bottom < area.bottom - area.top) area.bottom -= legendHeight;
  const RECT legendRect{area.left, area.bottom, area.right, area.bottom + legendHeight};
  m_diagram->SetBackground(TRUE, background);
  m_diagram->SetForegroundColor(IsDarkColor(background) ? kLinescanLightText : RGB(0, 0, 0));
  // Set after measuring, because GetDiagramExtent has changed both scales. Any negative scale is
  // passed on as -1.
  const double s = scale >= 0 ? scale : -1.0;
  m_diagram->SetFontScale(s);
  m_diagram->SetLineScale(s);
  UpdateCurveColors();
  // While a scan runs only the curves change: axes, labels and texts stay.
  const bool plotOnly = scale < 0 && window && quick && ::EqualRect(&area, &m_windowArea);
  const BOOL drawn = scale >= 0 ? m_diagram->Draw(dc, &area, TRUE)
                     : plotOnly ? m_diagram->Redraw(dc, area, TRUE)
                                : m_diagram->DrawBuffered(dc, area, TRUE);
  // Any other drawing may lay the diagram out elsewhere.
  m_windowArea = scale < 0 && window && drawn ? area : RECT{};
  if (withLegend && legendHeight > 0) DrawLegend(dc, legendRect, scale);
  return drawn;
}

void CLinescanDiagramView::InvalidateWhole() {
  // Axes or markers changed: the next paint draws everything.
  m_windowArea = RECT{};
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CLinescanDiagramView::OnMarker1() {
  // The choice is stored before the tests, so with no diagram yet it still takes effect when
  // BuildDiagram applies the mode. OnMarker2 and OnDiagramZoom do the same.
  m_mouseMode = kMarker1;
  if (!m_diagram || !m_owner || !m_owner->Bar()) return;
  ApplyMarkerMode();
  // A zoom can leave the marker outside the visible part, where it could not be grabbed with the
  // mouse.
  m_diagram->KeepCursor1Visible();
  InvalidateWhole();
}

void CLinescanDiagramView::OnMarker2() {
  m_mouseMode = kMarker2;
  if (!m_diagram || !m_owner || !m_owner->Bar()) return;
  ApplyMarkerMode();
  m_diagram->KeepCursor2Visible();
  InvalidateWhole();
}

void CLinescanDiagramView::OnDiagramZoom() {
  m_mouseMode = kZoom;
  if (!m_diagram || !m_owner || !m_owner->Bar()) return;
  ApplyMarkerMode();
  InvalidateWhole();
}

void CLinescanDiagramView::OnAutoZoom() {
  BuildDiagram(TRUE, FALSE, FALSE);
  InvalidateWhole();
}

void CLinescanDiagramView::OnInitialUpdate() {
  CRecordingView::OnInitialUpdate();
  BuildDiagram(TRUE, TRUE, FALSE);
}

BOOL CLinescanDiagramView::CalcMetafileExtent(int index, RECT* rect, double* scale, DWORD* flags) {
  RECT extent{};
  if (index != 0 || !GetDiagramExtent(&extent)) return FALSE;
  return DiagramPictureExtent(m_hWnd, extent, 10, rect, scale, flags);
}

BOOL CLinescanDiagramView::RenderToDC(HDC dc, int x, int y, int, int) {
  if (!dc || !m_hWnd) return FALSE;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  ::OffsetRect(&client, x, y);
  // Lines read since the last paint are taken in first, so the picture is not older than the data.
  // DrawImageFitted does likewise.
  TakePendingCurves();
  return DrawInto(dc, client, -1.0, TRUE);
}

void CLinescanDiagramView::OnDraw(CDC* dc) {
  if (!dc || !m_hWnd) return;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  BeginUpdate();
  // The counters are written by OnScanProgress inside the same bracket; either one being nonzero
  // means a scan has reported.
  const bool scanning = m_lastA || m_lastB;
  EndUpdate();
  const BOOL taken = TakePendingCurves();
  DrawInto(dc->GetSafeHdc(), client, -1.0, TRUE, TRUE, taken && scanning);
}

// Reads the lines here and leaves the diagram alone, which only the window's thread changes.
// Without a report it clears the counters and reads once more. The posted flag holds back further
// repaint requests until WM_PAINT clears it, so quick reports do not pile up.
void CLinescanDiagramView::OnScanProgress(IBackgroundJob* job) {
  CImageDataStore* store = m_owner ? m_owner->Store() : nullptr;
  ScanProgressReport report{};
  bool reload = false;
  int time = 0;
  BeginUpdate();
  if (job && job->GetScanProgress(&report)) {
    const auto a = static_cast<unsigned>(report.time), b = static_cast<unsigned>(report.frames);
    // New lines are read only if one of the two counters has grown. The time index is the last of
    // b, so b = 5 gives 4, and b = 0 gives 0.
    if (m_lastA < a || m_lastB < b) reload = true, time = b ? static_cast<int>(b) - 1 : 0;
    m_lastA = a, m_lastB = b;
  } else {
    m_lastA = m_lastB = 0;
    // A time that is still waiting is newer than the displayed one and therefore goes first.
    reload = true, time = m_pendingTime >= 0 ? m_pendingTime : m_time;
  }
  if (reload && store) {
    // The lines for the window thread, which takes them into the curves when it paints.
    m_pendingTime = time;
    m_pending.clear();
    for (int c : ShownChannels()) {
      m_pending.emplace_back();
      if (!ReadProfile(store, c, time, &m_pending.back())) {
        // A partly read set is thrown away as a whole, so new and old curves do not mix. The
        // pending time stays set.
        m_pending.clear();
        break;
      }
    }
  }
  EndUpdate();
  // One paint in the queue at a time; the window thread paints.
  if (reload && m_hWnd && !m_refreshPosted.exchange(true)) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

BOOL CLinescanDiagramView::TakePendingCurves() {
  BeginUpdate();
  BOOL taken = FALSE;
  // A time of 0 or more marks waiting data; -1 marks it as taken. Without a diagram the lines are
  // dropped, but the time is still adopted for the next build.
  if (m_pendingTime >= 0) {
    m_time = m_pendingTime;
    taken = TRUE;
    for (size_t j = 0; m_diagram && j < m_pending.size(); ++j)
      if (CDiagramSeries* series = m_diagram->GetYSeries(static_cast<int>(j)))
        series->SetIntValues(m_pending[j].data(), static_cast<int>(m_pending[j].size()), TRUE);
    m_pending.clear();
    m_pendingTime = -1;
  }
  EndUpdate();
  return taken;
}

BOOL CLinescanDiagramView::DrawImageFitted(CDC* dc, const RECT* rect) {
  if (!dc || !rect) return FALSE;
  TakePendingCurves();
  return DrawInto(dc->GetSafeHdc(), *rect, -1.0, TRUE);
}

BOOL CLinescanDiagramView::CalcPrintLayout(int item, const RECT* page, RECT* rect, double* scaleX, double* scaleY,
                                           int* keepAspect, int* drawsScaled) {
  if (item != 0 || !m_diagram || !page) return FALSE;
  RECT extent{};
  if (!GetDiagramExtent(&extent)) return FALSE;
  // The item asks for one and a half times the minimum size: an extent of 400 by 200 becomes 600
  // by 300 before it is fitted to the page.
  const RECT picture{0, 0, static_cast<LONG>(extent.right * 1.5), static_cast<LONG>(extent.bottom * 1.5)};
  return FitPrintItemToPage(picture, *page, rect, scaleX, scaleY, keepAspect, drawsScaled);
}

BOOL CLinescanDiagramView::DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) {
  if (item != 0 || !dc || !rect || !m_diagram) return FALSE;
  // The smaller scale is used so that fonts and lines fit in both directions, at half its value: 4
  // and 3 give 1.5.
  return DrawInto(dc->GetSafeHdc(), *rect, std::min(scaleX, scaleY) * 0.5, TRUE);
}

LRESULT CLinescanDiagramView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The coordinates are signed, because a captured mouse can lie left of or above the window: a
  // low word of 0xFFFB is -5, not 65531.
  const int x = static_cast<SHORT>(LOWORD(lParam)), y = static_cast<SHORT>(HIWORD(lParam));
  switch (message) {
    case WM_PAINT: {
      // The flag is cleared before the lines are taken. A report that arrives in between can then
      // request another paint, and its data is not left waiting.
      if (m_refreshPosted.exchange(false)) ++m_scanRefreshes;
      TakePendingCurves();
      PAINTSTRUCT ps{};
      HDC dc = ::BeginPaint(m_hWnd, &ps);
      RECT client{};
      ::GetClientRect(m_hWnd, &client);
      // The curves change on this thread only: drawn outside the bracket.
      DrawInto(dc, client, -1.0, TRUE);
      ::EndPaint(m_hWnd, &ps);
      return 0;
    }
    // DrawInto fills the background itself, so erasing beforehand would only cause flicker.
    case WM_ERASEBKGND: return TRUE;
    case WM_LBUTTONDOWN: {
      const LRESULT result = CRecordingView::WindowProc(message, wParam, lParam);
      if (m_diagram && m_diagram->OnButtonDown(x, y)) {
        ::SetCapture(m_hWnd);
        m_clicked = TRUE;
        if (m_mouseMode == kZoom) {
          m_diagram->DrawZoomRectangle(m_hWnd, nullptr);
          return result;
        }
        InvalidateWhole();
        CLinscanDiagramDialogBar* bar = m_owner ? m_owner->Bar() : nullptr;
        if (bar) {
          // The diagram may have switched to another marker during the press, so its mode is read
          // back and both the view and the bar's button follow it.
          const int mode = m_diagram->m_mouseMode;
          if (mode == CDiagramBase::kMouseCursor1X || mode == CDiagramBase::kMouseCursor1Y) {
            m_mouseMode = kMarker1;
            bar->SelectMarker1();
          } else if (mode == CDiagramBase::kMouseCursor2X || mode == CDiagramBase::kMouseCursor2Y) {
            m_mouseMode = kMarker2;
            bar->SelectMarker2();
          }
        }
      }
      return result;
    }
    case WM_MOUSEMOVE: {
      const LRESULT result = CRecordingView::WindowProc(message, wParam, lParam);
      if (!m_diagram || !(wParam & MK_LBUTTON) || ::GetCapture() != m_hWnd) return result;
      // In zoom mode the rectangle is drawn on both sides of the move: the first call takes off
      // the old one, the second shows the new one. The diagram must not be moved outside this
      // pair.
      if (m_mouseMode == kZoom) m_diagram->DrawZoomRectangle(m_hWnd, nullptr);
      const BOOL changed = m_diagram->OnMouseMove(x, y);
      if (m_mouseMode == kZoom) m_diagram->DrawZoomRectangle(m_hWnd, nullptr);
      else if (changed) InvalidateWhole();
      return result;
    }
    case WM_LBUTTONUP: {
      if (!m_clicked) break;
      if (::GetCapture() == m_hWnd) ::ReleaseCapture();
      const LRESULT result = CRecordingView::WindowProc(message, wParam, lParam);
      if (m_diagram) {
        // Takes the rectangle off before the diagram handles the release.
        if (m_mouseMode == kZoom) m_diagram->DrawZoomRectangle(m_hWnd, nullptr);
        if (m_diagram->OnButtonUp(x, y)) InvalidateWhole();
      }
      return result;
    }
    case WM_RBUTTONDOWN:
      if (m_clicked && m_mouseMode == kZoom) {
        // After a zoom by mouse, the right button returns to the full ranges and keeps the
        // markers.
        BuildDiagram(TRUE, FALSE, FALSE);
        InvalidateWhole();
      }
      break;
    case WM_SETCURSOR:
      if (SetDiagramCursor(m_hWnd, m_diagram.get(), lParam)) return TRUE;
      break;
    default: break;
  }
  return CRecordingView::WindowProc(message, wParam, lParam);
}

BOOL CLinescanDiagramView::SetDiagramCursor(HWND window, const CDiagram* diagram, LPARAM lParam) {
  // Outside the client area the default handling chooses the cursor, for instance on the window's
  // borders.
  if (LOWORD(lParam) != HTCLIENT || !diagram) return FALSE;
  POINT at{};
  ::GetCursorPos(&at);
  ::ScreenToClient(window, &at);
  // The high bit means the button is down; during a drag the cursor keeps the shape it had at the
  // press. Otherwise the diagram chooses, and the arrow is used where it has no shape of its own.
  if ((::GetKeyState(VK_LBUTTON) & 0x8000) || diagram->SetCursorShape(at.x, at.y)) return TRUE;
  ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
  return TRUE;
}
