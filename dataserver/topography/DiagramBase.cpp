// CDiagramBase's content: axes, series, markers, values and the cursors' indices.
#include "dataserver/topography/DiagramBase.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/topography/DiagramMessages.h"
#include "dataserver/topography/OffscreenBitmap.h"

namespace {

// Zero and negative values count as 1e-100, so they become -100 on a logarithmic axis and the
// logarithm stays defined; 1000 becomes 3. Without an axis the raw value is returned.
double Adapted(const CDiagramSeries& series, int index, const CDiagramAxis* axis) {
  const double v = series.GetValue(index);
  if (axis && axis->m_logarithmic) return std::log10(v < 1e-100 ? 1e-100 : v);
  return v;
}

}  // namespace

CDiagramBase::CDiagramBase() {
  m_screenFace.Assign("MS Sans Serif");
  m_scaledFace.Assign("Arial");
}

// The qualified name states which version runs: virtual dispatch in a destructor no longer reaches
// a subclass's override, so a subclass must release its own content in its own destructor.
CDiagramBase::~CDiagramBase() { CDiagramBase::RemoveAll(); }

// The cursor indices, colours, scales and the last plot rectangle keep their values. Pointers
// obtained earlier from the axis and series getters dangle afterwards.
void CDiagramBase::RemoveAll() {
  m_xAxis.reset();
  m_yAxis.reset();
  m_xSeries.clear();
  m_ySeries.clear();
  m_offscreen.reset();
  m_markers.RemoveAll();
}

// Reaches only the axes held now; one set later keeps its own font scale until this is called
// again.
void CDiagramBase::SetFontScale(double scale) {
  m_fontScale = scale;
  if (m_xAxis) m_xAxis->SetFontScale(scale);
  if (m_yAxis) m_yAxis->SetFontScale(scale);
}

// As with the font scale, axes and series added later are not touched, so the scale has to be set
// again after new content.
int CDiagramBase::SetLineScale(double scale) {
  m_lineScale = scale;
  if (m_xAxis) m_xAxis->m_penWidthScale = scale;
  if (m_yAxis) m_yAxis->m_penWidthScale = scale;
  for (auto& s : m_xSeries) s->SetLineScale(scale);
  for (auto& s : m_ySeries) s->SetLineScale(scale);
  return GetYSeriesCount();
}

// Deletes the axis held before, so the argument must be null or a different heap object.
void CDiagramBase::SetXAxis(CDiagramAxis* axis) { m_xAxis.reset(axis); }

void CDiagramBase::SetYAxis(CDiagramAxis* axis) { m_yAxis.reset(axis); }

void CDiagramBase::ClearBands() {
  for (auto& s : m_xSeries) s->ClearBands();
}

// Only the owning pointers change places, so series addresses stay valid. With three y series and
// one x series, swapping 0 and 2 exchanges just the y series. The cursor indices are not adjusted,
// even when another x series becomes the first visible one.
BOOL CDiagramBase::SwapCurvePairs(int i, int j) {
  const int n = GetYSeriesCount();
  if (i < 0 || j < 0 || i >= n || j >= n) return FALSE;
  std::swap(m_ySeries[static_cast<size_t>(i)], m_ySeries[static_cast<size_t>(j)]);
  if (i < GetXSeriesCount() && j < GetXSeriesCount())
    std::swap(m_xSeries[static_cast<size_t>(i)], m_xSeries[static_cast<size_t>(j)]);
  return TRUE;
}

void CDiagramBase::Report(DWORD code, BOOL silent) { ReportMessage(SilentIf(code, silent)); }

BOOL CDiagramBase::IsMetafile(HDC dc) { return IsMetafileDC(dc); }

BOOL CDiagramBase::AddSeries(std::vector<std::unique_ptr<CDiagramSeries>>& list, CDiagramSeries*& series,
                             BOOL silent) {
  try {
    // The empty slot comes first because growing the list is the one step that can throw. On
    // failure the list is unchanged and the caller still owns the series.
    list.emplace_back();
  } catch (const std::bad_alloc&) {
    Report(kMsgLowOnMemory, silent);
    return FALSE;
  }
  list.back().reset(series);
  series = nullptr;
  return TRUE;
}

BOOL CDiagramBase::AddXSeries(CDiagramSeries*& series, BOOL silent) {
  if (!AddSeries(m_xSeries, series, silent)) return FALSE;
  // Cursors are value indices into the first visible x series, so each added x series puts both
  // back to their starting places; y series leave them alone.
  ResetCursors();
  return TRUE;
}

