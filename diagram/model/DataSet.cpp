/*
 * Holds a series' numbers or the means to get them, and answers value, range and nearest-position
 * queries from the source in force. Setters drop the previous callback and values before
 * installing their own; readers look at the callback first, then at stored values, and otherwise
 * compute from the equidistant rule. Stored values have their extremes computed once while they
 * are taken in, whereas the other kinds work theirs out at each query and then apply the range
 * given to ExtendMinMax.
 */
#include "diagram/model/DataSet.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>

#include "dataserver/foundation/ErrorRegistry.h"

CDataSet::~CDataSet() { DropCallback(); }

void CDataSet::DropCallback() {
  if (m_callback) m_callback->Release();
  m_callback = nullptr;
}

HRESULT CDataSet::CallbackFailed() const { return RecordErrorFromObject(m_callback); }

int CDataSet::CopyFrom(const CDataSet& other) {
  if (&other == this) return 1;
  // Copied first because it is the one step whose failure is reported: on 0 the name, callback and
  // attributes are still the old ones.
  if (!m_values.CopyFrom(other.m_values)) return 0;
  m_name = other.m_name;
  // Each set owns a reference of its own, so the two sets can be destroyed in either order.
  if (other.m_callback) other.m_callback->AddRef();
  DropCallback();
  m_callback = other.m_callback;
  m_style = other.m_style;
  m_lineWidth = other.m_lineWidth;
  m_lineColor = other.m_lineColor;
  m_fillColor = other.m_fillColor;
  m_connect = other.m_connect;
  m_splineX = other.m_splineX;
  m_splineY = other.m_splineY;
  m_minMaxValid = other.m_minMaxValid;
  m_firstValue = other.m_firstValue;
  m_distance = other.m_distance;
  m_minimum = other.m_minimum;
  m_maximum = other.m_maximum;
  m_size = other.m_size;
  m_start = other.m_start;
  m_resolution = other.m_resolution;
  return 1;
}

void CDataSet::Reset() {
  DropCallback();
  m_values.Free();
  m_name.Empty();
  m_style = 1;
  m_lineWidth = 1;
  m_lineColor = 0;
  m_fillColor = 0xFFFFFF;
  m_connect = TRUE;
  m_splineX = m_splineY = FALSE;
  m_minMaxValid = FALSE;
  m_firstValue = 0.0;
  m_distance = 1.0;
  m_minimum = m_maximum = 0.0;
  m_size = 0;
  m_start = 0;
  m_resolution = 1.0;
}

HRESULT CDataSet::SetDoubleValues(const double* values, int count) {
  DropCallback();
  if (count < 0 || (count > 0 && !values)) return RecordError(E_INVALIDARG);
  if (count == 0) {
    m_values.Free();
    m_minimum = m_maximum = 0.0;
    m_minMaxValid = FALSE;
    return S_OK;
  }
  // The values go through a temporary because the caller may pass this set's own StoredValues;
  // freeing m_values first would destroy the source.
  CDynArray<double> copy;
  if (!copy.SetSize(count)) return RecordOutOfMemory();
  std::memcpy(copy.GetData(), values, sizeof(double) * static_cast<size_t>(count));
  // The limits start reversed so that the first value replaces both: {3, -1, 7} ends with lowest
  // -1 and highest 7.
  double lowest = DBL_MAX, highest = -DBL_MAX;
  for (int i = 0; i < count; ++i) {
    if (values[i] > highest) highest = values[i];
    if (values[i] < lowest) lowest = values[i];
  }
  m_values.Free();
  if (!m_values.CopyFrom(copy)) return RecordOutOfMemory();
  m_minimum = lowest;
  m_maximum = highest;
  m_minMaxValid = TRUE;
  return S_OK;
}

