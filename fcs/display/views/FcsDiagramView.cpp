/*
 * The common engine of the diagram panes. A rebuild lists the curves to show, fetches each one's
 * data through the derived class, fills the diagram's series, folds the values into axis ranges
 * and prepares legend texts and value pairs; painting, picture copying and value export then work
 * from that result. Series, axes and mark bands are reused between rebuilds because a running
 * measurement rebuilds often. Normalization mode and markers are shared through the view manager,
 * so a change must be copied there before a refresh, which reads them back. Mouse input is
 * converted to layout coordinates with the scale of the last drawing.
 */
#include "fcs/display/views/FcsDiagramView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/topography/DiagramBand.h"
#include "fcs/display/app/FcsModuleResources.h"
#include "fcs/display/charts/DiagramCurve.h"
#include "fcs/display/charts/FcsDiagram.h"
#include "fcs/display/data/FcsDataInterface.h"
#include "fcs/display/ui/CurveTable.h"
#include "fcs/display/ui/FcsCorrelationDialogBar.h"
#include "fcs/display/ui/FcsResultTable.h"
#include "fcs/display/ui/FcsTextExport.h"
#include "fcs/display/ui/FcsViewManager.h"
#include "platform/afx/Dc.h"
#include "dataserver/dialogs/ImageFileDialog.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/Menus.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

IMPLEMENT_DYNCREATE(CFcsDiagramView, CFcsView)

namespace {

// The row is the curve's group, the column its running number within the group modulo 4.
// RebuildDiagram numbers from 1, so the first curve of a group takes column 1 and the fourth takes
// column 0.
constexpr COLORREF kPalette[4][4] = {
    {RGB(192, 0, 0), RGB(192, 192, 0), RGB(127, 255, 0), RGB(127, 0, 0)},
    {RGB(0, 0, 192), RGB(0, 192, 192), RGB(0, 255, 127), RGB(0, 0, 127)},
    {RGB(0, 0, 0), RGB(128, 128, 128), RGB(64, 64, 64), RGB(192, 192, 192)},
    {RGB(0, 128, 0), RGB(0, 128, 0), RGB(0, 128, 0), RGB(0, 128, 0)},
};
// Overwrites marked points in the marks' curve. It lies far below real values but does not disturb
// the axes, because the ranges are taken from the trace's own x and y before the marks are
// touched.
constexpr double kHiddenMark = -1e150;
constexpr int kLegendTextLimit = 255;

// The form of the comparison matters: with a NaN as value it is false and the extreme so far is
// kept.
double LowerOf(double value, double low) { return value < low ? value : low; }
double HigherOf(double value, double high) { return value > high ? value : high; }

// The smallest and largest of v[0 .. count) folded into low and high, whole
// blocks of sixteen at a time in independent registers (the compiler leaves
// a reduction of this kind scalar), where the processor has the wide
// registers; answers how many values it took, the caller takes the rest.
// Four chains per extreme cover the latency of min/max, so the scan runs
// at the rate the values load. min/max answer their second operand where
// either is a NaN: a NaN is passed over as in the scalar rest.
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("avx"))) int ScanExtremesWide(const double* v, int count, double& low, double& high) {
  __m256d lo0 = _mm256_set1_pd(low), lo1 = lo0, lo2 = lo0, lo3 = lo0;
  __m256d hi0 = _mm256_set1_pd(high), hi1 = hi0, hi2 = hi0, hi3 = hi0;
  int i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m256d a = _mm256_loadu_pd(v + i), b = _mm256_loadu_pd(v + i + 4);
    const __m256d c = _mm256_loadu_pd(v + i + 8), d = _mm256_loadu_pd(v + i + 12);
    lo0 = _mm256_min_pd(a, lo0), lo1 = _mm256_min_pd(b, lo1), lo2 = _mm256_min_pd(c, lo2), lo3 = _mm256_min_pd(d, lo3);
    hi0 = _mm256_max_pd(a, hi0), hi1 = _mm256_max_pd(b, hi1), hi2 = _mm256_max_pd(c, hi2), hi3 = _mm256_max_pd(d, hi3);
  }
  // The whole fours that are left go into the first chain. With 23 values there is one block of
  // sixteen and one of four; 20 is returned and the caller's loop takes the last three.
  for (; i + 4 <= count; i += 4) {
    const __m256d a = _mm256_loadu_pd(v + i);
    lo0 = _mm256_min_pd(a, lo0), hi0 = _mm256_max_pd(a, hi0);
  }
  alignas(32) double lanes[2][4];
  _mm256_store_pd(lanes[0], _mm256_min_pd(_mm256_min_pd(lo0, lo1), _mm256_min_pd(lo2, lo3)));
  _mm256_store_pd(lanes[1], _mm256_max_pd(_mm256_max_pd(hi0, hi1), _mm256_max_pd(hi2, hi3)));
  for (int k = 0; k < 4; ++k) low = LowerOf(lanes[0][k], low), high = HigherOf(lanes[1][k], high);
  return i;
}
#endif

// Answers how many leading values are already folded in; 0 leaves the whole array to the caller's
// scalar loop, which gives the same extremes.
int ScanExtremes(const double* v, int count, double& low, double& high) {
  if (count < 8) return 0;
#if defined(__x86_64__) && defined(__GNUC__)
  // Asked once per process. The wide scan is compiled for AVX regardless of the build's target, so
  // calling it on a processor without AVX would end in an illegal instruction.
  static const bool wide = __builtin_cpu_supports("avx");
  if (wide) return ScanExtremesWide(v, count, low, high);
#endif
  return 0;
}

}  // namespace

// The six trackers of the axis ranges.
struct CFcsDiagramView::Ranges {
  // The minima start high and the maxima low, so with no value taken each minimum stays above its
  // maximum. RebuildDiagram tests just that before it touches the axes.
  double xMin = 1e50, xPositive = 1e50, xMax = 1e-50;
  double yMin = 1e50, yPositive = 1e50, yMax = 1e-50;
  void Take(const double* x, const double* y, int first, int count) {
    TakeValues(x + first, count, xMin, xPositive, xMax);
    TakeValues(y + first, count, yMin, yPositive, yMax);
  }
  // On locals: the members could alias the values, and a curve's points are
  // many. A curve above 0 throughout has its smallest value as its smallest
  // positive one; only others are read a second time for that.
  static void TakeValues(const double* v, int count, double& low, double& positive, double& high) {
    if (count <= 0) return;
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    double lo = kInfinity, hi = -kInfinity;
    for (int i = ScanExtremes(v, count, lo, hi); i < count; ++i) lo = LowerOf(v[i], lo), hi = HigherOf(v[i], hi);
    low = LowerOf(lo, low), high = HigherOf(hi, high);
    // For 3, 1, 2 the smallest value 1 is also the smallest positive one. For 0, 2, 5 the smallest
    // is 0, and the second pass finds 2, the value a logarithmic axis has to start from.
    if (lo > 0) {
      positive = LowerOf(lo, positive);
      return;
    }
    for (int j = 0; j < count; ++j)
      if (v[j] > 0 && v[j] < positive) positive = v[j];
  }
};

CFcsDiagramView::CFcsDiagramView() = default;
CFcsDiagramView::~CFcsDiagramView() = default;

