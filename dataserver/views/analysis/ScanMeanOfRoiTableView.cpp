/*
 * Builds the table of region means: a time column, then a column for each pair of shown region and
 * switched-on channel. BuildTable asks the owner view for data, regions, channels and arrangement
 * at each run, and takes only the number of rows from m_timeCount. The owner therefore sets the
 * count first and calls RebuildTable after it.
 */
#include "dataserver/views/analysis/ScanMeanOfRoiTableView.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/topography/DiagramSeries.h"
#include "dataserver/topography/HoursAxis.h"
#include "dataserver/topography/MinutesAxis.h"
#include "dataserver/topography/TimeAxis.h"
#include "dataserver/topography/ValueAxis.h"
#include "dataserver/views/analysis/AnalysisStrings.h"
#include "dataserver/views/analysis/ScanMeanOfRoiView.h"
#include "platform/win/WinUser.h"

IMPLEMENT_DYNCREATE(CScanMeanOfRoiTableView, CMeasurementTableView)

int CScanMeanOfRoiTableView::TimeDecimals(double d, int unit) {
  // The thresholds of seconds, scaled to the unit's size.
  const double size = unit == CScanMeanOfRoiView::kHours ? 3600.0 : unit == CScanMeanOfRoiView::kMinutes ? 60.0 : 1.0;
  // The limit starts at ten units and drops by a factor of ten per decimal. A step of 0.5 s needs
  // 2 decimals in seconds (10, 1, 0.1) but 4 in minutes (600, 60, 6, 0.6, 0.06).
  double limit = 10.0 * size;
  for (int decimals = 0; decimals < 7; ++decimals, limit /= 10)
    if (d >= limit) return decimals;
  // A step of zero, as from two equal time stamps, stays below each limit and ends here.
  return 7;
}

BOOL CScanMeanOfRoiTableView::BuildTable(BOOL silent) {
  // The scroll state is taken before the old painter goes, because LayoutKeepingTopRow needs it
  // once the new one is in place. With the painter dropped here, an early return leaves the pane
  // empty instead of showing old rows.
  const ScrollState old = GetScrollState();
  m_painter.reset();
  if (!m_owner || !m_owner->Bar()) return FALSE;
  CImageDataStore* data = m_owner->MeanData();
  if (!data || data->GetGeometry().m_nTimePoints < 1) return FALSE;
  auto lowMemory = [&] {
    ReportMessage(SilentIf(kMsgLowOnMemory, silent));
    return FALSE;
  };
  std::unique_ptr<double[]> stamps(data->CreateTimeStampArray());
  if (!stamps) return lowMemory();
  // The count comes from the view and need not match the data at this moment, so it is held
  // between 0 and the time points the data has.
  const int n = std::max(0, std::min(m_timeCount, static_cast<int>(data->GetGeometry().m_nTimePoints)));
  auto painter = std::unique_ptr<CMeasurementTablePainter>(new (std::nothrow) CMeasurementTablePainter);
  if (!painter) return lowMemory();
  auto addColumn = [&](CDiagramAxis* axis, const std::vector<double>& values) {
    auto* series = new (std::nothrow) CDiagramSeries;
    // A series that cannot take its values is deleted and passed on as null. The callers below
    // treat a false result as low memory and give up the whole table.
    if (series && !series->SetDoubleValues(values.data(), static_cast<int>(values.size()), TRUE)) {
      delete series;
      series = nullptr;
    }
    return AddColumnOrDelete(painter.get(), axis, series, silent) != FALSE;
  };
  // With fewer than two rows the step stays at 1000 s, which gives no decimals in seconds or
  // minutes and 2 in hours.
  double d = 1000.0;
  for (int i = 0; i + 1 < n; ++i) d = std::min(d, stamps[i + 1] - stamps[i]);
  const int unit = m_owner->GetTimeUnit();
  CDiagramAxis* timeAxis = unit == CScanMeanOfRoiView::kMinutes ? new (std::nothrow) CMinutesAxis
                           : unit == CScanMeanOfRoiView::kHours ? static_cast<CDiagramAxis*>(new (std::nothrow) CHoursAxis)
                                                                : new (std::nothrow) CTimeAxis;
  if (timeAxis) {
    timeAxis->SetRange(stamps[0], n < 1 ? stamps[0] : stamps[n - 1]);
    timeAxis->m_labelDecimals = TimeDecimals(d, unit);
    timeAxis->SetTitle(kTimeTitle);
  }
  if (!addColumn(timeAxis, std::vector<double>(stamps.get(), stamps.get() + n))) return lowMemory();
  const double range = m_owner->HasWideChannel() ? 4096 : 256;
  const ScanMeanOfRoiRegions regions = m_owner->Regions();
  const std::vector<int> on = m_owner->ChannelsOn();
  // The region part of a title depends on all regions, not only the shown ones, so a single
  // visible column still says which region it belongs to.
  const bool named = m_owner->GetChannelCount() >= 2, numbered = regions.GetRoiCount() >= 2;
  const bool perChannel = m_owner->GetArrangement() == CScanMeanOfRoiView::kPerChannel;
  // For two regions and two channels the per-channel order is (0,0), (1,0), (0,1), (1,1);
  // otherwise it is (0,0), (0,1), (1,0), (1,1).
  std::vector<std::pair<int, int>> pairs;  // (region, channel)
  if (perChannel) {
    for (int c : on)
      for (int r = 0; r < regions.GetRoiCount(); ++r)
        if (regions.IsRoiShown(r)) pairs.emplace_back(r, c);
  } else {
    for (int r = 0; r < regions.GetRoiCount(); ++r)
      if (regions.IsRoiShown(r))
        for (int c : on) pairs.emplace_back(r, c);
  }
  for (const auto& [r, c] : pairs) {
    CSafeString name;
    m_owner->GetChannelName(c, &name);
    char roi[32];
    // The number follows the overlay element, so with elements 0 and 2 enabled the titles read ROI
    // 1 and ROI 3, while the means come from planes 0 and 1.
    std::snprintf(roi, sizeof roi, "ROI %d", r + 1);
    std::string title = AnalysisText(kIntensityText);
    const std::string channelPart = named ? std::string("\n") + static_cast<const char*>(name) : std::string();
    const std::string roiPart = numbered ? std::string("\n") + roi : std::string();
    title += perChannel ? channelPart + roiPart : roiPart + channelPart;
    std::vector<double> values;
    if (!CScanMeanOfRoiView::ReadMeans(data, c, regions.GetRoiPlane(r), n, &values, perChannel || silent)) return FALSE;
    auto* axis = new (std::nothrow) CValueAxis;
    if (axis) {
      axis->SetRange(0, range);
      axis->m_labelDecimals = 1;
      axis->SetTitleText(title.c_str());
    }
    if (!addColumn(axis, values)) return lowMemory();
  }
  // The painter is handed over only when all columns are in, so a half-built table is never drawn.
  m_painter = std::move(painter);
  LayoutKeepingTopRow(old);
  if (m_hWnd) LayoutAndUpdateScrollBar(TRUE);
  return TRUE;
}

void CScanMeanOfRoiTableView::RebuildTable() {
  BuildTable(TRUE);
  // The window is repainted even when the build failed, so that the old rows disappear.
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CScanMeanOfRoiTableView::OnInitialUpdate() {
  CMeasurementTableView::OnInitialUpdate();
  if (m_hWnd) ::ShowScrollBar(m_hWnd, SB_VERT, TRUE);
  BuildTable(TRUE);
}
