/*
 * Draws the spectra of the overlay's regions as curves over wavelength, with a legend below and
 * draggable markers for channel limits and the current band. BuildDiagram turns the owner's bands
 * and spectra into a diagram; the paint methods then only restyle, lay out and draw it. The screen
 * plot takes its left and right edges from m_plotLeft and m_plotRight, and the mouse code converts
 * between pixels and bands with the same two values. DrawScreen also records the diagram's area,
 * which PickMarker needs for its hit test. Marker moves and option changes are passed to the
 * owner.
 */
#include "dataserver/views/analysis/SpectralRoiDiagramView.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/DarvoException.h"
#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/toolbars/bars/SliceDialogBar.h"
#include "dataserver/toolbars/measure/SpectralRoiDialogBar.h"
#include "dataserver/toolbars/tools/RoiColors.h"
#include "dataserver/topography/Diagram.h"
#include "dataserver/topography/DiagramSeries.h"
#include "dataserver/views/analysis/MeanOfRoiDiagramView.h"
#include "dataserver/views/analysis/SpectralRoiView.h"
#include "platform/afx/Dc.h"
#include "platform/win/Menus.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowMessages.h"

IMPLEMENT_DYNCREATE(CSpectralRoiDiagramView, CRecordingView)

namespace {

// GetSeriesSymbol goes through these eight in turn and GetSeriesWidth divides by the same 8, so a
// change to the list's length has to be made in both.
constexpr int kSymbols[8] = {1, 2, 3, 5, 6, 7, 8, 9};
constexpr COLORREF kLambdaLineColour = RGB(192, 192, 192), kDarkText = RGB(207, 207, 207);
// Tolerances are in pixels. The cursor changes within 8 of a marker, while a press still takes
// hold of it within 10.
constexpr int kPickTolerance = 10, kCursorTolerance = 8, kLegendColumns = 5;

}  // namespace

// The saved choices are read once, here. OnContextMenu writes them back when they are toggled, so
// a pane created later starts with them.
CSpectralRoiDiagramView::CSpectralRoiDiagramView() {
  m_spline = GetProfileLong(kSection, "SplineDiagram", 1, 0, 1) != 0;
  m_normalize = GetProfileLong(kSection, "NormalizeDiagram", 0, 0, 1) != 0;
}

CSpectralRoiDiagramView::~CSpectralRoiDiagramView() = default;

int CSpectralRoiDiagramView::LambdaCount() const { return m_owner ? m_owner->GetBandCount() : 0; }

BOOL CSpectralRoiDiagramView::IsSingleImageChosen() const {
  return m_owner && m_owner->Bar() && m_owner->Bar()->IsSingleImage();
}

// ---- building ----

