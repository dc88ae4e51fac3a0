/*
 * Builds the table of a mean-of-line job: a time column, then a column for each switched-on
 * channel that has a curve. BuildTable works under the job's lock and fills a fresh painter column
 * by column, each from a series with the numbers and an axis with heading, range and decimals. The
 * painter becomes the pane's own only when it is complete, so a failed build leaves the pane
 * without one. The decimals follow the data: the smallest time step for the times, the largest
 * value for lengths.
 */
#include "dataserver/views/analysis/MeanOfLineTableView.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <string>

#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/topography/DiagramSeries.h"
#include "dataserver/topography/MetricLengthAxis.h"
#include "dataserver/topography/MillisecondsAxis.h"
#include "dataserver/topography/TimeAxis.h"
#include "dataserver/topography/ValueAxis.h"
#include "dataserver/views/analysis/AnalysisStrings.h"
#include "dataserver/views/analysis/MeanOfLineDiagramView.h"
#include "dataserver/views/analysis/MeanOfLineView.h"
#include "dataserver/views/jobs/MeanOfLineJob.h"
#include "platform/win/Controls.h"
#include "platform/win/WinUser.h"

IMPLEMENT_DYNCREATE(CMeanOfLineTableView, CMeasurementTableView)

void CMeanOfLineTableView::ComputeMinMax(double* min, double* max, const double* values, int count) {
  *min = 1e20;
  *max = 1e-20;
  CMeanOfLineDiagramView::UpdateMinMax(min, max, values, count);
}

// The count starts again at 0.01 s because BuildTable changes the unit there: a step of 0.002 s is
// 2 ms and gets 1 decimal, a step of 0.05 s stays in seconds and gets 3.
int CMeanOfLineTableView::TimeDecimals(double d) {
  if (d < 0.00001) return 4;
  if (d < 0.0001) return 3;
  if (d < 0.001) return 2;
  if (d < 0.01) return 1;
  if (d < 0.1) return 3;
  if (d < 1) return 2;
  if (d < 10) return 1;
  return 0;
}

BOOL CMeanOfLineTableView::BuildTable(CMeanOfLineJob* job, BOOL silent) {
  int keptFirst = 0, keptEnd = 0, keptTop = 0;
  // Read before the reset, since the old painter is the only place that knows the scroll position.
  if (m_painter) keptFirst = m_painter->GetFirstRow(), keptEnd = m_painter->GetEndRow(), keptTop = m_painter->GetTopRow();
  m_painter.reset();
  if (!job || !m_owner) return FALSE;
  job->Lock();
  struct Unlocker {
    CMeanOfLineJob* job;
    ~Unlocker() { job->Unlock(); }
  } unlocker{job};
  const int first = job->GetResultFirstLine(), end = job->GetResultEndLine();
  CImageDataStore* store = m_owner->Store();
  if (!job->HasResult() || first >= end || !m_owner->Bar() || !store) return FALSE;
  std::unique_ptr<double[]> stamps(store->CreateTimeStampArray());
  auto lowMemory = [&] {
    ReportMessage(SilentIf(kMsgLowOnMemory, silent));
    return FALSE;
  };
  if (!stamps) return lowMemory();
  auto painter = std::unique_ptr<CMeasurementTablePainter>(new (std::nothrow) CMeasurementTablePainter);
  if (!painter) return lowMemory();
  // Takes charge of both objects: on failure they are deleted here, so a caller may pass the null
  // axis of a failed allocation and must not delete anything itself.
  auto addColumn = [&](CDiagramAxis* axis, const double* values, int count) {
    auto* series = new (std::nothrow) CDiagramSeries;
    if (!axis || !series || !series->SetDoubleValues(values, count, TRUE) || !painter->AddColumn(&series, axis, silent)) {
      delete axis;
      delete series;
      return false;
    }
    return true;
  };
  const int n = end - first;
  // Steps above 10 s count as 10, and so does a single time point, which has no step; TimeDecimals
  // then gives 0.
  double d = 10.0;
  for (int i = first; i + 1 < end; ++i) d = std::min(d, stamps[i + 1] - stamps[i]);
  CDiagramAxis* timeAxis = d < 0.01 ? static_cast<CDiagramAxis*>(new (std::nothrow) CMillisecondsAxis)
                                    : new (std::nothrow) CTimeAxis;
  if (timeAxis) {
    timeAxis->SetRange(stamps[first], stamps[end - 1]);
    timeAxis->m_labelDecimals = TimeDecimals(d);
    timeAxis->SetTitle(kTimeTitle);
  }
  if (!addColumn(timeAxis, stamps.get() + first, n)) return lowMemory();
  const BOOL length = m_owner->IsLengthMode();
  const bool named = m_owner->GetChannelCount() > 1;
  for (int c : m_owner->ChannelsOn()) {
    int count = 0;
    std::unique_ptr<double[]> values = job->CopyCurve(c, &count);
    // A channel without a curve (unreadable data) gets no column.
    if (!values) continue;
    CSafeString heading;
    heading.LoadString(length ? kLengthTitle : kIntensityText);
    std::string title = static_cast<const char*>(heading);
    if (named) {
      CSafeString name;
      m_owner->GetChannelName(c, &name);
      title += std::string("\n") + static_cast<const char*>(name);
    }
    CDiagramAxis* axis = nullptr;
    if (length) {
      axis = new (std::nothrow) CMetricLengthAxis;
      if (axis) {
        double min = 0, max = 0;
        ComputeMinMax(&min, &max, values.get(), count);
        axis->SetRange(min, max);
        // Keeps about four significant digits of the largest length: 50 in the displayed unit
        // gives trunc(4 - 1.7) = 2 decimals. For 2000 the result is 0, which leaves the axis's own
        // setting. Tiny maxima are caught first and get no decimals.
        if (max < 1e-12) axis->m_labelDecimals = 0;
        else if (const double k = std::trunc(4 - std::log10(axis->GetCurrentFactor() * max)); k > 0)
          axis->m_labelDecimals = static_cast<int>(k);
      }
    } else {
      axis = new (std::nothrow) CValueAxis;
      if (axis) {
        axis->SetRange(0, store->GetLargestDataType() == kImageType8Bit ? 256 : 4096);
        axis->m_labelDecimals = 1;
      }
    }
    if (axis) axis->SetTitleText(title.c_str());
    if (!addColumn(axis, values.get(), count)) return lowMemory();
  }
  m_painter = std::move(painter);
  if (!m_hWnd) return TRUE;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  // The row range is known only after Layout. The old top row goes back only if that range is
  // unchanged, because in another range the same number may mean a different row or none.
  if (m_painter->Layout(RECT{0, 0, client.right, client.bottom}, TRUE) && m_painter->GetFirstRow() == keptFirst &&
      m_painter->GetEndRow() == keptEnd)
    m_painter->SetTopRow(keptTop);
  LayoutAndUpdateScrollBar(TRUE);
  return TRUE;
}

// Repaints after a failed build too, when the old table is gone.
void CMeanOfLineTableView::RebuildTable(CMeanOfLineJob* job) {
  BuildTable(job, TRUE);
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CMeanOfLineTableView::OnInitialUpdate() {
  CMeasurementTableView::OnInitialUpdate();
  if (m_hWnd) ::ShowScrollBar(m_hWnd, SB_VERT, TRUE);
  // A null job makes BuildTable drop the painter and return, so the pane starts empty.
  BuildTable(nullptr, TRUE);
}