template <class T>
HRESULT CDataSet::StoreConverted(const T* values, int count, double lowest, double highest) {
  DropCallback();
  m_values.Free();
  if (count < 0 || (count > 0 && !values)) return RecordError(E_INVALIDARG);
  if (count == 0) {
    m_minimum = m_maximum = 0.0;
    m_minMaxValid = FALSE;
    return S_OK;
  }
  if (!m_values.SetSize(count)) return RecordOutOfMemory();
  // Starts low at the type's top and high at its bottom, so the comparisons run in T without loss.
  // Bytes {5, 200, 17} start at 255 and 0 and end at 5 and 200.
  T low = static_cast<T>(highest), high = static_cast<T>(lowest);
  double* data = m_values.GetData();
  for (int i = 0; i < count; ++i) {
    data[i] = static_cast<double>(values[i]);
    if (values[i] > high) high = values[i];
    if (values[i] < low) low = values[i];
  }
  m_minimum = static_cast<double>(low);
  m_maximum = static_cast<double>(high);
  m_minMaxValid = TRUE;
  return S_OK;
}

HRESULT CDataSet::SetLongValues(const LONG* values, int count) {
  return StoreConverted(values, count, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX));
}

HRESULT CDataSet::SetByteValues(const BYTE* values, int count) { return StoreConverted(values, count, 0.0, 255.0); }

void CDataSet::SetEquidistant(double first, double distance, int size) {
  m_values.Free();
  DropCallback();
  m_minMaxValid = FALSE;
  m_firstValue = first;
  m_distance = distance;
  m_size = size;
}

HRESULT CDataSet::SetCallback(IUnknown* object, int size) {
  m_values.Free();
  DropCallback();
  // A refused callback leaves no values, not the old equidistant ones.
  m_size = 0;
  m_minMaxValid = FALSE;
  if (object) {
    IPlotwerkDataCallback* callback = nullptr;
    // QueryInterface already returns a counted reference; m_callback takes it over and
    // DropCallback releases it. A null object skips this block and leaves an empty equidistant set
    // with S_OK.
    if (FAILED(object->QueryInterface(IID_IPlotwerkDataCallback, reinterpret_cast<void**>(&callback))) || !callback)
      return RecordError(E_INVALIDARG);
    m_callback = callback;
    m_size = size;
  }
  return S_OK;
}

void CDataSet::SetResolution(double resolution) { m_resolution = std::fabs(resolution); }

void CDataSet::ExtendMinMax(double minimum, double maximum) {
  // A valid range only grows: 0..10 extended by -5..8 becomes -5..10. Without one, the given
  // limits are taken as they are.
  if (m_minMaxValid) {
    m_maximum = std::max(m_maximum, maximum);
    m_minimum = std::min(m_minimum, minimum);
  } else {
    m_minimum = minimum;
    m_maximum = maximum;
  }
  m_minMaxValid = TRUE;
}

HRESULT CDataSet::GetValue(int index, double* value) const {
  if (m_callback) {
    if (FAILED(m_callback->GetValue(index, value))) return CallbackFailed();
    return S_OK;
  }
  // A stored set answers 0.0 for an index outside it, while the equidistant rule below simply
  // continues past both ends.
  if (m_values.GetSize() > 0) {
    *value = index >= 0 && index < m_values.GetSize() ? m_values.GetData()[index] : 0.0;
    return S_OK;
  }
  *value = m_firstValue + index * m_distance;
  return S_OK;
}

HRESULT CDataSet::GetValues(int first, int count, double* values) const {
  if (count == 0) return S_OK;
  if (!values || first < 0 || count < 0) return RecordError(E_INVALIDARG);
  if (m_callback) {
    for (int k = 0; k < count; ++k)
      if (FAILED(m_callback->GetValue(first + k, &values[k]))) return CallbackFailed();
    return S_OK;
  }
  if (m_values.GetSize() > 0) {
    // Unlike GetValue, a block reaching past the stored values is refused as a whole. The sum is
    // formed in 64 bits so that a large first plus count cannot wrap and pass the test.
    if (static_cast<long long>(first) + count > m_values.GetSize()) return RecordError(E_INVALIDARG);
    std::memcpy(values, m_values.GetData() + first, sizeof(double) * static_cast<size_t>(count));
    return S_OK;
  }
  for (int k = 0; k < count; ++k) values[k] = static_cast<double>(first + k) * m_distance + m_firstValue;
  return S_OK;
}

