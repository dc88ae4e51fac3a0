/*
 * Shows the channels of a point scan as intensity curves over time, in one diagram or one channel
 * per pane. BuildDiagram does the main work: it drops the old diagram, binds the sources in
 * m_sources to the recording, adds one time series and the intensity series, and then sets styles
 * and scroll bar. Screen painting goes through DrawInto, metafile output through DrawToMetafile,
 * and both use DrawLegend to reserve and draw the legend strip. Scrolling, zooming and resetting
 * report to the callbacks m_onRange, m_onZoom and m_onReset where these are set, so that several
 * panes can move together; without them a scroll or zoom acts on this view alone. Scan progress
 * rebuilds the diagram from the current fill level.
 */
#include "dataserver/views/analysis/PointScanDiagramView.h"

#include "dataserver/views/analysis/AnalysisStrings.h"
#include "dataserver/views/analysis/PrintItemFit.h"

#include <algorithm>
#include <new>
#include <string>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/image/ImageGeometry.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/overlay/RecordingTimeLine.h"
#include "dataserver/topography/Diagram.h"
#include "dataserver/topography/DiagramAxis.h"
#include "dataserver/topography/DiagramSeries.h"
#include "dataserver/topography/MillisecondsAxis.h"
#include "dataserver/topography/ValueAxis.h"
#include "dataserver/views/analysis/ChannelColours.h"
#include "dataserver/views/analysis/MeanOfRoiDiagramView.h"
#include "dataserver/views/modes/EventMarkerTip.h"
#include "platform/afx/Dc.h"
#include "platform/win/Controls.h"
#include "platform/win/WinUser.h"

IMPLEMENT_DYNCREATE(CPointScanDiagramView, CRecordingView)

namespace {

// Symbol kinds of the shown channels in turn when symbols are on.
constexpr int kChannelSymbols[8] = {1, 2, 3, 5, 6, 7, 8, 9};

}  // namespace

CPointScanDiagramView::CPointScanDiagramView() = default;
CPointScanDiagramView::~CPointScanDiagramView() = default;

// The series stay as they are; the curve of the new channel appears with the next BuildDiagram.
void CPointScanDiagramView::SetChannelIndex(int index) {
  m_index = index;
  UpdateScrollBar();
}

// Takes a snapshot of settings and geometry for the window calculations. The fill level is capped
// at the number of time points, but `times` receives the times of all of them, filled or not.
PointScanAbscissa CPointScanDiagramView::Abscissa() const {
  const IRecordingGeometry& g = Geometry();
  PointScanAbscissa a;
  a.mode = m_settings.abscissa;
  a.sampleCount = m_settings.sampleCount;
  a.timeRange = m_settings.timeRange;
  a.samplesPerLine = g.GetSamplesPerLine();
  const int times = g.GetTimeCount();
  a.fillLevel = std::min(m_fillLevel, times);
  a.times.reserve(static_cast<size_t>(std::max(times, 0)));
  for (int i = 0; i < times; ++i) a.times.push_back(g.GetTimeOfIndex(i));
  return a;
}

// A display colour of 0 marks a channel as hidden. The result is in ascending channel order, and
// BuildDiagram, ApplyChannelStyles and DrawLegend depend on that same order to match series k to
// its channel.
std::vector<int> CPointScanDiagramView::ShownChannels() const {
  const int count = Geometry().GetChannelCount();
  const std::vector<COLORREF> colours = ChannelDisplayColours(QueryRecording(), count);
  std::vector<int> shown;
  for (int c = 0; c < count; ++c)
    if (colours[static_cast<size_t>(c)] != 0) shown.push_back(c);
  return shown;
}

