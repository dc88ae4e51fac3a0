/*
 * Inserts each marker at the place a binary search finds, so the list needs no sorting; a null
 * text is stored as an empty one.
 */
#include "dataserver/topography/DiagramMarkerList.h"

#include <algorithm>
#include <new>

BOOL CDiagramMarkerList::Add(double x, COLORREF colour, const char* text) {
  try {
    const auto at = std::upper_bound(m_markers.begin(), m_markers.end(), x,
                                     [](double v, const DiagramMarker& m) { return v < m.x; });
    m_markers.insert(at, DiagramMarker{x, colour, text ? text : ""});
    return TRUE;
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
}
