/*
 * Feeds a table painter with a time column and one column per shown channel, all bound to the same
 * first sample, fill level and step, so that a row means the same samples in each of them. Fill
 * level, averaging factor and selection are plain state that takes effect at the next BuildTable,
 * which makes a new painter and then sets the scroll bar. The painter counts in rows and the
 * window's scroll bar in units of m_rowsPerUnit rows, so scroll values are converted in both
 * directions.
 */
#include "dataserver/views/analysis/PointScanTableView.h"

#include <algorithm>
#include <climits>
#include <new>
#include <string>

#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/image/ImageGeometry.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/topography/DiagramSeries.h"
#include "dataserver/topography/MillisecondsAxis.h"
#include "dataserver/topography/ValueAxis.h"
#include "dataserver/views/analysis/AnalysisStrings.h"
#include "dataserver/views/analysis/ChannelColours.h"
#include "platform/afx/WinApp.h"
#include "platform/win/Controls.h"
#include "platform/win/WinUser.h"

IMPLEMENT_DYNCREATE(CPointScanTableView, CMeasurementTableView)

int CPointScanTableView::GetLastSample() const {
  // A negative m_last means no selection, so the end is the number of samples in the received
  // lines; the product is formed in 64 bits and capped at INT_MAX.
  if (m_last >= 0) return m_last;
  const long long all = static_cast<long long>(std::max(0, Geometry().GetSamplesPerLine())) * std::max(0, m_fillLevel);
  return static_cast<int>(std::min<long long>(all, INT_MAX));
}

int CPointScanTableView::GetRowCount() const {
  // An incomplete group gets no row: 1000 samples averaged by 3 give 333 rows, and the remaining
  // sample has none. The setter keeps the factor at 1 or more, so the division cannot fail.
  return std::max(0, (GetLastSample() - GetFirstSample()) / m_factor);
}

long long CPointScanTableView::EstimatedTextBytes() const {
  // With two channels a row counts 36 bytes, so a table passes the limit check up to 291271 rows.
  return static_cast<long long>(GetRowCount()) * (Geometry().GetChannelCount() + 1) * 12;
}

BOOL CPointScanTableView::BuildTable(BOOL silent) {
  const ScrollState kept = GetScrollState();
  // The old columns point at the sources, and Size may destroy some when there are fewer channels,
  // so the painter goes first. A return before the new one is installed leaves none, which is why
  // the size and scroll handlers test for it.
  m_painter.reset();
  CImageDataStore* store = QueryRecording();
  const IRecordingGeometry& g = Geometry();
  if (!store || g.GetTimeCount() < 1) return FALSE;
  auto lowMemory = [&] {
    ReportMessage(SilentIf(kMsgLowOnMemory, silent));
    return FALSE;
  };
  const int channels = std::max(0, g.GetChannelCount());
  m_fillLevel = std::min(m_fillLevel, g.GetTimeCount());
  if (!m_sources.Size(channels)) return lowMemory();
  auto painter = std::unique_ptr<CMeasurementTablePainter>(new (std::nothrow) CMeasurementTablePainter);
  if (!painter) return lowMemory();
  auto add = [&](CDiagramAxis* axis, CDiagramSeries* series) {
    return AddColumnOrDelete(painter.get(), axis, series, silent) != FALSE;
  };
  const int rows = GetRowCount();
  // The sources count the lines received so far.
  CPointScanTimeSource* times = m_sources.time.get();
  times->Bind(store, m_first, m_fillLevel, m_factor);
  auto* timeSeries = new (std::nothrow) CDiagramSeries;
  auto* timeAxis = new (std::nothrow) CMillisecondsAxis;
  if (timeSeries) timeSeries->SetDataSource(times, rows);
  if (timeAxis) {
    timeAxis->SetRange(g.GetTimeOfIndex(0), g.GetTimeOfIndex(std::max(m_fillLevel - 1, 0)));
    timeAxis->SetTitle(kTimeTitle);
    timeAxis->m_labelDecimals = 3;
  }
  if (!add(timeAxis, timeSeries)) return lowMemory();
  const std::vector<COLORREF> colours = ChannelDisplayColours(store, channels);
  // One shown 12-bit channel gives all intensity columns the range to 4096; colour 0 marks a
  // hidden channel.
  bool twelveBit = false;
  for (int c = 0; c < channels; ++c)
    if (colours[static_cast<size_t>(c)] != 0 && g.GetChannelDataType(c) == kImageType12Bit) twelveBit = true;
  CChannelColorTable* names = nullptr;
  if (!store->GetChannelColorTable(&names)) names = nullptr;
  // A failed column ends the loop instead of returning, so that the channel names are still
  // released below.
  BOOL built = TRUE;
  for (int c = 0; c < channels && built; ++c) {
    // Every channel's source is bound: source 0 finds the samples of a selection.
    CPointScanDataSource* source = m_sources.data[static_cast<size_t>(c)].get();
    source->Bind(store, c, m_first, m_fillLevel, m_factor);
    if (colours[static_cast<size_t>(c)] == 0) continue;
    auto* series = new (std::nothrow) CDiagramSeries;
    auto* axis = new (std::nothrow) CValueAxis;
    if (series) series->SetDataSource(source, rows), series->SetVisible(TRUE);
    if (axis) {
      std::string title = AnalysisText(kIntensityText);
      CSafeString name;
      if (channels > 1 && names && names->GetChannelName(name, c)) title += std::string("\n") + static_cast<const char*>(name);
      axis->SetRange(0, twelveBit ? 4096 : 256);
      axis->SetTitleText(title.c_str());
      axis->m_labelDecimals = 1;
    }
    if (!add(axis, series)) built = lowMemory();
  }
  if (names) names->DropUse();
  m_painter = std::move(painter);
  if (!built) return FALSE;
  LayoutKeepingTopRow(kept);
  UpdateScaledScrollBar(TRUE);
  return TRUE;
}

