/*
 * Builds the histogram view's table pane into a fresh painter that replaces the old one. FillTable
 * takes the bins handed in by the owner, or asks the owner's ComputeHistogram where a channel has
 * none, and gathers the frequency columns before it sizes the intensity column from the longest of
 * them. SetTableData wraps it with error display and an immediate repaint, while OnInitialUpdate
 * runs it with empty lists so that the values are computed. The owner must be set before the first
 * fill, otherwise the fill ends with E_UNEXPECTED.
 */
#include "dataserver/views/analysis/HistogramTableView.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/toolbars/bars/SliceDialogBar.h"
#include "dataserver/topography/DiagramSeries.h"
#include "dataserver/topography/ValueAxis.h"
#include "dataserver/views/analysis/HistogramView.h"
#include "platform/win/Controls.h"
#include "platform/win/WinUser.h"

IMPLEMENT_DYNCREATE(CHistogramTableView, CMeasurementTableView)

HRESULT CHistogramTableView::FillTable(const std::vector<DWORD*>& bins, const std::vector<int>& counts, int plane,
                                       int time) {
  CImageDataStore* store = m_owner ? m_owner->Store() : nullptr;
  // Recorded for the caller, who shows it once.
  if (!store || !m_owner->Display() || !m_owner->Bar()) return RecordError(E_UNEXPECTED);
  // Read before the painter is replaced, so that a refill can go back to the row the user had
  // scrolled to.
  const int keptTop = m_painter ? m_painter->GetTopRow() : 0;
  auto painter = std::unique_ptr<CMeasurementTablePainter>(new (std::nothrow) CMeasurementTablePainter);
  if (!painter) {
    ReportMessage(SilentIf(kMsgLowOnMemory, TRUE));
    return E_OUTOFMEMORY;
  }
  // Hands both objects to the painter. On failure they are deleted here, so a caller must not
  // touch them after the call, whatever it returned.
  auto addColumn = [&](CDiagramAxis* axis, CDiagramSeries* series) {
    if (!axis || !series || !painter->AddColumn(&series, axis, TRUE)) {
      delete axis;
      delete series;
      return false;
    }
    return true;
  };
  const int channels = m_owner->ShowsOneChannelAtATime() ? 1 : static_cast<int>(store->GetGeometry().m_nChannels);
  const int step = m_owner->GetStep();
  bool anyOn = false;
  for (int i = 0; i < channels; ++i) anyOn = anyOn || m_owner->GetPaneColor(i) != 0;
  // The intensity column first; its length is set when the longest column is known.
  auto* intensity = new (std::nothrow) CValueAxis;
  auto* intensities = new (std::nothrow) CDiagramSeries;
  if (intensity) intensity->SetTitleText("Intensity");
  struct Column {
    CDiagramAxis* axis;
    CDiagramSeries* series;
  };
  std::vector<Column> columns;
  int longest = 0;
  for (int i = 0; i < channels; ++i) {
    // Colour 0 stands for a switched-off channel. With every channel off, channel 0 still gets a
    // column, so the table is not left with intensities alone.
    const bool on = m_owner->GetPaneColor(i) != 0 || (i == 0 && !anyOn);
    if (!on) continue;
    const int channel = m_owner->ShowsOneChannelAtATime() ? m_owner->GetSpectralIndex() : i;
    // Stays null when the caller supplied the bins, so the free below releases just what
    // ComputeHistogram allocated here and leaves the caller's array alone.
    DWORD* own = nullptr;
    int count = i < static_cast<int>(counts.size()) ? counts[static_cast<size_t>(i)] : 0;
    const DWORD* values = i < static_cast<int>(bins.size()) ? bins[static_cast<size_t>(i)] : nullptr;
    if (!values) {
      if (!m_owner->ComputeHistogram(channel, plane, time, &own, &count)) continue;
      values = own;
    }
    std::vector<int> ints(values, values + count);
    std::free(own);
    auto* axis = new (std::nothrow) CValueAxis;
    auto* series = new (std::nothrow) CDiagramSeries;
    CSafeString name;
    m_owner->GetChannelName(channel, &name);
    if (axis) axis->SetTitleText((std::string("Absolute Frequency\n") + static_cast<const char*>(name)).c_str());
    if (!axis || !series || !series->SetIntValues(ints.data(), count, TRUE)) {
      delete axis;
      delete series;
      continue;
    }
    longest = std::max(longest, count);
    columns.push_back({axis, series});
  }
  // Row i shows i * step: with step 16 the rows read 0, 16, 32 and so on. The length is that of
  // the longest frequency column.
  bool ok = intensity && intensities && intensities->SetComputed(0.0, step, longest);
  if (ok) {
    ok = addColumn(intensity, intensities);
  } else {
    delete intensity;
    delete intensities;
  }
  // After a failure the columns not yet handed over still belong to this function and are deleted
  // here.
  for (const Column& c : columns) {
    if (ok) ok = addColumn(c.axis, c.series);
    else delete c.axis, delete c.series;
  }
  m_painter = std::move(painter);
  if (!ok) {
    ReportMessage(SilentIf(kMsgLowOnMemory, TRUE));
    return E_OUTOFMEMORY;
  }
  if (m_hWnd) {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // The new table may be shorter than the old one: a kept top row of 40 with an end row of 20
    // becomes 19, and an empty table gives 0.
    if (m_painter->Layout(RECT{0, 0, client.right, client.bottom}, TRUE))
      m_painter->SetTopRow(std::min(keptTop, std::max(0, m_painter->GetEndRow() - 1)));
    LayoutAndUpdateScrollBar(TRUE);
  }
  return S_OK;
}

void CHistogramTableView::SetTableData(const std::vector<DWORD*>& bins, const std::vector<int>& counts, int plane,
                                       int time) {
  if (FAILED(FillTable(bins, counts, plane, time))) ShowRecordedErrorsOnce();
  if (m_hWnd) {
    BeginUpdate();
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    ::UpdateWindow(m_hWnd);
    EndUpdate();
  }
}

void CHistogramTableView::OnInitialUpdate() {
  CMeasurementTableView::OnInitialUpdate();
  CSliceDialogBar* slice = m_owner ? m_owner->Slice() : nullptr;
  if (FAILED(FillTable({}, {}, slice ? slice->GetFirstSliderPos() : 0, slice ? slice->GetSecondSliderPos() : 0)))
    ShowRecordedErrorsOnce();
  if (m_hWnd) ::ShowScrollBar(m_hWnd, SB_VERT, TRUE);
  if (m_painter) LayoutAndUpdateScrollBar(FALSE);
}
