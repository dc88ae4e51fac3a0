/*
 * Fills a table with the samples along a scanned line: two computed columns for pixel index and
 * position, then one intensity column per switched-on channel. BuildTable creates the painter with
 * its columns at the owner's time slider position, while ReloadColumns only refills the intensity
 * columns of an existing painter. Scan progress takes this second path and moves the shown
 * repetition to the newest one. Refilling and painting both run between BeginUpdate and EndUpdate,
 * as they may come from different threads.
 */
#include "dataserver/views/analysis/LinescanTableView.h"

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/topography/DiagramSeries.h"
#include "dataserver/topography/LengthAxis.h"
#include "dataserver/topography/ValueAxis.h"
#include "dataserver/views/analysis/AnalysisStrings.h"
#include "dataserver/views/analysis/LinescanDiagramView.h"
#include "dataserver/views/analysis/RecordingViewLinescan.h"
#include "interfaces/dataserver/IBackgroundJob.h"
#include "platform/win/Controls.h"
#include "platform/win/WinUser.h"

IMPLEMENT_DYNCREATE(CLinescanTableView, CMeasurementTableView)

namespace {

// "Abnormal termination of a program thread"
constexpr DWORD kMsgLinescanAbnormalEnd = 0x04000D5Fu;

}  // namespace

// Returning at the store or channels bar check leaves the previous table in place; any later
// failure leaves the view without one, and ReloadColumns then returns FALSE until a build
// succeeds.
BOOL CLinescanTableView::BuildTable(BOOL silent) {
  int keptFirst = 0, keptEnd = 0, keptTop = 0;
  const bool hadTable = m_painter != nullptr;
  if (m_painter) keptFirst = m_painter->GetFirstRow(), keptEnd = m_painter->GetEndRow(), keptTop = m_painter->GetTopRow();
  m_time = m_owner ? m_owner->GetTimeSlider() : 0;
  CImageDataStore* store = m_owner ? m_owner->Store() : nullptr;
  // The columns follow the channels the channels bar switches on.
  if (!store || !store->HasData() || !m_owner->GetControlBar(kBarChannels)) {
    ReportMessage(SilentIf(kMsgLinescanAbnormalEnd, silent));
    return FALSE;
  }
  m_painter.reset();
  auto lowMemory = [&] {
    ReportMessage(SilentIf(kMsgLowOnMemory, silent));
    return FALSE;
  };
  auto painter = std::unique_ptr<CMeasurementTablePainter>(new (std::nothrow) CMeasurementTablePainter);
  if (!painter) return lowMemory();
  const int n = static_cast<int>(store->GetGeometry().m_nSamples);
  const double v = store->GetVoxelSizeX();
  // On failure the pair is freed here, including when just one of the two allocations succeeded,
  // so callers must not delete what they passed in.
  auto add = [&](CDiagramAxis* axis, CDiagramSeries* series) {
    if (!axis || !series || !painter->AddColumn(&series, axis, silent)) {
      delete axis;
      delete series;
      return false;
    }
    return true;
  };
  auto* pixels = new (std::nothrow) CDiagramSeries;
  auto* pixelAxis = new (std::nothrow) CValueAxis;
  if (pixels) pixels->SetComputed(0, 1, n);
  if (pixelAxis) pixelAxis->SetRange(0, n), pixelAxis->SetTitle(kPixelPositionTitle);
  auto* positions = new (std::nothrow) CDiagramSeries;
  auto* positionAxis = new (std::nothrow) CLengthAxis;
  // Same row count as the pixel column, stepped by the voxel size: with v = 0.5 and n = 512 the
  // axis spans 0 to 256 and the last row stands at 255.5.
  if (positions) positions->SetComputed(0, v, n);
  if (positionAxis) {
    positionAxis->SetRange(0, v * n);
    positionAxis->m_labelDecimals = 2;
    positionAxis->SetTitle(kPositionTitle);
  }
  // The position pair is already allocated but not yet handed to add, so it has to be freed by
  // hand on this path only.
  if (!add(pixelAxis, pixels)) {
    delete positions;
    delete positionAxis;
    return lowMemory();
  }
  if (!add(positionAxis, positions)) return lowMemory();
  std::vector<int> values;
  for (int c : m_owner->ChannelsOn()) {
    CSafeString name;
    if (!CLinescanDiagramView::ReadProfile(store, c, m_time, &values) || !m_owner->GetChannelName(c, &name)) return FALSE;
    auto* series = new (std::nothrow) CDiagramSeries;
    auto* axis = new (std::nothrow) CValueAxis;
    if (series && !series->SetIntValues(values.data(), n, TRUE)) {
      delete series;
      series = nullptr;
    }
    if (axis) {
      axis->SetRange(0, 255);
      axis->SetTitleText((AnalysisText(kIntensityText) + "\n" + static_cast<const char*>(name)).c_str());
    }
    if (!add(axis, series)) return lowMemory();
  }
  // Installed only once every column is in, so a half-filled painter never becomes the view's
  // table.
  m_painter = std::move(painter);
  if (!m_hWnd) return TRUE;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  // The old scroll position is restored only if the new layout covers the same row range;
  // otherwise the kept top row could point outside the table.
  if (m_painter->Layout(RECT{0, 0, client.right, client.bottom}, TRUE) && hadTable &&
      m_painter->GetFirstRow() == keptFirst && m_painter->GetEndRow() == keptEnd)
    m_painter->SetTopRow(keptTop);
  LayoutAndUpdateScrollBar(TRUE);
  return TRUE;
}