BOOL CDiagramBase::AddYSeries(CDiagramSeries*& series, BOOL silent) { return AddSeries(m_ySeries, series, silent); }

CDiagramSeries* CDiagramBase::GetXSeries(int index) const {
  return index >= 0 && index < GetXSeriesCount() ? m_xSeries[static_cast<size_t>(index)].get() : nullptr;
}

CDiagramSeries* CDiagramBase::GetYSeries(int index) const {
  return index >= 0 && index < GetYSeriesCount() ? m_ySeries[static_cast<size_t>(index)].get() : nullptr;
}

BOOL CDiagramBase::AddMarker(double x, COLORREF colour, const char* text) {
  if (m_markers.Add(x, colour, text)) return TRUE;
  ReportMessage(kMsgLowOnMemory);
  return FALSE;
}

void CDiagramBase::SetGrid(BOOL shown, COLORREF colour, int width, int penStyle) {
  m_gridShown = shown ? TRUE : FALSE, m_gridColour = colour, m_gridPenWidth = width, m_gridPenStyle = penStyle;
}

void CDiagramBase::SetFixedPlotRect(const RECT* rect) {
  m_fixedPlotRectUsed = rect != nullptr;
  m_fixedPlotRect = rect ? *rect : RECT{};
}

double CDiagramBase::GetXValue(int seriesIndex, int valueIndex) const {
  const CDiagramSeries* s = GetXSeries(seriesIndex);
  return s ? Adapted(*s, valueIndex, m_xAxis.get()) : 0.0;
}

double CDiagramBase::GetYValue(int seriesIndex, int valueIndex) const {
  const CDiagramSeries* s = GetYSeries(seriesIndex);
  return s ? Adapted(*s, valueIndex, m_yAxis.get()) : 0.0;
}

// The raw data value, not the logarithm that GetXValue returns on a logarithmic axis. A 0 can also
// mean that the series does not exist.
double CDiagramBase::GetXMaximum(int seriesIndex) const {
  const CDiagramSeries* s = GetXSeries(seriesIndex);
  return s ? s->GetMaximum() : 0.0;
}

double CDiagramBase::GetXMinimum(int seriesIndex) const {
  const CDiagramSeries* s = GetXSeries(seriesIndex);
  return s ? s->GetMinimum() : 0.0;
}

int CDiagramBase::HasColumnQueries(int ySeriesIndex) const {
  const CDiagramSeries* s = GetYSeries(ySeriesIndex);
  return s && s->GetDataSource() ? s->GetDataSource()->HasColumnQueries() : 0;
}

// The x passed in and the results are handed through without the logarithmic adaptation of
// GetXValue.
int CDiagramBase::GetPointBefore(int ySeriesIndex, double x, double* outX, double* outY) const {
  const CDiagramSeries* s = GetYSeries(ySeriesIndex);
  return s && s->GetDataSource() ? s->GetDataSource()->GetPointBefore(x, outX, outY) : 0;
}

int CDiagramBase::GetPointAfter(int ySeriesIndex, double x, double* outX, double* outY) const {
  const CDiagramSeries* s = GetYSeries(ySeriesIndex);
  return s && s->GetDataSource() ? s->GetDataSource()->GetPointAfter(x, outX, outY) : 0;
}

int CDiagramBase::QueryColumn(int ySeriesIndex, double x0, double x1, double* first, double* extreme1,
                              double* extreme2, double* last) const {
  const CDiagramSeries* s = GetYSeries(ySeriesIndex);
  return s && s->GetDataSource() ? s->GetDataSource()->QueryColumn(x0, x1, first, extreme1, extreme2, last) : 0;
}

int CDiagramBase::FirstVisibleX() const {
  for (int i = 0; i < GetXSeriesCount(); ++i)
    if (m_xSeries[static_cast<size_t>(i)]->IsVisible()) return i;
  return -1;
}

int CDiagramBase::FirstVisibleY() const {
  for (int i = 0; i < GetYSeriesCount(); ++i)
    if (m_ySeries[static_cast<size_t>(i)]->IsVisible()) return i;
  return -1;
}

// Gives -1 when no x series is visible, which GetXSeries turns into null.
int CDiagramBase::PairedX(int ySeriesIndex) const {
  const CDiagramSeries* own = GetXSeries(ySeriesIndex);
  return own && own->IsVisible() ? ySeriesIndex : FirstVisibleX();
}

