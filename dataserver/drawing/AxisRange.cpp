/*
 * Keeps the sample positions of an axis in one of two forms and answers count, position and
 * extremes from the one in force. A non-empty position array outranks origin, step and count,
 * which stay stored beneath it; SetLinear frees the array to bring them back into force. Copying
 * does the array first, since only that step can fail, and the scalars after it.
 */
#include "dataserver/drawing/AxisRange.h"

#include <cfloat>

#include "platform/com/HResult.h"

void CAxisRange::Reset() {
  static const int kInitial[kSettingCount] = {1, 1, 0, 0, 1};
  for (int i = 0; i < kSettingCount; ++i) m_settings[i] = kInitial[i];
  m_origin = 0;
  m_step = 1;
  m_count = 0;
  m_first = 0;
  m_positions.Free();
}

int CAxisRange::SetLinear(double origin, double step, int count) {
  m_positions.Free();
  m_origin = origin;
  m_step = step;
  m_count = count;
  return 1;
}

HRESULT CAxisRange::SetPositions(const double* values, int count) {
  // Failing to create the array is an error only for a positive count; otherwise S_OK is returned.
  if (!m_positions.Create(count)) return count > 0 ? E_OUTOFMEMORY : S_OK;
  for (int i = 0; i < count; ++i) m_positions.GetData()[i] = values[i];
  return S_OK;
}

HRESULT CAxisRange::SetPositionsFromIntegers(const int* values, int count) {
  if (!m_positions.Create(count)) return count > 0 ? E_OUTOFMEMORY : S_OK;
  for (int i = 0; i < count; ++i) m_positions.GetData()[i] = values[i];
  return S_OK;
}

int CAxisRange::GetCount() const { return m_positions.GetSize() > 0 ? m_positions.GetSize() : m_count; }

double CAxisRange::GetPosition(int i) const {
  if (m_positions.GetSize() > 0) return m_positions.GetAt(i);
  return m_origin + i * m_step;
}

double CAxisRange::GetMinimum() const {
  if (m_positions.GetSize() > 0) {
    double minimum = DBL_MAX;
    for (int i = 0; i < m_positions.GetSize(); ++i)
      if (m_positions.GetAt(i) < minimum) minimum = m_positions.GetAt(i);
    return minimum;
  }
  // With a negative step the last counted sample is the lowest: origin 10, step -2, first 1 and
  // count 3 give 10 - 2 * 3 = 4.
  return m_step >= 0 ? m_origin + m_step * m_first : m_origin + m_step * (m_first + m_count - 1);
}

double CAxisRange::GetMaximum() const {
  if (m_positions.GetSize() > 0) {
    double maximum = -DBL_MAX;
    for (int i = 0; i < m_positions.GetSize(); ++i)
      if (m_positions.GetAt(i) > maximum) maximum = m_positions.GetAt(i);
    return maximum;
  }
  return m_step >= 0 ? m_origin + m_step * (m_first + m_count - 1) : m_origin + m_step * m_first;
}

void CAxisRange::CopyScalars(const CAxisRange& other) {
  for (int i = 0; i < kSettingCount; ++i) m_settings[i] = other.m_settings[i];
  m_origin = other.m_origin;
  m_step = other.m_step;
  m_count = other.m_count;
  m_first = other.m_first;
}

int CAxisRange::CopyFrom(const CAxisRange* other) {
  if (!other) {
    Reset();
    return 1;
  }
  if (other == this) return 1;
  if (!m_positions.CopyFrom(other->m_positions)) return 0;
  CopyScalars(*other);
  return 1;
}

int CAxisRange::TakeOver(CAxisRange* other) {
  if (!other) {
    Reset();
    return 1;
  }
  if (other == this) return 1;
  if (!CopyFrom(other)) return 0;
  // Reached only after a complete copy, so a failure leaves the source whole. The source keeps its
  // scalars.
  other->m_positions.Free();
  return 1;
}