// A channel outside the colour list gets colour 0. On a dark background the channel colour is
// passed on with factor 1.0, on a light one with 0.5.
void CPointScanDiagramView::GetChannelStyle(int channel, int* kind, COLORREF* colour, int* width) const {
  const std::vector<COLORREF> colours = ChannelDisplayColours(QueryRecording(), Geometry().GetChannelCount());
  const COLORREF own = channel >= 0 && channel < static_cast<int>(colours.size()) ? colours[static_cast<size_t>(channel)] : 0;
  *colour = m_settings.symbols ? 0 : ScaleColor(IsDarkColor(m_settings.background) ? 1.0 : 0.5, own);
  *kind = CDiagramSeries::kNoSymbol, *width = 1;
  if (!m_settings.perChannel || !m_settings.symbols) return;
  // Hidden channels are not counted, so symbols run without gaps over the shown ones. After eight
  // the symbols repeat with a wider line: the tenth shown channel has before = 9, which gives
  // kChannelSymbols[1] = 2 and width 2.
  int before = 0;
  for (int c = 0; c < channel && c < static_cast<int>(colours.size()); ++c)
    if (colours[static_cast<size_t>(c)] != 0) ++before;
  *kind = kChannelSymbols[before % 8];
  *width = before / 8 + 1;
}

void CPointScanDiagramView::ApplyChannelStyles() {
  if (!m_diagram) return;
  const std::vector<int> shown = m_settings.perChannel ? std::vector<int>{m_index} : ShownChannels();
  // Both counts limit the loop because the shown channels may have changed since the series were
  // built.
  for (int k = 0; k < m_diagram->GetYSeriesCount() && k < static_cast<int>(shown.size()); ++k) {
    int kind = 0, width = 1;
    COLORREF colour = 0;
    GetChannelStyle(shown[static_cast<size_t>(k)], &kind, &colour, &width);
    m_diagram->GetYSeries(k)->SetStyle(kind, colour, m_settings.background, width, PS_SOLID, TRUE);
  }
}