// Reads the profile directly, while the fit limit flag goes through its cached object. A null key
// answers FALSE whatever the default is.
BOOL CFcsDiagramView::ReadFlag(const char* key, long defaultValue) {
  return key && GetProfileLong(kFlagsSection, key, defaultValue, 0, 1) != 0;
}

// Null without a view manager. Callers then fall back: curves are black, legend texts stay empty,
// and a rebuild stops with FALSE.
CFcsCorrelationDialogBar* CFcsDiagramView::GetCorrelationBar() const {
  CFcsViewManager* manager = GetViewManager();
  return manager ? manager->GetCorrelationBar() : nullptr;
}

COLORREF CFcsDiagramView::GetCurveColor(int group, int n) const {
  if (!GetCorrelationBar() || group < 0 || group > 3) return RGB(0, 0, 0);
  // The double modulo keeps the column in 0 to 3 for negative numbers too: -1 gives 3.
  return kPalette[group][((n % 4) + 4) % 4];
}

COLORREF CFcsDiagramView::LightTint(COLORREF colour) {
  // Raises each channel by 240 and caps it at 255: RGB(192, 0, 0) becomes RGB(255, 240, 240), a
  // pale shade of the trace's colour for the band behind it.
  const auto add = [](int c) { return std::min(255, c + 240); };
  return RGB(add(GetRValue(colour)), add(GetGValue(colour)), add(GetBValue(colour)));
}

// The base creates no axes and has no data. Without points no axis is requested in a rebuild; a
// derived pane that returns points must override these, since a null axis makes the rebuild fail.
CDiagramAxis* CFcsDiagramView::CreateXAxis(double, double) { return nullptr; }
CDiagramAxis* CFcsDiagramView::CreateYAxis(double, double) { return nullptr; }
int CFcsDiagramView::GetCurveData(int, int, int, double**, double**, double**) { return 0; }

namespace {

using CurveEntry = CFcsDiagramView::CurveEntry;

// A second channel other than 0 marks a cross correlation; otherwise the first channel decides
// between the two single-channel groups.
int GroupOf(IFcsData& data, int record) {
  if (data.GetCorrelationChannelB(record) != 0) return CFcsDiagramView::kGroupCross;
  return data.GetCorrelationChannelA(record) == 1 ? CFcsDiagramView::kGroupChannel1 : CFcsDiagramView::kGroupChannel2;
}

BOOL UsesChannel(IFcsData& data, int record, int channel) {
  return data.GetChannelIndex(record, 0) == channel || data.GetChannelIndex(record, 1) == channel;
}

// The curves the rebuild draws and the legend lists, in their order, into
// curves (emptied first).
void EnumerateCurves(IFcsData& data, BOOL correlationKind, std::vector<CurveEntry>& curves) {
  curves.clear();
  if (data.GetSelected(-1, -1)) {
    if (correlationKind) {
      const int records = data.GetTotalNumberCorrelations();
      for (int r = 0; r < records; ++r) {
        const int k = data.GetRepeatCount(r);
        // More than one repeat adds an extra pass with repeat -1 at the end. Three repeats are
        // asked for as 0, 1, 2, -1, a single one just as 0.
        for (int s = 0; s < k + (k > 1 ? 1 : 0); ++s) {
          const int repeat = s < k ? s : -1;
          if (data.GetSelected(r, repeat)) curves.push_back({r, repeat, 0, GroupOf(data, r)});
        }
      }
      return;
    }
    const int sets = data.GetNumberDataSets();
    for (int d = 0; d < sets; ++d) {
      int channels = 0, correlations = 0, repeats = 0, kinetics = 0, positions = 0;
      if (!data.GetDataSetDimensions(d, channels, correlations, repeats, kinetics, positions)) break;
      for (int p = 0; p < positions; ++p)
        for (int t = 0; t < kinetics; ++t)
          for (int s = 0; s < repeats + (repeats > 1 ? 1 : 0); ++s) {
            const int repeat = s < repeats ? s : -1;
            for (int h = 0; h < channels; ++h)
              for (int c = 0; c < correlations; ++c) {
                // For each channel the search stops at the first selected correlation that uses
                // it, so a channel's trace is listed once per repeat even when several selected
                // correlations share it.
                if (!data.GetSelectedOfDataSet(d, p, t, repeat, c)) continue;
                if (data.GetChannelIndexOfDataSet(d, c, 0) != h && data.GetChannelIndexOfDataSet(d, c, 1) != h) continue;
                int record = -1;
                if (!data.GetGlobalIndex(record, d, p, t, c)) break;
                // Traces of a cross correlation are coloured by channel, group 0 for channel 0 and
                // group 1 for any higher one. GroupOf would put them all in one group.
                const int group = data.GetCorrelationChannelB(record) != 0 ? std::min(h, 1) : GroupOf(data, record);
                curves.push_back({record, repeat, h, group});
                break;
              }
          }
    }
    return;
  }
  int record = -1, repeat = -1;
  // Nothing is selected, so the current entry alone is shown. Without one the list stays empty and
  // the rebuild goes on with no curves.
  if (!data.GetCurrentCorrelation(record, repeat) || record < 0) return;
  if (correlationKind) {
    curves.push_back({record, repeat, 0, GroupOf(data, record)});
    return;
  }
  const int channels = data.GetNumberChannels(record);
  for (int i = 0; i < channels; ++i)
    if (UsesChannel(data, record, i)) {
      const int group = data.GetCorrelationChannelB(record) != 0 ? std::min(i, 1) : GroupOf(data, record);
      curves.push_back({record, repeat, i, group});
    }
  return;
}

}  // namespace

