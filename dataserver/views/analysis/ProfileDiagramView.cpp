/*
 * Samples the recording along a line and shows one intensity curve per channel over the distance,
 * with two markers, a marker table and a legend. The line and the slice positions are stored
 * first; BuildDiagram then replaces the diagram and its channel list together, and every drawing
 * path, on screen, in print or copied, ends in DrawInto. Mouse input goes through WindowProc to
 * the diagram, and marker changes are posted to the parent window. The pane's mouse mode outlives
 * the diagram, so each build has to apply it again.
 */
#include "dataserver/views/analysis/ProfileDiagramView.h"

#include "dataserver/views/analysis/AnalysisStrings.h"
#include "dataserver/views/analysis/PrintItemFit.h"

#include <algorithm>
#include <memory>
#include <new>

#include "dataserver/document/ImageWindowBars.h"
#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/toolbars/measure/ProfileDialogBar.h"
#include "dataserver/topography/Diagram.h"
#include "dataserver/topography/DiagramText.h"
#include "dataserver/topography/LengthAxis.h"
#include "dataserver/topography/ValueAxis.h"
#include "dataserver/views/analysis/ChannelColours.h"
#include "dataserver/views/analysis/LinescanDiagramView.h"
#include "dataserver/views/analysis/MarkerTable.h"
#include "dataserver/views/print/PrintProperties.h"
#include "dataserver/views/analysis/MeanOfRoiDiagramView.h"
#include "platform/afx/Dc.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/WindowMessages.h"

IMPLEMENT_DYNCREATE(CProfileDiagramView, CRecordingView)

namespace {

constexpr COLORREF kProfileLightText = RGB(207, 207, 207);

}  // namespace

CProfileDiagramView::CProfileDiagramView() = default;
// Defined here, where CDiagram and CPrintProperties are complete types: the header only declares
// them, and the unique_ptr members need the full type to delete their objects.
CProfileDiagramView::~CProfileDiagramView() = default;

CProfileDialogBar* CProfileDiagramView::Bar() const { return GetBar<CProfileDialogBar>(kBarProfile); }