// Returns FALSE without a recording, channels, samples or filled lines, and when memory runs out.
// The old diagram is gone by then, so the view has none until a later build succeeds. `silent`
// only affects how low memory is reported.
BOOL CPointScanDiagramView::BuildDiagram(BOOL silent) {
  // The window shown so far, and whether it held the newest data.
  const PointScanAbscissa before = Abscissa();
  AbscissaRange old;
  bool hadOld = false, following = false;
  // The old window has to be read here, before the diagram is dropped. `following` records whether
  // it reached the newest data, which lets RebuildRange decide where the new window goes.
  if (m_diagram && m_diagram->GetXAxis() && m_diagram->GetXSeriesCount() > 0) {
    old = {m_diagram->GetXAxis()->GetFullMinimum(), m_diagram->GetXAxis()->GetFullMaximum()};
    hadOld = true;
    following = IsFollowingNewest(before, m_diagram->GetXMaximum(0), old.end);
  }
  // The old series use the sources in m_sources, which are resized and bound again below, so the
  // diagram goes first.
  m_diagram.reset();
  CImageDataStore* store = QueryRecording();
  const IRecordingGeometry& g = Geometry();
  const int channels = g.GetChannelCount(), samples = g.GetSamplesPerLine(), times = g.GetTimeCount();
  if (m_fillLevel <= 0 || !store || channels < 1 || times < 1 || samples <= 0) return FALSE;
  m_fillLevel = std::min(m_fillLevel, times);
  auto lowMemory = [&] {
    ReportMessage(SilentIf(kMsgLowOnMemory, silent));
    return FALSE;
  };
  // Sources are indexed by channel number, not by position among the plotted ones, so room is
  // needed for every channel of the recording.
  if (!m_sources.Size(channels)) return lowMemory();
  auto diagram = std::unique_ptr<CDiagram>(new (std::nothrow) CDiagram);
  if (!diagram) return lowMemory();
  diagram->SetGrid(TRUE, RGB(208, 208, 208), 0, PS_SOLID);
  const PointScanAbscissa a = Abscissa();
  const AbscissaRange range = RebuildRange(a, following, hadOld ? &old : nullptr);
  auto* timeAxis = new (std::nothrow) CMillisecondsAxis;
  if (!timeAxis) return lowMemory();
  timeAxis->SetRange(range.start, range.end);
  timeAxis->ResetZoom();
  timeAxis->SetTitle(kTimeTitle);
  timeAxis->m_resolution = 1e-5;
  timeAxis->m_labelFontSize = timeAxis->m_titleFontSize = 9;
  diagram->SetXAxis(timeAxis);
  // The number of points is the filled lines times the samples per line, such as 20 * 1000 =
  // 20000. It is computed in 64 bits and capped, since the series take an int. The time series and
  // the intensity series must get the same count, because point i of one belongs to point i of the
  // other.
  const int values = static_cast<int>(std::min<long long>(static_cast<long long>(m_fillLevel) * samples, INT_MAX));
  CPointScanTimeSource* timeSource = m_sources.time.get();
  timeSource->Bind(store, 0, m_fillLevel, 1);
  auto* x = new (std::nothrow) CDiagramSeries;
  if (!x) return lowMemory();
  x->SetDataSource(timeSource, values);
  x->SetVisible(TRUE);
  // Until the diagram accepts the series, this method owns it and must delete it on failure.
  if (!diagram->AddXSeries(x, TRUE)) {
    delete x;
    return lowMemory();
  }
  const std::vector<int> shown = ShownChannels();
  std::vector<int> plotted;
  std::string title = AnalysisText(kIntensityText);
  if (m_settings.perChannel) {
    // An index outside the channels leaves a diagram with axes and no curve.
    if (m_index >= 0 && m_index < channels) plotted.push_back(m_index);
    CChannelColorTable* names = nullptr;
    CSafeString name;
    if (store->GetChannelColorTable(&names) && names) {
      names->GetChannelName(name, m_index);
      // GetChannelColorTable hands out a counted use of the table, which is given back once the
      // name is read.
      names->DropUse();
    }
    title += std::string(" ") + static_cast<const char*>(name);
  } else {
    plotted = shown;
  }
  // The order of adding fixes the series numbers, which ApplyChannelStyles and DrawLegend later
  // map back to channels.
  for (int c : plotted) {
    CPointScanDataSource* source = m_sources.data[static_cast<size_t>(c)].get();
    source->Bind(store, c, 0, m_fillLevel, 1);
    auto* y = new (std::nothrow) CDiagramSeries;
    if (!y) return lowMemory();
    y->SetDataSource(source, values);
    y->SetVisible(TRUE);
    if (!diagram->AddYSeries(y, TRUE)) {
      delete y;
      return lowMemory();
    }
  }
  bool twelveBit = false;
  // Checks the shown channels, not just the plotted one, so one 12-bit channel gives the panes of
  // the other channels the 0 to 4096 scale too and their heights stay comparable.
  for (int c : shown) twelveBit = twelveBit || g.GetChannelDataType(c) == kImageType12Bit;
  auto* valueAxis = new (std::nothrow) CValueAxis;
  if (!valueAxis) return lowMemory();
  valueAxis->SetRange(0, twelveBit ? 4096 : 256);
  valueAxis->SetTickCount(6);
  valueAxis->ResetZoom();
  valueAxis->SetTitleText(title.c_str());
  valueAxis->m_labelFontSize = valueAxis->m_titleFontSize = 9;
  diagram->SetYAxis(valueAxis);
  // The time line's events as markers.
  if (!CEventMarkerTip::FillDiagramMarkers(diagram.get(), store)) return lowMemory();
  // The member is set only once the diagram is complete. The two calls after it read m_diagram and
  // would find nothing if they came earlier.
  m_diagram = std::move(diagram);
  ApplyChannelStyles();
  UpdateScrollBar();
  return TRUE;
}