BOOL CSpectralRoiDiagramView::BuildDiagram(BOOL silent) {
  // Diagram and index list are dropped together, because m_seriesElements[j] names the overlay
  // element behind series j of this very diagram.
  m_diagram.reset();
  m_seriesElements.clear();
  CSpectralRoiDialogBar* bar = m_owner ? m_owner->Bar() : nullptr;
  CImageDataStore* store = m_owner ? m_owner->Store() : nullptr;
  CVectorOverlay* overlay = m_owner ? m_owner->Overlay() : nullptr;
  const int L = LambdaCount();
  if (!bar || !store || !overlay || L <= 0) return FALSE;
  const int e = overlay->GetElementCount();
  const BOOL perRegion = bar->IsDiagramPerRoi(), allInOne = bar->IsAllInOneDiagram();
  // A pane for one region has no diagram once its region is gone or disabled. With no regions at
  // all the test is passed over and the empty diagram below is made.
  if (perRegion && e > 0 && (m_index >= e || !overlay->IsElementEnabled(m_index))) return FALSE;
  auto lowMemory = [&] {
    ReportMessage(SilentIf(kMsgLowOnMemory, silent));
    return FALSE;
  };
  auto diagram = std::unique_ptr<CDiagram>(new (std::nothrow) CDiagram);
  if (!diagram) return lowMemory();
  // Without regions the diagram gets no axes and no curves. DrawScreen then paints only the
  // background and reports success.
  if (e == 0) {
    m_diagram = std::move(diagram);
    return TRUE;
  }
  diagram->SetGrid(TRUE, RGB(208, 208, 208), 0, PS_SOLID);
  std::vector<int> active;
  std::vector<double> centres;
  double firstStart = 0, firstEnd = 0, lastStart = 0, lastEnd = 0;
  m_owner->GetBand(0, &firstStart, &firstEnd);
  m_owner->GetBand(L - 1, &lastStart, &lastEnd);
  for (int band = 0; band < L; ++band) {
    // A band whose colour is 0 is left out of the centres here and, through the active list, out
    // of each curve, so that x and y values stay paired.
    if (m_owner->GetBandColor(band) == 0) continue;
    double start = 0, end = 0;
    m_owner->GetBand(band, &start, &end);
    active.push_back(band);
    centres.push_back((start + end) / 2);
  }
  // Wavelengths in metres, labelled in nanometres; the band centres are the
  // full range, the first band's start to the last one's end is shown.
  auto* x = new (std::nothrow) CDiagramAxis;
  if (!x) return lowMemory();
  // A band from 500 to 510 nm has its centre at 5.05e-7 m, which the factor 1e9 turns into the
  // label 505.
  x->SetUnitFactor(0, 1e9);
  x->SetUnitTextId(0, CSpectralRoiView::kNanometres);
  x->SetAlternateUnitTextId(0, CSpectralRoiView::kNanometres);
  x->m_resolution = 1e-9;
  x->SetTitle(CSpectralRoiView::kWavelengthTitle);
  x->m_labelFontSize = x->m_titleFontSize = 9;
  x->SetRange((firstStart + firstEnd) / 2, (lastStart + lastEnd) / 2);
  x->ResetZoom();
  // With a first band of 500 to 510 nm and a last one of 690 to 700 nm, the range is 505 to 695
  // but 500 to 700 is visible, so the outer bands appear at their full width.
  x->m_visibleMinimum = firstStart;
  x->m_visibleMaximum = lastEnd;
  x->UpdateTicks();
  diagram->SetXAxis(x);
  auto* xs = new (std::nothrow) CDiagramSeries;
  if (!xs || !xs->SetDoubleValues(centres.data(), static_cast<int>(centres.size()), TRUE)) {
    delete xs;
    return lowMemory();
  }
  xs->SetVisible(TRUE);
  // Until the diagram has accepted the series it belongs to this method, which must delete it on
  // failure.
  if (!diagram->AddXSeries(xs, TRUE)) {
    delete xs;
    return lowMemory();
  }
  std::vector<double> spectrum, values;
  for (int i = 0; i < e; ++i) {
    // A pane that does not show all regions in one diagram keeps only the curve of its own
    // element, m_index.
    if (!overlay->IsElementEnabled(i) || (!allInOne && i != m_index)) continue;
    if (!m_owner->GetElementSpectrum(i, &spectrum)) {
      // A cross hair before any component extraction has no spectrum of its
      // own and no curve; a region not measured yet ends the curves.
      if (CSpectralRoiView::IsComponentPoint(overlay, i)) continue;
      break;
    }
    values.clear();
    // A spectrum shorter than the band list is filled up with zeros: with 30 values and band 31
    // active, that band is plotted as 0.
    for (int band : active) values.push_back(band < static_cast<int>(spectrum.size()) ? spectrum[band] : 0.0);
    double smallest = 1e20, largest = 1e-20;
    MinMaxOfValues(&smallest, &largest, values.data(), static_cast<int>(values.size()));
    // Values of 50, 200 and 100 become 0.25, 1 and 0.5. The threshold keeps a spectrum of zeros
    // from being divided by zero.
    if (m_normalize && largest > 1e-20)
      for (double& v : values) v /= largest;
    auto* y = new (std::nothrow) CDiagramSeries;
    if (!y || !y->SetDoubleValues(values.data(), static_cast<int>(values.size()), TRUE)) {
      delete y;
      // The curves made so far are kept although the y axis has not been set yet; the drawing
      // methods check for both axes before they use them.
      m_diagram = std::move(diagram);
      return lowMemory();
    }
    y->SetStyle(GetSeriesSymbol(i), GetSeriesColor(i), m_owner->GetBackgroundColor(), GetSeriesWidth(i), PS_SOLID,
                TRUE);
    y->m_smooth = m_spline;
    y->SetVisible(TRUE);
    if (!diagram->AddYSeries(y, TRUE)) {
      delete y;
      m_diagram = std::move(diagram);
      return lowMemory();
    }
    // Recorded only once the series is in the diagram. With elements 0 and 2 enabled the list is
    // {0, 2}, so series 1 leads back to element 2.
    m_seriesElements.push_back(i);
  }
  // The axis normally ends at 1 for normalised curves, at 256 for data type 1 and at 4096 for
  // other types.
  double upper = m_normalize ? 1.0 : store->GetLargestDataType() == 1 ? 256.0 : 4096.0;
  // A smoothed curve can rise above its highest sample. Plain curves raise the axis to fit: a peak
  // of 270 over a limit of 256 gives 270.01 with the margin added below.
  if (m_spline) {
    const int series = allInOne ? diagram->GetYSeriesCount() : std::min(1, diagram->GetYSeriesCount());
    for (int j = 0; j < series; ++j) {
      const double m = diagram->GetSmoothedMaximum(j);
      if (m > upper) upper = m;
      CDiagramSeries* s = diagram->GetYSeries(j);
      // Normalised curves are shrunk instead of the axis being raised. If the smoothed peak is
      // 1.08, a sample of 1 becomes about 0.926, the smoothed peak comes to about 1, and the axis
      // ends at 1.01.
      if (m_normalize && m > 1e-10 && s) {
        std::vector<double> scaled(static_cast<size_t>(s->GetCount()));
        for (int k = 0; k < s->GetCount(); ++k) scaled[static_cast<size_t>(k)] = s->GetValue(k) / m;
        s->SetDoubleValues(scaled.data(), static_cast<int>(scaled.size()), TRUE);
        upper = 1.0;
      }
    }
    upper += 0.01;
  }
  auto* axis = new (std::nothrow) CDiagramAxis;
  if (!axis) {
    m_diagram = std::move(diagram);
    return lowMemory();
  }
  axis->SetRange(0.0, upper);
  axis->ResetZoom();
  CSafeString title;
  title.LoadString(CSpectralRoiView::kIntensityTitle);
  // Regions are numbered from 1 for the user, so m_index 2 reads "ROI 3"; the legend counts the
  // same way.
  if (perRegion) title.AppendFormat(" ROI %d", m_index + 1);
  axis->SetTitleText(title);
  axis->SetTickCount(6);
  axis->m_labelFontSize = axis->m_titleFontSize = 9;
  diagram->SetYAxis(axis);
  m_diagram = std::move(diagram);
  return TRUE;
}

