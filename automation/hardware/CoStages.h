#pragma once
// CoStages: the automation object of the XY stages (IKetraStages, coclass
// KetraStages) over its own CKetraStages. Create (CoKetraObject.h) makes one
// bound below the hardware object.
#include "automation/hardware/CoKetraObject.h"
#include "automation/hardware/KetraStages.h"
#include "interfaces/automation/IKetraStages.h"

class CoStages : public CoKetraObject<CoStages, IKetraStages, CKetraStages, &CLSID_KetraStages> {
 public:
  CoStages() : CoKetraObject("CoStages") {}
  YREL_DISP_OVERRIDES(IKETRASTAGES_MEMBERS)
};
