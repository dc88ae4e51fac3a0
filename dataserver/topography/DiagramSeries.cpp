#include "dataserver/topography/DiagramSeries.h"

#include <new>

template <class T>
BOOL CDiagramSeries::Copy(const T* values, int count) {
  if (count < 0 || (count && !values)) return FALSE;
  try {
    m_values.assign(values, values + count);
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  return TRUE;
}

BOOL CDiagramSeries::SetComputed(double (*fn)(int, void*), void* context, int count) {
  if (!fn || count < 0) return FALSE;
  try {
    m_values.resize(count);
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  for (int i = 0; i < count; ++i) m_values[i] = fn(i, context);
  return TRUE;
}

BOOL CDiagramSeries::SetIntValues(const int* values, int count) { return Copy(values, count); }
BOOL CDiagramSeries::SetByteValues(const BYTE* values, int count) { return Copy(values, count); }
BOOL CDiagramSeries::SetDoubleValues(const double* values, int count) { return Copy(values, count); }

void CDiagramSeries::SetStyle(int penStyle, int width, COLORREF colour) {
  m_penStyle = penStyle, m_width = width < 1 ? 1 : width, m_colour = colour;
}
