#include "dataserver/topography/DiagramMarkerList.h"

#include <algorithm>
#include <cstdio>
#include <new>

BOOL CDiagramMarkerList::Add(double time, COLORREF colour, const char* text) {
  try {
    const auto at = std::upper_bound(m_markers.begin(), m_markers.end(), time,
                                     [](double t, const DiagramMarker& m) { return t < m.time; });
    m_markers.insert(at, DiagramMarker{time, colour, text ? text : ""});
    return TRUE;
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
}

std::string CDiagramMarkerList::Describe(int i, int width, int decimals) const {
  if (i < 0 || i >= GetCount()) return {};
  const DiagramMarker& m = GetAt(i);
  const int size = std::snprintf(nullptr, 0, "%*.*lf s : %s", width, decimals, m.time, m.text.c_str());
  std::string text(static_cast<size_t>(std::max(0, size)), '\0');
  std::snprintf(text.data(), text.size() + 1, "%*.*lf s : %s", width, decimals, m.time, m.text.c_str());
  return text;
}
