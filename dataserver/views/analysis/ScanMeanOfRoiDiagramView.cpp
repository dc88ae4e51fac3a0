/*
 * Builds and draws one diagram of region means over time, with its legend, scroll bar and mouse
 * zoom. BuildDiagram reads the means through the owner view, creates axes and series, and
 * publishes m_diagram and m_pairs together; the style, legend and drawing methods all rely on y
 * series k belonging to m_pairs[k]. ScaledRange and Follows pick the time window from the previous
 * full range of the axis, so that range is the state that carries a scroll position over a
 * rebuild. Scrolling and zooming are reported to the owner, while painting, printing and metafiles
 * share PrepareColours and DrawLegend before the plot is drawn.
 */
#include "dataserver/views/analysis/ScanMeanOfRoiDiagramView.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <string>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/toolbars/measure/ScanMeanOfRoiDialogBar.h"
#include "dataserver/toolbars/tools/RoiColors.h"
#include "dataserver/topography/Diagram.h"
#include "dataserver/topography/HoursAxis.h"
#include "dataserver/topography/MinutesAxis.h"
#include "dataserver/topography/TimeAxis.h"
#include "dataserver/topography/ValueAxis.h"
#include "dataserver/views/analysis/AnalysisStrings.h"
#include "dataserver/views/analysis/PrintItemFit.h"
#include "dataserver/views/analysis/MeanOfRoiDiagramView.h"
#include "dataserver/views/analysis/ScanMeanOfRoiView.h"
#include "platform/afx/Dc.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/WindowMessages.h"

IMPLEMENT_DYNCREATE(CScanMeanOfRoiDiagramView, CRecordingView)

namespace {

// The value 4 is left out, so the fourth series (n = 3) gets kind 5.
constexpr int kScanRoiKinds[8] = {1, 2, 3, 5, 6, 7, 8, 9};
constexpr int kScanRoiPlainLine = 10;
constexpr COLORREF kScanRoiLightText = RGB(207, 207, 207);

// The floor of 2 keeps cycles / 2 at 1 or more in Follows and keeps the scroll page from being
// empty.
int ScanRoiCycles(const CScanMeanOfRoiDialogBar* bar) { return std::max(bar->m_cycles, 2); }
// The floor keeps the window width positive even if the bar holds zero or a negative number.
double ScanRoiRange(const CScanMeanOfRoiDialogBar* bar) { return std::max(bar->m_timeRange, 0.001); }

// The number of true entries before index i.
template <class Test>
int ScanRoiCountBefore(int i, Test test) {
  int n = 0;
  for (int k = 0; k < i; ++k) n += test(k) ? 1 : 0;
  return n;
}

}  // namespace

// Adding 8 after the first remainder keeps the index valid for negative n: -1 gives -1 + 8 = 7 and
// so kind 9, while 8 wraps round to kind 1.
int CScanMeanOfRoiDiagramView::KindOf(int n) { return kScanRoiKinds[((n % 8) + 8) % 8]; }

CScanMeanOfRoiDiagramView::CScanMeanOfRoiDiagramView() = default;
CScanMeanOfRoiDiagramView::~CScanMeanOfRoiDiagramView() { m_tip.CloseTip(); }

// The index decides whether this is the last pane, and with it whether the pane has a scroll bar,
// so the bar is refreshed at once.
void CScanMeanOfRoiDiagramView::SetPaneIndex(int index) {
  m_index = index;
  UpdateScrollBar();
}

bool CScanMeanOfRoiDiagramView::IsLastPane() const {
  return m_owner && m_index == m_owner->GetDiagramPaneCount() - 1;
}

// Copies the times out of the current x series, so the result describes the diagram as last built
// and not the data store. Callers must allow for an empty vector.
std::vector<double> CScanMeanOfRoiDiagramView::Times() const {
  std::vector<double> times;
  const CDiagramSeries* x = m_diagram ? m_diagram->GetXSeries(0) : nullptr;
  for (int i = 0; x && i < x->GetCount(); ++i) times.push_back(x->GetValue(i));
  return times;
}

// Each scaling mode has its own tolerance. With a time range of 4 and a newest time of 10, the
// pane follows as long as the old window reached 8. With 4 cycles out of 10 points, the window
// must have reached times[10 - 2 - 1], the eighth point. Without scaling it must have reached the
// newest time, less 0.001 for rounding. If the cycles cover all points there is nothing to follow.
bool CScanMeanOfRoiDiagramView::Follows(double, double oldMax) const {
  const CScanMeanOfRoiDialogBar* bar = m_owner ? m_owner->Bar() : nullptr;
  const std::vector<double> times = Times();
  if (!bar || times.empty()) return false;
  const double newest = *std::max_element(times.begin(), times.end());
  if (bar->IsScalingTimeRange()) return newest - ScanRoiRange(bar) / 2 <= oldMax;
  if (bar->IsScalingCycles()) {
    const int n = static_cast<int>(times.size()), cycles = ScanRoiCycles(bar);
    return cycles < n && times[static_cast<size_t>(n - cycles / 2 - 1)] <= oldMax;
  }
  return newest - 0.001 <= oldMax;
}

