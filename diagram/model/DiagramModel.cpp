/*
 * Keeps the diagram's data sets, markers and annotations in arrays that grow on demand, and turns
 * the data into axis ranges. Access through DataSetX and DataSetY, or a change of the number of
 * sets, marks an axis as changed. Update then gathers the ranges of changed axes from the plain
 * values and from the spline curves, passes them to the scales and recomputes both scales. A
 * failure on the way is returned at once.
 */
#include "diagram/model/DiagramModel.h"

#include <cfloat>
#include <cmath>

#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/model/SplineCurve.h"
#include "diagram/render/DrawContext.h"

namespace {

// The floor of 1e-100 draws zero and negative values at exponent -100 instead of giving an
// infinity or NaN.
double PlotValue(double value, bool logarithmic) {
  return logarithmic ? std::log10(std::max(value, 1e-100)) : value;
}

// Asking for index 4 of an array of 2 enlarges it to 5. Null means a negative index or no memory;
// nothing is recorded here, so callers that report errors must tell the two apart.
template <class T>
T* Grow(CDynObjectArray<T>& array, int index) {
  if (index < 0) return nullptr;
  if (index >= array.GetSize() && !array.SetSize(index + 1)) return nullptr;
  return &array.GetAt(index);
}

template <class T>
HRESULT Resize(CDynObjectArray<T>& array, int size) {
  if (size < 0) return RecordError(E_INVALIDARG);
  if (!array.SetSize(size)) return RecordOutOfMemory();
  return S_OK;
}

}  // namespace

CDiagramModel::CDiagramModel() = default;

// Unlike DataSetX, this leaves the change flags alone, so a caller that alters values through it
// does not cause new ranges.
CDataSet* CDiagramModel::GrowDataSetX(int index) { return Grow(m_xSets, index); }
CDataSet* CDiagramModel::GrowDataSetY(int index) { return Grow(m_ySets, index); }

CDataSet* CDiagramModel::DataSetX(int index) {
  CDataSet* set = Grow(m_xSets, index);
  // The set is handed out for writing and later writes are not seen here, so the axis counts as
  // changed even if the caller only reads.
  if (set) XDataChanged = LayoutNeeded = TRUE;
  return set;
}

CDataSet* CDiagramModel::DataSetY(int index) {
  CDataSet* set = Grow(m_ySets, index);
  if (set) YDataChanged = LayoutNeeded = TRUE;
  return set;
}

HRESULT CDiagramModel::SetDataSetsArraySizeX(int size) {
  if (size < 0) return RecordError(E_INVALIDARG);
  if (!m_xSets.SetSize(size)) return RecordOutOfMemory();
  XDataChanged = LayoutNeeded = TRUE;
  return S_OK;
}

HRESULT CDiagramModel::SetDataSetsArraySizeY(int size) {
  if (size < 0) return RecordError(E_INVALIDARG);
  if (!m_ySets.SetSize(size)) return RecordOutOfMemory();
  YDataChanged = LayoutNeeded = TRUE;
  return S_OK;
}

CMarker* CDiagramModel::Marker(int index) { return Grow(m_markers, index); }
CMarkerDisplay* CDiagramModel::MarkerDisplay(int index) { return Grow(m_markerDisplays, index); }
CAnnotation* CDiagramModel::Annotation(int index) { return Grow(m_annotations, index); }
HRESULT CDiagramModel::SetMarkerArraySize(int size) { return Resize(m_markers, size); }
HRESULT CDiagramModel::SetMarkerDisplayArraySize(int size) { return Resize(m_markerDisplays, size); }
HRESULT CDiagramModel::SetAnnotationArraySize(int size) { return Resize(m_annotations, size); }

void CDiagramModel::SetTextColor(LONG colour) { m_textColor = HeadingColor = BottomColor = colour; }

void CDiagramModel::SetGridColor(LONG colour) {
  GridColor = colour;
  GridVisible = colour != ColourNone;
}

