#pragma once
// CTimeAxis: an axis of times, in seconds.
#include "dataserver/topography/DiagramAxis.h"

class CTimeAxis : public CDiagramAxis {
 protected:
  const char* UnitSuffix() const override { return " s"; }
};