void CPointScanTableView::Rebuild() {
  BuildTable(TRUE);
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CPointScanTableView::SelectTimeRange(double minimum, double maximum) {
  if (m_sources.data.empty() || !m_sources.data[0]->GetStore()) return;
  const int first = m_sources.data[0]->IndexAtTime(minimum), last = m_sources.data[0]->IndexAtTime(maximum);
  // An unchanged pair of samples skips the rebuild, since a small move of the time window can fall
  // on the same samples.
  if (first == m_first && last == m_last) return;
  m_first = first, m_last = last;
  BuildTable(TRUE);
  if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CPointScanTableView::ClearSelection() {
  if (m_first < 0 && m_last < 0) return;
  m_first = m_last = -1;
  BuildTable(TRUE);
  if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

BOOL CPointScanTableView::CheckTextSize() {
  const long long bytes = EstimatedTextBytes();
  if (bytes <= kMaxTextBytes) return TRUE;
  CSafeString text;
  text.FormatResource(kTooManyLinesMessage, static_cast<long>(GetRowCount()), static_cast<long>(bytes / 1048576));
  AfxMessageBox(text, MB_OK);
  return FALSE;
}

BOOL CPointScanTableView::CopyToClipboard() { return CheckTextSize() && CopyTable(); }

BOOL CPointScanTableView::SaveAsText() { return CheckTextSize() && SaveTable(); }

void CPointScanTableView::UpdateScaledScrollBar(BOOL redraw) {
  if (!m_painter || !m_hWnd) return;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  m_painter->GetScrollInfo(&info);
  // An nMax of 250000 gives 25 rows per unit and a range of 10000. The division rounds down, so
  // 19999 keeps 1 row per unit and stays 19999, the longest range that can occur.
  m_rowsPerUnit = info.nMax > kMaxScrollUnits ? info.nMax / kMaxScrollUnits : 1;
  info.nMin /= m_rowsPerUnit, info.nMax /= m_rowsPerUnit, info.nPos /= m_rowsPerUnit;
  // A page of 20 rows at 25 rows per unit would come out as 0, hence the minimum of 1.
  info.nPage = std::max<UINT>(1, info.nPage / static_cast<UINT>(m_rowsPerUnit));
  info.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
  ::SetScrollInfo(m_hWnd, SB_VERT, &info, redraw);
}

void CPointScanTableView::OnScaledScroll(int code, int thumb) {
  int position = 0;
  if (!m_painter || !NextScrollPosition(code, thumb, &position)) return;
  SCROLLINFO rows{};
  rows.cbSize = sizeof rows;
  rows.fMask = SIF_ALL;
  m_painter->GetScrollInfo(&rows);
  const long long last = std::max<long long>(0, static_cast<long long>(rows.nMax) - static_cast<long long>(rows.nPage));
  // Unit 400 at 25 rows per unit is row 10000, limited to the last top row; the bar itself keeps
  // the unit position.
  m_painter->SetTopRow(static_cast<int>(std::min<long long>(static_cast<long long>(m_rowsPerUnit) * position, last)));
  ::SetScrollPos(m_hWnd, SB_VERT, position, TRUE);
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CPointScanTableView::OnInitialUpdate() {
  CMeasurementTableView::OnInitialUpdate();
  if (m_hWnd) ::ShowScrollBar(m_hWnd, SB_VERT, TRUE);
  BuildTable(TRUE);
  if (m_painter && m_hWnd) {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    m_painter->Layout(RECT{0, 0, client.right, client.bottom}, TRUE);
    UpdateScaledScrollBar(FALSE);
  }
}

LRESULT CPointScanTableView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      if (m_painter) {
        m_painter->Layout(RECT{0, 0, LOWORD(lParam), HIWORD(lParam)}, TRUE);
        UpdateScaledScrollBar(TRUE);
      }
      return 0;
    case WM_VSCROLL:
      // The message carries the thumb position in 16 bits; the scaled range stays below 20000, so
      // it fits a signed one.
      OnScaledScroll(LOWORD(wParam), static_cast<SHORT>(HIWORD(wParam)));
      return 0;
    default:
      return CMeasurementTableView::WindowProc(message, wParam, lParam);
  }
}