// Starts from the whole span of the times, or 0 to 1 without any, and narrows it by the bar's
// mode; a branch that sets nothing leaves that span. fromScaling marks a change made in the bar,
// where the old start is kept but the width is worked out anew.
void CScanMeanOfRoiDiagramView::ScaledRange(const std::vector<double>& times, bool following, bool hasOld,
                                            double oldMin, double oldMax, bool fromScaling, double* lo,
                                            double* hi) const {
  const int n = static_cast<int>(times.size());
  *lo = n < 1 ? 0.0 : times.front();
  *hi = n < 1 ? 1.0 : times.back();
  const CScanMeanOfRoiDialogBar* bar = m_owner ? m_owner->Bar() : nullptr;
  if (!bar) return;
  // Clamping the index lets the callers compute window ends without checking them, but it still
  // needs at least one time.
  auto time = [&](int i) { return times[static_cast<size_t>(std::clamp(i, 0, std::max(n - 1, 0)))]; };
  if (bar->IsScalingTimeRange()) {
    const double d = ScanRoiRange(bar);
    // A following window ends at the newest time, unless the recording is still shorter than the
    // window. With d = 5, times 0 to 12 give 7 to 12, while times 0 to 3 give 0 to 5.
    if (following) {
      if (*hi - d <= *lo) *hi = *lo + d;
      else *lo = *hi - d;
    } else if (hasOld) {
      // The user has moved the window, so its start stays put. A window reaching past the data is
      // pulled back to end at the last time, or becomes 0 to d if that would start below zero.
      if (oldMax > *hi) {
        if (*hi - d < 0) *lo = 0, *hi = d;
        else *lo = *hi - d;
      } else {
        *lo = oldMin, *hi = oldMin + d;
      }
    } else {
      *lo = 0, *hi = d;
    }
  } else if (bar->IsScalingCycles()) {
    const int cycles = ScanRoiCycles(bar);
    // With no more points than cycles, the whole span stands.
    if (cycles >= n) return;
    // A window of n cycles spans n intervals and so n + 1 points: 10 points and 4 cycles give
    // times[5] to times[9].
    if (following) {
      if (n - 1 >= cycles) *lo = time(n - cycles - 1);
    } else if (fromScaling) {
      // Finds the first time at the old start, with 0.001 of slack so that rounding does not skip
      // a point. If too few points follow it, the window moves back to the last full one.
      int i = 0;
      while (i < n && !(times[static_cast<size_t>(i)] > oldMin - 0.001)) ++i;
      if (i + cycles < n) *lo = time(i), *hi = time(i + cycles);
      else *lo = time(n - cycles - 1), *hi = time(n - 1);
    } else if (hasOld) {
      *lo = oldMin, *hi = oldMax;
    } else {
      *lo = 0, *hi = time(cycles);
    }
  }
}

