#pragma once
// The ISalesObjectivOle automation object of one favourite objective.
#include "hardware/interfaces/BoundDispatch.h"
#include "interfaces/hardware/IObjRev.h"

namespace yrel::hardware {

class CSalesObjectivOle;

class SalesObjectivDispatch : public BoundDispatch<ISalesObjectivOle, CSalesObjectivOle> {
 public:
  BEGIN_COM_MAP(SalesObjectivDispatch)
  COM_INTERFACE_ENTRY(ISalesObjectivOle)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  YREL_DISP_OVERRIDES(ISALESOBJECTIVOLE_MEMBERS)
};

}  // namespace yrel::hardware
