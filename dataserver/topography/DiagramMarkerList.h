#pragma once
// CDiagramMarkerList: the event markers of a time diagram (time in seconds
// from the start, colour, description), kept sorted by time; the diagram
// draws them in its marker band and describes those near a point.
//
// Owner: the diagram that embeds it; the drawing thread only.
#include <string>
#include <vector>

#include "platform/base/WinTypes.h"

struct DiagramMarker {
  double time = 0;  // seconds
  COLORREF colour = 0;
  std::string text;
};

class CDiagramMarkerList {
 public:
  void RemoveAll() { m_markers.clear(); }
  // After the markers of the same time; FALSE when memory runs out.
  BOOL Add(double time, COLORREF colour, const char* text);
  int GetCount() const { return static_cast<int>(m_markers.size()); }
  const DiagramMarker& GetAt(int i) const { return m_markers[static_cast<size_t>(i)]; }
  // "%*.*lf s : %s" of marker i with the width and decimals.
  std::string Describe(int i, int width, int decimals) const;

 private:
  std::vector<DiagramMarker> m_markers;
};
