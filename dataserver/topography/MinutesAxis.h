#pragma once
// CMinutesAxis: times in seconds shown in minutes ("minutes", "min").
#include "dataserver/topography/DiagramAxis.h"

class CMinutesAxis : public CDiagramAxis {
 public:
  CMinutesAxis() {
    SetUnit(0, 1.0 / 60, 4225, 4226);
    m_resolution = 0.1;
  }
};
