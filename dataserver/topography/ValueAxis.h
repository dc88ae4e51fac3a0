#pragma once
// CValueAxis: an axis of plain numbers, with a few marked values (the
// pseudo-3D value axis marks 16 on 12-bit data).
#include "dataserver/topography/DiagramAxis.h"

class CValueAxis : public CDiagramAxis {
 public:
  static constexpr int kMarkers = 4;
  // Markers outside 0..3 are ignored.
  void SetMarker(int index, double value) {
    if (index < 0 || index >= kMarkers) return;
    m_markers[index] = value;
    m_marked[index] = true;
  }
  bool GetMarker(int index, double* value) const {
    if (index < 0 || index >= kMarkers || !m_marked[index]) return false;
    if (value) *value = m_markers[index];
    return true;
  }

 private:
  double m_markers[kMarkers] = {};
  bool m_marked[kMarkers] = {};
};