// Fills the next series pair, or two pairs when the data comes with marks, and moves the counter
// past them. FALSE means a series or band could not be added, and the caller then discards the
// whole diagram.
BOOL CFcsDiagramView::AddCurve(int record, int repeat, int channel, int group, int n, int& counter, Ranges& ranges) {
  double *y = nullptr, *x = nullptr, *marks = nullptr;
  int count = GetCurveData(record, repeat, channel, &y, &x, &marks);
  if (!x || !y) count = 0;
  // The arrays become this function's property at once, even when one is missing and the count was
  // set to 0, so GetCurveData must allocate them with new[].
  std::unique_ptr<double[]> ownY(y), ownX(x), ownMarks(marks);
  if (m_correlationKind && m_normalizationMode != 0) NormalizeCurve(y, count, nullptr, nullptr);
  int first = 0, span = count;
  if (m_correlationKind && m_useFitLimits) {
    const int lower = std::min(GetFirstFitLimit(), GetLastFitLimit());
    // The limits are point indices and may come in either order. Limits 40 and 10 on 100 points
    // give first 10 and span 30; limits 90 and 140 give 90 and 10. They narrow the axis ranges
    // only, the series still receive every point.
    first = std::clamp(lower, 0, count);
    span = std::clamp(std::abs(GetLastFitLimit() - GetFirstFitLimit()), 0, count - first);
  }
  if (count > 0) ranges.Take(x, y, first, span);

  const COLORREF colour = GetCurveColor(group, n);
  // The buffers just filled are handed over to the series, not copied;
  // the marks' series shows the trace's x buffer itself.
  const auto fill = [&](int index, std::unique_ptr<double[]>& values, CDiagramCurve* sharedWith,
                        CDiagramCurve*& target, BOOL isX) -> BOOL {
    // A series left at this index by an earlier rebuild is filled again. A new one belongs to the
    // diagram after a successful add and is deleted here only when the add is refused.
    CDiagramCurve* series = isX ? m_diagram->GetXSeries(index) : m_diagram->GetYSeries(index);
    if (!series) {
      auto* made = new CDiagramCurve;
      CDiagramCurve* keep = made;
      if (!(isX ? m_diagram->AddXSeries(made, TRUE) : m_diagram->AddYSeries(made, TRUE))) {
        delete made;
        return FALSE;
      }
      series = keep;
    }
    series->ClearBands();
    if (!sharedWith || !sharedWith->GetData())
      series->SetDoubleValues(std::move(values), count);
    else if (!series->ShareDoubleValues(*sharedWith))
      return FALSE;
    series->SetVisible(count > 0);
    target = series;
    return TRUE;
  };
  CDiagramCurve *xs = nullptr, *ys = nullptr;
  if (!fill(counter, ownX, nullptr, xs, TRUE) || !fill(counter, ownY, nullptr, ys, FALSE)) return FALSE;
  ys->SetStyle(CDiagramCurve::kNoSymbol, colour, colour, 1, PS_SOLID, TRUE);
  if (marks) {
    // The marks take the index right after their trace. The count-rate pane relies on this
    // alternation when it moves the traces to the front.
    ++counter;
    // The marks are the view's own copy: the hidden points are marked in it.
    double* shown = marks;
    CDiagramCurve* const traceX = xs;
    if (!fill(counter, ownX, traceX, xs, TRUE)) return FALSE;
    // Each run of marked points is hidden; a run of two or more that a shown
    // point ends gets a band. The walks run on locals: the run's start kept
    // in memory across the stores cost more than the test itself.
    const double* const mark = marks;
    const int points = count;
    // With marks 0, 1, 1, 1, 0 points 1 to 3 are hidden and get a band from 1 to 3. With 0, 1, 0
    // the point is hidden without a band, and so is a run that reaches the last point, since
    // nothing closes it yet.
    for (int i = 0; i < points;) {
      if (!(mark[i] > 0)) {
        ++i;
        continue;
      }
      const int runStart = i;
      while (i < points && mark[i] > 0) shown[i++] = kHiddenMark;
      if (i < points && i - 1 > runStart) {
        std::unique_ptr<CDiagramBand> band;
        // Takes a band set aside at the start of the rebuild before allocating one; the assignment
        // below resets whatever the old band held.
        if (!m_spareBands.empty()) {
          band = std::move(m_spareBands.back());
          m_spareBands.pop_back();
          *band = CDiagramBand();
        } else {
          band = std::make_unique<CDiagramBand>();
        }
        band->m_fillColour = LightTint(colour);
        band->m_first = runStart, band->m_last = i - 1;
        band->m_penStyle = 2;
        // The pointer is released only after the curve has accepted the band, so a refused one is
        // still deleted on return.
        if (!xs->AddBand(band.get(), TRUE)) return FALSE;
        band.release();
      }
    }
    // Handed over last: until here ownMarks keeps the buffer alive while the loop above rewrites
    // it.
    if (!fill(counter, ownMarks, nullptr, ys, FALSE)) return FALSE;
    ys->SetSimpleStyle(colour, 1, PS_SOLID);
  }
  ++counter;
  return TRUE;
}

BOOL CFcsDiagramView::RebuildDiagram(BOOL silent) {
  // Has to come before any series is refilled, because refilling clears its bands and there would
  // be none left to reuse.
  if (m_diagram)
    for (int i = 0; i < m_diagram->GetXSeriesCount(); ++i) m_diagram->GetXSeries(i)->MoveBandsTo(m_spareBands);
  m_useFitLimits = static_cast<int>(m_fitLimitFlag.Get());
  if (!m_diagram) {
    m_diagram = std::make_unique<CFcsDiagram>();
    m_diagram->SetGrid(TRUE, RGB(208, 208, 208), 0, PS_SOLID);
    m_diagram->m_fontSize = 9;
  }
  // The value pairs hold plain pointers to the series that are about to change, and the table was
  // copied from their old contents, so both go first.
  m_valueTable.reset();
  m_valuePairs.clear();
  m_legendTexts.clear();
  m_legendFailed = FALSE;
  Ranges ranges;
  int running[4] = {};
  int counter = 0;
  if (!GetCorrelationBar()) return FALSE;

  BOOL ok = TRUE;
  EnumerateCurves(*this, m_correlationKind, m_curves);
  const std::vector<CurveEntry>& curves = m_curves;
  // The legend's row numbers, all found in one walk of the table.
  std::vector<int> rows;
  if (CFcsResultTable* table = GetViewManager() ? GetViewManager()->GetResultTable() : nullptr) {
    m_curveKeys.clear();
    for (const CurveEntry& c : curves) m_curveKeys.emplace_back(c.record, c.repeat);
    rows = table->RowsOfMeasurements(m_curveKeys);
  }
  // The rows are used by the curve's index below. If the table is missing or answers a different
  // number, every curve gets -1 instead of a neighbour's row.
  if (rows.size() != curves.size()) rows.assign(curves.size(), -1);
  // The fit limits are the current entry's, the same for every curve.
  if (!curves.empty()) UpdateCurrentEntry();
  for (size_t i = 0; i < curves.size(); ++i) {
    const CurveEntry& c = curves[i];
    const int n = ++running[c.group];
    if (!AddCurve(c.record, c.repeat, c.channel, c.group, n, counter, ranges)) {
      ok = FALSE;
      break;
    }
    std::string text;
    if (!LegendText(c.record, c.channel, rows[i], text)) m_legendFailed = TRUE;
    m_legendTexts.push_back(std::move(text));
  }
  if (ok) {
    // Series beyond this rebuild's count are hidden and kept for reuse. If the last rebuild filled
    // 6 and this one 4, indices 4 and 5 disappear from the picture.
    for (int i = counter; i < m_diagram->GetYSeriesCount(); ++i) m_diagram->GetYSeries(i)->SetVisible(FALSE);
    for (int i = counter; i < m_diagram->GetXSeriesCount(); ++i) m_diagram->GetXSeries(i)->SetVisible(FALSE);
    if (ranges.xMin <= ranges.xMax && ranges.yMin <= ranges.yMax) {
      for (int axis = 0; axis < 2 && ok; ++axis) {
        const BOOL isX = axis == 0;
        CDiagramAxis* current = isX ? m_diagram->GetXAxis() : m_diagram->GetYAxis();
        // An axis is created once and then kept, title and units included. Code that needs a
        // different title must first drop the axis with SetYAxis(nullptr).
        if (!current) {
          current = isX ? CreateXAxis(ranges.xMin, ranges.xMax) : CreateYAxis(ranges.yMin, ranges.yMax);
          if (!current) {
            ok = FALSE;
            break;
          }
          isX ? m_diagram->SetXAxis(current) : m_diagram->SetYAxis(current);
        }
        const BOOL log = isX ? m_xLogarithmic : m_yLogarithmic;
        // A logarithmic axis starts at the smallest value above zero, a linear one at the true
        // minimum.
        const double low = isX ? (log ? ranges.xPositive : ranges.xMin) : (log ? ranges.yPositive : ranges.yMin);
        const double high = isX ? ranges.xMax : ranges.yMax;
        // An axis showing its whole range, which stays, keeps its ticks: a
        // running measurement rebuilds often with the same lag times. A
        // zoomed one is reset as by any new range.
        const bool same = current->m_logarithmic == (log ? TRUE : FALSE) && current->GetFullMinimum() == low &&
                          current->GetFullMaximum() == high && current->m_visibleMinimum == low &&
                          current->m_visibleMaximum == high;
        if (same) continue;
        // The new range lays the ticks out, for the log mode too.
        current->m_logarithmic = log ? TRUE : FALSE;
        current->SetRange(low, high);
      }
    }
  }
  // Runs after the axes have their final ranges, because the precision is derived from their label
  // decimals.
  if (ok) CollectValuePairs(counter);
  if (!ok) {
    if (!silent) ReportOutOfMemory();
    // The pairs point into the diagram's series and must be gone before the diagram is destroyed.
    m_valuePairs.clear();
    m_diagram.reset();
    m_legendTexts.clear();
    return FALSE;
  }
  if (m_correlationKind && GetViewManager()) {
    CopyNormalizationFromDocument();
    UpdateMarkers();
  }
  return TRUE;
}

