#pragma once
// CoObjectiveRevolver: the automation object of the objective revolvers
// (IKetraObjectiveRevolver, coclass KetraObjectiveRevolver) over its own
// CKetraObjectives. Create (CoKetraObject.h) makes one bound below the hardware
// object.
#include "automation/hardware/CoKetraObject.h"
#include "automation/hardware/KetraObjectives.h"
#include "interfaces/automation/IKetraObjectiveRevolver.h"

class CoObjectiveRevolver : public CoKetraObject<CoObjectiveRevolver, IKetraObjectiveRevolver, CKetraObjectives, &CLSID_KetraObjectiveRevolver> {
 public:
  CoObjectiveRevolver() : CoKetraObject("CoObjectiveRevolver") {}
  YREL_DISP_OVERRIDES(IKETRAOBJECTIVEREVOLVER_MEMBERS)
};
