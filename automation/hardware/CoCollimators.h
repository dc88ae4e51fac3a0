#pragma once
// CoCollimators: the automation object of the collimators (IKetraCollimators, coclass KetraCollimators) over its own
// CKetraCollimators. Create (CoKetraObject.h) makes one bound below the hardware object.
#include "automation/hardware/CoKetraObject.h"
#include "automation/hardware/KetraCollimators.h"
#include "interfaces/automation/IKetraCollimators.h"

class CoCollimators : public CoKetraObject<CoCollimators, IKetraCollimators, CKetraCollimators, &CLSID_KetraCollimators> {
 public:
  CoCollimators() : CoKetraObject("CoCollimators") {}
  YREL_DISP_OVERRIDES(IKETRACOLLIMATORS_MEMBERS)
};