void CLinescanTableView::Rebuild() {
  BuildTable(TRUE);
  if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

// Relies on ChannelsOn giving the same channels in the same order as at the last build, because
// columns are matched by position alone. A failure midway leaves the earlier columns already
// refilled.
BOOL CLinescanTableView::ReloadColumns() {
  CImageDataStore* store = m_owner ? m_owner->Store() : nullptr;
  if (!m_painter || !store || !m_owner->GetControlBar(kBarChannels)) return FALSE;
  std::vector<int> values;
  // Columns 0 and 1 hold pixel and position, which do not change with time.
  int column = 2;
  for (int c : m_owner->ChannelsOn()) {
    CDiagramSeries* series = m_painter->GetColumnSeries(column++);
    if (!series || !CLinescanDiagramView::ReadProfile(store, c, m_time, &values) ||
        !series->SetIntValues(values.data(), static_cast<int>(values.size()), TRUE))
      return FALSE;
  }
  return TRUE;
}

void CLinescanTableView::OnInitialUpdate() {
  CMeasurementTableView::OnInitialUpdate();
  if (m_hWnd) ::ShowScrollBar(m_hWnd, SB_VERT, TRUE);
  BuildTable(FALSE);
  if (m_painter) LayoutAndUpdateScrollBar(FALSE);
}

void CLinescanTableView::OnScanProgress(IBackgroundJob* job) {
  BeginUpdate();
  ScanProgressReport report{};
  if (job && job->GetScanProgress(&report)) {
    const auto a = static_cast<unsigned>(report.time), b = static_cast<unsigned>(report.frames);
    // Reports in which neither counter rose cause no reload or repaint.
    if (m_lastA < a || m_lastB < b) {
      // The frame count becomes a zero-based index: 3 frames show repetition 2, and 0 frames show
      // repetition 0.
      m_time = b ? static_cast<int>(b) - 1 : 0;
      ReloadColumns();
      if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
    }
    m_lastA = a, m_lastB = b;
  } else {
    // Without a report the counters restart at zero, so the first progress of a following scan
    // counts as new; the shown repetition stays and is read again.
    m_lastA = m_lastB = 0;
    ReloadColumns();
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
  }
  EndUpdate();
}

LRESULT CLinescanTableView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    // The scan's thread refills the columns inside the bracket.
    BeginUpdate();
    const LRESULT result = CMeasurementTableView::WindowProc(message, wParam, lParam);
    EndUpdate();
    return result;
  }
  return CMeasurementTableView::WindowProc(message, wParam, lParam);
}