// Invalidates the window even when the build fails, so that an outdated picture does not stay on
// screen. Painting waits for the next paint message, unlike RedrawNow, which paints before it
// returns.
void CPointScanDiagramView::Rebuild() {
  BuildDiagram(TRUE);
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CPointScanDiagramView::RedrawNow() {
  if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CPointScanDiagramView::ResetZoom() {
  if (!m_diagram) return;
  m_diagram->ShowFullRanges();
  RedrawNow();
}

// Changes the full range of the axis, the window that the scroll bar moves. SetVisibleXRange
// changes only the zoomed part and leaves the full range alone.
void CPointScanDiagramView::SetXRange(double start, double end) {
  if (!m_diagram || !m_diagram->GetXAxis()) return;
  m_diagram->GetXAxis()->SetRange(start, end);
  RedrawNow();
}

void CPointScanDiagramView::SetVisibleXRange(double minimum, double maximum) {
  if (!m_diagram || !m_diagram->GetXAxis()) return;
  CDiagramAxis* axis = m_diagram->GetXAxis();
  axis->m_visibleMinimum = minimum, axis->m_visibleMaximum = maximum;
  // The limits were written straight into the axis fields, so the ticks have to be brought in line
  // by hand.
  axis->UpdateTicks();
  RedrawNow();
}

// Only the last pane asks ScrollBarFor for a bar, placed according to the start of the axis's full
// range. It must be called again whenever that range, the abscissa mode or the fill level changes.
void CPointScanDiagramView::UpdateScrollBar() {
  if (!m_hWnd) return;
  const double shownMinimum = m_diagram && m_diagram->GetXAxis() ? m_diagram->GetXAxis()->GetFullMinimum() : 0.0;
  const AbscissaScrollBar bar = m_lastPane ? ScrollBarFor(Abscissa(), shownMinimum) : AbscissaScrollBar{};
  if (!bar.shown) {
    ::ShowScrollBar(m_hWnd, SB_HORZ, FALSE);
    return;
  }
  ::ShowScrollBar(m_hWnd, SB_HORZ, TRUE);
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  // SIF_DISABLENOSCROLL greys the bar out instead of removing it when the page covers the whole
  // range, so the client area does not change height.
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  info.nMin = 0, info.nMax = bar.maximum, info.nPage = static_cast<UINT>(bar.page), info.nPos = bar.position;
  ::SetScrollInfo(m_hWnd, SB_HORZ, &info, TRUE);
}

// Turns a scroll request into a new time window. It starts from the position stored in the scroll
// bar, so UpdateScrollBar must have set range and page before.
void CPointScanDiagramView::OnHorizontalScroll(int code, int thumb) {
  if (!m_diagram || m_diagram->GetXSeriesCount() < 1) return;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  ::GetScrollInfo(m_hWnd, SB_HORZ, &info);
  const int page = static_cast<int>(info.nPage);
  int position = info.nPos;
  switch (code) {
    case SB_LINELEFT: position -= 1; break;
    case SB_LINERIGHT: position += 1; break;
    case SB_PAGELEFT: position -= page; break;
    case SB_PAGERIGHT: position += page; break;
    // The window follows the thumb while it is dragged. The final thumb message falls to the
    // default case and changes nothing, as the last tracked position already applies.
    case SB_THUMBTRACK: position = thumb; break;
    case SB_LEFT: position = info.nMin; break;
    case SB_RIGHT: position = info.nMax; break;
    default: return;
  }
  // The last page begins at nMax - page: with a range of 0 to 1000 and a page of 200 the position
  // stops at 800. The inner max keeps the upper limit from falling below the lower one when the
  // page is larger than the range, which std::clamp does not allow.
  position = std::clamp(position, info.nMin, std::max(info.nMin, info.nMax - page));
  ::SetScrollPos(m_hWnd, SB_HORZ, position, TRUE);
  const int span = info.nMax - info.nMin;
  const CDiagramSeries* x = m_diagram->GetXSeries(0);
  const PointScanAbscissa a = Abscissa();
  double start = 0, end = 0;
  if (a.mode == kAbscissaTimeRange) {
    const double low = m_diagram->GetXMinimum(0), high = m_diagram->GetXMaximum(0);
    start = span > 0 ? (high - low) * position / span : low;
    end = start + a.Width();
  } else if (a.mode == kAbscissaSampleCount) {
    const long long total = static_cast<long long>(a.samplesPerLine) * a.fillLevel;
    // Maps the scroll position to a sample number. With 20000 points, a span of 1000 and position
    // 250, the window starts at sample 5000; a window of 2000 samples then ends at the time of
    // sample 7000. The cast comes first so that the product is formed in 64 bits.
    const long long s = span > 0 ? static_cast<long long>(x->GetCount()) * position / span : 0;
    start = s < total ? x->GetValue(static_cast<int>(s)) : 0.0;
    if (s + a.Window() < total)
      end = x->GetValue(static_cast<int>(s + a.Window()));
    else
      end = a.fillLevel < 1 ? start : x->GetValue(static_cast<int>(static_cast<long long>(a.samplesPerLine) * (a.fillLevel - 1)));
  } else {
    return;
  }
  if (!m_diagram->GetYAxis()) return;
  // With a callback set, this view does not change its own axis here; the receiver is expected to
  // pass the range on, for instance through SetXRange.
  if (m_onRange)
    m_onRange(start, end);
  else
    SetXRange(start, end);
}

// Applies a changed abscissa setting to the existing diagram without rebuilding its series.
// Returns FALSE when there is no diagram or nothing has been scanned.
BOOL CPointScanDiagramView::ApplyAbscissaMode() {
  if (m_fillLevel <= 0 || !m_diagram || !m_diagram->GetXAxis() || m_diagram->GetXSeriesCount() < 1) return FALSE;
  const PointScanAbscissa a = Abscissa();
  const AbscissaRange old{m_diagram->GetXAxis()->GetFullMinimum(), m_diagram->GetXAxis()->GetFullMaximum()};
  // Judged against the range still on the axis, so it has to come before SetRange.
  const bool following = IsFollowingNewest(a, m_diagram->GetXMaximum(0), old.end);
  const AbscissaRange range = ModeRange(a, following, old);
  m_diagram->GetXAxis()->SetRange(range.start, range.end);
  // Must run before the scroll call below, which reads range, page and position back from the bar.
  UpdateScrollBar();
  // The window from the scroll position, handed to every pane.
  if (m_lastPane && a.mode != kAbscissaFullRange) OnHorizontalScroll(SB_LINELEFT, 0);
  RedrawNow();
  return TRUE;
}

// Measures or draws the legend strip along the bottom of `rect`. With `size` given it only
// measures, and dc may be null; without it the strip is drawn. `plot` receives the area left above
// the strip. A negative scale selects the screen font, any other scale a font of 8 * scale. With
// one pane per channel, or fewer than two shown channels, there is no legend: it returns TRUE,
// size zero and the whole rectangle as plot.
BOOL CPointScanDiagramView::DrawLegend(HDC dc, const RECT& rect, SIZE* size, RECT* plot, double scale) {
  if (plot) *plot = rect;
  if (size) *size = SIZE{0, 0};
  if (!m_diagram) return FALSE;
  const std::vector<int> shown = ShownChannels();
  if (m_settings.perChannel || shown.size() < 2) return TRUE;
  CImageDataStore* store = QueryRecording();
  CChannelColorTable* names = nullptr;
  // Without a colour table the legend is still laid out, with empty names.
  if (!store || !store->GetChannelColorTable(&names)) names = nullptr;
  std::vector<std::string> texts;
  for (int c : shown) {
    CSafeString name;
    if (names) names->GetChannelName(name, c);
    texts.push_back(std::string("  ") + static_cast<const char*>(name) + " : ");
  }
  if (names) names->DropUse();
  const double s = scale >= 0 ? scale : 1.0;
  HFONT font = scale >= 0 ? CreateFontByName("Arial", std::max(1, static_cast<int>(8 * scale)))
                          : CreateFontByName("MS Sans Serif", 8);
  if (!font) return FALSE;
  // Text can only be measured on a device context, so the screen's is borrowed when the caller
  // gives none; it is released at the end only in that case.
  HDC measureDc = dc ? dc : ::GetDC(nullptr);
  HGDIOBJ old = SelectObject(measureDc, font);
  RECT symbol{};
  CDiagram::GetLegendSampleSize(&symbol, s);
  // The sample rectangle starts at zero, so its right and bottom serve as width and height.
  int textWidth = 0, height = symbol.bottom;
  for (const std::string& text : texts) {
    SIZE t{};
    GetTextExtentSafe(measureDc, text.c_str(), static_cast<int>(text.size()), &t);
    textWidth = std::max<int>(textWidth, t.cx);
    height = std::max<int>(height, t.cy);
  }
  // The cells share one width, the widest text plus the line sample. Texts 40 and 60 wide with a
  // sample of 30 give cells of 90 and a legend 180 wide.
  const int cell = textWidth + symbol.right;
  BOOL ok = TRUE;
  if (size) *size = SIZE{cell * static_cast<int>(texts.size()), height};
  // When the rectangle is lower than the legend, the plot area shrinks to zero height instead of
  // turning upside down.
  if (plot) *plot = RECT{rect.left, rect.top, rect.right, std::max<LONG>(rect.top, rect.bottom - height)};
  if (!size && dc) {
    const COLORREF background = m_settings.background;
    const RECT strip{rect.left, rect.bottom - height, rect.right, rect.bottom};
    ok = FillRectFast(dc, strip, background);
    const COLORREF oldText = SetTextColor(dc, m_diagram->GetForegroundColor()), oldBack = SetBkColor(dc, background);
    for (size_t i = 0; i < texts.size(); ++i) {
      const int left = rect.left + static_cast<int>(i) * cell;
      RECT at{left, strip.top, left + textWidth, strip.bottom};
      ExtTextOutA(dc, at.left, at.top, ETO_OPAQUE | ETO_CLIPPED, &at, texts[i].c_str(),
                  static_cast<UINT>(texts[i].size()), nullptr);
      const RECT sample{at.right, strip.top, at.right + symbol.right, strip.bottom};
      // Entry i stands for series i, which holds because the texts were collected in the order the
      // series were added. The call comes before `&& ok` so that one failed sample does not stop
      // the rest from being drawn.
      ok = m_diagram->DrawLegendSample(dc, s, sample, static_cast<int>(i), TRUE) && ok;
    }
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
  }
  // The old font goes back first, because GDI must not delete a font that is still selected into a
  // device context.
  SelectObject(measureDc, old);
  if (!dc) ::ReleaseDC(nullptr, measureDc);
  DeleteObject(font);
  return ok;
}

// Fills the background before looking for a diagram, so a view without one is still painted over;
// this matters because WM_ERASEBKGND is answered without erasing.
BOOL CPointScanDiagramView::DrawInto(HDC dc, const RECT& rect) {
  if (!dc) return FALSE;
  FillRectBrush(dc, rect, m_settings.background);
  if (!m_diagram) return FALSE;
  m_diagram->SetFontScale(-1.0);
  m_diagram->SetBackground(TRUE, m_settings.background);
  m_diagram->SetForegroundColor(IsDarkColor(m_settings.background) ? RGB(207, 207, 207) : RGB(0, 0, 0));
  // Colours depend on the background and symbol settings, which may have changed since the build,
  // so styles are set again on each drawing.
  ApplyChannelStyles();
  RECT plot = rect;
  DrawLegend(dc, rect, nullptr, &plot, -1.0);
  return m_diagram->DrawBuffered(dc, plot, TRUE);
}

BOOL CPointScanDiagramView::DrawImageFitted(CDC* dc, const RECT* rect) {
  return dc && rect && DrawInto(dc->GetSafeHdc(), *rect);
}

// Falls back to 520 by 180 when there is no diagram or it cannot be measured, and still returns
// TRUE. Otherwise the width is at least 520 and the legend height is added: a diagram of 400 by
// 150 with a legend of 180 by 16 gives 520 by 166.
BOOL CPointScanDiagramView::GetPreferredRect(RECT* rect) {
  if (!rect) return FALSE;
  *rect = RECT{0, 0, 520, 180};
  if (!m_diagram) return TRUE;
  RECT measured{};
  m_diagram->SetFontScale(-1.0);
  if (!m_diagram->MeasureMinimumSize(nullptr, &measured, TRUE)) return TRUE;
  SIZE legend{};
  // A null device context together with `size` makes this a pure measurement.
  DrawLegend(nullptr, RECT{0, 0, 520, 180}, &legend, nullptr, -1.0);
  const LONG width = std::max<LONG>({measured.right - measured.left, legend.cx, 520});
  *rect = RECT{0, 0, width, measured.bottom - measured.top + legend.cy};
  return TRUE;
}

// Finds the largest uniform scale that fits the page and centres the picture. The rectangle keeps
// its unscaled size and only its position takes the scale into account. For 520 by 180 on a
// printable area of 2600 by 1800 at the origin, the scale is min(5, 10) = 5 and the rectangle
// moves to left 0, top (1800 - 900) / 2 = 450.
BOOL CPointScanDiagramView::CalcPrintLayout(int item, const RECT* printable, RECT* rect, double* scaleX,
                                            double* scaleY, int* keepAspect, int* drawsScaled) {
  if (item != 0 || !printable || !rect || !scaleX || !scaleY) return FALSE;
  RECT preferred{};
  if (!GetPreferredRect(&preferred)) return FALSE;
  const LONG w = preferred.right - preferred.left, h = preferred.bottom - preferred.top;
  // Keeps the divisions below from dividing by zero.
  if (w <= 0 || h <= 0) return FALSE;
  *scaleX = *scaleY = std::min(static_cast<double>(printable->right - printable->left) / w,
                               static_cast<double>(printable->bottom - printable->top) / h);
  *rect = preferred;
  ::OffsetRect(rect, static_cast<int>((printable->left + printable->right - w * *scaleX) / 2),
               static_cast<int>((printable->top + printable->bottom - h * *scaleY) / 2));
  if (keepAspect) *keepAspect = 0;
  if (drawsScaled) *drawsScaled = 1;
  return TRUE;
}

BOOL CPointScanDiagramView::CalcMetafileExtent(int index, RECT* rect, double* scale, DWORD* flags) {
  RECT preferred{};
  if (index != 0 || !GetPreferredRect(&preferred)) return FALSE;
  return DiagramPictureExtent(m_hWnd, preferred, 1, rect, scale, flags);
}

BOOL CPointScanDiagramView::DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) {
  if (!dc || !rect || item != 0 || !m_diagram) return FALSE;
  HDC hdc = dc->GetSafeHdc();
  FillRectBrush(hdc, *rect, m_settings.background);
  // Diagram and legend must get the same factor so that their texts match: scales of 5 and 6 give
  // 2.5, and the legend font becomes 20 high.
  m_diagram->SetFontScale(std::min(scaleX, scaleY) * 0.5);
  m_diagram->SetBackground(TRUE, m_settings.background);
  m_diagram->SetForegroundColor(IsDarkColor(m_settings.background) ? RGB(207, 207, 207) : RGB(0, 0, 0));
  ApplyChannelStyles();
  RECT area = *rect;
  DrawLegend(hdc, *rect, nullptr, &area, std::min(scaleX, scaleY) * 0.5);
  const BOOL drawn = m_diagram->Draw(hdc, &area, TRUE);
  // Returns the shared diagram to screen fonts, since the same object is used for the next
  // painting.
  m_diagram->SetFontScale(-1.0);
  return drawn;
}

void CPointScanDiagramView::OnDraw(CDC* dc) {
  if (!dc || !m_hWnd) return;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  BeginUpdate();
  DrawInto(dc->GetSafeHdc(), client);
  EndUpdate();
}

// Rebuilds the whole diagram, silently so that low memory during a scan does not raise a message
// at each step. BuildDiagram carries the old window over, so a view that shows the newest data can
// keep following it.
void CPointScanDiagramView::OnScanProgress(IBackgroundJob*) {
  BeginUpdate();
  BuildDiagram(TRUE);
  RedrawNow();
  EndUpdate();
}

LRESULT CPointScanDiagramView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The signed casts matter while the mouse is captured: left of or above the window the
  // coordinates are negative and would otherwise become large positive numbers.
  const int x = static_cast<SHORT>(LOWORD(lParam)), y = static_cast<SHORT>(HIWORD(lParam));
  switch (message) {
    case WM_ERASEBKGND:
      // Claims the erase as done, because DrawInto fills the whole client area itself; erasing
      // first would only cause flicker.
      return TRUE;
    case WM_SIZE:
      return 0;
    case WM_HSCROLL:
      OnHorizontalScroll(LOWORD(wParam), static_cast<SHORT>(HIWORD(wParam)));
      return 0;
    case WM_RBUTTONDOWN:
      // This view resets itself first, then m_onReset lets the others follow. The scroll bar comes
      // last, when the axis range is settled.
      ResetZoom();
      if (m_onReset && m_diagram && m_diagram->GetXAxis() && m_diagram->GetYAxis()) m_onReset();
      UpdateScrollBar();
      return 0;
    case WM_LBUTTONDOWN: {
      const LRESULT result = CRecordingView::WindowProc(message, wParam, lParam);
      // Cleared before the diagram is asked, so a press it does not accept cannot continue an
      // earlier zoom.
      m_zooming = FALSE;
      if (m_diagram && m_diagram->OnButtonDown(x, y)) {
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
      // The button state is checked as well as the flag, so the rectangle does not follow a mouse
      // whose button is no longer held.
      if (m_zooming && (wParam & MK_LBUTTON)) {
        // Drawing the rectangle a second time at the same place removes it, so it is drawn once
        // with the old corner and once with the new. The press draws it first and the release
        // draws it last; an unpaired call would leave a trace on screen.
        m_diagram->DrawZoomRectangle(m_hWnd, nullptr);
        m_diagram->OnMouseMove(x, y);
        m_diagram->DrawZoomRectangle(m_hWnd, nullptr);
      }
      return result;
    }
    case WM_LBUTTONUP: {
      // Releases the capture only if this window holds it, and before the base class handles the
      // message.
      if (::GetCapture() == m_hWnd) ::ReleaseCapture();
      const LRESULT result = CRecordingView::WindowProc(message, wParam, lParam);
      if (m_diagram && m_zooming) {
        m_diagram->DrawZoomRectangle(m_hWnd, nullptr);
        if (m_diagram->OnButtonUp(x, y) && m_diagram->GetXAxis()) {
          const CDiagramAxis* axis = m_diagram->GetXAxis();
          // With a callback the new visible range is handed out and the receiver has to see to the
          // redraw, for instance through SetVisibleXRange. Without one, only this view is painted
          // again.
          if (m_onZoom)
            m_onZoom(axis->GetVisibleMinimum(), axis->GetVisibleMaximum());
          else
            RedrawNow();
        }
      }
      // Ends the zoom on every release, even if the diagram was dropped or rebuilt while the
      // button was down.
      m_zooming = FALSE;
      UpdateScrollBar();
      return result;
    }
    default:
      return CRecordingView::WindowProc(message, wParam, lParam);
  }
}