void CFcsDiagramView::CollectValuePairs(int count) {
  // Each visible pair, with the precision its axes have now. The table
  // itself is made when it is asked for.
  m_valuePairs.clear();
  if (!m_diagram || !m_diagram->GetXAxis() || !m_diagram->GetYAxis()) return;
  for (int i = 0; i < count; ++i) {
    CDiagramCurve* xs = m_diagram->GetXSeries(i);
    CDiagramCurve* ys = m_diagram->GetYSeries(i);
    if (!xs || !ys || !xs->IsVisible() || !ys->IsVisible()) continue;
    // Two decimals more than the axis labels, but at least six: labels with 3 decimals give 6,
    // labels with 5 give 7.
    m_valuePairs.push_back({xs, ys, std::max(6, m_diagram->GetXAxis()->m_labelDecimals + 2),
                            std::max(6, m_diagram->GetYAxis()->m_labelDecimals + 2)});
  }
}

void CFcsDiagramView::CopyNormalizationFromDocument() {
  CFcsViewManager* manager = GetViewManager();
  if (!manager) return;
  const CFcsViewManager::Normalization& shared = manager->GetNormalization();
  m_normalizationMode = shared.mode;
  m_firstMarker = shared.firstMarker;
  m_secondMarker = shared.secondMarker;
}

// Publishes this pane's mode and markers to the manager. It must run before RefreshDiagram, which
// copies the shared values back and would otherwise undo the change.
void CFcsDiagramView::CopyNormalizationToDocument() {
  CFcsViewManager* manager = GetViewManager();
  if (!manager) return;
  manager->GetNormalization() = {m_normalizationMode, m_firstMarker, m_secondMarker};
}

BOOL CFcsDiagramView::LegendText(int record, int channel, int row, std::string& text) const {
  text.clear();
  CFcsCorrelationDialogBar* bar = GetCorrelationBar();
  if (!bar) return TRUE;
  auto& data = const_cast<CFcsDiagramView&>(*this);
  bool failed = false;
  const auto add = [&](const std::string& part) {
    if (part.empty() || failed) return;
    // Counts the ", " separator as well. A text of 250 characters plus a part of 4 comes to 256,
    // over the limit of 255; the text is then emptied and the FALSE answer suppresses the whole
    // legend, not just this entry.
    const size_t joined = text.empty() ? part.size() : text.size() + 2 + part.size();
    if (joined > static_cast<size_t>(kLegendTextLimit)) {
      failed = true;
      return;
    }
    if (!text.empty()) text += ", ";
    text += part;
  };
  char buffer[64];
  // The number is shown when it was chosen, and also when no other lettering is on, so that an
  // entry does not end up without a text.
  const bool anyOther = bar->IsLegendShown(kFcsLegendCarrier) || bar->IsLegendShown(kFcsLegendChamber) ||
                        bar->IsLegendShown(kFcsLegendKinetics) || bar->IsLegendShown(kFcsLegendChannel);
  if (bar->IsLegendShown(kFcsLegendNumber) || !anyOther) {
    // Each rebuild names every curve: no formatting call for the plain number.
    add("Number " + std::to_string(static_cast<long>(row) + 1));
  }
  if (bar->IsLegendShown(kFcsLegendCarrier)) {
    const int set = data.GetDataSetIndex(record);
    if (set >= 0) {
      std::snprintf(buffer, sizeof(buffer), "Carrier %ld", static_cast<long>(set + 1));
      add(buffer);
    }
  }
  if (bar->IsLegendShown(kFcsLegendChamber)) {
    const int chamber = data.GetChamberIndex(record), row = data.GetChamberRow(record),
              column = data.GetChamberColumn(record);
    // Without complete chamber coordinates the sample position is named instead, if there is one.
    if (chamber < 0 || row < 0 || column < 0) {
      const int position = data.GetSamplePositionIndex(record);
      if (position >= 0) {
        std::snprintf(buffer, sizeof(buffer), "Position %ld", static_cast<long>(position + 1));
        add(buffer);
      }
    } else if (row < 26) {
      // Rows up to 25 become letters: row 2, column 4 reads "Chamber C/5". From row 26 on the
      // alphabet is used up and the row is written as a number, 27/5.
      std::snprintf(buffer, sizeof(buffer), "Chamber %c/%ld", 'A' + row, static_cast<long>(column + 1));
      add(buffer);
    } else {
      std::snprintf(buffer, sizeof(buffer), "Chamber %ld/%ld", static_cast<long>(row + 1), static_cast<long>(column + 1));
      add(buffer);
    }
  }
  if (bar->IsLegendShown(kFcsLegendKinetics)) {
    const int step = data.GetKineticsIndex(record);
    if (step >= 0) {
      std::snprintf(buffer, sizeof(buffer), "Kinetics %ld", static_cast<long>(step + 1));
      add(buffer);
    }
  }
  if (bar->IsLegendShown(kFcsLegendChannel)) {
    CSafeString name;
    const BOOL got = m_correlationKind ? data.GetCorrelationName(record, name) : data.GetChannelName(record, channel, name);
    if (got) add(static_cast<const char*>(name));
  }
  if (failed) text.clear();
  return failed ? FALSE : TRUE;
}

