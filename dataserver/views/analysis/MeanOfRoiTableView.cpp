/*
 * Turns the job's result curves into table columns, one for each pair of channel and region that
 * takes part, behind a column of time stamps. BuildTable asks the owning view for the pairs,
 * grouping, measure and time unit, then gives each column an axis that fits its measure. It drops
 * the old painter first and stores the new one once its columns are done or one of them fails. The
 * owner must be set before a build, which otherwise finds no store and returns FALSE.
 */
#include "dataserver/views/analysis/MeanOfRoiTableView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/topography/AreaAxis.h"
#include "dataserver/topography/DiagramSeries.h"
#include "dataserver/topography/HoursAxis.h"
#include "dataserver/topography/MinutesAxis.h"
#include "dataserver/topography/TimeAxis.h"
#include "dataserver/topography/ValueAxis.h"
#include "dataserver/views/analysis/AnalysisStrings.h"
#include "dataserver/views/analysis/MeanOfRoiDiagramView.h"
#include "dataserver/views/analysis/MeanOfRoiView.h"
#include "dataserver/views/jobs/MeanOfRoiJob.h"
#include "platform/win/Controls.h"
#include "platform/win/WinUser.h"

IMPLEMENT_DYNCREATE(CMeanOfRoiTableView, CMeasurementTableView)

namespace {


// Units other than minutes and hours get the plain CTimeAxis. The result is null when memory runs
// out, which addColumn catches later.
CDiagramAxis* NewTimeAxis(int unit) {
  if (unit == CMeanOfRoiView::kMinutes) return new (std::nothrow) CMinutesAxis;
  if (unit == CMeanOfRoiView::kHours) return new (std::nothrow) CHoursAxis;
  return new (std::nothrow) CTimeAxis;
}

}  // namespace

// Finds the first power of ten, counted down from ten units, that the step reaches, so
// neighbouring rows differ in their printed digits. A step of 0.5 s in seconds misses 10 and 1 but
// reaches 0.1, giving 2 decimals; 1 s shown in minutes reaches 0.6 s, giving 3. The small
// tolerance keeps a step that equals a threshold from failing by rounding. Zero or negative steps
// give 7.
int CMeanOfRoiTableView::TimeDecimals(double step, int unit) {
  const double scale = unit == CMeanOfRoiView::kMinutes ? 60.0 : unit == CMeanOfRoiView::kHours ? 3600.0 : 1.0;
  double threshold = 10.0 * scale;
  for (int decimals = 0; decimals < 7; ++decimals, threshold /= 10)
    if (step >= threshold * (1 - 1e-12)) return decimals;
  return 7;
}

