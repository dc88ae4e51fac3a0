#pragma once
// The IObjective automation object of one objective.
#include "hardware/interfaces/BoundDispatch.h"
#include "interfaces/hardware/IObjective.h"

namespace yrel::hardware {

class CObjectiveOle;

class ObjectiveDispatch : public BoundDispatch<IObjective, CObjectiveOle> {
 public:
  BEGIN_COM_MAP(ObjectiveDispatch)
  COM_INTERFACE_ENTRY(IObjective)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  YREL_DISP_OVERRIDES(IOBJECTIVE_MEMBERS)
};

}  // namespace yrel::hardware
