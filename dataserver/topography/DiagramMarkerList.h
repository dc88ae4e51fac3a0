#pragma once
// CDiagramMarkerList: the x markers of a diagram (an upright stroke at an x
// position in the x axis's data units, its colour and a description), kept
// sorted by position; markers of equal position keep their order.
//
// Owner: the diagram that embeds it. Drawing thread only.
#include <string>
#include <vector>

#include "platform/base/WinTypes.h"

struct DiagramMarker {
  double x = 0;
  COLORREF colour = 0;
  std::string text;
};

class CDiagramMarkerList {
 public:
  void RemoveAll() { m_markers.clear(); }
  // Before the first marker further right; FALSE when memory runs out.
  BOOL Add(double x, COLORREF colour, const char* text);
  int GetCount() const { return static_cast<int>(m_markers.size()); }
  const DiagramMarker& GetAt(int i) const { return m_markers[static_cast<size_t>(i)]; }

 private:
  std::vector<DiagramMarker> m_markers;
};
