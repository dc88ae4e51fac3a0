#pragma once
// CoLasers: the automation object of the lasers (IKetraLasers, coclass
// KetraLasers) over its own CKetraLasers. Create (CoKetraObject.h) makes one
// bound below the hardware object.
#include "automation/hardware/CoKetraObject.h"
#include "automation/hardware/KetraLasers.h"
#include "interfaces/automation/IKetraLasers.h"

class CoLasers : public CoKetraObject<CoLasers, IKetraLasers, CKetraLasers, &CLSID_KetraLasers> {
 public:
  CoLasers() : CoKetraObject("CoLasers") {}
  YREL_DISP_OVERRIDES(IKETRALASERS_MEMBERS)
};