CDiagramBase::Mapping CDiagramBase::MapAxis(const CDiagramAxis& axis, double p0, double p1) {
  Mapping m;
  const double s0 = axis.GetScaleMinimum(), span = axis.GetScaleMaximum() - s0;
  const double f = axis.GetCurrentFactor();
  m.logarithmic = axis.m_logarithmic;
  m.s0 = s0, m.p0 = p0;
  // An empty scale gets 0 pixels per unit, which puts every value on p0 instead of dividing by
  // zero.
  m.pixelsPerUnit = span != 0 ? (p1 - p0) / span : 0.0;
  if (m.logarithmic) {
    // The factor is a shift here, since the logarithm of a product is a sum; it moves into the
    // offset and the slope stays that of the display scale.
    m.scale = m.pixelsPerUnit;
    m.offset = p0 - (s0 - std::log10(std::max(f, 1e-100))) * m.scale;
  } else {
    // Takes data values directly to pixels. With a scale from 2 to 12, factor 1000 and pixels 100
    // to 600, there are 50 pixels per unit, scale is 50000 and offset 0; the data value 0.004
    // lands on 200, as does TickPixel(4).
    m.scale = m.pixelsPerUnit * f;
    m.offset = f != 0 ? p0 - s0 * m.scale / f : p0;
  }
  return m;
}

double CDiagramBase::Mapping::ValueAt(double pixel) const {
  // A mapping without slope cannot be inverted; u is then 0, which yields 0, or 1 on a logarithmic
  // axis.
  const double u = scale != 0 ? (pixel - offset) / scale : 0.0;
  return logarithmic ? std::pow(10.0, u) : u;
}

void CDiagramBase::ResetCursors() {
  const CDiagramSeries* x = GetXSeries(FirstVisibleX());
  if (!x) return;
  // The cursors go to one and two thirds of the window, rounded by integer division: a window of 0
  // to 299 gives 99 and 199.
  m_cursor1 = (x->m_last + 2 * x->m_first) / 3;
  m_cursor2 = (x->m_first + 2 * x->m_last) / 3;
}

void CDiagramBase::SetCursor(int* cursor, int index) {
  const CDiagramSeries* x = GetXSeries(FirstVisibleX());
  if (!x) {
    *cursor = 0;
    return;
  }
  *cursor = std::max(x->m_first, std::min(index, x->m_last));
}

void CDiagramBase::SetCursor1(int index) { SetCursor(&m_cursor1, index); }

void CDiagramBase::SetCursor2(int index) { SetCursor(&m_cursor2, index); }

// Moves the cursor to a sample strictly between the visible limits, relying on ascending x values.
// With samples 0 to 10 at equal indices and 2.5 to 6.5 visible, cursor 0 moves to 3 and cursor 9
// to 6.
void CDiagramBase::KeepCursorVisible(int* cursor) {
  const int j = FirstVisibleX();
  const CDiagramSeries* x = GetXSeries(j);
  if (!m_xAxis || !x) return;
  // GetXValue returns logarithms on a logarithmic axis while the visible limits are data values,
  // so the limits need the same conversion before comparing.
  auto adapt = [&](double v) { return m_xAxis->m_logarithmic ? std::log10(v < 1e-100 ? 1e-100 : v) : v; };
  const double low = adapt(m_xAxis->GetVisibleMinimum()), high = adapt(m_xAxis->GetVisibleMaximum());
  int i = std::max(*cursor, x->m_first);  // a stale index reads nothing before the window
  while (i <= x->m_last && !(GetXValue(j, i) > low)) ++i;
  // The forward search can end one past the window, and a stale cursor can start beyond it; both
  // are pulled back before the backward search reads a value.
  i = std::min(i, x->m_last);
  while (i >= x->m_first && !(GetXValue(j, i) < high)) --i;
  if (i >= x->m_first && i <= x->m_last) {
    const double v = GetXValue(j, i);
    // Both limits are tested again because the backward search may pass the lower one. When 2.2 to
    // 2.8 is visible between samples 2 and 3, it ends on 2 and the cursor stays where it was.
    if (v > low && v < high) *cursor = i;
  }
}

void CDiagramBase::KeepCursor1Visible() { KeepCursorVisible(&m_cursor1); }

void CDiagramBase::KeepCursor2Visible() { KeepCursorVisible(&m_cursor2); }
