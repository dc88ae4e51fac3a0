/*
 * Turns the owner's current slice into a two-column table, with distance or time in the first
 * column and intensity in the second. BuildTable asks the owner for the slice, fills a fresh
 * painter column by column and installs it once both columns are in, then lays it out for the
 * window. Rebuild and OnInitialUpdate run it silently, and the preferred size depends on whether
 * it left any columns. The owner must be set before a build, or the view ends up without a
 * painter.
 */
#include "dataserver/views/analysis/IntensityProfileTableView.h"

#include <algorithm>
#include <memory>
#include <new>

#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/topography/DiagramSeries.h"
#include "dataserver/topography/LengthAxis.h"
#include "dataserver/topography/MillisecondsAxis.h"
#include "dataserver/topography/TimeAxis.h"
#include "dataserver/topography/ValueAxis.h"
#include "dataserver/views/analysis/AnalysisStrings.h"
#include "dataserver/views/analysis/IntensityProfileView.h"
#include "dataserver/views/analysis/MeanOfLineTableView.h"
#include "platform/win/Controls.h"
#include "platform/win/WinUser.h"

IMPLEMENT_DYNCREATE(CIntensityProfileTableView, CMeasurementTableView)

BOOL CIntensityProfileTableView::BuildTable(BOOL silent) {
  // The row position can only be taken from the old painter, so it is read before the reset below.
  int keptFirst = 0, keptEnd = 0, keptTop = 0;
  const bool had = m_painter != nullptr;
  if (m_painter) keptFirst = m_painter->GetFirstRow(), keptEnd = m_painter->GetEndRow(), keptTop = m_painter->GetTopRow();
  m_painter.reset();
  if (!m_owner || !m_owner->Bar() || !m_owner->Store()) return FALSE;
  auto lowMemory = [&] {
    ReportMessage(SilentIf(kMsgLowOnMemory, silent));
    return FALSE;
  };
  IntensityProfileSlice slice;
  const BOOL read = m_owner->GetSlice(&slice);
  auto painter = std::unique_ptr<CMeasurementTablePainter>(new (std::nothrow) CMeasurementTablePainter);
  if (!painter) return lowMemory();
  // A column that was added belongs to the painter; a refused one is still ours, so both halves
  // are deleted here. Either pointer may be null after a failed allocation, and then the other one
  // is freed.
  auto add = [&](CDiagramAxis* axis, CDiagramSeries* series) {
    if (!axis || !series || !painter->AddColumn(&series, axis, silent)) {
      delete axis;
      delete series;
      return false;
    }
    return true;
  };
  if (!read || slice.Empty() || slice.values.empty()) {
    // An empty range: an empty table.
    m_painter = std::move(painter);
    // FALSE with a painter in place means there is nothing to show; after a failed allocation the
    // painter stays null instead.
    return FALSE;
  }
  int n = static_cast<int>(slice.values.size());
  auto* first = new (std::nothrow) CDiagramSeries;
  CDiagramAxis* firstAxis = nullptr;
  if (slice.timeSlice) {
    // Empty() was false, so d is at least 1 and can be divided by. The range spans n steps: with
    // 10 values, a line from 20 to 30 and a step of 2, it runs from 40 to 60.
    const double d = slice.lineEnd - slice.lineStart, s = slice.step;
    const double from = n * slice.lineStart / d * s, to = n * slice.lineEnd / d * s;
    firstAxis = new (std::nothrow) CLengthAxis;
    if (firstAxis) {
      firstAxis->SetRange(from, to);
      firstAxis->SetTitleText("Distance");
      firstAxis->m_labelDecimals = 2;
    }
    if (first) first->SetComputed(from, s, n);
  } else {
    // The time column reads n stamps beginning at timeStart, so n must not reach past timeEnd.
    n = std::min(n, slice.timeEnd - slice.timeStart + 1);
    // The smallest gap between neighbouring stamps, at most 10, picks the axis and its decimals:
    // stamps 0, 0.004 and 0.008 give 0.004, which is below 0.01 and selects the milliseconds axis.
    double m = 10.0;
    for (int t = slice.timeStart; t < slice.timeEnd; ++t)
      m = std::min(m, slice.times[static_cast<size_t>(t) + 1] - slice.times[static_cast<size_t>(t)]);
    firstAxis = m < 0.01 ? static_cast<CDiagramAxis*>(new (std::nothrow) CMillisecondsAxis) : new (std::nothrow) CTimeAxis;
    if (firstAxis) {
      firstAxis->SetRange(slice.times[static_cast<size_t>(slice.timeStart)],
                          slice.times[static_cast<size_t>(slice.timeEnd)]);
      firstAxis->m_labelDecimals = CMeanOfLineTableView::TimeDecimals(m);
      firstAxis->SetTitle(kTimeTitle);
    }
    if (first && !first->SetDoubleValues(slice.times.data() + slice.timeStart, n, TRUE)) {
      delete first;
      first = nullptr;
    }
  }
  if (!add(firstAxis, first)) return lowMemory();
  auto* values = new (std::nothrow) CDiagramSeries;
  auto* valueAxis = new (std::nothrow) CValueAxis;
  if (values && !values->SetIntValues(slice.values.data(), n, TRUE)) {
    delete values;
    values = nullptr;
  }
  if (valueAxis) {
    valueAxis->SetRange(0, slice.dataType == kImageType8Bit ? 256 : 4096);
    valueAxis->SetTitleText("Intensity");
    valueAxis->m_labelDecimals = 1;
  }
  if (!add(valueAxis, values)) return lowMemory();
  m_painter = std::move(painter);
  if (!m_hWnd) return TRUE;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  // The old top row goes back only if the new table covers the same first and end rows; otherwise
  // it could point outside the new data.
  if (m_painter->Layout(RECT{0, 0, client.right, client.bottom}, TRUE) && had && m_painter->GetFirstRow() == keptFirst &&
      m_painter->GetEndRow() == keptEnd)
    m_painter->SetTopRow(keptTop);
  LayoutAndUpdateScrollBar(TRUE);
  return TRUE;
}

void CIntensityProfileTableView::Rebuild() {
  BuildTable(TRUE);
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

// Without columns there is nothing to measure, so a fixed 400 by 80 keeps room for the pane in the
// owner's content size.
BOOL CIntensityProfileTableView::GetPreferredSize(RECT* rect) const {
  if (!rect) return FALSE;
  if (!m_painter || m_painter->GetColumnCount() == 0) {
    *rect = RECT{0, 0, 400, 80};
    return TRUE;
  }
  return GetTableExtent(rect);
}

void CIntensityProfileTableView::OnInitialUpdate() {
  CMeasurementTableView::OnInitialUpdate();
  if (m_hWnd) ::ShowScrollBar(m_hWnd, SB_VERT, TRUE);
  BuildTable(TRUE);
  if (m_painter) LayoutAndUpdateScrollBar(FALSE);
}
