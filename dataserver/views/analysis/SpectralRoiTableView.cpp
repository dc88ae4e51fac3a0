/*
 * Builds the table of band centres and element intensities from the owner view's spectra and puts
 * it into a measurement table painter. A build reads the owner's store, overlay and band colours,
 * adds one column after another and installs the new painter at the end, also when memory ran out
 * halfway. The first update makes just the wavelength column; Update adds the element columns.
 * Without an owner the build returns FALSE and leaves the table with no painter.
 */
#include "dataserver/views/analysis/SpectralRoiTableView.h"

#include <memory>
#include <new>
#include <vector>

#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/topography/DiagramSeries.h"
#include "dataserver/topography/ValueAxis.h"
#include "dataserver/views/analysis/SpectralRoiView.h"
#include "platform/win/Controls.h"
#include "platform/win/WinUser.h"

IMPLEMENT_DYNCREATE(CSpectralRoiTableView, CMeasurementTableView)

BOOL CSpectralRoiTableView::BuildTable(BOOL withJobs, BOOL silent) {
  // Read before the old painter is dropped, because the scroll position is restored from these
  // values after the new layout.
  int keptFirst = 0, keptEnd = 0, keptTop = 0;
  if (m_painter) keptFirst = m_painter->GetFirstRow(), keptEnd = m_painter->GetEndRow(), keptTop = m_painter->GetTopRow();
  m_painter.reset();
  CImageDataStore* store = m_owner ? m_owner->Store() : nullptr;
  CVectorOverlay* overlay = m_owner ? m_owner->Overlay() : nullptr;
  const int n = m_owner ? m_owner->GetBandCount() : 0;
  if (!store || !m_owner->Bar() || !overlay || n < 1) return FALSE;
  auto lowMemory = [&] {
    ReportMessage(SilentIf(kMsgLowOnMemory, silent));
    return FALSE;
  };
  auto painter = std::unique_ptr<CMeasurementTablePainter>(new (std::nothrow) CMeasurementTablePainter);
  if (!painter) return lowMemory();
  auto addColumn = [&](CDiagramAxis* axis, const std::vector<double>& values) {
    auto* series = new (std::nothrow) CDiagramSeries;
    if (!axis || !series || !series->SetDoubleValues(values.data(), static_cast<int>(values.size()), TRUE) ||
        !painter->AddColumn(&series, axis, silent)) {
      delete axis;
      delete series;
      return false;
    }
    return true;
  };
  std::vector<int> active;
  std::vector<double> centres;
  for (int band = 0; band < n; ++band) {
    // A colour of 0 means the band is switched off. The list of active bands fixes the row order,
    // and the element columns follow the same list so that their values stay beside the right
    // centre.
    if (m_owner->GetBandColor(band) == 0) continue;
    double start = 0, end = 0;
    m_owner->GetBand(band, &start, &end);
    active.push_back(band);
    centres.push_back((start + end) / 2);
  }
  double s0 = 0, e0 = 0, s1 = 0, e1 = 0;
  m_owner->GetBand(0, &s0, &e0);
  m_owner->GetBand(n - 1, &s1, &e1);
  auto* wavelength = new (std::nothrow) CDiagramAxis;
  if (wavelength) {
    wavelength->SetUnitFactor(0, 1e9);
    wavelength->SetUnitTextId(0, CSpectralRoiView::kNanometres);
    wavelength->SetAlternateUnitTextId(0, CSpectralRoiView::kNanometres);
    wavelength->m_resolution = 1e-9;
    // The axis runs from the first to the last band, switched off or not, so hiding a band leaves
    // it unchanged. Values stay in metres: a band from 500 to 510 nm has its centre at 5.05e-7 and
    // is shown as 505.
    wavelength->SetRange((s0 + e0) / 2, (s1 + e1) / 2);
    wavelength->SetTitle(CSpectralRoiView::kWavelengthTitle);
    wavelength->m_labelDecimals = 0;
  }
  if (!addColumn(wavelength, centres)) {
    m_painter = std::move(painter);
    return lowMemory();
  }
  if (withJobs) {
    const double top = store->GetLargestDataType() == 1 ? 256.0 : 4096.0;
    std::vector<double> spectrum, values;
    for (int k = 0; k < overlay->GetElementCount(); ++k) {
      if (!overlay->IsElementEnabled(k)) continue;
      values.clear();
      if (m_owner->GetElementSpectrum(k, &spectrum)) {
        for (int band : active) values.push_back(band < static_cast<int>(spectrum.size()) ? spectrum[band] : 0.0);
      } else if (!CSpectralRoiView::IsComponentPoint(overlay, k)) {
        // A region not measured yet: the columns so far.
        break;
      }
      // A cross hair without its component spectrum keeps its column, empty.
      CSafeString title;
      title.LoadString(CSpectralRoiView::kIntensityTitle);
      // The number is the position in the overlay plus one, with disabled elements counted: if
      // element 0 is off and 1 is on, the first intensity column reads ROI 2.
      title.AppendFormat("\nROI %d", k + 1);
      CDiagramAxis* axis = new (std::nothrow) CValueAxis;
      if (axis) {
        axis->SetRange(0, top);
        axis->SetTitleText(title);
        axis->m_labelDecimals = 1;
      }
      if (!addColumn(axis, values)) {
        m_painter = std::move(painter);
        return lowMemory();
      }
    }
  }
  m_painter = std::move(painter);
  if (!m_hWnd) return TRUE;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  // The old top row is set again only if the first and end row are the same as before; with other
  // rows it could point at a different band.
  if (m_painter->Layout(RECT{0, 0, client.right, client.bottom}, TRUE) && m_painter->GetFirstRow() == keptFirst &&
      m_painter->GetEndRow() == keptEnd)
    m_painter->SetTopRow(keptTop);
  LayoutAndUpdateScrollBar(TRUE);
  return TRUE;
}

void CSpectralRoiTableView::Update() {
  BuildTable(TRUE, TRUE);
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CSpectralRoiTableView::OnInitialUpdate() {
  CMeasurementTableView::OnInitialUpdate();
  if (m_hWnd) ::ShowScrollBar(m_hWnd, SB_VERT, TRUE);
  BuildTable(FALSE, TRUE);
  if (m_painter) LayoutAndUpdateScrollBar(FALSE);
}