// Null knots or a count of 0 leave an empty line, and the build that follows then ends without a
// diagram, so this is also the way to clear the pane.
void CProfileDiagramView::SetLine(int type, const CDoublePoint* knots, int count) {
  m_line = ProfileLine();
  if (knots && count > 0) {
    m_line.knots.assign(knots, knots + count);
    m_line.type = type;
  }
  BuildDiagram(TRUE, FALSE, TRUE);
  if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// Only stores the positions. The curves keep showing the old slice until the next BuildDiagram, so
// call this before SetLine or Rebuild.
void CProfileDiagramView::SetSlicePositions(int plane, int time, int lambda) {
  m_plane = plane, m_time = time, m_lambda = lambda;
}

// Reads zoom and markers from the old diagram, drops it, assembles the new one in a local pointer
// and moves it into m_diagram only when at least one channel was sampled. Any failure after the
// drop therefore leaves the pane without a diagram, never with a half-built one.
BOOL CProfileDiagramView::BuildDiagram(BOOL fullRange, BOOL resetMarkers, BOOL silent) {
  CImageDataStore* store = QueryRecording();
  const IRecordingGeometry& g = Geometry();
  const std::vector<int> channels =
      store ? ProfileChannels(g.IsLambdaStack(), m_lambda, ChannelDisplayColours(store, g.GetChannelCount()))
            : std::vector<int>();
  if (!store || channels.empty()) {
    m_diagram.reset();
    m_channels.clear();
    ReportMessage(SilentIf(kMsgProfileAbnormalEnd, silent));
    return FALSE;
  }
  // These have to be saved before the reset below, because they live only in the old diagram's
  // axes and cursors.
  bool keepZoom = false, keepMarkers = false;
  double xRange[2] = {0, 0}, yRange[2] = {0, 0};
  int markers[2] = {0, 0};
  if (m_diagram) {
    const CDiagramAxis* x = m_diagram->GetXAxis();
    const CDiagramAxis* y = m_diagram->GetYAxis();
    if (!fullRange && x && y) {
      keepZoom = true;
      xRange[0] = x->GetVisibleMinimum(), xRange[1] = x->GetVisibleMaximum();
      yRange[0] = y->GetVisibleMinimum(), yRange[1] = y->GetVisibleMaximum();
    }
    if (!resetMarkers) {
      keepMarkers = true;
      markers[0] = m_diagram->GetCursor1(), markers[1] = m_diagram->GetCursor2();
    }
  }
  m_diagram.reset();
  m_channels.clear();
  // Clears both members together, since m_channels has to match the y series of m_diagram one to
  // one.
  auto lowMemory = [&] {
    m_diagram.reset();
    m_channels.clear();
    ReportMessage(SilentIf(kMsgLowOnMemory, silent));
    return FALSE;
  };
  auto diagram = std::unique_ptr<CDiagram>(new (std::nothrow) CDiagram);
  if (!diagram) return lowMemory();
  diagram->SetGrid(TRUE, RGB(208, 208, 208), 0, PS_SOLID);
  auto* title = new (std::nothrow) CDiagramText;
  if (!title) return lowMemory();
  title->SetFont("MS Sans Serif", 12);
  CSafeString heading;
  heading.LoadString(kProfileTitle);
  title->SetText(heading, DT_CENTER | DT_SINGLELINE);
  CDiagramText* titleText = title;
  if (!diagram->AddHeaderText(titleText, silent)) {
    // A text the diagram did not accept still belongs to this method; the series further down are
    // handled the same way.
    delete title;
    return lowMemory();
  }
  auto* yAxis = new (std::nothrow) CValueAxis;
  if (!yAxis) return lowMemory();
  // 8-bit recordings get the range 0 to 256, others 0 to 4096. It is fixed by the largest data
  // type and not by the samples, so curves of different lines stay comparable.
  yAxis->SetRange(0, store->GetLargestDataType() == kImageType8Bit ? 256 : 4096);
  yAxis->ResetZoom();
  yAxis->SetTitle(kIntensityText);
  yAxis->SetTickCount(6);
  yAxis->m_labelFontSize = yAxis->m_titleFontSize = 9;
  diagram->SetYAxis(yAxis);
  ProfilePlacement placement;
  placement.plane = m_plane, placement.time = m_time;
  placement.verticalZ = IsProfileVerticalAxisZ(g.IsZScan(), g.GetLineCount(), g.GetPlaneCount(), g.GetTimeCount());
  // The ratio depends on verticalZ, so that field has to be set first.
  placement.ratio = ProfileZRatio(placement.verticalZ, g.GetVoxelSizeX(), g.GetVoxelSizeZ());
  std::vector<int> shown;
  for (int c : channels) {
    // Fewer than two knots make no line: shown stays empty and the method returns FALSE below
    // without a message.
    if (m_line.knots.size() < 2) break;
    ProfileSamples samples;
    // An unsupported line or a failed request leaves no diagram.
    if (!SampleProfile(store, c, m_line, placement, FALSE, TRUE, &samples)) return FALSE;
    const int n = static_cast<int>(samples.values.size());
    // The first sampled channel supplies the x axis and the x series for all curves. With 100
    // samples spaced 1e-7 m the axis runs from 0 to 1e-5 m, which is 10 µm.
    if (shown.empty()) {
      auto* xAxis = new (std::nothrow) CLengthAxis;
      if (!xAxis) return lowMemory();
      xAxis->SetRange(0, n * samples.spacing);
      xAxis->ResetZoom();
      xAxis->SetTitle(kDistanceTitle);
      xAxis->m_labelFontSize = xAxis->m_titleFontSize = 9;
      diagram->SetXAxis(xAxis);
      auto* x = new (std::nothrow) CDiagramSeries;
      if (!x || !x->SetComputed(0.0, samples.spacing, n)) {
        delete x;
        return lowMemory();
      }
      x->SetVisible(TRUE);
      if (!diagram->AddXSeries(x, TRUE)) {
        delete x;
        return lowMemory();
      }
    }
    auto* y = new (std::nothrow) CDiagramSeries;
    if (!y || !y->SetIntValues(samples.values.data(), n, TRUE)) {
      delete y;
      return lowMemory();
    }
    // This is the look for a light background; DrawInto restyles the curves through
    // ApplyChannelStyles before it draws them.
    y->SetSimpleStyle(ScaleColor(0.5, ChannelDisplayColours(store, g.GetChannelCount())[static_cast<size_t>(c)]), 1, 0);
    y->SetVisible(TRUE);
    if (!diagram->AddYSeries(y, TRUE)) {
      delete y;
      return lowMemory();
    }
    // Appended only after the series was added, so entry j of the list names the channel of y
    // series j. The styles, the marker table and the legend rely on that.
    shown.push_back(c);
  }
  if (shown.empty()) return FALSE;
  m_diagram = std::move(diagram);
  m_channels = std::move(shown);
  // A new diagram knows nothing of the pane's mouse mode or the bar's marker mode, and this call
  // works on m_diagram, so it has to follow the move above.
  ApplyMarkerMode();
  if (keepMarkers) {
    m_diagram->SetCursor1(markers[0]);
    m_diagram->SetCursor2(markers[1]);
  }
  if (keepZoom) {
    CDiagramAxis* ax = m_diagram->GetXAxis();
    CDiagramAxis* ay = m_diagram->GetYAxis();
    // The visible limits are written straight into the axes, so the ticks have to be updated
    // afterwards to match them.
    ax->m_visibleMinimum = xRange[0], ax->m_visibleMaximum = xRange[1];
    ay->m_visibleMinimum = yRange[0], ay->m_visibleMaximum = yRange[1];
    ax->UpdateTicks();
    ay->UpdateTicks();
  }
  // The markers may not have moved, but the intensities under them can differ after a rebuild, so
  // the parent is told as well.
  if (Bar() && Bar()->IsMarkerMode()) NotifyMarkers();
  return TRUE;
}

void CProfileDiagramView::Rebuild() {
  BuildDiagram(FALSE, FALSE, TRUE);
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

// Combines two sources: the bar decides whether the marker lines show, the pane's own m_mouseMode
// decides what a drag does. Without a bar the lines stay hidden.
void CProfileDiagramView::ApplyMarkerMode() {
  if (!m_diagram) return;
  const CProfileDialogBar* bar = Bar();
  m_diagram->m_cursor1XLine = m_diagram->m_cursor2XLine = bar && bar->IsMarkerMode();
  m_diagram->m_mouseMode = m_mouseMode == kMarker1   ? CDiagramBase::kMouseCursor1X
                           : m_mouseMode == kMarker2 ? CDiagramBase::kMouseCursor2X
                                                     : CDiagramBase::kMouseZoom;
}

// Posted rather than sent, so the parent reacts after the current mouse message or build has
// finished. The pane's window handle in lParam tells the parent which pane it was.
void CProfileDiagramView::NotifyMarkers() {
  if (m_hWnd && ::GetParent(m_hWnd))
    ::PostMessage(::GetParent(m_hWnd), WM_COMMAND, kCmdMarkersMoved, reinterpret_cast<LPARAM>(m_hWnd));
}

void CProfileDiagramView::OnMarker1() {
  // Stored before the test for a diagram, so that a choice made on an empty pane takes effect with
  // the next build. OnMarker2 does the same.
  m_mouseMode = kMarker1;
  if (!m_diagram) return;
  ApplyMarkerMode();
  m_diagram->KeepCursor1Visible();
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CProfileDiagramView::OnMarker2() {
  m_mouseMode = kMarker2;
  if (!m_diagram) return;
  ApplyMarkerMode();
  m_diagram->KeepCursor2Visible();
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CProfileDiagramView::OnZoomMode() {
  m_mouseMode = kZoom;
  ApplyMarkerMode();
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

// Rebuilds at full range to undo the zoom; the markers keep their positions.
void CProfileDiagramView::OnAutoZoom() {
  BuildDiagram(TRUE, FALSE, TRUE);
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

// The cursors are sample indices, and the x series turns them into distances. On FALSE the four
// outputs are left untouched.
BOOL CProfileDiagramView::GetMarkers(BOOL* shown1, BOOL* shown2, double* distance1, double* distance2) const {
  const CProfileDialogBar* bar = Bar();
  const CDiagramSeries* x = m_diagram ? m_diagram->GetXSeries(0) : nullptr;
  if (!bar || !x) return FALSE;
  *shown1 = *shown2 = bar->IsMarkerMode();
  *distance1 = x->GetValue(m_diagram->GetCursor1());
  *distance2 = x->GetValue(m_diagram->GetCursor2());
  return TRUE;
}

// Curves take the full channel colour on a dark background and half its brightness on a light one,
// where bright colours would be hard to see. Runs at each draw, so a new background or channel
// colour needs no rebuild.
void CProfileDiagramView::ApplyChannelStyles() {
  CImageDataStore* store = QueryRecording();
  if (!m_diagram || !store) return;
  const std::vector<COLORREF> colours = ChannelDisplayColours(store, Geometry().GetChannelCount());
  const double scale = IsDarkColor(m_background) ? 1.0 : 0.5;
  for (size_t j = 0; j < m_channels.size(); ++j)
    if (CDiagramSeries* s = m_diagram->GetYSeries(static_cast<int>(j)))
      s->SetSimpleStyle(ScaleColor(scale, colours[static_cast<size_t>(m_channels[j])]), 1, PS_SOLID);
}

// Rows 0 and 1 hold the heading and the distances, and channel k goes to row k + 2, so three
// channels need five rows. The columns are label, marker 1, marker 2 and difference.
BOOL CProfileDiagramView::FillMarkerCells(CStringMatrix* cells) const {
  CImageDataStore* store = QueryRecording();
  const CDiagramSeries* x = m_diagram ? m_diagram->GetXSeries(0) : nullptr;
  if (!cells || !x || !store || !cells->Allocate(static_cast<int>(m_channels.size()) + 2, 4)) return FALSE;
  const int m1 = m_diagram->GetCursor1(), m2 = m_diagram->GetCursor2();
  // The series is in metres, the table in µm: 2.5e-6 becomes 2.5.
  SetMarkerDistanceRows(cells, x->GetValue(m1) * 1e6, x->GetValue(m2) * 1e6);
  CChannelColorTable* table = nullptr;
  for (size_t k = 0; k < m_channels.size(); ++k) {
    const CDiagramSeries* y = m_diagram->GetYSeries(static_cast<int>(k));
    if (!y) return FALSE;
    CSafeString name;
    if (store->GetChannelColorTable(&table) && table) {
      table->GetChannelName(name, m_channels[k]);
      // Balances the successful GetChannelColorTable above; this method runs for every paint in
      // marker mode, so a missing call would add up quickly.
      table->DropUse();
    }
    const double i1 = y->GetValue(m1), i2 = y->GetValue(m2);
    const int row = static_cast<int>(k) + 2;
    cells->Set(row, 0, AnalysisText(kIntensityText) + " " + static_cast<const char*>(name));
    cells->Set(row, 1, FormatMarkerNumber("%0.0lf ", i1));
    cells->Set(row, 2, FormatMarkerNumber("%0.0lf ", i2));
    // Signed, marker 2 minus marker 1: intensities of 120 and 80 give -40.
    cells->Set(row, 3, FormatMarkerNumber("%0.0lf ", i2 - i1));
  }
  return TRUE;
}

std::vector<std::pair<std::string, COLORREF>> CProfileDiagramView::LegendEntries() const {
  std::vector<std::pair<std::string, COLORREF>> entries;
  CImageDataStore* store = QueryRecording();
  // A lambda stack shows one channel at a time: its range holds no second channel to tell apart.
  const int count = Geometry().GetChannelCount();
  // Counts the recording's channels, not the curves: a two-channel recording with one curve still
  // gets a legend. A lambda index outside the channels counts them all.
  const int range = Geometry().IsLambdaStack() && m_lambda >= 0 && m_lambda < count ? 1 : count;
  if (!store || !m_hWnd || range < 2) return entries;
  const std::vector<COLORREF> colours = ChannelDisplayColours(store, Geometry().GetChannelCount());
  const double scale = IsDarkColor(m_background) ? 1.0 : 0.5;
  CChannelColorTable* table = nullptr;
  if (!store->GetChannelColorTable(&table) || !table) return entries;
  for (int c : m_channels) {
    CSafeString name;
    table->GetChannelName(name, c);
    entries.emplace_back(static_cast<const char*>(name), ScaleColor(scale, colours[static_cast<size_t>(c)]));
  }
  table->DropUse();
  return entries;
}

// Divides the rectangle from the outside in: the marker table takes the top, the legend the
// bottom, and the diagram whatever is left. A negative scale stands for the screen.
BOOL CProfileDiagramView::DrawInto(HDC dc, const RECT& rect, double scale, double tableScale, double legendScale) {
  if (!m_diagram) {
    FillRectBrush(dc, rect, RGB(255, 255, 255));
    return FALSE;
  }
  RECT area = rect;
  const CProfileDialogBar* bar = Bar();
  CStringMatrix cells;
  RECT table{};
  // A table that cannot be made leaves the whole rectangle to the diagram.
  if (bar && bar->IsMarkerMode() && FillMarkerCells(&cells) &&
      DrawMarkerCells(dc, cells, area, m_background, TRUE, tableScale, &table)) {
    // The call in the condition only measured the table. Its strip is filled with the background
    // before the second call draws the text, since the diagram will not cover it.
    FillRectBrush(dc, RECT{rect.left, rect.top, rect.right, table.bottom}, m_background);
    DrawMarkerCells(dc, cells, area, m_background, FALSE, tableScale, &table);
    area.top = table.bottom;
  }
  const std::vector<std::pair<std::string, COLORREF>> entries = LegendEntries();
  std::vector<std::string> names;
  for (const auto& e : entries) names.push_back(e.first);
  RECT legend{}, preferred{};
  // Set on every call and before measuring, because GetPreferredSize leaves the shared diagram at
  // the screen's font scale.
  m_diagram->SetFontScale(scale);
  m_diagram->SetLineScale(scale);
  const bool withLegend = !entries.empty() && MeasureChannelLegend(this, names, legendScale, &legend) &&
                          m_diagram->MeasureMinimumSize(nullptr, &preferred, TRUE) &&
                          legend.bottom + (preferred.bottom - preferred.top) < area.bottom;
  // With a bottom edge of 400 and a legend 30 high, the diagram ends at 370 and the legend fills
  // 370 to 400.
  if (withLegend) area.bottom -= legend.bottom;
  m_diagram->SetBackground(TRUE, m_background);
  m_diagram->SetForegroundColor(IsDarkColor(m_background) ? kProfileLightText : RGB(0, 0, 0));
  ApplyChannelStyles();
  // The screen is drawn buffered; print and picture output, which pass a scale of 0 or more, are
  // drawn directly.
  const BOOL drawn = scale >= 0 ? m_diagram->Draw(dc, &area, TRUE) : m_diagram->DrawBuffered(dc, area, TRUE);
  if (withLegend)
    DrawChannelLegend(dc, RECT{area.left, area.bottom, area.right, area.bottom + legend.bottom}, entries, m_background,
                      legendScale);
  return drawn;
}

// Measures at screen font scale and caps the width at 400: a minimum size of 520 x 200 is reported
// as 400 x 200. Without a diagram the rectangle is empty and the result FALSE.
BOOL CProfileDiagramView::GetPreferredSize(RECT* rect) {
  if (!rect) return FALSE;
  *rect = RECT{};
  if (!m_diagram) return FALSE;
  m_diagram->SetFontScale(-1.0);
  RECT measured{};
  if (!m_diagram->MeasureMinimumSize(nullptr, &measured, TRUE)) return FALSE;
  *rect = RECT{0, 0, std::min<LONG>(measured.right - measured.left, 400), measured.bottom - measured.top};
  return TRUE;
}

void CProfileDiagramView::OnInitialUpdate() {
  CRecordingView::OnInitialUpdate();
  BuildDiagram(TRUE, TRUE, TRUE);
}

void CProfileDiagramView::OnDraw(CDC* dc) {
  if (!dc || !m_hWnd) return;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  DrawInto(dc->GetSafeHdc(), client);
}

BOOL CProfileDiagramView::DrawImageFitted(CDC* dc, const RECT* rect) {
  return dc && rect && DrawInto(dc->GetSafeHdc(), *rect);
}

// Fits 1.5 times the preferred size to the page. A preferred 400 x 200 becomes 600 x 300; on a
// 1200 x 900 page the scale is min(2, 3) = 2 and the rectangle {0, 150, 1200, 750}. Unlike
// FitPrintItemToPage, it returns the rectangle already scaled.
BOOL CProfileDiagramView::CalcPrintLayout(int item, const RECT* page, RECT* rect, double* scaleX, double* scaleY,
                                          int* keepAspect, int* drawsScaled) {
  if (item != 0 || !page || !rect || !scaleX || !scaleY) return FALSE;
  RECT preferred{};
  if (!GetPreferredSize(&preferred)) return FALSE;
  const LONG w = static_cast<LONG>((preferred.right - preferred.left) * 1.5);
  const LONG h = static_cast<LONG>((preferred.bottom - preferred.top) * 1.5);
  if (w <= 0 || h <= 0) return FALSE;
  const double s = std::min(double(page->right - page->left) / w, double(page->bottom - page->top) / h);
  *scaleX = *scaleY = s;
  const LONG fw = static_cast<LONG>(w * s), fh = static_cast<LONG>(h * s);
  const LONG left = (page->left + page->right - fw) / 2, top = (page->top + page->bottom - fh) / 2;
  *rect = RECT{left, top, left + fw, top + fh};
  if (keepAspect) *keepAspect = 0;
  if (drawsScaled) *drawsScaled = 1;
  return TRUE;
}

// Returns null when memory runs out, so callers have to test the result. The pane keeps ownership.
CPrintProperties* CProfileDiagramView::GetPrintProperties() {
  if (!m_printProperties) {
    m_printProperties.reset(new (std::nothrow) CPrintProperties);
    if (!m_printProperties) return nullptr;
    m_printProperties->InitProfileDiagram();
  }
  // Read at every use: another profile view's menu may have stored new values.
  m_printProperties->LoadFromProfile();
  return m_printProperties.get();
}

BOOL CProfileDiagramView::CalcMetafileExtent(int index, RECT* rect, double* scale, DWORD* flags) {
  RECT preferred{};
  // GetPreferredSize fails without a diagram, so an empty pane offers no picture.
  if (index != 0 || !GetPreferredSize(&preferred)) return FALSE;
  return DiagramPictureExtent(m_hWnd, preferred, 1, rect, scale, flags);
}

// With a scale of 2, an axis enlargement of 1.5 and a table enlargement of 1, the axes are drawn
// at 1.5, the table at 1 and the legend at 2. If the print properties are not available, both
// enlargements count as 1.
BOOL CProfileDiagramView::DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) {
  if (item != 0 || !dc || !rect || !m_diagram) return FALSE;
  const double s = std::min(scaleX, scaleY);
  const CPrintProperties* properties = GetPrintProperties();
  const double axes = properties ? properties->GetFontEnlargement(0) : 1.0;
  const double table = properties ? properties->GetFontEnlargement(1) : 1.0;
  // The table grows down from the top: the diagram and the legend below it reach the bottom.
  return DrawInto(dc->GetSafeHdc(), *rect, axes * s * 0.5, table * s * 0.5, s);
}

BOOL CProfileDiagramView::DrawPageItem(int item, CWnd* owner, int screenX, int screenY) {
  CPrintProperties* properties = item == 0 ? GetPrintProperties() : nullptr;
  return properties && properties->TrackMenu(owner ? owner->m_hWnd : nullptr, screenX, screenY);
}

LRESULT CProfileDiagramView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The casts to SHORT keep the sign: while the mouse is captured it can be left of or above the
  // pane, and 0xFFFB has to read as -5, not 65531.
  const int x = static_cast<SHORT>(LOWORD(lParam)), y = static_cast<SHORT>(HIWORD(lParam));
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps{};
      HDC dc = ::BeginPaint(m_hWnd, &ps);
      RECT client{};
      ::GetClientRect(m_hWnd, &client);
      DrawInto(dc, client);
      ::EndPaint(m_hWnd, &ps);
      return 0;
    }
    // Reports the background as erased, which avoids flicker; WM_PAINT covers the whole client
    // area anyway.
    case WM_ERASEBKGND: return TRUE;
    case WM_LBUTTONDOWN: {
      const LRESULT result = CRecordingView::WindowProc(message, wParam, lParam);
      // Stays FALSE unless the diagram accepts the press, so that WM_LBUTTONUP finishes only a
      // drag that began here.
      m_clicked = FALSE;
      if (m_diagram && m_diagram->OnButtonDown(x, y)) {
        ::SetCapture(m_hWnd);
        m_clicked = TRUE;
        if (m_mouseMode == kZoom) {
          m_diagram->DrawZoomRectangle(m_hWnd, nullptr);
          return result;
        }
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        // A grabbed marker becomes the pane's and the bar's mode.
        const int mode = m_diagram->m_mouseMode;
        if (CProfileDialogBar* bar = Bar()) {
          if (mode == CDiagramBase::kMouseCursor1X || mode == CDiagramBase::kMouseCursor1Y) {
            m_mouseMode = kMarker1;
            bar->SelectMarker1();
          } else if (mode == CDiagramBase::kMouseCursor2X || mode == CDiagramBase::kMouseCursor2Y) {
            m_mouseMode = kMarker2;
            bar->SelectMarker2();
          }
        }
        NotifyMarkers();
      }
      return result;
    }
    case WM_MOUSEMOVE: {
      const LRESULT result = CRecordingView::WindowProc(message, wParam, lParam);
      // Needs both the pressed button and this pane's capture, so a drag started in another window
      // has no effect here. The diagram is tested as well because a rebuild during the drag may
      // have removed it.
      if (!m_diagram || !(wParam & MK_LBUTTON) || ::GetCapture() != m_hWnd) return result;
      // The rectangle is drawn at its old position before OnMouseMove and at the new one after it,
      // and WM_LBUTTONUP draws it a last time. Keep these calls paired with the one at the press.
      if (m_mouseMode == kZoom) m_diagram->DrawZoomRectangle(m_hWnd, nullptr);
      const BOOL changed = m_diagram->OnMouseMove(x, y);
      if (m_mouseMode == kZoom) {
        m_diagram->DrawZoomRectangle(m_hWnd, nullptr);
      } else if (changed) {
        NotifyMarkers();
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
      }
      return result;
    }
    case WM_LBUTTONUP: {
      // A release without an accepted press goes straight to the base class.
      if (!m_clicked) break;
      m_clicked = FALSE;
      if (::GetCapture() == m_hWnd) ::ReleaseCapture();
      const LRESULT result = CRecordingView::WindowProc(message, wParam, lParam);
      if (m_diagram) {
        if (m_mouseMode == kZoom) m_diagram->DrawZoomRectangle(m_hWnd, nullptr);
        if (m_diagram->OnButtonUp(x, y)) {
          NotifyMarkers();
          ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        }
      }
      return result;
    }
    case WM_RBUTTONDOWN:
      // In zoom mode a right click returns to full range with the markers kept; the base class
      // still receives the message.
      if (m_mouseMode == kZoom && m_diagram) {
        BuildDiagram(TRUE, FALSE, TRUE);
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
      }
      break;
    case WM_SETCURSOR:
      // TRUE tells Windows that the cursor has been set; otherwise the base class chooses it.
      if (CLinescanDiagramView::SetDiagramCursor(m_hWnd, m_diagram.get(), lParam)) return TRUE;
      break;
    default: break;
  }
  return CRecordingView::WindowProc(message, wParam, lParam);
}
