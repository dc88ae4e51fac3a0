/*
 * Holds a curve's values and searches for the extremes of the shown part anew on each request.
 * Setting values shows all of them again, and an empty range is kept as a last index one below the
 * first, which the searches test before touching the values.
 */
#include "dataserver/topography/DiagramCurve.h"

#include <algorithm>
#include <new>

BOOL CDiagramCurve::SetValues(const double* values, int count) {
  try {
    m_values.assign(values, values + (values && count > 0 ? count : 0));
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  m_first = 0;
  m_last = GetCount() - 1;
  return TRUE;
}

double CDiagramCurve::GetValue(int index) const {
  return index >= 0 && index < GetCount() ? m_values[index] : 0.0;
}

void CDiagramCurve::SetShownRange(int first, int last) {
  m_first = std::clamp(first, 0, std::max(GetCount() - 1, 0));
  // The lower bound lets the range be empty: of ten values, 5 to 2 becomes 5 to 4.
  m_last = std::clamp(last, m_first - 1, GetCount() - 1);
}

double CDiagramCurve::GetMinimum() const {
  if (m_last < m_first) return 0.0;
  return *std::min_element(m_values.begin() + m_first, m_values.begin() + m_last + 1);
}

double CDiagramCurve::GetMaximum() const {
  if (m_last < m_first) return 0.0;
  return *std::max_element(m_values.begin() + m_first, m_values.begin() + m_last + 1);
}