// Works on a local diagram and moves it into the members at the very end. The old diagram is
// dropped early, so after any failure the pane has neither diagram nor pairs, and the other
// methods must cope with a null m_diagram.
BOOL CScanMeanOfRoiDiagramView::BuildDiagram(BOOL silent) {
  m_pairs.clear();
  m_title.clear();
  if (!m_owner || !m_owner->Bar()) {
    m_diagram.reset();
    return FALSE;
  }
  bool hasOld = false, following = false;
  double oldMin = 0, oldMax = 0;
  // This must run before the reset below: the old range comes from the axis, and Follows reads the
  // old x series through Times.
  if (m_diagram && m_diagram->GetXAxis()) {
    hasOld = true;
    oldMin = m_diagram->GetXAxis()->GetFullMinimum();
    oldMax = m_diagram->GetXAxis()->GetFullMaximum();
    following = Follows(oldMin, oldMax);
  }
  m_diagram.reset();
  CImageDataStore* data = m_owner->MeanData();
  if (m_timeCount <= 0 || !data) return FALSE;
  const CImageGeometry g = data->GetGeometry();
  if (g.m_nChannels < 1 || g.m_nTimePoints < 1) return FALSE;
  // Reports the shortage, muted when silent is set, and supplies the FALSE that the caller
  // returns.
  auto lowMemory = [&] {
    ReportMessage(SilentIf(kMsgLowOnMemory, silent));
    return FALSE;
  };
  std::unique_ptr<double[]> stamps(data->CreateTimeStampArray());
  if (!stamps) return lowMemory();
  // The pane may ask for more points than the data holds; the smaller count bounds both the stamps
  // and the means read below.
  const int n = std::min(m_timeCount, static_cast<int>(g.m_nTimePoints));
  const std::vector<double> times(stamps.get(), stamps.get() + n);
  auto diagram = std::unique_ptr<CDiagram>(new (std::nothrow) CDiagram);
  if (!diagram) return lowMemory();
  diagram->SetGrid(TRUE, RGB(208, 208, 208), 0, PS_SOLID);
  // Time labels of a narrow pane would run together ("0.00.51.0").
  diagram->m_leaveOutCrowdedLabels = TRUE;
  double lo = 0, hi = 1;
  ScaledRange(times, following, hasOld, oldMin, oldMax, false, &lo, &hi);
  // The unit picks the axis class; anything but minutes or hours falls back to CTimeAxis.
  const int unit = m_owner->GetTimeUnit();
  CDiagramAxis* timeAxis = unit == CScanMeanOfRoiView::kMinutes ? new (std::nothrow) CMinutesAxis
                           : unit == CScanMeanOfRoiView::kHours ? static_cast<CDiagramAxis*>(new (std::nothrow) CHoursAxis)
                                                                : new (std::nothrow) CTimeAxis;
  if (!timeAxis) return lowMemory();
  timeAxis->SetRange(lo, hi);
  timeAxis->ShowFullRange();
  timeAxis->SetTitle(kTimeTitle);
  timeAxis->m_labelFontSize = timeAxis->m_titleFontSize = 9;
  diagram->SetXAxis(timeAxis);
  auto* x = new (std::nothrow) CDiagramSeries;
  // Until AddXSeries succeeds the series still belongs to this method, hence the delete on both
  // failure paths. The y series below follow the same rule.
  if (!x || !x->SetDoubleValues(times.data(), n, TRUE)) {
    delete x;
    return lowMemory();
  }
  x->SetVisible(TRUE);
  if (!diagram->AddXSeries(x, TRUE)) {
    delete x;
    return lowMemory();
  }
  const ScanMeanOfRoiRegions regions = m_owner->Regions();
  const std::vector<int> on = m_owner->ChannelsOn();
  const int arrangement = m_owner->GetArrangement();
  std::string title = AnalysisText(kIntensityText);
  // The pairs this pane shows and the plane each one's means are read from.
  std::vector<std::pair<int, int>> pairs;
  // Runs parallel to pairs: planes[k] belongs to pairs[k], so both must grow together.
  std::vector<int> planes;
  BOOL quiet = silent;
  if (arrangement == CScanMeanOfRoiView::kAllInOne) {
    // LegendEntries computes series numbers from this nesting of channels and regions, so the two
    // have to change together.
    for (int c : on)
      for (int r = 0; r < regions.GetRoiCount(); ++r)
        if (regions.IsRoiShown(r)) pairs.emplace_back(r, c), planes.push_back(regions.GetRoiPlane(r));
  } else if (arrangement == CScanMeanOfRoiView::kPerChannel) {
    CSafeString name;
    m_owner->GetChannelName(m_index, &name);
    title += std::string(" ") + static_cast<const char*>(name);
    for (int r = 0; r < regions.GetRoiCount(); ++r)
      if (regions.IsRoiShown(r)) pairs.emplace_back(r, m_index), planes.push_back(regions.GetRoiPlane(r));
    // A channel pane reads its means quietly whatever the caller asked; the low-memory report
    // still goes by silent.
    quiet = TRUE;
  } else {
    // The pane index counts enabled regions only, while the label shows the region's own number.
    // With regions 0 and 2 enabled, pane 1 is labelled "ROI 3". If no enabled region has that
    // position, the label is one past the region count.
    int label = regions.GetRoiCount() + 1;
    for (int r = 0, position = 0; r < regions.GetRoiCount(); ++r) {
      if (!regions.IsRoiEnabled(r)) continue;
      if (position++ == m_index) {
        label = r + 1;
        break;
      }
    }
    char text[32];
    std::snprintf(text, sizeof text, "ROI %d", label);
    m_title = text;
    title += std::string(" ") + text;
    // The pair holds the pane index, a position among the enabled regions, and not the region
    // number used in the label. Colour, symbol and line style ignore the region in this
    // arrangement.
    for (int c : on) pairs.emplace_back(m_index, c), planes.push_back(m_index);
  }
  // Adds exactly one y series per pair and gives up on the first failure, which keeps series
  // numbers and pair numbers equal.
  for (size_t k = 0; k < pairs.size(); ++k) {
    std::vector<double> values;
    if (!CScanMeanOfRoiView::ReadMeans(data, pairs[k].second, planes[k], n, &values, quiet)) return FALSE;
    auto* y = new (std::nothrow) CDiagramSeries;
    if (!y || !y->SetDoubleValues(values.data(), static_cast<int>(values.size()), TRUE)) {
      delete y;
      return lowMemory();
    }
    y->SetVisible(TRUE);
    if (!diagram->AddYSeries(y, TRUE)) {
      delete y;
      return lowMemory();
    }
  }
  auto* valueAxis = new (std::nothrow) CValueAxis;
  if (!valueAxis) return lowMemory();
  // One wide channel is enough to give the value axis the larger range, whichever channels this
  // pane shows.
  valueAxis->SetRange(0, m_owner->HasWideChannel() ? 4096 : 256);
  valueAxis->ShowFullRange();
  valueAxis->SetTitleText(title.c_str());
  valueAxis->SetTickCount(6);
  valueAxis->m_labelFontSize = valueAxis->m_titleFontSize = 9;
  diagram->SetYAxis(valueAxis);
  CEventMarkerTip::FillDiagramMarkers(diagram.get(), data);
  m_diagram = std::move(diagram);
  m_pairs = std::move(pairs);
  // Both calls read the members just set, so they have to come after the moves.
  ApplySeriesStyles();
  UpdateScrollBar();
  return TRUE;
}

