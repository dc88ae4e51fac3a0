#pragma once
// CAreaAxis: areas in square metres shown in m x m, mm x mm or µm x µm,
// whichever suits the visible range.
#include "dataserver/topography/DiagramAxis.h"

class CAreaAxis : public CDiagramAxis {
 public:
  CAreaAxis() {
    SetUnit(0, 1.0, 4230, 4231);
    SetUnit(1, 1e6, 4234, 4235);
    SetUnit(2, 1e12, 4232, 4233);
    m_resolution = 1e-12;
  }
};