// The finest resolution among the sets governs the whole axis. Both callers have just obtained a
// set, so the array is not empty and DBL_MAX serves only as a start value.
void CDiagramModel::SmallestResolution(const CDynObjectArray<CDataSet>& sets, CDiagramScale& scale) {
  double smallest = DBL_MAX;
  for (int i = 0; i < sets.GetSize(); ++i)
    if (sets.GetAt(i).GetResolution() < smallest) smallest = sets.GetAt(i).GetResolution();
  scale.SetResolution(smallest);
}

HRESULT CDiagramModel::SetDataResolutionX(int index, double resolution) {
  CDataSet* set = DataSetX(index);
  if (!set) return index < 0 ? RecordError(E_INVALIDARG) : RecordOutOfMemory();
  set->SetResolution(resolution);
  SmallestResolution(m_xSets, m_scaleX);
  return S_OK;
}

HRESULT CDiagramModel::SetDataResolutionY(int index, double resolution) {
  CDataSet* set = DataSetY(index);
  if (!set) return index < 0 ? RecordError(E_INVALIDARG) : RecordOutOfMemory();
  set->SetResolution(resolution);
  SmallestResolution(m_ySets, m_scaleY);
  return S_OK;
}

HRESULT CDiagramModel::GetPlotValueX(int xSet, long long position, double* value) const {
  const CDataSet& set = GetDataSetX(xSet);
  // Positions are on the common axis; a set starting at 3 holds position 5 at index 2.
  if (HRESULT failed = set.GetValue(static_cast<int>(position - set.GetStart()), value)) return failed;
  *value = PlotValue(*value, m_scaleX.IsLogarithmic());
  return S_OK;
}

HRESULT CDiagramModel::GetPlotValueY(int ySet, long long position, double* value) const {
  const CDataSet& set = GetDataSetY(ySet);
  if (HRESULT failed = set.GetValue(static_cast<int>(position - set.GetStart()), value)) return failed;
  *value = PlotValue(*value, m_scaleY.IsLogarithmic());
  return S_OK;
}

// A spline can swing beyond its data points, so the range is taken from the Bezier segments of the
// curve and not from the points alone.
HRESULT CDiagramModel::AddCurveRange(int pair, double* minX, double* maxX, double* minY, double* maxY) const {
  const int xj = PairX(pair), yj = PairY(pair);
  const CDataSet& x = GetDataSetX(xj);
  const CDataSet& y = GetDataSetY(yj);
  PairRange range = CommonPositions(x, y);
  // The limit keeps 3 * count within int for the sizes below.
  if (range.Count() < 1 || range.Count() > INT32_MAX / 3) return S_OK;
  const int count = static_cast<int>(range.Count());
  CDynArray<double> xs, ys, steps;
  // A chain through n points has n - 1 segments sharing their end points, thus 3n - 2 points: 4
  // data points need 10. The data fill the first count entries, and the chain is then built in the
  // same arrays.
  if (!xs.SetSize(3 * count - 2) || !ys.SetSize(3 * count - 2) || !steps.SetSize(std::max(count - 1, 1)))
    return RecordOutOfMemory();
  for (int i = 0; i < count; ++i) {
    if (HRESULT failed = GetPlotValueX(xj, range.first + i, &xs.GetData()[i])) return failed;
    if (HRESULT failed = GetPlotValueY(yj, range.first + i, &ys.GetData()[i])) return failed;
  }
  const bool both = y.GetSplineX() && y.GetSplineY();
  for (int i = 0; i + 1 < count; ++i) {
    double dx = xs.GetData()[i + 1] - xs.GetData()[i], dy = ys.GetData()[i + 1] - ys.GetData()[i];
    // The curve parameter advances by the chord length when both coordinates are splined,
    // otherwise by the distance along one axis. The steps must be computed before the chain
    // overwrites the points.
    steps.GetData()[i] = both ? std::sqrt(dx * dx + dy * dy) : y.GetSplineX() ? std::fabs(dy) : std::fabs(dx);
  }
  // A curve that cannot be built is no error for the ranges: it adds nothing, and the recorded
  // error is cleared so that it does not outlive the S_OK.
  if (FAILED(BuildBezierChain(xs.GetData(), ys.GetData(), nullptr, xs.GetData(), ys.GetData(), nullptr,
                              steps.GetData(), count))) {
    ClearRecordedError();
    return S_OK;
  }
  for (int k = 0; k + 1 < count; ++k) {
    double lo, hi;
    // Segment k starts at entry 3k and ends at 3k + 3, so segment 2 uses entries 6 to 9.
    GetBezierRange(&lo, &hi, &xs.GetData()[3 * k]);
    // The curve was built from logarithms, while the gathered ranges are in data values.
    if (m_scaleX.IsLogarithmic()) lo = std::pow(10.0, lo), hi = std::pow(10.0, hi);
    *maxX = std::max(*maxX, hi);
    *minX = std::min(*minX, lo);
    GetBezierRange(&lo, &hi, &ys.GetData()[3 * k]);
    if (m_scaleY.IsLogarithmic()) lo = std::pow(10.0, lo), hi = std::pow(10.0, hi);
    *maxY = std::max(*maxY, hi);
    *minY = std::min(*minY, lo);
  }
  return S_OK;
}

