#pragma once
// CMillisecondsAxis: times in seconds shown in milliseconds ("milliseconds", "ms").
#include "dataserver/topography/DiagramAxis.h"

class CMillisecondsAxis : public CDiagramAxis {
 public:
  CMillisecondsAxis() {
    SetUnit(0, 1000.0, 4223, 4224);
    m_resolution = 1e-6;
  }
};