BOOL CMeanOfRoiTableView::BuildTable(CMeanOfRoiJob* job, BOOL silent) {
  int keptFirst = 0, keptEnd = 0, keptTop = 0;
  if (m_painter) keptFirst = m_painter->GetFirstRow(), keptEnd = m_painter->GetEndRow(), keptTop = m_painter->GetTopRow();
  m_painter.reset();
  CImageDataStore* store = m_owner ? m_owner->Store() : nullptr;
  CVectorOverlay* overlay = m_owner ? m_owner->Overlay() : nullptr;
  if (!store || !m_owner->Bar() || !overlay) return FALSE;
  const int times = static_cast<int>(store->GetGeometry().m_nTimePoints);
  if (times < 1) return FALSE;
  std::unique_ptr<double[]> stamps(store->CreateTimeStampArray());
  if (!stamps) return FALSE;
  auto lowMemory = [&] {
    ReportMessage(SilentIf(kMsgLowOnMemory, silent));
    return FALSE;
  };
  auto painter = std::unique_ptr<CMeasurementTablePainter>(new (std::nothrow) CMeasurementTablePainter);
  if (!painter) return lowMemory();
  double step = 1000.0;
  // The first interval replaces the starting 1000 instead of being compared with it, so intervals
  // above 1000 s count in full. With a single time point the 1000 stays.
  for (int t = 1; t < times; ++t) step = t == 1 ? stamps[1] - stamps[0] : std::min(step, stamps[t] - stamps[t - 1]);
  // The time column.
  auto addColumn = [&](CDiagramAxis* axis, const double* values, int count) {
    // Takes over the axis, which may be null: when the column can't be added, both axis and series
    // are deleted here, so callers must not touch the axis after a failure.
    auto* series = new (std::nothrow) CDiagramSeries;
    if (!axis || !series || !series->SetDoubleValues(values, count, TRUE)) {
      delete axis;
      delete series;
      return false;
    }
    if (!painter->AddColumn(&series, axis, silent)) {
      delete axis;
      delete series;
      return false;
    }
    return true;
  };
  CDiagramAxis* timeAxis = NewTimeAxis(m_owner->GetTimeUnit());
  if (timeAxis) {
    timeAxis->SetRange(stamps[0], stamps[times - 1]);
    timeAxis->m_labelDecimals = TimeDecimals(step, m_owner->GetTimeUnit());
    timeAxis->SetTitle(kTimeTitle);
  }
  if (!addColumn(timeAxis, stamps.get(), times)) {
    m_painter = std::move(painter);
    return lowMemory();
  }
  BOOL complete = TRUE;
  if (job) {
    const std::vector<int> channels = m_owner->TakingChannels(), regions = m_owner->EnabledRegions();
    const bool channelMajor = m_owner->GetGrouping() == CMeanOfRoiView::kPerChannel;
    std::vector<std::pair<int, int>> pairs;
    // With channels 0 and 2 and regions 0 and 1, one diagram per channel gives (0,0), (0,1),
    // (2,0), (2,1); the other groupings give (0,0), (2,0), (0,1), (2,1).
    if (channelMajor) {
      for (int c : channels)
        for (int r : regions) pairs.emplace_back(c, r);
    } else {
      for (int r : regions)
        for (int c : channels) pairs.emplace_back(c, r);
    }
    const BOOL area = m_owner->IsArea();
    const bool channelNames = m_owner->GetChannelCount() >= 2, regionNames = m_owner->GetRegionCount() >= 2;
    // The range runs on over the area columns, so each axis covers its own column and those before
    // it. The first value replaces both extreme starting values.
    double smallestArea = 1e20, largestArea = 1e-20;
    for (const auto& [c, r] : pairs) {
      int count = 0;
      std::unique_ptr<double[]> values = job->GetResultCurve(c, r, &count);
      if (!values) {
        // No result yet for this pair: the columns so far, without layout.
        complete = FALSE;
        break;
      }
      const bool concentration = !area && store->GetChannelLong(c) == 1;
      std::string title = area ? "Area" : concentration ? "Concentration" : "Intensity";
      CSafeString name;
      m_owner->GetChannelName(c, &name);
      char roi[32];
      std::snprintf(roi, sizeof roi, "\nROI %d", r + 1);
      const std::string channelPart = channelNames ? std::string("\n") + static_cast<const char*>(name) : "";
      const std::string regionPart = regionNames ? roi : "";
      title += channelMajor ? channelPart + regionPart : regionPart + channelPart;
      CDiagramAxis* axis = nullptr;
      if (area) {
        MinMaxOfValues(&smallestArea, &largestArea, values.get(), count);
        axis = new (std::nothrow) CAreaAxis;
        if (axis) {
          axis->SetRange(smallestArea, largestArea);
          axis->ShowFullRange();
          if (channelMajor) {
            // Fewer decimals for larger areas: a scaled maximum of 12.5 gives 4 - 1.1 = 2.9, cut
            // to 2. From just above 1000 the result is 0 and the axis keeps its own setting. The
            // test for tiny areas comes first, so their logarithm isn't used.
            const double scaled = axis->GetCurrentFactor() * largestArea;
            if (largestArea < 1e-12) axis->m_labelDecimals = 0;
            else if (std::trunc(4 - std::log10(scaled)) > 0) axis->m_labelDecimals = static_cast<int>(std::trunc(4 - std::log10(scaled)));
          }
        }
      } else if (concentration) {
        const double offset = store->GetChannelDouble(c), span = store->GetIntensityFactor(c);
        const double full = store->GetGeometry().GetChannelDataType(c) == kImageType12Bit ? 4095.0 : 255.0;
        // Maps 0 to the offset and full scale to offset + span, the same range the axis gets
        // below. With offset 0, span 2 and 8-bit data, 51 becomes 0.4.
        for (int i = 0; i < count; ++i) values[i] = offset + values[i] * span / full;
        axis = new (std::nothrow) CDiagramAxis;
        if (axis) {
          axis->SetUnitFactor(0, 1e6);
          axis->m_resolution = 1e-11;
          axis->SetRange(offset, offset + span);
          axis->ResetZoom();
          axis->SetTickCount(6);
          axis->m_labelFontSize = axis->m_titleFontSize = 9;
        }
      } else {
        axis = new (std::nothrow) CValueAxis;
        if (axis) {
          axis->SetRange(0, store->GetLargestDataType() == 1 ? 256 : 4096);
          axis->m_labelDecimals = 1;
        }
      }
      if (axis) axis->SetTitleText(title.c_str());
      if (!addColumn(axis, values.get(), count)) {
        m_painter = std::move(painter);
        return lowMemory();
      }
    }
  }
  m_painter = std::move(painter);
  // An incomplete table still counts as built: the columns so far are kept, and a later build
  // brings the rest.
  if (!complete || !m_hWnd) return TRUE;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  // The old scroll position is only valid for the same rows, so it is restored when first and end
  // row match those of the previous painter.
  if (m_painter->Layout(RECT{0, 0, client.right, client.bottom}, TRUE) && m_painter->GetFirstRow() == keptFirst &&
      m_painter->GetEndRow() == keptEnd)
    m_painter->SetTopRow(keptTop);
  LayoutAndUpdateScrollBar(TRUE);
  return TRUE;
}

void CMeanOfRoiTableView::Rebuild(CMeanOfRoiJob* job) {
  // The result is ignored: even a failed build has dropped the old painter, so the window must be
  // repainted either way.
  BuildTable(job, TRUE);
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CMeanOfRoiTableView::OnInitialUpdate() {
  CMeasurementTableView::OnInitialUpdate();
  if (m_hWnd) ::ShowScrollBar(m_hWnd, SB_VERT, TRUE);
  BuildTable(nullptr, TRUE);
  if (m_painter) LayoutAndUpdateScrollBar(FALSE);
}
