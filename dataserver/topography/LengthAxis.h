#pragma once
// CLengthAxis: lengths in metres shown in micrometres ("µm").
#include "dataserver/topography/DiagramAxis.h"

class CLengthAxis : public CDiagramAxis {
 public:
  CLengthAxis() {
    SetUnit(0, 1e6, 4219, 4220);
    m_resolution = 2e-6;
  }
};