// For an equidistant set the sign of the distance decides which end is the maximum: first value
// 10, distance -2 and size 4 give 10, 8, 6, 4, so the maximum is the first value, and GetMinimum
// computes 10 + 3 * -2 = 4.
HRESULT CDataSet::GetMaximum(double* value) const {
  if (m_values.GetSize() > 0 && !m_callback) {
    *value = m_maximum;
    return S_OK;
  }
  if (m_callback) {
    if (FAILED(m_callback->GetMaximumValue(value))) return CallbackFailed();
  } else {
    *value = m_distance >= 0 ? m_firstValue + (GetSize() - 1) * m_distance : m_firstValue;
  }
  if (m_minMaxValid && *value < m_maximum) *value = m_maximum;
  return S_OK;
}

HRESULT CDataSet::GetMinimum(double* value) const {
  if (m_values.GetSize() > 0 && !m_callback) {
    *value = m_minimum;
    return S_OK;
  }
  if (m_callback) {
    if (FAILED(m_callback->GetMinimumValue(value))) return CallbackFailed();
  } else {
    *value = m_distance >= 0 ? m_firstValue : m_firstValue + (GetSize() - 1) * m_distance;
  }
  if (m_minMaxValid && *value > m_minimum) *value = m_minimum;
  return S_OK;
}

HRESULT CDataSet::FindNearestIndex(double value, LONG* position) const {
  // These values need not be sorted, so all of them are compared. On a tie the lowest index wins,
  // and a callback is called once per index.
  if (m_callback || m_values.GetSize() > 0) {
    int best = 0;
    double bestDistance = DBL_MAX;
    for (int i = 0; i < GetSize(); ++i) {
      double v = 0;
      if (HRESULT failed = GetValue(i, &v)) return failed;
      double d = std::fabs(value - v);
      if (d < bestDistance) bestDistance = d, best = i;
    }
    *position = m_start + best;
    return S_OK;
  }
  // A distance near zero makes all values practically equal and would spoil the division below, so
  // the middle position is given.
  if (std::fabs(m_distance) < 1e-20) {
    *position = m_start + GetSize() / 2;
    return S_OK;
  }
  // Adding 0.5 before truncating rounds to the nearest index: value 7.6 with first value 5 and
  // distance 0.5 gives 5.7, thus index 5 (value 7.5).
  double raw = (value - m_firstValue) / m_distance + 0.5;
  // Converting a double outside the range of long long is undefined, hence the clamp; a result
  // that is not finite counts as index 0.
  long long i = std::isfinite(raw) ? static_cast<long long>(std::clamp(raw, -4e18, 4e18)) : 0;
  // The upper limit comes first so that an empty set, limited to -1 here, still ends at 0.
  if (i > GetSize() - 1) i = GetSize() - 1;
  if (i < 0) i = 0;
  *position = static_cast<LONG>(m_start + i);
  return S_OK;
}

HRESULT CDataSet::GetName(CSafeString* name) const {
  *name = m_name;
  return S_OK;
}

HRESULT CDataSet::SetName(const CSafeString& name) {
  m_name = name;
  return S_OK;
}

// Start 2 with 5 values covers [2, 7) and start 4 with 10 values covers [4, 14), which gives [4,
// 7). Sets that do not overlap give end <= first.
PairRange CommonPositions(const CDataSet& x, const CDataSet& y) {
  long long first = std::max<long long>(x.GetStart(), y.GetStart());
  long long end = std::min<long long>(static_cast<long long>(x.GetStart()) + x.GetSize(),
                                      static_cast<long long>(y.GetStart()) + y.GetSize());
  return PairRange{first, end};
}
