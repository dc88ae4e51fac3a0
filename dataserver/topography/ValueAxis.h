#pragma once
// CValueAxis: plain numbers without a unit, whole-number ticks.
#include "dataserver/topography/DiagramAxis.h"

class CValueAxis : public CDiagramAxis {
 public:
  CValueAxis() {
    m_resolution = 2.0;
    SetIntegerTicks(TRUE);
  }
};
