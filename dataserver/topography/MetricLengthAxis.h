#pragma once
// CMetricLengthAxis: lengths in metres shown in m, mm or µm, whichever
// suits the visible range.
#include "dataserver/topography/DiagramAxis.h"

class CMetricLengthAxis : public CDiagramAxis {
 public:
  CMetricLengthAxis() {
    SetUnit(0, 1.0, 4217, 4218);
    SetUnit(1, 1000.0, 4221, 4222);
    SetUnit(2, 1e6, 4219, 4220);
    m_resolution = 1e-6;
  }
};