// Repaints even if the build failed, so that the old curves disappear and DrawInto fills the pane
// white.
void CScanMeanOfRoiDiagramView::RebuildDiagram() {
  BuildDiagram(TRUE);
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

// With symbols every series is black, as the kind tells them apart. Otherwise the channel gives
// the colour where a pane can show several channels, and the region gives it elsewhere. Colours
// are halved on a light background to stand out.
COLORREF CScanMeanOfRoiDiagramView::GetSeriesColor(int region, int channel) const {
  if (!m_owner || !m_owner->Bar() || m_owner->UsesSymbols()) return 0;
  const double scale = IsDarkColor(m_owner->GetBackgroundColor()) ? 1.0 : 0.5;
  const int arrangement = m_owner->GetArrangement();
  const bool byChannel = arrangement == CScanMeanOfRoiView::kPerRoi ||
                         (arrangement == CScanMeanOfRoiView::kAllInOne && m_owner->ChannelsOn().size() > 1);
  return ScaleColor(scale, byChannel ? m_owner->GetChannelColor(channel) : GetAutoRoiColor(region));
}

// Numbers the series by e, the enabled regions before this one, and o, the channel's position
// among those switched on. With symbols, all in one, 3 channels, e = 2 and o = 1 give 2 * 3 + 1 =
// 7 and so kind 9. Without symbols the colour tells channels apart, so the kind is needed only for
// regions that share a diagram with several channels.
int CScanMeanOfRoiDiagramView::GetSeriesSymbol(int region, int channel) const {
  if (!m_owner) return kScanRoiPlainLine;
  const ScanMeanOfRoiRegions regions = m_owner->Regions();
  const std::vector<int> on = m_owner->ChannelsOn();
  const int s = static_cast<int>(on.size());
  const int e = ScanRoiCountBefore(region, [&](int k) { return regions.IsRoiEnabled(k); });
  const int o = static_cast<int>(std::find(on.begin(), on.end(), channel) - on.begin());
  const int arrangement = m_owner->GetArrangement();
  if (m_owner->UsesSymbols()) {
    if (arrangement == CScanMeanOfRoiView::kAllInOne) return KindOf(e * s + o);
    if (arrangement == CScanMeanOfRoiView::kPerChannel) return KindOf(e);
    return KindOf(o);
  }
  return arrangement == CScanMeanOfRoiView::kAllInOne && s >= 2 ? KindOf(e) : kScanRoiPlainLine;
}

// Uses the same numbering as GetSeriesSymbol, but counts how often its eight kinds have been used
// up. Series number 9 has kind 2 again, and 9 / 8 + 1 = 2 tells it from series number 1 with style
// 1.
int CScanMeanOfRoiDiagramView::GetSeriesLineStyle(int region, int channel) const {
  if (!m_owner) return 1;
  const ScanMeanOfRoiRegions regions = m_owner->Regions();
  const std::vector<int> on = m_owner->ChannelsOn();
  const int s = static_cast<int>(on.size());
  const int e = ScanRoiCountBefore(region, [&](int k) { return regions.IsRoiEnabled(k); });
  const int o = static_cast<int>(std::find(on.begin(), on.end(), channel) - on.begin());
  const int arrangement = m_owner->GetArrangement();
  if (m_owner->UsesSymbols()) {
    if (arrangement == CScanMeanOfRoiView::kAllInOne) return (e * s + o) / 8 + 1;
    if (arrangement == CScanMeanOfRoiView::kPerChannel) return e / 8 + 1;
    return o / 8 + 1;
  }
  return arrangement == CScanMeanOfRoiView::kAllInOne && s > 1 ? e / 8 + 1 : 1;
}

// Passes on the diagram's background, so a new background must be set before this runs, as
// PrepareColours does.
void CScanMeanOfRoiDiagramView::ApplySeriesStyles() {
  if (!m_diagram) return;
  for (size_t k = 0; k < m_pairs.size(); ++k)
    if (CDiagramSeries* s = m_diagram->GetYSeries(static_cast<int>(k))) {
      const auto [region, channel] = m_pairs[k];
      s->SetStyle(GetSeriesSymbol(region, channel), GetSeriesColor(region, channel), m_diagram->GetBackgroundColor(),
                  1, PS_SOLID, TRUE);
    }
}

// Names only what differs between the series: channel and region, region alone, or channel alone.
// A single series gets no entries and the column count stays 0, which DrawLegend takes as no
// legend.
std::vector<std::string> CScanMeanOfRoiDiagramView::LegendEntries(int* columns, std::vector<int>* series) const {
  *columns = 0;
  series->clear();
  std::vector<std::string> entries;
  if (!m_owner || !m_diagram) return entries;
  const ScanMeanOfRoiRegions regions = m_owner->Regions();
  const std::vector<int> on = m_owner->ChannelsOn();
  const int s = static_cast<int>(on.size()), e = regions.GetShownRoiCount();
  const int arrangement = m_owner->GetArrangement();
  std::vector<int> shown;
  for (int r = 0; r < regions.GetRoiCount(); ++r)
    if (regions.IsRoiShown(r)) shown.push_back(r);
  char text[160];
  auto name = [&](int c) {
    CSafeString n;
    m_owner->GetChannelName(c, &n);
    return std::string(static_cast<const char*>(n));
  };
  if (arrangement == CScanMeanOfRoiView::kAllInOne && e >= 2 && s >= 2) {
    // Series order: channel outer, region inner; the grid a column per channel.
    for (int row = 0; row < e; ++row)
      for (int column = 0; column < s; ++column) {
        std::snprintf(text, sizeof text, "  %s ROI %0d : ", name(on[static_cast<size_t>(column)]).c_str(),
                      shown[static_cast<size_t>(row)] + 1);
        entries.push_back(text);
        // Entries run row by row but series run column by column. With e = 3 and s = 2, the entry
        // at row 1, column 1 is the fourth one, yet it shows series 1 * 3 + 1 = 4.
        series->push_back(column * e + row);
      }
    *columns = s;
    return entries;
  } else if (e >= 2 && (arrangement == CScanMeanOfRoiView::kPerChannel ||
                        (arrangement == CScanMeanOfRoiView::kAllInOne && s == 1))) {
    // Regions wrap after five columns, so seven of them fill two rows.
    for (int r : shown) {
      std::snprintf(text, sizeof text, "  ROI %0d : ", r + 1);
      entries.push_back(text);
    }
    *columns = std::min(static_cast<int>(entries.size()), 5);
  } else if (s >= 2 && (arrangement == CScanMeanOfRoiView::kPerRoi ||
                        (arrangement == CScanMeanOfRoiView::kAllInOne && e == 1))) {
    for (int c : on) entries.push_back("  " + name(c) + " : ");
    *columns = s;
  }
  // With only regions or only channels listed, entries and series have the same order.
  for (size_t k = 0; k < entries.size(); ++k) series->push_back(static_cast<int>(k));
  return entries;
}

// Puts the legend along the bottom of rect and returns what is left above it in diagram. With
// measure set it only computes the size and draws nothing, so dc may then be null. A negative
// fontScale selects the fixed screen font and a sample scale of 1.
BOOL CScanMeanOfRoiDiagramView::DrawLegend(HDC dc, const RECT& rect, RECT* measure, RECT* diagram, double fontScale) {
  // Filled in first, so that a pane without a legend leaves the whole rectangle to the plot and
  // measures as empty.
  if (diagram) *diagram = rect;
  if (measure) *measure = RECT{};
  int columns = 0;
  std::vector<int> series;
  const std::vector<std::string> entries = LegendEntries(&columns, &series);
  if (entries.empty() || columns < 1) return TRUE;
  // Rounds up, so a partly filled last row still gets its height.
  const int rows = (static_cast<int>(entries.size()) + columns - 1) / columns;
  const double s = fontScale >= 0 ? fontScale : 1.0;
  HFONT font = fontScale >= 0 ? CreateFontByName("Arial", std::max(1, static_cast<int>(8 * fontScale)))
                              : CreateFontByName("MS Sans Serif", 8);
  if (!font) return FALSE;
  // Text can only be measured on a device context; without one the screen's is borrowed and given
  // back below.
  HDC measureDc = dc ? dc : ::GetDC(nullptr);
  HGDIOBJ old = SelectObject(measureDc, font);
  RECT sample{};
  CDiagram::GetLegendSampleSize(&sample, s);
  int textWidth = 0, rowHeight = sample.bottom;
  for (const std::string& t : entries) {
    SIZE size{};
    GetTextExtentSafe(measureDc, t.c_str(), static_cast<int>(t.size()), &size);
    textWidth = std::max<int>(textWidth, size.cx);
    rowHeight = std::max<int>(rowHeight, size.cy);
  }
  // A cell is the widest text plus its sample, the same for all entries, so that the columns line
  // up.
  const int cell = textWidth + sample.right, height = rowHeight * rows;
  BOOL ok = TRUE;
  if (measure) {
    *measure = RECT{0, 0, cell * columns, height};
  } else if (dc) {
    // m_diagram is set here: without it LegendEntries returns nothing and the method has already
    // returned.
    const COLORREF background = m_diagram->GetBackgroundColor();
    const RECT block{rect.left, rect.bottom - height, rect.right, rect.bottom};
    ok = FillRectFast(dc, block, background);
    const COLORREF oldText = SetTextColor(dc, IsDarkColor(background) ? kScanRoiLightText : RGB(0, 0, 0));
    const COLORREF oldBack = SetBkColor(dc, background);
    for (size_t k = 0; k < entries.size(); ++k) {
      const LONG left = rect.left + static_cast<LONG>(k % static_cast<size_t>(columns)) * cell;
      const LONG top = block.top + static_cast<LONG>(k / static_cast<size_t>(columns)) * rowHeight;
      RECT at{left, top, left + textWidth, top + rowHeight};
      ExtTextOutA(dc, at.left, at.top, ETO_OPAQUE | ETO_CLIPPED, &at, entries[k].c_str(),
                  static_cast<UINT>(entries[k].size()), nullptr);
      // The call stands before "&& ok" so that one failed sample does not stop the others from
      // being drawn.
      ok = m_diagram->DrawLegendSample(dc, s, RECT{at.right, top, at.right + sample.right, top + rowHeight},
                                       series[k], TRUE) && ok;
    }
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
  }
  // A legend taller than the rectangle leaves a plot of zero height, not an inverted one.
  if (diagram) *diagram = RECT{rect.left, rect.top, rect.right, std::max<LONG>(rect.top, rect.bottom - height)};
  // The font must be out of the device context before that is released and the font deleted.
  SelectObject(measureDc, old);
  if (!dc) ::ReleaseDC(nullptr, measureDc);
  DeleteObject(font);
  return ok;
}

// Shows the bar only on the last pane, and only if the scaled window is shorter than the
// recording. The units depend on the mode, and OnScroll has to convert them back in the same way.
void CScanMeanOfRoiDiagramView::UpdateScrollBar() {
  if (!m_hWnd) return;
  const CScanMeanOfRoiDialogBar* bar = m_owner ? m_owner->Bar() : nullptr;
  const std::vector<double> times = Times();
  const int count = std::min(m_timeCount, static_cast<int>(times.size()));
  const double shownMinimum = m_diagram && m_diagram->GetXAxis() ? m_diagram->GetXAxis()->GetFullMinimum() : 0.0;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  bool shown = false;
  if (bar && IsLastPane() && bar->IsScalingTimeRange()) {
    const double d = ScanRoiRange(bar);
    const double f = count > 0 ? times[static_cast<size_t>(count - 1)] - times.front() : 0.0;
    if (f > d) {
      shown = true;
      info.nMin = 0, info.nMax = kScrollUnits;
      // Page and position are shares of the recorded span in kScrollUnits. A window of 10 in a
      // span of 40, starting at 20, gives a page of 2500 and a position of 5000.
      info.nPage = static_cast<UINT>(d * kScrollUnits / f);
      info.nPos = static_cast<int>(shownMinimum * kScrollUnits / f);
    }
  } else if (bar && IsLastPane() && bar->IsScalingCycles()) {
    const int cycles = ScanRoiCycles(bar);
    // In this mode one scroll unit is one time point, and the position is the first point not
    // before the window's start.
    if (cycles < count) {
      shown = true;
      int first = 0;
      while (first < count && times[static_cast<size_t>(first)] < shownMinimum) ++first;
      info.nMin = 0, info.nMax = count, info.nPage = static_cast<UINT>(cycles), info.nPos = first;
    }
  }
  ::ShowScrollBar(m_hWnd, SB_HORZ, shown);
  if (shown) ::SetScrollInfo(m_hWnd, SB_HORZ, &info, TRUE);
}

// Turns a scroll request into a time window by reversing the units of UpdateScrollBar. The range
// goes to the owner; this pane's axis is not touched here.
void CScanMeanOfRoiDiagramView::OnScroll(int code, int thumb) {
  const CScanMeanOfRoiDialogBar* bar = m_owner ? m_owner->Bar() : nullptr;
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
    case SB_THUMBTRACK: position = thumb; break;
    case SB_LEFT: position = 0; break;
    case SB_RIGHT: position = info.nMax; break;
    // The end of a thumb drag lands here too; SB_THUMBTRACK has already moved the window by then.
    default: return;
  }
  // The last position leaves a full page in view: with 10000 units and a page of 2500 it is 7500.
  position = std::clamp(position, info.nMin, std::max(info.nMin, info.nMax - page));
  ::SetScrollPos(m_hWnd, SB_HORZ, position, TRUE);
  const std::vector<double> times = Times();
  if (!bar || times.empty()) return;
  double start = 0, end = 0;
  if (bar->IsScalingTimeRange()) {
    const auto [low, high] = std::minmax_element(times.begin(), times.end());
    const int span = info.nMax - info.nMin;
    // For a span of 40, position 7500 of 10000 starts the window at 30.
    start = span > 0 ? (*high - *low) * position / span : *low;
    end = start + bar->m_timeRange;
  } else if (bar->IsScalingCycles()) {
    const int count = std::min(m_timeCount, static_cast<int>(times.size())), cycles = ScanRoiCycles(bar);
    if (count == 0) return;
    start = position < count ? times[static_cast<size_t>(position)] : 0.0;
    // Near the end fewer points may remain than the window wants, so it then ends at the last
    // counted point.
    end = position + cycles < count ? times[static_cast<size_t>(position + cycles)] : times[static_cast<size_t>(count - 1)];
  } else {
    return;
  }
  m_owner->SetDiagramRange(start, end);
}

