#pragma once
// CHoursAxis: times in seconds shown in hours ("hours", "h").
#include "dataserver/topography/DiagramAxis.h"

class CHoursAxis : public CDiagramAxis {
 public:
  CHoursAxis() {
    SetUnit(0, 1.0 / 3600, 4215, 4216);
    m_resolution = 10.0;
  }
};
