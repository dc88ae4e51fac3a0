#pragma once
// CTimeAxis: times in seconds ("seconds", "s"), resolution 1 ms.
#include "dataserver/topography/DiagramAxis.h"

class CTimeAxis : public CDiagramAxis {
 public:
  CTimeAxis() {
    SetUnit(0, 1.0, 4228, 4229);
    m_resolution = 0.001;
  }
};