// Applies a changed scaling mode to the existing diagram without reading the means again. It
// returns FALSE and changes nothing if there is no axis or x series to work on.
BOOL CScanMeanOfRoiDiagramView::ApplyAbscissaScaling() {
  if (!m_owner || !m_owner->Bar() || m_timeCount <= 0 || !m_diagram || !m_diagram->GetXAxis() ||
      m_diagram->GetXSeriesCount() < 1)
    return FALSE;
  CDiagramAxis* axis = m_diagram->GetXAxis();
  const double oldMin = axis->GetFullMinimum(), oldMax = axis->GetFullMaximum();
  std::vector<double> times = Times();
  // Only the points the pane is set to show count for the new window, even if the x series holds
  // more.
  times.resize(std::min(times.size(), static_cast<size_t>(m_timeCount)));
  double lo = 0, hi = 1;
  ScaledRange(times, Follows(oldMin, oldMax), true, oldMin, oldMax, true, &lo, &hi);
  axis->SetRange(lo, hi);
  axis->ShowFullRange();
  UpdateScrollBar();
  if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  return TRUE;
}

void CScanMeanOfRoiDiagramView::ResetZoom() {
  if (m_diagram) m_diagram->ShowFullRanges();
  if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Moves the full range, which later calls of BuildDiagram and ApplyAbscissaScaling read as the old
// range, so the choice outlasts a rebuild.
void CScanMeanOfRoiDiagramView::SetRange(double xMin, double xMax) {
  if (m_diagram && m_diagram->GetXAxis()) {
    m_diagram->GetXAxis()->SetRange(xMin, xMax);
    m_diagram->GetXAxis()->ShowFullRange();
  }
  if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Changes just the visible part, so ResetZoom can return to the untouched full range. The fields
// are set directly, which is why the ticks must be updated here. The value limits are ignored.
void CScanMeanOfRoiDiagramView::SetTimeRange(double xMin, double xMax, double, double) {
  if (m_diagram && m_diagram->GetXAxis()) {
    CDiagramAxis* axis = m_diagram->GetXAxis();
    axis->m_visibleMinimum = xMin;
    axis->m_visibleMaximum = xMax;
    axis->UpdateTicks();
  }
  if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Needs a diagram, so callers check for one first. The background is set before the series styles
// because those read it back from the diagram.
void CScanMeanOfRoiDiagramView::PrepareColours(double scale) {
  m_diagram->SetFontScale(scale);
  m_diagram->SetLineScale(scale);
  const COLORREF background = m_owner ? m_owner->GetBackgroundColor() : RGB(255, 255, 255);
  m_diagram->SetBackground(TRUE, background);
  m_diagram->SetForegroundColor(IsDarkColor(background) ? kScanRoiLightText : RGB(0, 0, 0));
  ApplySeriesStyles();
}

// The screen path, also used for fitted images: a scale of -1 selects the fixed screen font in
// DrawLegend.
BOOL CScanMeanOfRoiDiagramView::DrawInto(HDC dc, const RECT& rect) {
  if (!m_diagram) {
    FillRectBrush(dc, rect, RGB(255, 255, 255));
    return FALSE;
  }
  PrepareColours(-1.0);
  RECT plot = rect;
  // The legend comes first because its height decides how much room the plot gets.
  if (!DrawLegend(dc, rect, nullptr, &plot, -1.0)) return FALSE;
  return m_diagram->DrawBuffered(dc, plot, TRUE);
}

// Adds the legend's height to the diagram's minimum size and widens to the legend if needed, but
// caps the width at 300. Without a diagram a default size is returned as a success.
BOOL CScanMeanOfRoiDiagramView::GetPreferredSize(RECT* rect) {
  if (!rect) return FALSE;
  *rect = RECT{0, 0, 240, 180};
  if (!m_diagram) return TRUE;
  PrepareColours(-1.0);
  RECT measured{};
  if (!m_diagram->MeasureMinimumSize(nullptr, &measured, TRUE)) return FALSE;
  LONG width = measured.right - measured.left, height = measured.bottom - measured.top;
  RECT legend{};
  // With no device context and a measure rectangle, this call only measures.
  if (!DrawLegend(nullptr, RECT{0, 0, width, height}, &legend, nullptr, -1.0)) return FALSE;
  width = std::max<LONG>(width, legend.right);
  height += legend.bottom;
  *rect = RECT{0, 0, std::min<LONG>(width, 300), height};
  return TRUE;
}

void CScanMeanOfRoiDiagramView::OnDraw(CDC* dc) {
  if (!dc || !m_hWnd) return;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  DrawInto(dc->GetSafeHdc(), client);
}

BOOL CScanMeanOfRoiDiagramView::DrawImageFitted(CDC* dc, const RECT* rect) {
  return dc && rect && DrawInto(dc->GetSafeHdc(), *rect);
}

// The pane is a single print item, so any other number is refused.
BOOL CScanMeanOfRoiDiagramView::CalcPrintLayout(int item, const RECT* page, RECT* rect, double* scaleX,
                                                double* scaleY, int* keepAspect, int* drawsScaled) {
  if (item != 0 || !page) return FALSE;
  RECT preferred{};
  if (!GetPreferredSize(&preferred)) return FALSE;
  return FitPrintItemToPage(preferred, *page, rect, scaleX, scaleY, keepAspect, drawsScaled);
}

BOOL CScanMeanOfRoiDiagramView::CalcMetafileExtent(int index, RECT* rect, double* scale, DWORD* flags) {
  RECT preferred{};
  if (index != 0 || !GetPreferredSize(&preferred)) return FALSE;
  return DiagramPictureExtent(m_hWnd, preferred, 10, rect, scale, flags);
}

BOOL CScanMeanOfRoiDiagramView::DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) {
  if (item != 0 || !dc || !rect || !m_diagram) return FALSE;
  // The smaller scale keeps fonts and lines in proportion: scales of 10 and 8 give 4.
  const double s = std::min(scaleX, scaleY) * 0.5;
  PrepareColours(s);
  RECT plot = *rect;
  if (!DrawLegend(dc->GetSafeHdc(), *rect, nullptr, &plot, s)) return FALSE;
  // Draws directly into the metafile's device context, unlike the buffered screen path.
  return m_diagram->Draw(dc->GetSafeHdc(), &plot, TRUE);
}

LRESULT CScanMeanOfRoiDiagramView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The cast to SHORT keeps the sign: during a captured drag the mouse can be left of or above the
  // window, with negative coordinates.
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
    // Reports the background as erased, so no default erase runs ahead of the painting in
    // DrawInto.
    case WM_ERASEBKGND: return TRUE;
    case WM_SIZE: return 0;
    case WM_HSCROLL:
      OnScroll(LOWORD(wParam), static_cast<SHORT>(HIWORD(wParam)));
      return 0;
    case WM_LBUTTONDOWN: {
      const LRESULT result = CRecordingView::WindowProc(message, wParam, lParam);
      // Stays false if the diagram does not accept the point, and the later move and release then
      // leave the zoom alone.
      m_zooming = m_diagram && m_diagram->OnButtonDown(x, y);
      if (m_zooming) {
        ::SetCapture(m_hWnd);
        m_diagram->DrawZoomRectangle(m_hWnd, nullptr);
      }
      return result;
    }
    case WM_MOUSEMOVE: {
      const LRESULT result = CRecordingView::WindowProc(message, wParam, lParam);
      if (!m_diagram) return result;
      if (!(wParam & MK_LBUTTON)) m_tip.UpdateDiagramTip(this, m_diagram.get(), static_cast<UINT>(wParam), x, y);
      else if (m_zooming) {
        // The rectangle is drawn once before and once after the corner moves, matching the calls
        // on button down and button up; keep these calls paired.
        m_diagram->DrawZoomRectangle(m_hWnd, nullptr);
        m_diagram->OnMouseMove(x, y);
        m_diagram->DrawZoomRectangle(m_hWnd, nullptr);
      }
      return result;
    }
    case WM_LBUTTONUP: {
      // Capture is released first, whether or not a zoom was under way, so the window cannot keep
      // the mouse.
      if (::GetCapture() == m_hWnd) ::ReleaseCapture();
      const LRESULT result = CRecordingView::WindowProc(message, wParam, lParam);
      if (m_diagram && m_zooming) {
        m_diagram->DrawZoomRectangle(m_hWnd, nullptr);
        // The diagram has already zoomed itself; its visible ranges are passed to the owner, and
        // only a pane without one repaints itself here.
        if (m_diagram->OnButtonUp(x, y) && m_diagram->GetXAxis() && m_diagram->GetYAxis()) {
          const CDiagramAxis* ax = m_diagram->GetXAxis();
          const CDiagramAxis* ay = m_diagram->GetYAxis();
          if (m_owner)
            m_owner->SetDiagramTimeRange(ax->GetVisibleMinimum(), ax->GetVisibleMaximum(), ay->GetVisibleMinimum(),
                                         ay->GetVisibleMaximum());
          else ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        }
        UpdateScrollBar();
      }
      // Cleared on every release, so a later move with the button held cannot continue an old
      // drag.
      m_zooming = FALSE;
      return result;
    }
    // The right button undoes the zoom: first in this diagram, then through the owner if there is
    // one.
    case WM_RBUTTONDOWN: {
      const LRESULT result = CRecordingView::WindowProc(message, wParam, lParam);
      if (!m_diagram) return result;
      m_diagram->ShowFullRanges();
      if (m_owner && m_diagram->GetXAxis() && m_diagram->GetYAxis()) m_owner->ResetDiagramZoom();
      else ::InvalidateRect(m_hWnd, nullptr, FALSE);
      UpdateScrollBar();
      return result;
    }
    // Closes the tip while the window still exists; the base class then handles the message as
    // usual.
    case WM_DESTROY: m_tip.CloseTip(); break;
    default: break;
  }
  return CRecordingView::WindowProc(message, wParam, lParam);
}
