#pragma once
// CLengthAxis: an axis of lengths: values in metres, shown in micrometres.
#include "dataserver/topography/DiagramAxis.h"

class CLengthAxis : public CDiagramAxis {
 protected:
  double UnitFactor() const override { return 1e6; }
  const char* UnitSuffix() const override { return " \xC2\xB5m"; }
};