// Lays the legend out along the bottom edge and reports its size and the rectangle left above it.
// A null dc only measures. FALSE means there is no legend and remaining is the full rectangle, so
// a caller can go on with it either way.
BOOL CFcsDiagramView::DrawLegend(HDC dc, const RECT& rect, SIZE* needed, RECT* remaining, double scale) {
  if (remaining) *remaining = rect;
  if (needed) *needed = SIZE{0, 0};
  m_legendColumns = m_legendRows = 0;
  // A text that did not fit empties the whole legend.
  if (!m_diagram || m_legendFailed) return FALSE;
  const int entries = static_cast<int>(m_legendTexts.size());
  int texts = 0;
  for (const std::string& t : m_legendTexts) texts += t.empty() ? 0 : 1;
  // A legend tells curves apart, so fewer than two texts give none.
  if (texts < 2) return FALSE;
  HDC screen = ::GetDC(nullptr);
  HDC measure = screen ? ::CreateCompatibleDC(screen) : nullptr;
  if (screen) ::ReleaseDC(nullptr, screen);
  if (!measure) return FALSE;
  HFONT font = scale >= 0 ? CreateFontByName("Arial", static_cast<int>(8 * scale)) : CreateFontByName("MS Sans Serif", -8);
  const double sampleScale = scale < 0 ? 1.0 : scale;
  HGDIOBJ old = font ? ::SelectObject(measure, font) : nullptr;
  int widest = 0, tallest = 0;
  for (const std::string& t : m_legendTexts) {
    if (t.empty()) continue;
    SIZE extent{};
    ::GetTextExtentPoint32A(measure, t.c_str(), static_cast<int>(t.size()), &extent);
    widest = std::max(widest, static_cast<int>(extent.cx));
    tallest = std::max(tallest, static_cast<int>(extent.cy));
  }
  if (old) ::SelectObject(measure, old);
  ::DeleteDC(measure);
  RECT sample{};
  CDiagramBase::GetLegendSampleSize(&sample, sampleScale);
  const int sampleWidth = sample.right - sample.left, sampleHeight = sample.bottom - sample.top;
  const int rowHeight = std::max(tallest, sampleHeight);
  const int cell = widest + sampleWidth + 20;
  const int width = rect.right - rect.left;
  // The last column needs no gap of 20, hence the 20 added to the width. With cells of 130 and a
  // width of 400, 420 / 130 gives 3 columns; 5 texts then need 2 rows, and the needed width is 3 *
  // 130 - 20 = 370.
  const int columns = std::clamp((width + 20) / std::max(cell, 1), 1, texts);
  const int rows = (texts + columns - 1) / columns;
  m_legendColumns = columns, m_legendRows = rows;
  if (needed) *needed = SIZE{columns * cell - 20, rows * rowHeight};
  const int top = rect.bottom - rows * rowHeight;
  if (remaining) remaining->bottom = top;
  if (!dc) {
    if (font) ::DeleteObject(font);
    return TRUE;
  }
  // On a raster display the legend is composed in a bitmap and copied in one step, which avoids
  // flicker. Printers and metafiles get the text and lines themselves and so keep them sharp.
  const BOOL direct = ::GetDeviceCaps(dc, TECHNOLOGY) != DT_RASDISPLAY;
  HDC target = dc;
  HBITMAP strip = nullptr;
  HGDIOBJ oldStrip = nullptr;
  int originX = rect.left, originY = top;
  if (!direct) {
    target = ::CreateCompatibleDC(dc);
    strip = target ? ::CreateCompatibleBitmap(dc, width, rows * rowHeight) : nullptr;
    if (strip) {
      oldStrip = ::SelectObject(target, strip);
      RECT all{0, 0, width, rows * rowHeight};
      ::FillRect(target, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
      originX = 0, originY = 0;
    } else {
      // Without a strip the legend is drawn straight into the target; the origin is still the
      // rectangle's, so the cells land in the same places.
      if (target) ::DeleteDC(target);
      target = dc;
    }
  }
  HGDIOBJ oldFont = font ? ::SelectObject(target, font) : nullptr;
  ::SetTextColor(target, RGB(0, 0, 0));
  ::SetBkMode(target, TRANSPARENT);
  // Cells are counted over the entries with text; the sample stays that of
  // the entry's own curve.
  for (int e = 0, k = 0; e < entries; ++e) {
    const std::string& t = m_legendTexts[static_cast<size_t>(e)];
    if (t.empty()) continue;
    const int left = originX + (k % columns) * cell, cellTop = originY + (k / columns) * rowHeight;
    ::TextOutA(target, left, cellTop, t.c_str(), static_cast<int>(t.size()));
    RECT box{left + widest, cellTop, left + widest + sampleWidth, cellTop + sampleHeight};
    m_diagram->DrawLegendSample(target, sampleScale, box, e, TRUE);
    ++k;
  }
  if (oldFont) ::SelectObject(target, oldFont);
  if (strip) {
    ::BitBlt(dc, rect.left, top, width, rows * rowHeight, target, 0, 0, SRCCOPY);
    ::SelectObject(target, oldStrip);
    ::DeleteObject(strip);
    ::DeleteDC(target);
  }
  if (font) ::DeleteObject(font);
  return TRUE;
}

void CFcsDiagramView::UpdateMarkers() {
  if (!m_correlationKind || !m_diagram) return;
  m_diagram->SetCursor1(m_firstMarker);
  m_diagram->SetCursor2(m_secondMarker);
  m_diagram->m_cursor1XColour = m_diagram->m_cursor2XColour = RGB(0, 0, 0);
  CFcsCorrelationDialogBar* bar = GetCorrelationBar();
  if (m_normalizationMode != 0 && bar && bar->IsLegendShown(kFcsLegendMarkers)) {
    m_diagram->m_mouseMode = CDiagramBase::kMouseCursor1X;
    // The mode is a pair of bits: 1 shows the first marker, 2 the second, 3 both.
    m_diagram->m_cursor1XLine = (m_normalizationMode & 1) != 0;
    m_diagram->m_cursor2XLine = (m_normalizationMode & 2) != 0;
    StoreMarkers();
  } else {
    m_diagram->m_cursor1XLine = m_diagram->m_cursor2XLine = FALSE;
    m_diagram->m_mouseMode = CDiagramBase::kMouseZoom;
  }
}

void CFcsDiagramView::StoreMarkers() {
  if (!m_diagram) return;
  m_firstMarker = m_diagram->GetCursor1();
  m_secondMarker = m_diagram->GetCursor2();
  // With both markers in use the first must lie below the second: 9 and 4 are swapped to 4 and 9,
  // and 7 and 7 become 6 and 7.
  if (m_normalizationMode == 3) {
    if (m_firstMarker > m_secondMarker) std::swap(m_firstMarker, m_secondMarker);
    if (m_firstMarker == m_secondMarker) m_firstMarker = m_secondMarker - 1;
  }
  if (m_correlationKind) CopyNormalizationToDocument();
}

void CFcsDiagramView::RefreshDiagram() {
  UpdateCurrentEntry();
  m_useFitLimits = static_cast<int>(m_fitLimitFlag.Get());
  const int before = m_normalizationMode;
  CopyNormalizationFromDocument();
  // Another pane may have changed the shared mode. The y axis title can depend on it, so the axis
  // is dropped here and the rebuild below makes a new one.
  if (m_diagram && before != m_normalizationMode) m_diagram->SetYAxis(nullptr);
  RebuildDiagram(TRUE);
  if (GetSafeHwnd()) ::InvalidateRect(GetSafeHwnd(), nullptr, FALSE);
}

BOOL CFcsDiagramView::GetPreferredSize(RECT& size) {
  size = RECT{0, 0, 240, 180};
  if (!m_diagram) return TRUE;
  m_diagram->SetLineScale(-1);
  m_diagram->SetFontScale(-1);
  RECT measured{0, 0, 0, 0};
  if (!m_diagram->MeasureMinimumSize(nullptr, &measured, TRUE) || measured.right <= 0) return TRUE;
  LONG width = static_cast<LONG>((measured.right - measured.left) * 1.5);
  // The legend is measured at the widened diagram's width, since the number of its columns and so
  // its height depend on the width. The zero height of the rectangle does not matter for
  // measuring.
  LONG height = measured.bottom - measured.top;
  SIZE legend{};
  if (HasLegend()) DrawLegend(nullptr, RECT{0, 0, width, 0}, &legend, nullptr, -1);
  size = RECT{0, 0, std::max(width, legend.cx), height + legend.cy};
  return TRUE;
}

void CFcsDiagramView::Paint(HDC dc, const RECT& client) {
  if (!m_diagram) {
    ::FillRect(dc, &client, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    return;
  }
  m_diagram->SetLineScale(-1);
  m_diagram->SetFontScale(-1);
  RECT rest = client;
  // The legend comes first because it decides how much height is left for the diagram.
  if (HasLegend()) DrawLegend(dc, client, nullptr, &rest, -1);
  DrawDiagramWithin(dc, rest);
}

namespace {

// A new tick count for the axis, its visible range kept.
void SetTickCountKeepingRange(CDiagramAxis& axis, int count) {
  const double low = axis.m_visibleMinimum, high = axis.m_visibleMaximum;
  // The visible range is put back after the new count and the ticks are laid out once more, so a
  // zoomed axis stays zoomed.
  axis.SetTickCount(count);
  axis.m_visibleMinimum = low, axis.m_visibleMaximum = high;
  axis.UpdateTicks();
}

}  // namespace

void CFcsDiagramView::RestoreConfiguredTicks() {
  CDiagramAxis* x = m_diagram ? m_diagram->GetXAxis() : nullptr;
  // The count is put back only while the axis still carries the reduced one. An axis made anew or
  // given another count since then is left alone.
  if (x && m_configuredTicks > 0 && m_screenTicks > 0 && x->GetTickCount() == m_screenTicks &&
      m_screenTicks != m_configuredTicks)
    SetTickCountKeepingRange(*x, m_configuredTicks);
  m_screenTicks = 0;
}

// Buffered at the pane's own size: the layout keeps the plot inside the
// rectangle it is given. Where the x labels ask for more width than the
// pane has, a linear x axis gets fewer ticks for the screen (not fewer
// than three), so that its labels do not run into each other (the
// configured count returns for a wider pane and for pictures); labels that
// still would are left out by the diagram. Only a pane too narrow for the
// plot to keep a third of its width, or too low for half its height, gets
// the layout drawn on a rectangle of the pane's shape that is wide enough
// and shrunk evenly into it; a shrunk picture thins its lines and labels,
// so a pane of an ordinary size (a quarter of the window, its y labels
// taking nearly half of it) is drawn as it is. What the layout adds below
// stays cut off, as in a buffered drawing.
void CFcsDiagramView::DrawDiagramWithin(HDC dc, const RECT& rect) {
  RestoreConfiguredTicks();
  CDiagramAxis* xAxis = m_diagram->GetXAxis();
  m_configuredTicks = xAxis ? xAxis->GetTickCount() : 0;
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  HDC memory = width > 0 && height > 0 ? ::CreateCompatibleDC(dc) : nullptr;
  bool drawn = false;
  RECT layout{0, 0, width, height};
  for (int pass = 0; memory && pass < 2 && !drawn; ++pass) {
    const int w = layout.right, h = layout.bottom;
    HBITMAP bitmap = ::CreateCompatibleBitmap(dc, w, h);
    HGDIOBJ old = bitmap ? ::SelectObject(memory, bitmap) : nullptr;
    const bool selected = bitmap && ::GetCurrentObject(memory, OBJ_BITMAP) == bitmap;
    bool ok = selected && m_diagram->Draw(memory, &layout, TRUE);
    const RECT& plot = m_diagram->GetPlotRect();
    // Cramped means a plot narrower than a third of the width or lower than half the height. In a
    // pane 300 wide a plot of 90 is cramped, since 270 is less than 300.
    const bool cramped = 3 * (plot.right - plot.left) < w || 2 * (plot.bottom - plot.top) < h;
    if (ok && pass == 0 && !cramped && xAxis && !xAxis->m_logarithmic) {
      for (int ticks = xAxis->GetTickCount(); ok && layout.right > w && ticks > 2;) {
        // Draw has widened the layout to what the labels need, and the ticks shrink in proportion:
        // 12 ticks that need 400 in a pane of 300 become 9. At least one tick goes each time, so
        // the loop ends.
        int fewer = std::max(2, std::min(ticks - 1, static_cast<int>(ticks * static_cast<double>(w) / layout.right)));
        // Not down to fewer than three ticks: the diagram leaves crowded labels out.
        for (; fewer < ticks; ++fewer) {
          SetTickCountKeepingRange(*xAxis, fewer);
          if (xAxis->HasTick(2)) break;
        }
        // No smaller count still shows a third tick. The old count goes back so that the axis
        // agrees with the drawing already in the bitmap.
        if (fewer == ticks) {
          SetTickCountKeepingRange(*xAxis, ticks);  // as the bitmap shows it
          break;
        }
        ticks = m_screenTicks = fewer;
        // The last Draw changed the rectangle, so it is set to the pane's size again before the
        // next attempt.
        layout = RECT{0, 0, w, h};
        ok = m_diagram->Draw(memory, &layout, TRUE) != 0;
      }
    }
    if (ok) {
      if (pass == 0 && layout.right > w && cramped) {
        // Once more, as wide as the layout asked and as high as the pane's shape gives.
        layout = RECT{0, 0, layout.right, static_cast<LONG>(std::lround(double(h) * layout.right / w))};
      } else if (pass == 0) {
        drawn = ::BitBlt(dc, rect.left, rect.top, width, height, memory, 0, 0, SRCCOPY) != 0;
        m_drawnScale = 1.0;
      } else {
        const int mode = ::SetStretchBltMode(dc, HALFTONE);
        drawn = ::StretchBlt(dc, rect.left, rect.top, width, height, memory, 0, 0, w, h, SRCCOPY) != 0;
        ::SetStretchBltMode(dc, mode);
        // A pane of 200 x 100 whose layout asks for 400 is drawn at 400 x 200 and shrunk by 0.5.
        // WindowProc divides by this scale, so a click at 100 reaches the diagram as 200.
        m_drawnScale = double(width) / w;
      }
    }
    if (old) ::SelectObject(memory, old);
    if (bitmap) ::DeleteObject(bitmap);
    if (!selected) break;
  }
  if (memory) ::DeleteDC(memory);
  // Reached when the memory context, bitmap, drawing or copy failed; the diagram's own buffered
  // drawing takes over at scale 1.
  if (!drawn) {
    m_diagram->DrawBuffered(dc, rect, TRUE);
    m_drawnScale = 1.0;
  }
}

BOOL CFcsDiagramView::DrawPicture(HDC dc, int left, int top, int right, int bottom, double scaleX, double scaleY) {
  RECT target{left, top, right, bottom};
  if (!m_diagram) {
    ::FillRect(dc, &target, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    return TRUE;
  }
  // A picture is drawn with the configured tick count, not the one reduced for a narrow pane. The
  // scales set below need no restoring, since Paint sets its own each time.
  RestoreConfiguredTicks();
  m_diagram->SetLineScale(0.8 * scaleX);
  m_diagram->SetFontScale(0.8 * scaleY);
  RECT rest = target;
  if (HasLegend()) DrawLegend(dc, target, nullptr, &rest, 0.9 * scaleY);
  m_diagram->Draw(dc, &rest, TRUE);
  return TRUE;
}

void CFcsDiagramView::OnDraw(CDC* dc) {
  if (!dc || !GetSafeHwnd()) return;
  RECT client{};
  ::GetClientRect(GetSafeHwnd(), &client);
  Paint(dc->GetSafeHdc(), client);
}

// Builds the table on the first request and keeps it until the next rebuild discards it. If a
// column cannot be made, the columns added before it stay and the answer is still TRUE;
// GetValuesText checks for an empty table.
BOOL CFcsDiagramView::BuildValueTable() {
  if (m_valueTable) return TRUE;
  if (!m_diagram) return FALSE;
  m_valueTable = std::make_unique<CCurveTable>();
  for (const ValuePair& pair : m_valuePairs) {
    for (int axis = 0; axis < 2; ++axis) {
      const BOOL isX = axis == 0;
      const CDiagramCurve* series = isX ? pair.x : pair.y;
      // Each column gets an axis of its own, since the table takes it over and the diagram keeps
      // using its own. It is made linear whatever the pane shows.
      CDiagramAxis* copy = isX ? CreateXAxis(0, 0) : CreateYAxis(0, 0);
      if (!copy) return TRUE;
      copy->SetLogarithmic(FALSE);
      copy->SetRange(series->GetMinimum(), series->GetMaximum());
      copy->m_labelDecimals = isX ? pair.xDecimals : pair.yDecimals;
      auto* curve = new CDiagramCurve;
      // The series holds its own doubles: they are copied once, here.
      if (!curve->SetDoubleValues(static_cast<const double*>(series->GetData()), series->GetCount(), TRUE)) {
        delete curve;
        delete copy;
        return TRUE;
      }
      if (!m_valueTable->AddColumn(copy, curve, TRUE)) {
        delete copy;  // the table has taken the curve
        return TRUE;
      }
    }
  }
  return TRUE;
}

BOOL CFcsDiagramView::GetValuesText(std::string& text) {
  if (!BuildValueTable() || m_valueTable->GetColumnCount() == 0) return FALSE;
  m_valueTable->Layout(RECT{0, 0, 100, 100}, TRUE);
  CSafeString table;
  if (!m_valueTable->CopyAsText(table)) return FALSE;
  text = static_cast<const char*>(table);
  return TRUE;
}

BOOL CFcsDiagramView::CopyValues() {
  std::string text;
  return GetValuesText(text) && CopyTextToClipboard(GetSafeHwnd(), text);
}

BOOL CFcsDiagramView::ExportValues(const char* path) {
  std::string text;
  return GetValuesText(text) && WriteTextFile(path, text, true);
}

void CFcsDiagramView::Repaint() {
  if (!GetSafeHwnd()) return;
  ::InvalidateRect(GetSafeHwnd(), nullptr, TRUE);
  ::UpdateWindow(GetSafeHwnd());
}

void CFcsDiagramView::OnMenuCommand(UINT id) {
  const auto toggle = [](BOOL& flag, const char* key) {
    flag = !flag;
    if (key) CFcsDiagramFlag::Write(key, flag ? 1 : 0);
  };
  switch (id) {
    case kCmdRestrictToFitLimits:
      m_useFitLimits = !m_useFitLimits;
      // Writing through CFcsDiagramFlag raises the count shared by all panes, so their cached
      // flags are read again at the next rebuild. The refresh below reads this pane's flag back
      // from the profile too.
      CFcsDiagramFlag::Write(m_fitLimitFlag.GetKey(), m_useFitLimits);
      RefreshDiagram();
      break;
    case kCmdNormalizeOff:
    case kCmdNormalizeFirst:
    case kCmdNormalizeSecond:
    case kCmdNormalizeBoth:
      // Maps the command ids to modes 1, 2 and 3, so the ids for first, second and both must stay
      // consecutive.
      m_normalizationMode = id == kCmdNormalizeOff ? 0 : static_cast<int>(id - kCmdNormalizeFirst + 1);
      // Dropped here because RefreshDiagram cannot notice this change: the new mode is already the
      // shared one when it compares the two.
      if (m_diagram) m_diagram->SetYAxis(nullptr);
      CopyNormalizationToDocument();
      RefreshDiagram();
      break;
    case kCmdCopyValues:
      CopyValues();
      break;
    case kCmdExportValues: {
      if (m_valuePairs.empty()) break;
      CImageFileDialog dialog(FALSE, ".txt", ".txt", OFN_HIDEREADONLY, "Text - Files (*.txt)|*.txt|All Files (*.*)|*.*||",
                              GetSafeHwnd());
      if (dialog.DoModal() == IDOK) ExportValues(dialog.GetPathName().c_str());
      break;
    }
    case kCmdResetZoom:
      if (m_diagram && m_diagram->GetXAxis() && m_diagram->GetYAxis()) {
        m_diagram->ShowFullRanges();
        Repaint();
      }
      break;
    case kCmdLogX:
      toggle(m_xLogarithmic, m_xLogKey);
      RefreshDiagram();
      break;
    case kCmdLogY:
      toggle(m_yLogarithmic, m_yLogKey);
      RefreshDiagram();
      break;
    case kCmdOnlyFitCurve:
      toggle(m_onlyFitCurve, kOnlyFitCurveKey);
      RefreshDiagram();
      break;
    default:
      break;
  }
}

// Fails when the text is missing or empty, without adding an item. The caller treats that like a
// failed append and gives up the whole menu.
BOOL CFcsDiagramView::AppendMenuText(HMENU menu, UINT flags, UINT_PTR item, UINT textId) {
  CFcsModuleResources resources;
  CSafeString text;
  return text.LoadString(textId) && !text.IsEmpty() && ::AppendMenuA(menu, flags, item, text);
}

void CFcsDiagramView::ShowContextMenu(POINT client) {
  if (!m_diagram) return;
  // A pane without input or without both copy and export has no menu; the right click resets the
  // zoom directly.
  if (!m_inputEnabled || (!m_copyAllowed && !m_exportAllowed)) {
    OnMenuCommand(kCmdResetZoom);
    return;
  }
  HMENU menu = ::CreatePopupMenu();
  HMENU normalized = ::CreatePopupMenu();
  if (!menu || !normalized) {
    if (menu) ::DestroyMenu(menu);
    if (normalized) ::DestroyMenu(normalized);
    ReportOutOfMemory();
    return;
  }
  const auto check = [](BOOL on) { return static_cast<UINT>(MF_STRING | (on ? MF_CHECKED : MF_UNCHECKED)); };
  // Each command id also serves as the id of its text. The chain stops at the first failure, and
  // then no partial menu is shown.
  bool built = AppendMenuText(menu, MF_STRING, kCmdResetZoom, kCmdResetZoom) &&
               AppendMenuText(menu, check(m_useFitLimits), kCmdRestrictToFitLimits, kCmdRestrictToFitLimits) &&
               AppendMenuText(normalized, check(m_normalizationMode == 0), kCmdNormalizeOff, kCmdNormalizeOff) &&
               AppendMenuText(normalized, check(m_normalizationMode == 1), kCmdNormalizeFirst, kCmdNormalizeFirst) &&
               AppendMenuText(normalized, check(m_normalizationMode == 2), kCmdNormalizeSecond, kCmdNormalizeSecond) &&
               AppendMenuText(normalized, check(m_normalizationMode == 3), kCmdNormalizeBoth, kCmdNormalizeBoth);
  // Once appended the submenu belongs to the menu and goes with it.
  const bool attached = built && AppendMenuText(menu, check(m_normalizationMode != 0) | MF_POPUP,
                                                reinterpret_cast<UINT_PTR>(normalized), kCmdNormalizedView);
  built = attached && (!m_copyAllowed || AppendMenuText(menu, MF_STRING, kCmdCopyValues, kCmdCopyValues)) &&
          (!m_exportAllowed || AppendMenuText(menu, MF_STRING, kCmdExportValues, kCmdExportValues)) &&
          (!m_xLogKey || AppendMenuText(menu, check(m_xLogarithmic), kCmdLogX, kCmdLogX)) &&
          (!m_yLogKey || AppendMenuText(menu, check(m_yLogarithmic), kCmdLogY, kCmdLogY)) &&
          (!m_offersCorrelationCurveItem || AppendMenuText(menu, check(!m_onlyFitCurve), kCmdOnlyFitCurve, kCmdOnlyFitCurve));
  if (!built) {
    // Destroying a menu destroys its attached submenus as well, so the submenu is destroyed
    // separately only if it was never attached.
    if (!attached) ::DestroyMenu(normalized);
    ::DestroyMenu(menu);
    ReportOutOfMemory();
    return;
  }
  POINT screen = client;
  ::ClientToScreen(GetSafeHwnd(), &screen);
  // The choice comes back as the return value instead of a WM_COMMAND message, so it is carried
  // out after the menu is gone; 0 means it was dismissed.
  const UINT chosen = static_cast<UINT>(::TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, screen.x,
                                                         screen.y, 0, GetSafeHwnd(), nullptr));
  ::DestroyMenu(menu);
  if (chosen) OnMenuCommand(chosen);
}

LRESULT CFcsDiagramView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The halves are read as signed numbers: while the mouse is captured it can leave the window to
  // the left or top, and 0xFFFB must become -5, not 65531.
  const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
  // The diagram takes the mouse where its layout has the point.
  const int layoutX = static_cast<int>(std::lround(x / m_drawnScale));
  const int layoutY = static_cast<int>(std::lround(y / m_drawnScale));
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps{};
      RECT client{};
      ::GetClientRect(GetSafeHwnd(), &client);
      if (::GetUpdateRect(GetSafeHwnd(), nullptr, FALSE)) {
        HDC dc = ::BeginPaint(GetSafeHwnd(), &ps);
        Paint(dc, client);
        ::EndPaint(GetSafeHwnd(), &ps);
      } else {
        HDC dc = ::GetDC(GetSafeHwnd());
        Paint(dc, client);
        ::ReleaseDC(GetSafeHwnd(), dc);
      }
      return 0;
    }
    case WM_LBUTTONDOWN:
      if (m_diagram && m_diagram->OnButtonDown(layoutX, layoutY)) {
        ::SetCapture(GetSafeHwnd());
        m_dragging = TRUE;
        if (m_diagram->m_mouseMode >= CDiagramBase::kMouseCursor1X)
          ::InvalidateRect(GetSafeHwnd(), nullptr, FALSE);
        else
          m_diagram->DrawZoomRectangle(GetSafeHwnd(), nullptr, m_drawnScale);
      }
      return 0;
    case WM_MOUSEMOVE:
      if (m_diagram && m_dragging && (wParam & MK_LBUTTON)) {
        const BOOL marker = m_diagram->m_mouseMode >= CDiagramBase::kMouseCursor1X;
        // The zoom rectangle is drawn once before the move and once after it, whether or not the
        // diagram accepted the move. These calls belong in pairs: the first takes the old
        // rectangle away, the second shows the current one.
        if (!marker) m_diagram->DrawZoomRectangle(GetSafeHwnd(), nullptr, m_drawnScale);
        if (m_diagram->OnMouseMove(layoutX, layoutY)) {
          if (marker)
            ::InvalidateRect(GetSafeHwnd(), nullptr, FALSE);
          else
            m_diagram->DrawZoomRectangle(GetSafeHwnd(), nullptr, m_drawnScale);
        } else if (!marker) {
          m_diagram->DrawZoomRectangle(GetSafeHwnd(), nullptr, m_drawnScale);
        }
      }
      return 0;
    case WM_LBUTTONUP:
      // Capture is released even if the diagram was destroyed by a failed rebuild during the drag;
      // otherwise the pane would keep the mouse.
      if (m_dragging) {
        ::ReleaseCapture();
        m_dragging = FALSE;
      }
      if (m_diagram) {
        const BOOL marker = m_diagram->m_mouseMode >= CDiagramBase::kMouseCursor1X;
        if (m_diagram->OnButtonUp(layoutX, layoutY) && !marker && m_diagram->GetXAxis() && m_diagram->GetYAxis()) Repaint();
        CFcsCorrelationDialogBar* bar = GetCorrelationBar();
        if (marker && m_correlationKind && m_normalizationMode != 0 && bar && bar->IsLegendShown(kFcsLegendMarkers)) {
          // The dragged markers must be stored first, because the refresh loads the shared
          // positions and would put the markers back.
          StoreMarkers();
          RefreshDiagram();
        }
      }
      return 0;
    case WM_SETCURSOR:
      if (m_diagram) {
        // This message carries no mouse position, so the cursor is asked for and converted to
        // layout coordinates like the other mouse input.
        POINT p{};
        ::GetCursorPos(&p);
        ::ScreenToClient(GetSafeHwnd(), &p);
        const int cx = static_cast<int>(std::lround(p.x / m_drawnScale));
        const int cy = static_cast<int>(std::lround(p.y / m_drawnScale));
        if (m_dragging || m_diagram->SetCursorShape(cx, cy)) return TRUE;
      }
      ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
      return TRUE;
    case WM_RBUTTONDOWN:
      CFcsView::WindowProc(message, wParam, lParam);
      // The menu gets the window's own coordinates, not the layout's, since they are turned into
      // screen coordinates for its position.
      ShowContextMenu(POINT{x, y});
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == kCmdCurrentEntryChanged || LOWORD(wParam) == kCmdLetteringChanged) {
        RefreshDiagram();
        return 0;
      }
      break;
    default:
      break;
  }
  return CFcsView::WindowProc(message, wParam, lParam);
}