void CSpectralRoiDiagramView::Rebuild() {
  // Built silently; after a failure the pane is still invalidated, so the old curves disappear
  // from the screen.
  BuildDiagram(TRUE);
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

// ---- styles ----

COLORREF CSpectralRoiDiagramView::GetSeriesColor(int element) const {
  CSpectralRoiDialogBar* bar = m_owner ? m_owner->Bar() : nullptr;
  // When symbols tell the curves apart they all share colour 0; region colours are used only
  // without symbols.
  if (!bar || bar->UsesSymbols()) return 0;
  // On a light background the region colours are taken at half strength, since bright ones would
  // hardly stand out. DrawChannelMarkers treats the channel colours alike.
  const double factor = IsDarkColor(m_owner->GetBackgroundColor()) ? 1.0 : 0.5;
  return ScaleColor(factor, GetAutoRoiColor(element));
}

int CSpectralRoiDiagramView::GetSeriesSymbol(int element) const {
  CSpectralRoiDialogBar* bar = m_owner ? m_owner->Bar() : nullptr;
  CVectorOverlay* overlay = m_owner ? m_owner->Overlay() : nullptr;
  if (!bar) return 0;
  if (!overlay) return 0;
  if (!bar->UsesSymbols()) return CDiagramSeries::kNoSymbol;
  // A diagram with one curve has nothing to tell apart, so symbol 1 does for each region.
  if (!bar->IsAllInOneDiagram()) return 1;
  // Only enabled elements before this one are counted, so a disabled region uses up no symbol. The
  // ninth enabled region has k = 8 and begins again with the first symbol; GetSeriesWidth then
  // sets it off by its width.
  int k = 0;
  for (int j = 0; j < element; ++j) k += overlay->IsElementEnabled(j) ? 1 : 0;
  return kSymbols[k % 8];
}

int CSpectralRoiDiagramView::GetSeriesWidth(int element) const {
  CSpectralRoiDialogBar* bar = m_owner ? m_owner->Bar() : nullptr;
  CVectorOverlay* overlay = m_owner ? m_owner->Overlay() : nullptr;
  if (!bar || !overlay) return 0;
  if (!bar->IsAllInOneDiagram() || !bar->UsesSymbols()) return 1;
  int k = 0;
  for (int j = 0; j < element; ++j) k += overlay->IsElementEnabled(j) ? 1 : 0;
  // The first eight enabled regions get width 1 and the next eight width 2, so symbol and width
  // together stay distinct after the symbols repeat.
  return k / 8 + 1;
}

// Applies the bar's present choice of colours and symbols to the finished curves without measuring
// the spectra again. Whether the curves are split by region is settled in BuildDiagram, so that
// choice needs a rebuild.
void CSpectralRoiDiagramView::RestyleSeries() {
  if (!m_diagram || !m_owner || !m_owner->Bar()) return;
  for (size_t j = 0; j < m_seriesElements.size(); ++j)
    if (CDiagramSeries* s = m_diagram->GetYSeries(static_cast<int>(j))) {
      const int i = m_seriesElements[j];
      s->SetStyle(GetSeriesSymbol(i), GetSeriesColor(i), m_diagram->GetBackgroundColor(), GetSeriesWidth(i), PS_SOLID,
                  TRUE);
    }
}

// ---- legend and markers ----

BOOL CSpectralRoiDiagramView::DrawLegend(HDC dc, const RECT& rect, RECT* legend, RECT* diagram, double scale) {
  // Given a legend pointer, the method only measures, and dc may be null. Without one it draws
  // along the bottom edge of rect. Either way diagram receives what is left above the legend, and
  // these presets hold for the early returns.
  if (diagram) *diagram = rect;
  if (legend) *legend = RECT{};
  CSpectralRoiDialogBar* bar = m_owner ? m_owner->Bar() : nullptr;
  CVectorOverlay* overlay = m_owner ? m_owner->Overlay() : nullptr;
  if (!m_diagram || !bar || !overlay || !overlay->IsElementEnabled(-1)) return FALSE;
  struct Entry {
    std::string text;
    int series;
  };
  std::vector<Entry> entries;
  int enabled = 0;
  for (int i = 0; i < overlay->GetElementCount(); ++i) enabled += overlay->IsElementEnabled(i) ? 1 : 0;
  // A single curve needs no legend. The entries follow m_seriesElements and not the overlay, so
  // elements without a curve are not listed.
  if (bar->IsAllInOneDiagram() && enabled > 1)
    for (size_t j = 0; j < m_seriesElements.size(); ++j) {
      char text[64];
      std::snprintf(text, sizeof text, "  ROI %0d : ", m_seriesElements[j] + 1);
      entries.push_back({text, static_cast<int>(j)});
    }
  if (entries.empty()) return TRUE;
  // A negative scale stands for the screen: factor 1 and the screen font. Otherwise the font grows
  // with the scale, so 2.5 gives size 20; the lower limit of 1 keeps a tiny scale from asking for
  // size 0.
  const double s = scale >= 0 ? scale : 1.0;
  HFONT font = CreateFontByName(scale >= 0 ? "Arial" : "MS Sans Serif", std::max(1, static_cast<int>(s * 8)));
  if (!font) return FALSE;
  HDC measureDc = dc ? dc : ::GetDC(nullptr);
  HGDIOBJ old = ::SelectObject(measureDc, font);
  RECT sample{};
  CDiagram::GetLegendSampleSize(&sample, s);
  // Each row is as high as the taller of sample and text, and each cell as wide as the longest
  // text plus the sample, so the columns line up.
  int textWidth = 0, height = sample.bottom;
  for (const Entry& e : entries) {
    SIZE t{};
    GetTextExtentSafe(measureDc, e.text.c_str(), static_cast<int>(e.text.size()), &t);
    textWidth = std::max<int>(textWidth, t.cx);
    height = std::max<int>(height, t.cy);
  }
  const int n = static_cast<int>(entries.size());
  // Rounded up: 12 entries in five columns give (12 + 4) / 5 = 3 rows, the last one holding two.
  const int cell = textWidth + sample.right, rows = (n + kLegendColumns - 1) / kLegendColumns;
  const int band = rows * height;
  BOOL ok = TRUE;
  if (legend) {
    *legend = RECT{0, 0, std::min(n, kLegendColumns) * cell, band};
  } else if (dc) {
    const COLORREF background = m_owner->GetBackgroundColor();
    const COLORREF text = IsDarkColor(background) ? kDarkText : RGB(0, 0, 0);
    const LONG top = rect.bottom - band;
    const COLORREF oldText = ::SetTextColor(dc, text), oldBack = ::SetBkColor(dc, background);
    for (int k = 0; k < n; ++k) {
      const int left = rect.left + (k % kLegendColumns) * cell, y = top + (k / kLegendColumns) * height;
      RECT cellRect{left, y, left + textWidth, y + height};
      ::ExtTextOutA(dc, cellRect.left, cellRect.top, ETO_OPAQUE | ETO_CLIPPED, &cellRect, entries[k].text.c_str(),
                    static_cast<UINT>(entries[k].text.size()), nullptr);
      const RECT at{cellRect.right, y, cellRect.right + sample.right, y + height};
      // The call stands before "&& ok" so that one failed sample does not keep the later ones from
      // being drawn.
      ok = m_diagram->DrawLegendSample(dc, s, at, entries[k].series, TRUE) && ok;
    }
    // What five cells leave free, and the rest of a short last row.
    FillRectFast(dc, RECT{rect.left + kLegendColumns * cell, top, rect.right, rect.bottom}, background);
    if (n % kLegendColumns)
      FillRectFast(dc, RECT{rect.left + (n % kLegendColumns) * cell, top + (rows - 1) * height,
                            rect.left + kLegendColumns * cell, rect.bottom},
                   background);
    ::SetTextColor(dc, oldText);
    ::SetBkColor(dc, oldBack);
  }
  // A legend higher than the rectangle leaves the diagram an empty area, not one turned upside
  // down.
  if (diagram) diagram->bottom = std::max<LONG>(rect.top, rect.bottom - band);
  ::SelectObject(measureDc, old);
  // Only a device context borrowed here is given back. The font was deselected just before, as it
  // has to be before it is deleted.
  if (!dc) ::ReleaseDC(nullptr, measureDc);
  ::DeleteObject(font);
  return ok;
}

// L bands have the boundaries 0 to L, spread evenly over the plot. With 32 bands between pixels
// 100 and 420, boundary 8 lies at 180. The product is formed in 64 bits so that it cannot
// overflow.
int CSpectralRoiDiagramView::BoundaryX(int boundary) const {
  const int L = LambdaCount();
  if (L <= 0) return m_plotLeft;
  return m_plotLeft + static_cast<int>(static_cast<long long>(boundary) * (m_plotRight - m_plotLeft) / L);
}

// The line stands in the middle of its band, not on a boundary: for the same 32 bands, band 8
// gives 100 + 8.5 * 10 = 185.
int CSpectralRoiDiagramView::LambdaX() const {
  const int L = LambdaCount();
  const int lambda = m_owner ? m_owner->GetLambdaPosition() : 0;
  if (L <= 0) return m_plotLeft;
  return m_plotLeft + static_cast<int>((lambda + 0.5) * (m_plotRight - m_plotLeft) / L);
}

BOOL CSpectralRoiDiagramView::DrawChannelMarkers(HDC dc, const RECT& plot, const RECT& diagram) {
  // An empty plot has no room for markers, which counts as success.
  if (::IsRectEmpty(&plot)) return TRUE;
  if (!m_owner || !m_owner->Store()) return FALSE;
  if (LambdaCount() <= 0) return TRUE;
  const double factor = IsDarkColor(m_owner->GetBackgroundColor()) ? 1.0 : 0.5;
  BOOL ok = TRUE;
  for (int c = 0; c < GetChannelCount(); ++c) {
    const COLORREF colour = ScaleColor(factor, m_colours[static_cast<size_t>(c)]);
    for (int boundary : {m_starts[static_cast<size_t>(c)], m_ends[static_cast<size_t>(c)]}) {
      const int x = BoundaryX(boundary);
      ok = DrawLineColor(dc, x, plot.top, x, plot.bottom, 1, colour) && ok;
    }
  }
  if (IsSingleImageChosen()) {
    // The line for the current band runs the full height of the diagram's area, whereas the
    // channel markers keep to the plot.
    const int x = LambdaX();
    ok = DrawLineColor(dc, x, diagram.top, x, diagram.bottom, 1, kLambdaLineColour) && ok;
  }
  return ok;
}

// ---- channels ----

void CSpectralRoiDiagramView::SetChannelCount(int n) {
  // Colours, starts and ends are resized together, so one index check serves all three. A negative
  // count becomes 0, channels that remain keep their values, and new ones start with zeros.
  const size_t count = static_cast<size_t>(std::max(0, n));
  m_colours.resize(count, 0);
  m_starts.resize(count, 0);
  m_ends.resize(count, 0);
}

void CSpectralRoiDiagramView::SetChannelColor(int c, COLORREF colour) {
  if (c >= 0 && c < GetChannelCount()) m_colours[static_cast<size_t>(c)] = colour;
}
// The setters store a boundary as given, without comparing start and end; only a drag in
// OnMouseMove keeps the two in order.
void CSpectralRoiDiagramView::SetChannelStart(int c, int boundary) {
  if (c >= 0 && c < GetChannelCount()) m_starts[static_cast<size_t>(c)] = boundary;
}
void CSpectralRoiDiagramView::SetChannelEnd(int c, int boundary) {
  if (c >= 0 && c < GetChannelCount()) m_ends[static_cast<size_t>(c)] = boundary;
}
int CSpectralRoiDiagramView::GetChannelStart(int c) const {
  return c >= 0 && c < GetChannelCount() ? m_starts[static_cast<size_t>(c)] : 0;
}
int CSpectralRoiDiagramView::GetChannelEnd(int c) const {
  return c >= 0 && c < GetChannelCount() ? m_ends[static_cast<size_t>(c)] : 0;
}

// ---- drawing ----

void CSpectralRoiDiagramView::PrepareDiagram(double scale) {
  if (!m_diagram || !m_owner) return;
  m_diagram->SetFontScale(scale);
  m_diagram->SetLineScale(scale);
  const COLORREF background = m_owner->GetBackgroundColor();
  m_diagram->SetBackground(TRUE, background);
  m_diagram->SetForegroundColor(IsDarkColor(background) ? kDarkText : RGB(0, 0, 0));
  // Comes last because the restyling reads the background back from the diagram, where it has just
  // been set.
  RestyleSeries();
}

BOOL CSpectralRoiDiagramView::DrawScreen(HDC dc, const RECT& rect, BOOL fixPlot) {
  const COLORREF background = m_owner ? m_owner->GetBackgroundColor() : RGB(255, 255, 255);
  FillRectFast(dc, rect, background);
  if (!m_diagram || !m_diagram->GetXAxis() || !m_diagram->GetYAxis()) return m_diagram != nullptr;
  PrepareDiagram(-1.0);
  RECT area = rect;
  // The legend goes first, since it takes its height off the area that the diagram is then laid
  // out in.
  DrawLegend(dc, rect, nullptr, &area, -1.0);
  if (fixPlot) {
    // The plot's left and right come from the extraction strip below.
    m_diagram->SetFixedPlotRect(nullptr);
    // The layout runs in coordinates that begin at 0, so area.left is taken off the strip's edges.
    // Top and bottom stay as laid out; only left and right are replaced, which keeps the bands
    // above those of the strip.
    RECT layout = RECT{0, 0, area.right - area.left, area.bottom - area.top}, plot{};
    if (m_plotRight > m_plotLeft && m_diagram->LayoutPlotArea(dc, &layout, &plot, TRUE)) {
      plot.left = m_plotLeft - area.left;
      plot.right = m_plotRight - area.left;
      m_diagram->SetFixedPlotRect(&plot);
    }
  }
  const BOOL drawn = m_diagram->DrawBuffered(dc, area, TRUE);
  // Kept for PickMarker, which accepts channel markers only between this area's top and bottom.
  m_diagramArea = area;
  // The plot rectangle is relative to the diagram's area and has to be shifted before the markers
  // are drawn in window coordinates.
  RECT plot = m_diagram->GetPlotRect();
  ::OffsetRect(&plot, area.left, area.top);
  DrawChannelMarkers(dc, plot, area);
  return drawn;
}

void CSpectralRoiDiagramView::OnDraw(CDC* dc) {
  if (!dc || !m_hWnd) return;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  // Into a bitmap first, then onto the window at once.
  HDC target = dc->GetSafeHdc();
  HDC memory = ::CreateCompatibleDC(target);
  HBITMAP bitmap = memory ? ::CreateCompatibleBitmap(target, client.right, client.bottom) : nullptr;
  // Without a bitmap the pane is drawn straight onto the window, which may flicker but shows the
  // same picture.
  if (!bitmap) {
    if (memory) ::DeleteDC(memory);
    DrawScreen(target, client, TRUE);
    return;
  }
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  DrawScreen(memory, client, TRUE);
  ::BitBlt(target, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
  ::SelectObject(memory, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(memory);
}

BOOL CSpectralRoiDiagramView::DrawImageFitted(CDC* dc, const RECT* rect) {
  return dc && rect && DrawScreen(dc->GetSafeHdc(), *rect, FALSE);
}

BOOL CSpectralRoiDiagramView::GetPreferredRect(RECT* rect) {
  if (!rect) return FALSE;
  *rect = RECT{0, 0, kDefaultWidth, kDefaultHeight};
  RECT measured{};
  // A pane without a measurable diagram still has a size, the default one, and the call succeeds.
  if (!m_diagram || !m_diagram->GetXAxis() || !m_diagram->GetYAxis() ||
      !m_diagram->MeasureMinimumSize(nullptr, &measured, TRUE))
    return TRUE;
  // The minimum width is taken one and a half times. A minimum of 200 by 150 with a legend of 320
  // by 26 gives 320 by 176, provided the width limit allows it.
  LONG width = static_cast<LONG>((measured.right - measured.left) * 1.5), height = measured.bottom - measured.top;
  RECT legend{};
  DrawLegend(nullptr, RECT{0, 0, width, height}, &legend, nullptr, -1.0);
  width = std::max<LONG>(width, legend.right);
  height += legend.bottom;
  *rect = RECT{0, 0, std::min<LONG>(width, kMaximumWidth), height};
  return TRUE;
}

BOOL CSpectralRoiDiagramView::CalcPrintLayout(int item, const RECT* printable, RECT* rect, double* scaleX,
                                              double* scaleY, int* keepAspect, int* drawsScaled) {
  if (!printable || !rect || !scaleX || !scaleY) return FALSE;
  RECT preferred{};
  if (!GetPreferredRect(&preferred)) return FALSE;
  (void)item;  // every item of a pane is its diagram
  const LONG w = preferred.right - preferred.left, h = preferred.bottom - preferred.top;
  // The smaller ratio makes the whole diagram fit. A preferred 400 by 300 on a printable 2000 by
  // 1200 gives min(5, 4) = 4. The result keeps its unscaled size but is moved to (200, 0), which
  // centres the scaled picture. An empty preferred size leaves the caller's scales untouched.
  if (w > 0 && h > 0)
    *scaleX = *scaleY = std::min(double(printable->right - printable->left) / w,
                                 double(printable->bottom - printable->top) / h);
  if (keepAspect) *keepAspect = 0;
  if (drawsScaled) *drawsScaled = 1;
  *rect = preferred;
  ::OffsetRect(rect, static_cast<int>((printable->left + printable->right - w * *scaleX) / 2),
               static_cast<int>((printable->top + printable->bottom - h * *scaleY) / 2));
  return TRUE;
}

BOOL CSpectralRoiDiagramView::CalcMetafileExtent(int index, RECT* rect, double* scale, DWORD* flags) {
  if (index != 0 || !rect) return FALSE;
  RECT area{}, preferred{};
  if (m_hWnd) ::GetClientRect(m_hWnd, &area);
  // The larger of window and preferred size counts, in tenths of a pixel: a window 300 wide and a
  // preferred width of 400 give 4000. Without a window the preferred size alone decides.
  GetPreferredRect(&preferred);
  *rect = RECT{0, 0, 10 * std::max(area.right, preferred.right), 10 * std::max(area.bottom, preferred.bottom)};
  if (scale) *scale = 10.0;
  if (flags) *flags = 0;
  return TRUE;
}

BOOL CSpectralRoiDiagramView::DrawToMetafile(CDC* dc, int, const RECT* rect, double scaleX, double scaleY) {
  if (!dc || !rect || !m_diagram || !m_diagram->GetXAxis() || !m_diagram->GetYAxis()) return FALSE;
  // Fonts, lines and legend share this factor; scales of 10 and 12 give 5.
  const double s = std::min(scaleX, scaleY) / 2;
  PrepareDiagram(s);
  RECT area = *rect;
  DrawLegend(dc->GetSafeHdc(), *rect, nullptr, &area, s);
  // Drops the plot edges fixed for the screen so that the diagram is laid out afresh for this
  // rectangle; the next OnDraw fixes them again.
  m_diagram->SetFixedPlotRect(nullptr);
  // Draw gets a copy of the rectangle, so area keeps its values for the markers.
  RECT drawn = area;
  const BOOL ok = m_diagram->Draw(dc->GetSafeHdc(), &drawn, TRUE);
  DrawChannelMarkers(dc->GetSafeHdc(), m_diagram->GetPlotRect(), area);
  return ok;
}

// ---- mouse ----

int CSpectralRoiDiagramView::PickMarker(int x, int y, int tolerance) const {
  const int L = LambdaCount();
  if (L < 1) return kNoMarker;
  double best = 1e10;
  int picked = kNoMarker;
  if (y >= m_diagramArea.top && y <= m_diagramArea.bottom)
    for (int c = 0; c < GetChannelCount(); ++c)
      for (int end = 0; end < 2; ++end) {
        const int mx = BoundaryX(end ? m_ends[static_cast<size_t>(c)] : m_starts[static_cast<size_t>(c)]);
        // Start and end of channel c are coded as 2c + 1 and 2c + 2, so the end of channel 2 is 6.
        // Only a smaller distance replaces the pick: where markers coincide, the earlier channel
        // wins, and within a channel the start.
        if (std::abs(mx - x) < best) best = std::abs(mx - x), picked = 2 * c + 1 + end;
      }
  // The band line is tested at any height, but a channel marker at the same distance goes before
  // it.
  if (IsSingleImageChosen() && std::abs(LambdaX() - x) < best) best = std::abs(LambdaX() - x), picked = kLambdaLine;
  return best <= tolerance ? picked : kNoMarker;
}

void CSpectralRoiDiagramView::OnLButtonDown(int x, int y) {
  if (!m_owner || !m_owner->Store()) return;
  m_dragged = kNoMarker;
  if (LambdaCount() < 1) return;
  m_dragged = PickMarker(x, y, kPickTolerance);
  // With the mouse captured, the moves and the release reach this pane even when the pointer
  // leaves it during a drag.
  if (m_dragged != kNoMarker) ::SetCapture(m_hWnd);
}

void CSpectralRoiDiagramView::OnMouseMove(int x) {
  const int L = LambdaCount();
  // Equal plot edges would make the division below divide by zero.
  if (m_dragged == kNoMarker || !m_owner || !m_owner->Store() || m_plotRight <= m_plotLeft) return;
  // The pointer's place counted in bands: for 32 bands between 100 and 420, x = 187 gives 8.7. The
  // band line cuts this to band 8, the one under the pointer, while a channel marker rounds to
  // boundary 9, the nearest one.
  const double v = static_cast<double>(x - m_plotLeft) / (m_plotRight - m_plotLeft) * L;
  if (m_dragged == kLambdaLine) {
    if (CSliceDialogBar* slice = m_owner->Slice()) slice->SetThirdSliderPos(std::clamp(static_cast<int>(v), 0, L));
  } else {
    const size_t c = static_cast<size_t>((m_dragged - 1) / 2);
    const bool start = (m_dragged - 1) % 2 == 0;
    if (c >= m_starts.size()) return;
    const int boundary = std::clamp(static_cast<int>(v + 0.5), 0, L);
    int& moved = start ? m_starts[c] : m_ends[c];
    // Moves within the same boundary end here, so the pane is redrawn and the owner told only when
    // a marker really jumps.
    if (boundary == moved) return;
    moved = boundary;
    // A marker pushes its partner along instead of crossing it. With a channel from 5 to 9,
    // dragging the start to 12 gives 12 to 12, so the start never exceeds the end after a drag.
    if (start && m_ends[c] < boundary) m_ends[c] = boundary;
    if (!start && m_starts[c] > boundary) m_starts[c] = boundary;
  }
  ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  // The pane has already repainted itself at this point, so the marker follows the pointer before
  // the owner does its work.
  m_owner->OnDiagramMarkersMoved(m_index);
}

void CSpectralRoiDiagramView::OnContextMenu(int x, int y) {
  HMENU menu = nullptr;
  // Failures leave the block as exceptions and are reported in the handlers, so the menu is
  // destroyed below on each path.
  try {
    menu = ::CreatePopupMenu();
    CSafeString spline, normalize;
    if (!menu || !spline.LoadString(kMenuSpline) ||
        !::AppendMenuA(menu, MF_STRING | (m_spline ? MF_CHECKED : 0), kMenuSpline, spline))
      throw new CLowOnMemoryError;
    if (m_owner && (!normalize.LoadString(kMenuNormalize) ||
                    !::AppendMenuA(menu, MF_STRING | (m_normalize ? MF_CHECKED : 0), kMenuNormalize, normalize)))
      throw new CLowOnMemoryError;
    POINT at{x, y};
    ::ClientToScreen(m_hWnd, &at);
    // TPM_RETURNCMD makes the call return the chosen command, or 0 when the menu is dismissed,
    // which matches neither branch and changes nothing.
    const UINT chosen = static_cast<UINT>(
        ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, at.x, at.y, 0, m_hWnd, nullptr));
    if (chosen == kMenuSpline) {
      m_spline = !m_spline;
      WriteProfileLong(kSection, "SplineDiagram", m_spline ? 1 : 0);
    } else if (chosen == kMenuNormalize) {
      m_normalize = !m_normalize;
      WriteProfileLong(kSection, "NormalizeDiagram", m_normalize ? 1 : 0);
    }
    // The rebuild goes through the owner and comes after the new setting has been stored.
    if ((chosen == kMenuSpline || chosen == kMenuNormalize) && m_owner) m_owner->RebuildDiagrams();
  } catch (CDarvoException* e) {
    e->ShowMessage();
    // These exceptions are thrown as pointers, so the handler has to delete them.
    delete e;
  } catch (...) {
    ReportOutOfMemory();
  }
  if (menu) ::DestroyMenu(menu);
}

LRESULT CSpectralRoiDiagramView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The coordinates are signed: during a capture the pointer can be left of or above the pane, and
  // without the cast -5 would arrive as 65531.
  const int x = static_cast<SHORT>(LOWORD(lParam)), y = static_cast<SHORT>(HIWORD(lParam));
  switch (message) {
    case WM_ERASEBKGND:
      // DrawScreen fills the whole client area itself; erasing it beforehand would only cause
      // flicker.
      return TRUE;
    case WM_SETCURSOR: {
      if (LOWORD(lParam) != HTCLIENT || !m_owner || !m_owner->Store()) break;
      POINT at{};
      ::GetCursorPos(&at);
      ::ScreenToClient(m_hWnd, &at);
      // During a drag the sizing cursor stays, even when the pointer has run ahead of the marker.
      if (m_dragged != kNoMarker || PickMarker(at.x, at.y, kCursorTolerance) != kNoMarker) {
        ::SetCursor(::LoadCursorA(nullptr, IDC_SIZEWE));
        return TRUE;
      }
      break;
    }
    case WM_LBUTTONDOWN: {
      // The base class handles the mouse messages first and its result is returned; the drag logic
      // runs afterwards, so it has the last word on the capture.
      const LRESULT result = CRecordingView::WindowProc(message, wParam, lParam);
      OnLButtonDown(x, y);
      return result;
    }
    case WM_MOUSEMOVE: {
      const LRESULT result = CRecordingView::WindowProc(message, wParam, lParam);
      OnMouseMove(x);
      return result;
    }
    case WM_LBUTTONUP: {
      const LRESULT result = CRecordingView::WindowProc(message, wParam, lParam);
      // Capture is released only if this pane holds it, while the drag ends in any case.
      if (::GetCapture() == m_hWnd) ::ReleaseCapture();
      m_dragged = kNoMarker;
      return result;
    }
    case WM_RBUTTONDOWN:
      OnContextMenu(x, y);
      // The right button is dealt with here in full and does not reach the base class.
      return 0;
    default:
      break;
  }
  return CRecordingView::WindowProc(message, wParam, lParam);
}