HRESULT CDiagramModel::GatherRanges(double* minX, double* maxX, double* minY, double* maxY) const {
  for (int j = 0; j < PairCount(); ++j) {
    const int xj = PairX(j), yj = PairY(j);
    const CDataSet& y = GetDataSetY(yj);
    if (y.GetSplineX() || y.GetSplineY())
      if (HRESULT failed = AddCurveRange(j, minX, maxX, minY, maxY)) return failed;
    auto own = [](const CDataSet& set, double* lo, double* hi) -> HRESULT {
      double v = 0;
      if (HRESULT failed = set.GetMaximum(&v)) return failed;
      if (v > *hi) *hi = v;
      if (HRESULT failed = set.GetMinimum(&v)) return failed;
      if (v < *lo) *lo = v;
      return S_OK;
    };
    // A set may serve several pairs; asking only at the pair of its own number queries it once,
    // which matters when each query calls a client's callback.
    if (YDataChanged && yj == j && y.GetSize() >= 1)
      if (HRESULT failed = own(y, minY, maxY)) return failed;
    const CDataSet& x = GetDataSetX(xj);
    if (XDataChanged && xj == j && x.GetSize() >= 1)
      if (HRESULT failed = own(x, minX, maxX)) return failed;
  }
  return S_OK;
}

HRESULT CDiagramModel::ComputeDataRanges() {
  if (!XDataChanged && !YDataChanged) return S_OK;
  double minX = DBL_MAX, maxX = -DBL_MAX, minY = DBL_MAX, maxY = -DBL_MAX;
  // On failure the scales keep their old ranges and the flags stay set, so the next call tries
  // again.
  if (HRESULT failed = GatherRanges(&minX, &maxX, &minY, &maxY)) return failed;
  // An axis whose data did not change keeps the range gathered last time.
  if (YDataChanged) {
    // Limits still reversed mean that nothing was gathered, for example without data sets; the
    // axis then gets 0..0.
    if (maxY < minY) minY = maxY = 0.0;
    m_scaleY.SetDataMaximum(maxY);
    m_scaleY.SetDataMinimum(minY);
  }
  if (XDataChanged) {
    if (maxX < minX) minX = maxX = 0.0;
    m_scaleX.SetDataMaximum(maxX);
    m_scaleX.SetDataMinimum(minX);
  }
  XDataChanged = YDataChanged = FALSE;
  return S_OK;
}

// The data ranges must reach the scales before Recompute. If X fails, Y is not recomputed,
// although the change flags are already cleared.
HRESULT CDiagramModel::Update() {
  if (HRESULT failed = ComputeDataRanges()) return failed;
  if (HRESULT failed = m_scaleX.Recompute(true)) return failed;
  return m_scaleY.Recompute(true);
}
